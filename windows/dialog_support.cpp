/*
 * Wraps the Win32 steps that dialog procedures repeat: running a modal template, sizing and
 * centring, formatted item texts and painting a picture. The hiding of the tool windows is tied to
 * an object's scope, so each early return restores them too. The two paint functions do the whole
 * of WM_PAINT, so a procedure calls one of them and no BeginPaint of its own.
 */
#include "windows/dialog_support.h"

#include <cstdarg>
#include <cstdio>

#include "graphics/bitmap_helpers.h"
#include "graphics/dib.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"

ToolsHiddenForModal::ToolsHiddenForModal() { HideToolsForModal(0, 1); }
ToolsHiddenForModal::~ToolsHiddenForModal() { HideToolsForModal(1, 1); }

INT_PTR RunGameDialog(LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  return DialogBoxParam(GetInstance(), templateName, owner ? owner : GetMainFrame(), procedure, param);
}

void CentreOnScreen(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  CenterWindowSize(window, r.right - r.left, r.bottom - r.top);
}

void SizeClientAndCentre(HWND window, int width, int height) {
  RECT outer, client;
  if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return;
  // Outer size minus client size is what the frame takes: an outer width of 206 round a client of
  // 200 leaves 6, so a wanted width of 300 asks for 306.
  CenterWindowSize(window, width + (outer.right - outer.left) - client.right,
                   height + (outer.bottom - outer.top) - client.bottom);
}

void SetItemTextF(HWND dialog, int id, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer texts are cut to 255 characters and still end in a zero.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SetDlgItemText(dialog, id, text);
}

void DrawUnitBadge(HDC dc, int x, int y, u16 weapon, u16 nation) {
  SelectGamePalette(dc);
  DrawHexHighlight(dc, x, y);
  DrawWeaponIcon(dc, x, y, weapon, nation);
}

void PaintDialogImage(HWND dialog, const DibImage* image) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without an image, because they validate the window; otherwise
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(dialog, &ps);
  if (image && image->GetDIBHandle()) {
    SelectGamePalette(dc);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, image->GetDIBHandle());
    BitBlt(dc, 0, 0, image->GetDIBWidth(), image->GetDIBHeight(), memory, 0, 0, SRCCOPY);
    // The image keeps its bitmap, so it is taken out of the memory DC before that is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  EndPaint(dialog, &ps);
}

void PaintDialogBitmap(HWND dialog, HBITMAP bitmap, int x, int y) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  SelectGamePalette(dc);
  if (bitmap) BlitBitmap(dc, bitmap, nullptr, x, y, SRCCOPY);
  EndPaint(dialog, &ps);
}
