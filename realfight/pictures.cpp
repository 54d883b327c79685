/*
 * Makes, fills, copies and frees 16-bit bitmaps whose pixels can be reached both by GDI calls on a
 * device context and directly through a pointer. Loading a file goes through MakeFightPicture and
 * a blit, so a loaded picture has the same layout as an empty one. Making and loading first free
 * what the record holds, so it must be initialised beforehand.
 */
#include "realfight/pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool MakeFightPicture(int width, int height, FightPicture& out) {
  FreeFightPicture(out);
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 16;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    DeleteObject(bitmap);
    return false;
  }
  out.dc = dc;
  out.bitmap = bitmap;
  out.previous = SelectObject(dc, bitmap);
  out.bits = static_cast<u16*>(bits);
  out.width = width;
  out.height = height;
  // DIB rows are padded to 4 bytes: a width of 5 takes 10 bytes, padded to 12, so the stride is 6
  // pixels.
  out.stride = ((width * 2 + 3) & ~3) / 2;
  // A new DIB section's pixels are all 0 already: left untouched, they take no memory until drawn.
  return true;
}

void FreeFightPicture(FightPicture& picture) {
  if (picture.dc) {
    // A bitmap still selected into a DC cannot be deleted, so the first one goes back before
    // either is freed.
    if (picture.previous) SelectObject(picture.dc, picture.previous);
    DeleteDC(picture.dc);
  }
  if (picture.bitmap) DeleteObject(picture.bitmap);
  picture = FightPicture();
}

bool LoadFightPicture(const char* path, FightPicture& out) {
  FreeFightPicture(out);
  auto* loaded = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!loaded) return false;
  BITMAP info{};
  bool ok = GetObject(loaded, sizeof info, &info) != 0 && MakeFightPicture(info.bmWidth, std::abs(info.bmHeight), out);
  if (ok) {
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = source ? SelectObject(source, loaded) : nullptr;
    // The blit converts the file's colour depth to 16 bits.
    ok = source && BitBlt(out.dc, 0, 0, out.width, out.height, source, 0, 0, SRCCOPY);
    if (source) {
      SelectObject(source, old);
      DeleteDC(source);
    }
    if (!ok) FreeFightPicture(out);
  }
  DeleteObject(loaded);
  return ok;
}

void CopyFightPictureRect(const FightPicture& from, const FightPicture& to, int x0, int y0, int x1, int y1) {
  if (!SameShape(from, to)) return;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, to.width), y1 = std::min(y1, to.height);
  // A negative width would turn into a huge size_t in memcpy; an empty row range just skips the
  // loop.
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) {
    std::memcpy(to.Row(y) + x0, from.Row(y) + x0, sizeof(u16) * static_cast<std::size_t>(x1 - x0));
  }
}
