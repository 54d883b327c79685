// Small drawing surfaces for the drawing tests: a memory DC holding a DIB section of a given depth
// and colour table, read back pixel by pixel.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "win/gdi.h"

// A grey ramp: entry i is (i, i, i).
inline std::vector<RGBQUAD> GreyTable(int n = 256) {
  std::vector<RGBQUAD> t(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) t[static_cast<std::size_t>(i)] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  return t;
}

class Dib {
 public:
  // The colours may number at most 256, the room made below. When there are none, biClrUsed stays
  // 0, which at 8 bits means a full table, here all black. A negative height tells GDI that the
  // top row is stored first.
  Dib(int width, int height, int depth, const std::vector<RGBQUAD>& colours = {}, bool topDown = false)
      : width_(width), height_(height), depth_(depth), topDown_(topDown) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = width;
    bi->bmiHeader.biHeight = topDown ? -height : height;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = static_cast<WORD>(depth);
    bi->bmiHeader.biClrUsed = static_cast<DWORD>(colours.size());
    if (!colours.empty()) std::memcpy(bi->bmiColors, colours.data(), colours.size() * sizeof(RGBQUAD));
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Dib() {
    // A selected bitmap cannot be deleted, so the DC gets its first one back beforehand. Copying
    // is ruled out below because two owners would free these handles twice.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // Rows are padded to four bytes: 6 pixels of 8 bits are 48 bits, and (48 + 31) / 32 * 4 gives 8
  // bytes.
  int stride() const { return static_cast<int>(((width_ * depth_ + 31) / 32) * 4); }
  // The byte address of row y counted from the top.
  BYTE* Row(int y) const {
    // Bottom-up storage puts row 0 of five at stored row 4.
    int stored = topDown_ ? y : height_ - 1 - y;
    return static_cast<BYTE*>(bits_) + static_cast<std::ptrdiff_t>(stored) * stride();
  }
  BYTE Index(int x, int y) const { return Row(y)[x]; }
  void SetIndex(int x, int y, BYTE v) const { Row(y)[x] = v; }
  void Fill(BYTE v) const { std::memset(bits_, v, static_cast<std::size_t>(stride()) * static_cast<std::size_t>(height_)); }
  std::uint32_t Pixel32(int x, int y) const {
    std::uint32_t v;
    std::memcpy(&v, Row(y) + 4 * x, 4);
    // The mask drops the unused top byte and leaves 0xRRGGBB, with red high, the reverse of a
    // COLORREF.
    return v & 0xFFFFFFu;
  }
  std::uint16_t Pixel16(int x, int y) const {
    std::uint16_t v;
    std::memcpy(&v, Row(y) + 2 * x, 2);
    return v;
  }

 private:
  int width_, height_, depth_;
  bool topDown_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};
