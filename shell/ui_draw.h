// The UI fonts and the drawing helpers of the windows: each takes a colour and makes and frees its
// own pen, brush or font for the call. Rectangles of the helpers are inclusive.
#pragma once

#include "win/controls.h"
#include "win/gdi.h"
#include "win/user.h"

class DibImage;

inline constexpr char kGothicFace[] = "ＭＳ ゴシック";
inline constexpr char kMinchoFace[] = "ＭＳ 明朝";
inline constexpr COLORREF kShadowColour = PALETTERGB(32, 32, 32);
inline constexpr WORD HEX_HIGHLIGHT_BITMAP = 155;

// A fixed-pitch Shift-JIS font of height pixels in the Gothic (modern) or Mincho (roman) face,
// bold (700) or normal (400), or of any weight. The caller deletes it.
HFONT CreateUiFont(int height, int gothic, int bold);
HFONT CreateUiFontWeight(int height, int gothic, int weight);

// One line at (x, y) in a font made for the call, transparent, in colour; the mode and colour are
// restored.
void DrawTextWithFont(HDC dc, int x, int y, const char* text, int height, int gothic, COLORREF colour);
// The same in a rectangle: single line, vertically centred, format the horizontal alignment.
void DrawTextWithFontV(HDC dc, const RECT& rect, const char* text, int height, int gothic, COLORREF colour,
                       UINT format);
// The same onto an off-screen image, selected into a memory context compatible with the window.
void DrawTextOnImage(HWND window, DibImage* image, int x, int y, const char* text, int height, int gothic,
                     COLORREF colour);
void DrawTextOnImage2(HWND window, DibImage* image, const RECT& rect, const char* text, int height, int gothic,
                      COLORREF colour, UINT format);
void DrawTextOnImageWeight(HWND window, DibImage* image, int x, int y, const char* text, int height, int gothic,
                           int weight, COLORREF colour);
// The text after three shadow copies at (1, 0), (0, 1) and (1, 1) in dark grey.
void DrawShadowText(HDC dc, int x, int y, const char* text, int height, int gothic, COLORREF colour);

// A two-point line of the pen style and width.
void DrawPolyline(HDC dc, int x1, int y1, int x2, int y2, int style, int width, COLORREF colour);
// The line after its three shadow copies.
void DrawShadowLine(HDC dc, int x1, int y1, int x2, int y2, int style, int width, COLORREF colour);
// A one-pixel frame of the inclusive rectangle.
void FrameRectColor(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
void DrawShadowFrame(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// A fill of the inclusive rectangle.
void FillRectSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// The same onto an off-screen image.
void DrawLineOnImage(HWND window, DibImage* image, int x1, int y1, int x2, int y2, int style, int width,
                     COLORREF colour);
void FrameRectOnImage(HWND window, DibImage* image, int left, int top, int right, int bottom, COLORREF colour);
void FillRectOnImage(HWND window, DibImage* image, int left, int top, int right, int bottom, COLORREF colour);

// WM_PAINT of a window that shows a bitmap: copies the update rectangle from it; with a cell
// rectangle (in cells of 3 pixels) a white frame is drawn around those cells.
void PaintBitmapWindow(HWND window, HBITMAP bitmap, const RECT* cellRect);
// A w x h part of a bitmap at (sx, sy) copied to dc at (x, y); nothing without a bitmap.
void BlitBitmapPart(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy);
// An owner-drawn picture button of the palettes, after realising the game palette: the row of its
// picture (rows of rowHeight: normal, pressed, disabled) and its label centred in font, grey when
// disabled and one pixel down and right when pressed.
void DrawPictureButton(const DRAWITEMSTRUCT* draw, HBITMAP picture, int rowHeight, const char* label, HFONT font,
                       bool pressed, bool disabled);
// WM_QUERYNEWPALETTE and WM_PALETTECHANGED of a window that paints: the game palette realised into
// it, unless the change came from the window itself; the answer 1.
LRESULT RealizeGamePaletteFor(HWND window, UINT message, WPARAM wParam);
// The 32 x 32 hexagon highlight (bitmap 155) at x, y, black transparent.
void DrawHexHighlight(HDC dc, int x, int y);
