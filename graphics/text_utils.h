// Small drawing helpers of every window: text across or down in the user-interface fonts, the
// fixed-pitch font of the list-like windows, a solid rectangle, the side colours, the cut of a
// Shift-JIS text that fits a width, and the test of the maximise command.
#pragma once

#include "win/gdi.h"

// The user-interface font: Shift-JIS, fixed pitch, "ＭＳ ゴシック" (modern family) when gothic is
// not 0, else "ＭＳ 明朝" (roman family), height pixels of character height, normal weight (bold
// when bold is not 0). The caller deletes it.
HFONT CreateTextFont(int height, int gothic, int bold = 0);
// The font of the list-like windows: cell height as given, Shift-JIS, TrueType precision, fixed
// pitch in the modern family, "ＭＳ ゴシック".
HFONT CreateFixedPitchFont(int height);

// Text with a transparent background in the current text colour and the user-interface font of
// size pixels (Gothic when gothic is not 0). Across: one line at (x, y). Down: one line per
// character, y advancing by the font's height; a line holds one double-byte character, or up to
// two single-byte ones, and never half of a double-byte character. A font that cannot be made
// shows message 119 ("disptext") and draws nothing.
void disptext(HDC dc, int x, int y, const char* text, int size, int vertical, int gothic);
// The width of one line of text across as disptext draws it (0 when the font cannot be made).
int DispTextWidth(HDC dc, const char* text, int size, int gothic);

// A width x height rectangle at (x, y) filled and outlined in one colour; the DC's brush and pen
// are put back.
void DrawSolidRectangle(HDC dc, int x, int y, int width, int height, COLORREF colour);

// The display colour of a side: 0 and 9 light grey, 1 to 8 the nations' colours; any other index
// is taken as 0.
COLORREF GetSideColor(int index);

// The number of bytes of text that fit width pixels, a double-byte character counting charWidth
// and a single-byte one half of it; a double-byte character is never split.
int TextFitWidth(const char* text, int width, int charWidth);

// 1 for the system command that maximises a window (0xF030 and its low four bits).
int IsMaximizeCommand(unsigned id);
