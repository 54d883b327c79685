// The font object: a GDI font made from a face kind, selected into a device context to draw and
// measure text, and put back when deselected.
#pragma once

#include "win/gdi.h"

inline constexpr int FONT_KIND_MINCHO = 1;      // "ＭＳ 明朝"
inline constexpr int FONT_KIND_GOTHIC = 2;      // "ＭＳ ゴシック"
inline constexpr int FONT_KIND_HEISEI = 3;      // "ＤＦ平成明朝体W7"
inline constexpr int FONT_WEIGHT_NORMAL = 0;    // 400
inline constexpr int FONT_WEIGHT_BOLD = 1;      // 700; any other code the default weight

struct FontObject {
  HFONT font;
  HGDIOBJ previous;  // the font the DC had before
  HDC dc;            // the DC the font is selected into
  int selected;
  int kind;
  int height;
  int angle;  // degrees
  int weightCode;
  int italic;
  int underline;
};

// A font object with its font: the height, width 0, escapement angle x 10, the weight of the
// code, Shift-JIS, TrueType output precision, a fixed-pitch modern face of the kind. Null when no
// font can be made.
FontObject* NewFontObject(int kind, int height, int angle, int weightCode, int italic, int underline);
// Makes the object's font from its fields (NewFontObject's step); 1 or 0.
int CreateFontHandle(FontObject* object);
void SelectFontObject(FontObject* object, HDC dc);
// Puts the previous font back and forgets the DC.
void DeselectFontObject(FontObject* object);
// Deselects and deletes the font and the object.
void DeleteFontObject(FontObject* object);
// Colours of the selected DC; transparent non-zero draws without the background.
void SetFontColors(FontObject* object, COLORREF text, COLORREF background, int transparent);
void DrawFontText(FontObject* object, int x, int y, const char* text);
void MeasureFontText(FontObject* object, const char* text, SIZE* size);
