/*
 * Turns bitmap resources and BMP files into device bitmaps, draws those onto DCs, and offers small
 * text, cursor and lookup services for dialogs. Both loaders obtain a packed DIB and pass it to
 * BitmapOf, which makes the bitmap and the optional palette and then frees the DIB. The caller
 * owns the two handles and gives them back through DeleteBitmapPair. Drawing selects objects into
 * a DC, draws, and puts the former objects back before anything is deleted.
 */
#include "graphics/bitmap_helpers.h"

#include <algorithm>
#include <cstring>

#include "graphics/blit.h"
#include "graphics/dib.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/host.h"
#include "model/tables.h"
#include "win/resource.h"
#include "win/user.h"

namespace {

HCURSOR g_replacedCursor = nullptr;

// Takes ownership of dib and frees it. The palette is built from the DIB's colour table, so it
// must be made before FreeDib.
HBITMAP BitmapOf(PackedDib* dib, HPALETTE* palette) {
  if (palette) *palette = nullptr;
  if (!dib) return nullptr;
  if (palette) *palette = CreatePaletteFromDib(dib);
  HBITMAP bitmap = DibToBitmap(dib, GetGamePalette(), DIB_RGB_COLORS);
  FreeDib(dib);
  return bitmap;
}

}  // namespace

HBITMAP LoadBitmapResource(WORD id, HPALETTE* palette) {
  if (palette) *palette = nullptr;
  if (!FindResource(nullptr, MAKEINTRESOURCE(id), RT_BITMAP)) return nullptr;
  return BitmapOf(LoadDibResource(MAKEINTRESOURCE(id)), palette);
}

HBITMAP LoadBitmapFile(LPCSTR path, HPALETTE* palette) {
  FileObject file = OpenFileObject(path, FILEMODE_GAME_READ);
  // Cleared before the open is tested, so a caller can pass the result to DeleteBitmapPair even
  // after a failure.
  if (palette) *palette = nullptr;
  if (!file.IsOpen()) return nullptr;
  return BitmapOf(ReadDibFile(file), palette);
}

void DeleteBitmapPair(HBITMAP bitmap, HPALETTE palette) {
  if (bitmap) DeleteObject(bitmap);
  if (palette) DeleteObject(palette);
}

int BlitBitmap(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, DWORD rop) {
  if (!dc || !bitmap) return 0;
  HPALETTE old = nullptr;
  if (palette) {
    old = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  int drawn = 0;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    ShowMessage("BMP->CreateCompatibleDC", MSG_NO_MEMORY);
  } else {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (!previous) {
      ShowMessage("BMP->SelectObject", MSG_NO_MEMORY);
    } else {
      if (BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, rop)) {
        drawn = 1;
      } else {
        ShowMessage("BMP->BitBlt", MSG_NO_MEMORY);
      }
      // A bitmap still selected in a DC cannot be deleted, so it is taken out before the caller
      // may want to free it.
      SelectObject(memory, previous);
    }
    DeleteDC(memory);
  }
  if (old) SelectPalette(dc, old, FALSE);
  return drawn;
}

int DrawBackPicture(HDC dc, HBITMAP bitmap, int, int left, int top, int right, int bottom) {
  if (!dc || !bitmap) return 0;
  BITMAP info{};
  if (!GetObject(bitmap, sizeof info, &info)) return 0;
  SelectGamePalette(dc);
  // Half the spare room goes on each side: with left 100, right 300 and a width of 120, x is 100 +
  // 80 / 2 = 140. A picture larger than the rectangle gets a negative offset and overhangs it.
  DrawBitmapMasked(dc, left + (right - left - info.bmWidth) / 2, top + (bottom - top - info.bmHeight) / 2, bitmap, 0,
                   0, info.bmWidth, info.bmHeight);
  return 1;
}

void DrawItemText(HWND window, int item, int height, const char* text, UINT format) {
  HWND target = item ? GetDlgItem(window, item) : window;
  if (!target || !text) return;
  RECT r{};
  GetClientRect(target, &r);
  // A client height of 30 and a font height of 12 move the top down by 9.
  r.top += (r.bottom - r.top - height) / 2;
  HDC dc = GetDC(target);
  if (!dc) return;
  HFONT font = CreateTextFont(height, 1);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  DrawText(dc, text, -1, &r, format);
  if (oldFont) SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  if (font) DeleteObject(font);
  ReleaseDC(target, dc);
}

void ShowWaitCursor(int on) {
  if (on) {
    // Only one cursor is remembered, so each on needs its off before the next on.
    g_replacedCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  } else {
    SetCursor(g_replacedCursor);
    g_replacedCursor = nullptr;
  }
}

void GetCurrentTurn(u16* out) {
  if (out) *out = GetGameState()->turn;
}

void GetNationName(int nationIndex, char* out) {
  if (!out) return;
  out[0] = 0;
  if (nationIndex < 0 || nationIndex >= NATION_COUNT) return;
  std::memcpy(out, GetNationTable()[nationIndex].name, sizeof(NationRecord::name));
  // The name field may be full, without a terminator, hence the extra byte of out.
  out[sizeof(NationRecord::name)] = 0;
}

u16 GetSiteCount(int nationIndex, int i) {
  if (i < 0 || i >= SITE_TYPE_COUNT) return 0;
  // The total must be answered before the range test, which turns away negative indices.
  if (nationIndex == -1) return GetGameState()->siteCounts[i];
  if (nationIndex < 0 || nationIndex >= NATION_COUNT) return 0;
  return GetNationTable()[nationIndex].siteCounts[i];
}

HINSTANCE LoadControlLibrary() { return nullptr; }

void FreeControlLibrary(HINSTANCE) {}
