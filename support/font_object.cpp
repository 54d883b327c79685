// The font object.
#include "support/font_object.h"

#include <cstring>

namespace {

const char* FaceOf(int kind) {
  switch (kind) {
    case FONT_KIND_MINCHO: return "ＭＳ 明朝";
    case FONT_KIND_GOTHIC: return "ＭＳ ゴシック";
    // An unknown kind gives an empty face name, which leaves the choice of face to GDI by the
    // other attributes.
    case FONT_KIND_HEISEI: return "ＤＦ平成明朝体W7";
    default: return "";
  }
}

LONG WeightOf(int code) {
  if (code == FONT_WEIGHT_NORMAL) return FW_NORMAL;
  if (code == FONT_WEIGHT_BOLD) return FW_BOLD;
  return FW_DONTCARE;
}

}  // namespace

int CreateFontHandle(FontObject* o) {
  if (!o) return 0;
  constexpr DWORD kTrueTypePrecision = 4;
  // FF_MODERN (0x30) together with FIXED_PITCH (1).
  constexpr DWORD kModernFixedPitch = 0x31;
  // The escapement is in tenths of a degree, so an angle of 90 is passed as 900.
  o->font = CreateFont(o->height, 0, o->angle * 10, 0, WeightOf(o->weightCode), o->italic ? TRUE : FALSE,
                       o->underline ? TRUE : FALSE, FALSE, SHIFTJIS_CHARSET, kTrueTypePrecision, 0, 0,
                       kModernFixedPitch, FaceOf(o->kind));
  return o->font ? 1 : 0;
}

FontObject* NewFontObject(int kind, int height, int angle, int weightCode, int italic, int underline) {
  // The braces zero the fields, so the new object counts as not selected and has no DC or previous
  // font.
  auto* o = new FontObject{};
  o->kind = kind;
  o->height = height;
  o->angle = angle;
  o->weightCode = weightCode;
  o->italic = italic;
  o->underline = underline;
  if (!CreateFontHandle(o)) {
    delete o;
    return nullptr;
  }
  return o;
}

void SelectFontObject(FontObject* o, HDC dc) {
  if (!o || !dc) return;
  // There is room for one DC and one previous font. Selecting again without restoring first would
  // overwrite previous and lose the first DC's own font.
  if (o->selected) DeselectFontObject(o);
  o->previous = SelectObject(dc, o->font);
  o->dc = dc;
  o->selected = 1;
}

void DeselectFontObject(FontObject* o) {
  if (!o || !o->selected) return;
  if (o->dc && o->previous) SelectObject(o->dc, o->previous);
  o->dc = nullptr;
  o->previous = nullptr;
  o->selected = 0;
}

void DeleteFontObject(FontObject* o) {
  if (!o) return;
  // GDI can't delete a font that is still selected in a DC, so it is taken out first. The DC must
  // still exist at this point.
  DeselectFontObject(o);
  if (o->font) DeleteObject(o->font);
  delete o;
}

// The colours and mode are set on the DC, not kept in the object. They need a selected DC and
// remain there after deselection.
void SetFontColors(FontObject* o, COLORREF text, COLORREF background, int transparent) {
  if (!o || !o->dc) return;
  SetTextColor(o->dc, text);
  SetBkColor(o->dc, background);
  SetBkMode(o->dc, transparent ? TRANSPARENT : OPAQUE);
}

void DrawFontText(FontObject* o, int x, int y, const char* text) {
  if (!o || !o->dc || !text) return;
  TextOut(o->dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// The size is zeroed before the other checks, so the caller reads 0 by 0 for a null text or an
// unselected object.
void MeasureFontText(FontObject* o, const char* text, SIZE* size) {
  if (!size) return;
  *size = SIZE{};
  if (!o || !o->dc || !text) return;
  GetTextExtentPoint32(o->dc, text, static_cast<int>(std::strlen(text)), size);
}
