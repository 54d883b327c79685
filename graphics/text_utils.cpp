/*
 * Draws and measures Shift-JIS text through GDI, and answers small questions of colour, fit and
 * command. Each drawing or measuring call makes its own GDI objects, selects them, and puts the
 * old ones back before deleting its own. Text is stepped through by CharBytes wherever it is
 * split, so that a double-byte character stays whole.
 */
#include "graphics/text_utils.h"

#include <cstring>

#include "model/host.h"
#include "win/text.h"
#include "win/user.h"

namespace {

// A COLORREF holds blue in its high byte and red in its low one: side 1 is blue, side 2 red.
constexpr COLORREF kSideColours[10] = {0xdfdfdf, 0xff0000, 0x0000ff, 0x00ff00, 0x00ffff,
                                       0xff0080, 0xffff80, 0x0080ff, 0xff80ff, 0xdfdfdf};

// The bytes of the character at text: 2 for a whole double-byte character, else 1.
int CharBytes(const char* text) {
  // A lead byte right before the terminator counts as one byte, which keeps callers from stepping
  // past the end.
  return platform::IsSjisLeadByte(static_cast<unsigned char>(text[0])) && text[1] ? 2 : 1;
}

}  // namespace

HFONT CreateTextFont(int height, int gothic, int bold) {
  // GDI reads a negative height as character height and a positive one, as in
  // CreateFixedPitchFont, as cell height.
  return CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | (gothic ? FF_MODERN : FF_ROMAN),
                    gothic ? "ＭＳ ゴシック" : "ＭＳ 明朝");
}

HFONT CreateFixedPitchFont(int height) {
  return CreateFont(height, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
}

void disptext(HDC dc, int x, int y, const char* text, int size, int vertical, int gothic) {
  if (!dc || !text) return;
  // The font is new for each call, and the caller's is restored at the end.
  HFONT font = CreateTextFont(size, gothic);
  if (!font) {
    ShowMessage("disptext", MSG_CANNOT_CREATE_FONT);
    return;
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int length = static_cast<int>(std::strlen(text));
  if (!vertical) {
    TextOut(dc, x, y, text, length);
  } else {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // With two single-byte characters and then a double-byte one, i goes 0, 2, 4 and two lines are
    // drawn.
    for (int i = 0; i < length; y += tm.tmHeight) {
      int n = CharBytes(text + i);
      // Two single-byte characters share a line, as a double-byte one fills it.
      if (n == 1 && i + 1 < length && CharBytes(text + i + 1) == 1) n = 2;
      TextOut(dc, x, y, text + i, n);
      i += n;
    }
  }
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  DeleteObject(font);
}

int DispTextWidth(HDC dc, const char* text, int size, int gothic) {
  if (!dc || !text) return 0;
  HFONT font = CreateTextFont(size, gothic);
  if (!font) return 0;
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE extent{};
  // The extent depends on the selected font, so it is measured before the old one returns.
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  return static_cast<int>(extent.cx);
}

void DrawSolidRectangle(HDC dc, int x, int y, int width, int height, COLORREF colour) {
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // GDI leaves out the right and bottom edges, so x = 0 with width 10 paints columns 0 to 9,
  // outline included.
  Rectangle(dc, x, y, x + width, y + height);
  // An object must be out of the DC before it is deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

COLORREF GetSideColor(int index) { return kSideColours[index >= 0 && index <= 9 ? index : 0]; }

int TextFitWidth(const char* text, int width, int charWidth) {
  if (!text) return 0;
  int at = 0, used = 0;
  while (text[at]) {
    int n = CharBytes(text + at);
    int w = n == 2 ? charWidth : charWidth / 2;
    // With width 20 and charWidth 12, a double-byte and a single-byte character use 18; another
    // single-byte one would make 24, so the result is 3 bytes.
    if (used + w > width) break;
    used += w;
    at += n;
  }
  return at;
}

// Windows uses the low four bits of a system command itself, so they are masked off before
// comparing.
int IsMaximizeCommand(unsigned id) { return (id & 0xFFF0) == SC_MAXIMIZE ? 1 : 0; }
