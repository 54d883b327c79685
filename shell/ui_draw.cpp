/*
 * Draws text, lines, frames, fills and bitmap parts for the windows with plain GDI calls. Text
 * made with a font of its own goes through WithFont, lines and frames go through DrawLineOnce and
 * FrameOnce, and the image variants run the same work inside OnImage, which supplies a memory
 * context holding the image. An object made for a call is selected, used, deselected and then
 * deleted in that order, because GDI does not properly delete an object still selected into a
 * context. The shadowed variants draw the dark copies first, so the coloured original ends on top.
 */
#include "shell/ui_draw.h"

#include <cstring>
#include <functional>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/dib.h"
#include "graphics/palette.h"

namespace {

// Runs draw on a memory context that holds the image, compatible with the window.
void OnImage(HWND window, DibImage* image, const std::function<void(HDC)>& draw) {
  // Without an image or a bitmap handle draw is not run at all, so the callers need no test of
  // their own.
  if (!image || !image->GetDIBHandle()) return;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  if (memory) {
    // A bitmap can be selected into one context at a time. Putting the old one back before
    // DeleteDC leaves the image free for the next call.
    HGDIOBJ old = SelectObject(memory, image->GetDIBHandle());
    SelectGamePalette(memory);
    draw(memory);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(window, windowDc);
}

// Selects a font of the call into dc and draws text through draw, restoring what it changed.
void WithFont(HDC dc, int height, int gothic, int weight, COLORREF colour, const std::function<void()>& draw) {
  HFONT font = CreateUiFontWeight(height, gothic, weight);
  // If no font could be made, the text is still drawn in whatever font dc holds, and the test
  // after draw skips the restore and the delete to match.
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, colour);
  draw();
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
}

int Weight(int bold) { return bold ? FW_BOLD : FW_NORMAL; }

int Length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// With a one-pixel pen the end point itself is left out: a line from (0, 0) to (5, 0) colours
// columns 0 to 4. A caller that needs the last pixel must pass one more.
void DrawLineOnce(HDC dc, int x1, int y1, int x2, int y2, int style, int width, COLORREF colour) {
  HPEN pen = CreatePen(style, width, colour);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT points[2] = {{x1, y1}, {x2, y2}};
  Polyline(dc, points, 2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The inclusive rectangle's outline as four lines, the last pixel included.
void FrameOnce(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  Polyline(dc, points, 5);
  // A frame of a single pixel has five equal points, for which Polyline draws nothing; this sets
  // that pixel.
  SetPixel(dc, left, top, colour);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// With the original at (0, 0) a pixel grows to a 2 x 2 block whose upper left pixel keeps the real
// colour.
constexpr POINT kShadowOffsets[] = {{1, 0}, {0, 1}, {1, 1}};

}  // namespace

HFONT CreateUiFont(int height, int gothic, int bold) { return CreateUiFontWeight(height, gothic, Weight(bold)); }

HFONT CreateUiFontWeight(int height, int gothic, int weight) {
  // The negative height asks for the height of the characters themselves; a positive one would
  // include the internal leading and give smaller glyphs for the same number.
  return CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | (gothic ? FF_MODERN : FF_ROMAN), gothic ? kGothicFace : kMinchoFace);
}

void DrawTextWithFont(HDC dc, int x, int y, const char* text, int height, int gothic, COLORREF colour) {
  if (!dc || !text) return;
  // The length counts bytes, not characters: two full-width characters count as 4.
  WithFont(dc, height, gothic, FW_NORMAL, colour, [&] { TextOut(dc, x, y, text, Length(text)); });
}

void DrawTextWithFontV(HDC dc, const RECT& rect, const char* text, int height, int gothic, COLORREF colour,
                       UINT format) {
  if (!dc || !text) return;
  // DrawText takes a rectangle it may change, so it gets a copy and the caller's stays as it was.
  RECT r = rect;
  // DT_VCENTER works only together with DT_SINGLELINE, so both are set here and format needs to
  // add no more than the horizontal alignment.
  WithFont(dc, height, gothic, FW_NORMAL, colour,
           [&] { DrawText(dc, text, Length(text), &r, DT_SINGLELINE | DT_VCENTER | format); });
}

void DrawTextOnImage(HWND window, DibImage* image, int x, int y, const char* text, int height, int gothic,
                     COLORREF colour) {
  OnImage(window, image, [&](HDC dc) { DrawTextWithFont(dc, x, y, text, height, gothic, colour); });
}

void DrawTextOnImage2(HWND window, DibImage* image, const RECT& rect, const char* text, int height, int gothic,
                      COLORREF colour, UINT format) {
  OnImage(window, image, [&](HDC dc) { DrawTextWithFontV(dc, rect, text, height, gothic, colour, format); });
}

void DrawTextOnImageWeight(HWND window, DibImage* image, int x, int y, const char* text, int height, int gothic,
                           int weight, COLORREF colour) {
  OnImage(window, image, [&](HDC dc) {
    if (text) WithFont(dc, height, gothic, weight, colour, [&] { TextOut(dc, x, y, text, Length(text)); });
  });
}

void DrawShadowText(HDC dc, int x, int y, const char* text, int height, int gothic, COLORREF colour) {
  // Every pass makes and frees its own font, four for one shadowed text.
  for (const POINT& o : kShadowOffsets) DrawTextWithFont(dc, x + o.x, y + o.y, text, height, gothic, kShadowColour);
  DrawTextWithFont(dc, x, y, text, height, gothic, colour);
}

void DrawPolyline(HDC dc, int x1, int y1, int x2, int y2, int style, int width, COLORREF colour) {
  if (dc) DrawLineOnce(dc, x1, y1, x2, y2, style, width, colour);
}

void DrawShadowLine(HDC dc, int x1, int y1, int x2, int y2, int style, int width, COLORREF colour) {
  if (!dc) return;
  for (const POINT& o : kShadowOffsets) DrawLineOnce(dc, x1 + o.x, y1 + o.y, x2 + o.x, y2 + o.y, style, width, kShadowColour);
  DrawLineOnce(dc, x1, y1, x2, y2, style, width, colour);
}

void FrameRectColor(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (dc) FrameOnce(dc, left, top, right, bottom, colour);
}

void DrawShadowFrame(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (!dc) return;
  // The shadow reaches one pixel past the right and bottom edges: a frame from 10 to 20 also
  // colours column 21, so an area invalidated to erase it must include that.
  for (const POINT& o : kShadowOffsets) FrameOnce(dc, left + o.x, top + o.y, right + o.x, bottom + o.y, kShadowColour);
  FrameOnce(dc, left, top, right, bottom, colour);
}

void FillRectSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  // FillRect leaves out the right and bottom edges, hence the added 1: left 0 and right 9 fill the
  // ten columns 0 to 9.
  const RECT r{left, top, right + 1, bottom + 1};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawLineOnImage(HWND window, DibImage* image, int x1, int y1, int x2, int y2, int style, int width,
                     COLORREF colour) {
  OnImage(window, image, [&](HDC dc) { DrawLineOnce(dc, x1, y1, x2, y2, style, width, colour); });
}

void FrameRectOnImage(HWND window, DibImage* image, int left, int top, int right, int bottom, COLORREF colour) {
  OnImage(window, image, [&](HDC dc) { FrameOnce(dc, left, top, right, bottom, colour); });
}

void FillRectOnImage(HWND window, DibImage* image, int left, int top, int right, int bottom, COLORREF colour) {
  OnImage(window, image, [&](HDC dc) { FillRectSolid(dc, left, top, right, bottom, colour); });
}

void BlitBitmapPart(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy) {
  if (!dc || !bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  // The bitmap must not be selected into another context at this moment, or this selection fails
  // and nothing of it is copied.
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, w, h, memory, sx, sy, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void DrawPictureButton(const DRAWITEMSTRUCT* draw, HBITMAP picture, int rowHeight, const char* label, HFONT font,
                       bool pressed, bool disabled) {
  HDC dc = draw->hDC;
  SelectGamePalette(dc);
  RealizeGamePalette(dc);
  const RECT& r = draw->rcItem;
  // Pressed wins over disabled. With a rowHeight of 40 the copy starts at y 0, 40 or 80 for
  // normal, pressed and disabled. The height copied is the button's, so a button taller than
  // rowHeight would show part of the next row.
  BlitBitmapPart(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, picture, 0,
                 (pressed ? 1 : disabled ? 2 : 0) * rowHeight);
  RECT text = r;
  if (pressed) OffsetRect(&text, 1, 1);
  // The font stays the caller's and the stock font needs no delete, so nothing is freed at the
  // end.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, disabled ? RGB(128, 128, 128) : RGB(0, 0, 0));
  // The length -1 makes DrawText look for the end itself, so label must be zero-terminated.
  DrawText(dc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
}

LRESULT RealizeGamePaletteFor(HWND window, UINT message, WPARAM wParam) {
  // Realising a palette can itself send WM_PALETTECHANGED to the windows, this one included.
  // Without this test the window would answer its own change again and again.
  if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == window) return 0;
  if (HDC dc = GetDC(window)) {
    SelectGamePalette(dc);
    RealizeGamePalette(dc);
    ReleaseDC(window, dc);
  }
  return 1;
}

void PaintBitmapWindow(HWND window, HBITMAP bitmap, const RECT* cellRect) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even without a bitmap, since they validate the update region;
  // otherwise WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &paint);
  if (dc && bitmap) {
    SelectGamePalette(dc);
    RealizeGamePalette(dc);
    const RECT& r = paint.rcPaint;
    BlitBitmapPart(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap, r.left, r.top);
    if (cellRect) {
      // Cells 2 to 5 across give a frame from x 6 to x 15, both columns drawn. The context clips
      // to the update region, so moving the frame takes an invalidation of both its old and its
      // new place.
      FrameOnce(dc, cellRect->left * 3, cellRect->top * 3, cellRect->right * 3, cellRect->bottom * 3,
                RGB(255, 255, 255));
    }
  }
  EndPaint(window, &paint);
}

void DrawHexHighlight(HDC dc, int x, int y) {
  HBITMAP bitmap = LoadBitmapResource(HEX_HIGHLIGHT_BITMAP, nullptr);
  if (!bitmap) return;
  DrawBitmapMasked(dc, x, y, bitmap, 0, 0, 32, 32);
  DeleteObject(bitmap);
}
