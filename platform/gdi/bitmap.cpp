// Bitmaps: DIB sections, device bitmaps, conversions between DIBs and bitmaps, colour tables, and
// bitmaps from the resource store and from BMP files.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_objects.h"
#include "win/bmp.h"
#include "win/resource.h"

namespace platform::gdi {
namespace {

// The limit for a DIB's pixels and for a BMP file read into memory: 512 MiB. A 16384 x 8192 DIB of
// 32 bits just reaches it and passes.
constexpr std::size_t kMaxPixelBytes = std::size_t{512} << 20;

// A DIB in memory described by a BITMAPINFO: its format and colour table. The layer's own checks
// of a header that comes from the program (the file reader checks files).
struct DibFormat {
  int width = 0;
  int height = 0;  // positive
  bool topDown = false;
  int bits = 0;
  std::size_t stride = 0;
  std::vector<RGBQUAD> colours;  // 2^bits entries for the indexed depths
  // How many entries the header or file supplied. The rest of colours stays black, so a pixel
  // value beyond the count still finds an entry.
  int colourCount = 0;
};

// Checks a header and fills f from it, or returns false. The dc matters just for DIB_PAL_COLORS
// and may be null. After a failure f may be partly filled and must not be used.
bool ReadDibFormat(const BITMAPINFO* info, UINT usage, const Dc* dc, DibFormat& f) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  // The bounds also keep the negation of a top-down height and the size product below from
  // overflowing.
  if (h.biWidth > 32767 || h.biHeight > 32767 || h.biHeight < -32767) return false;
  int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // What follows the header is found through biSize, so a header longer than BITMAPINFOHEADER is
  // stepped over.
  const BYTE* after = reinterpret_cast<const BYTE*>(info) + h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    DWORD m[3];
    std::memcpy(m, after, sizeof m);
    // Masks are accepted where they name the layout that BI_RGB has at that depth, 5-5-5 or 8-8-8,
    // so no later code needs to know them. A 5-6-5 DIB is refused.
    bool fits = (bits == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) ||
                (bits == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF);
    if (!fits) return false;
    after += sizeof m;
  } else if (h.biCompression != BI_RGB) {
    return false;
  }
  f.width = h.biWidth;
  f.topDown = h.biHeight < 0;
  f.height = f.topDown ? -h.biHeight : h.biHeight;
  f.bits = bits;
  f.stride = DibStride(f.width, bits);
  if (f.stride * static_cast<std::size_t>(f.height) > kMaxPixelBytes) return false;
  if (bits <= 8) {
    int max = 1 << bits;
    // A count of 0 means a full table, and one too large is cut: at 8 bits, 0 and 300 both give
    // 256, while 16 stays 16.
    int n = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, static_cast<DWORD>(max))) : max;
    f.colourCount = n;
    f.colours.assign(static_cast<std::size_t>(max), RGBQUAD{0, 0, 0, 0});
    if (usage == DIB_PAL_COLORS) {
      // Here the table holds 16-bit indexes into the DC's palette, or into the static colours
      // without one. An index past the palette's end takes entry 0. The indexes are resolved now,
      // so later palette changes do not reach this table.
      const auto& entries = dc && dc->s.palette ? dc->s.palette->entries : StaticColours();
      for (int i = 0; i < n; ++i) {
        WORD index;
        std::memcpy(&index, after + 2 * i, 2);
        const PALETTEENTRY& e = entries[index < entries.size() ? index : 0];
        f.colours[static_cast<std::size_t>(i)] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
      }
    } else {
      std::memcpy(f.colours.data(), after, static_cast<std::size_t>(n) * sizeof(RGBQUAD));
      // The reserved byte is cleared because ConvertPixels compares tables byte by byte, and stray
      // values there would make equal colours look different.
      for (auto& q : f.colours) q.rgbReserved = 0;
    }
  }
  return true;
}

// Describes the pixels without copying them: the view points into bits and into f.colours, so both
// must outlive it. The const is cast away because a view can also be written; views made here
// serve as sources.
PixelView ViewOf(const DibFormat& f, const void* bits) {
  PixelView v;
  v.width = f.width;
  v.height = f.height;
  v.bits = f.bits;
  v.colours = f.bits <= 8 ? f.colours.data() : nullptr;
  BYTE* base = const_cast<BYTE*>(static_cast<const BYTE*>(bits));
  if (f.topDown) {
    v.top = base;
    v.pitch = static_cast<std::ptrdiff_t>(f.stride);
  } else {
    // A bottom-up DIB stores its last row first. With 3 rows of 8 bytes, top is base + 16 and the
    // pitch -8, so row 2 lands on base.
    v.top = base + f.stride * static_cast<std::size_t>(f.height - 1);
    v.pitch = -static_cast<std::ptrdiff_t>(f.stride);
  }
  return v;
}

// Copies every pixel of from into to (same size), through the colours.
void ConvertPixels(const PixelView& from, const PixelView& to) {
  // Pixel values can be copied as they stand when both tables are equal over their whole length, 4
  // << 8 = 1024 bytes at 8 bits. Both tables must therefore have 2^bits entries.
  bool sameTable = from.bits == to.bits && from.Indexed() && to.Indexed() && !from.monochrome && !to.monochrome &&
                   std::memcmp(from.colours, to.colours, sizeof(RGBQUAD) << from.bits) == 0;
  bool same = sameTable || (from.bits == to.bits && !from.Indexed());
  // Remembers the last colour converted, so a run of one colour is looked up once. CLR_INVALID
  // matches no pixel's colour, which makes the first pixel do a lookup.
  COLORREF last = CLR_INVALID;
  std::uint32_t lastPixel = 0;
  for (int y = 0; y < std::min(from.height, to.height); ++y) {
    for (int x = 0; x < std::min(from.width, to.width); ++x) {
      std::uint32_t p = from.Read(x, y);
      if (!same) {
        COLORREF c = ColourOfPixel(from, p);
        if (c != last) last = c, lastPixel = PixelOfColour(to, c);
        p = lastPixel;
      }
      to.Write(x, y, p);
    }
  }
}

// Makes an empty DIB section of the format; copying pixels into it is the caller's task. It takes
// a full table even when fewer colours were supplied.
std::shared_ptr<Bitmap> SectionOf(const DibFormat& f) {
  auto b = MakeBitmap(f.width, f.height, f.bits, f.topDown, true);
  if (f.bits <= 8) {
    b->colours = f.colours;
    b->colourCount = f.colourCount;
  }
  return b;
}

// A bitmap of the format a DC makes: 32 bits for a window, that of the bitmap a memory DC holds.
std::shared_ptr<Bitmap> CompatibleWith(const Dc* dc, int width, int height) {
  if (dc && dc->type == Dc::Type::kMemory && dc->s.bitmap) {
    const Bitmap& held = *dc->s.bitmap;
    if (held.dibSection) {
      auto b = MakeBitmap(width, height, held.bits, held.topDown, true);
      // The new section gets a copy of the held one's table, so indexes mean the same in both
      // until one table is changed.
      if (held.bits <= 8) b->colours = held.colours, b->colourCount = held.colourCount;
      return b;
    }
    if (held.bits == 1) return MakeBitmap(width, height, 1, true, false);
  }
  return MakeBitmap(width, height, 32, true, false);
}

// The layout must come from a successful ParseBmp of the same data. The pixels are copied, so the
// data may go once this returns. Without dibSection, 1-bit images stay 1-bit and the other depths
// become 32-bit.
HBITMAP BitmapFromBmp(const BYTE* data, const BmpLayout& layout, bool dibSection) {
  DibFormat f;
  f.width = layout.width;
  f.height = layout.height;
  f.topDown = layout.topDown;
  f.bits = layout.header.biBitCount;
  f.stride = layout.stride;
  if (f.bits <= 8) {
    f.colours.assign(std::size_t{1} << f.bits, RGBQUAD{0, 0, 0, 0});
    auto table = BmpColours(data, layout);
    // The file may supply fewer colours than the depth allows; the entries after them stay black.
    std::copy(table.begin(), table.end(), f.colours.begin());
    f.colourCount = static_cast<int>(table.size());
  }
  PixelView from = ViewOf(f, data + layout.pixelOffset);
  std::shared_ptr<Bitmap> b;
  if (dibSection) {
    b = SectionOf(f);
  } else {
    b = MakeBitmap(f.width, f.height, f.bits == 1 ? 1 : 32, true, false);
  }
  ConvertPixels(from, b->View());
  return static_cast<HBITMAP>(AddObject(b));
}

// Takes over the handle: it comes back unchanged if there is nothing to scale, or else is deleted
// and a new one returned. A size of 0 keeps that dimension, so a 64 x 32 bitmap asked for 128 x 0
// becomes 128 x 32. Callers must go on with the returned handle.
HBITMAP Stretched(HBITMAP bitmap, int width, int height) {
  auto b = Find<Bitmap>(bitmap, Kind::kBitmap);
  if (!b || (width == 0 && height == 0) || (width == b->width && height == b->height)) return bitmap;
  if (width == 0) width = b->width;
  if (height == 0) height = b->height;
  auto next = MakeBitmap(width, height, b->bits, b->topDown, b->dibSection);
  // The table is set before the blit, which then finds equal colours at equal indexes and keeps
  // the pixel values.
  next->colours = b->colours;
  next->colourCount = b->colourCount;
  HBITMAP to = static_cast<HBITMAP>(AddObject(next));
  HDC a = CreateCompatibleDC(nullptr), z = CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = SelectObject(a, bitmap), oldZ = SelectObject(z, to);
  StretchBlt(z, 0, 0, width, height, a, 0, 0, b->width, b->height, SRCCOPY);
  // Both bitmaps are selected out before anything is deleted, as GDI does not delete a bitmap that
  // a DC still holds.
  SelectObject(a, oldA);
  SelectObject(z, oldZ);
  DeleteDC(a);
  DeleteDC(z);
  DeleteObject(bitmap);
  return to;
}

// Gives null for an unknown handle and for a DC that is not a memory DC, which makes the colour
// table functions return 0.
std::shared_ptr<Bitmap> SelectedBitmap(HDC handle) {
  auto dc = FindDc(handle);
  return dc && dc->type == Dc::Type::kMemory ? dc->s.bitmap : nullptr;
}

}  // namespace
}  // namespace platform::gdi

using platform::gdi::Bitmap;
using platform::gdi::DibFormat;
using platform::gdi::Find;
using platform::gdi::Kind;

// The output pointer is cleared first, so a failed call leaves null in it. Sections backed by a
// file mapping are refused.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  auto d = platform::gdi::FindDc(dc);
  DibFormat f;
  if (section || !platform::gdi::ReadDibFormat(info, usage, d.get(), f)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = platform::gdi::SectionOf(f);
  // The program draws straight through this pointer, so the pixels vector must not be resized or
  // replaced while the bitmap lives.
  if (bits) *bits = b->pixels.data();
  return static_cast<HBITMAP>(platform::gdi::AddObject(b));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto d = platform::gdi::FindDc(dc);
  // The size is reckoned at 4 bytes a pixel whatever the depth turns out to be, and in 64 bits:
  // 40000 x 40000 would overflow an int.
  if (!d || width < 0 || height < 0 || static_cast<long long>(width) * height * 4 > (512LL << 20)) return nullptr;
  // An empty size is no error: GDI answers it with a 1 x 1 monochrome bitmap.
  if (width == 0 || height == 0) {
    return static_cast<HBITMAP>(platform::gdi::AddObject(platform::gdi::MakeBitmap(1, 1, 1, true, false)));
  }
  return static_cast<HBITMAP>(platform::gdi::AddObject(platform::gdi::CompatibleWith(d.get(), width, height)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) ||
      static_cast<long long>(width) * height * 4 > (512LL << 20)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int depth = static_cast<int>(bitsPerPixel);
  auto b = platform::gdi::MakeBitmap(width, height, depth, true, false);
  if (bits) {
    // The caller's rows are padded to 16 bits, which may differ from the bitmap's own stride. At 1
    // bit, a width of 10 takes (10 + 15) / 16 * 2 = 2 bytes. The smaller of the two strides is
    // copied, so neither row is overrun.
    std::size_t from = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    std::size_t n = std::min(from, b->stride);
    for (int y = 0; y < height; ++y) {
      std::memcpy(b->pixels.data() + b->stride * static_cast<std::size_t>(y),
                  static_cast<const BYTE*>(bits) + from * static_cast<std::size_t>(y), n);
    }
  }
  return static_cast<HBITMAP>(platform::gdi::AddObject(b));
}

// The header gives the new bitmap's size and the DC its depth, while info describes the pixels in
// bits. If the two sizes differ, ConvertPixels fills the area they share.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  auto d = platform::gdi::FindDc(dc);
  if (!d || !header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
  int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  HBITMAP handle = CreateCompatibleBitmap(dc, header->biWidth, height);
  // Without CBM_INIT or bits the bitmap is returned with no pixels set, and info is not looked at.
  if (!handle || !(init & CBM_INIT) || !bits) return handle;
  DibFormat f;
  if (!platform::gdi::ReadDibFormat(info, usage, d.get(), f)) {
    // The bitmap exists by now, so a bad info has to delete it or the handle would leak.
    DeleteObject(handle);
    return nullptr;
  }
  auto b = Find<Bitmap>(handle, Kind::kBitmap);
  platform::gdi::ConvertPixels(platform::gdi::ViewOf(f, bits), b->View());
  return handle;
}

// Works in three ways: with biBitCount 0 it describes the bitmap in the header, with null bits it
// fills the header and colour table, and otherwise it also converts the requested scan lines. The
// results are 1, the bitmap's height and the number of lines written.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  auto d = platform::gdi::FindDc(dc);
  auto b = Find<Bitmap>(bitmap, Kind::kBitmap);
  if (!d || !b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(platform::gdi::DibStride(b->width, b->bits) * static_cast<std::size_t>(b->height));
    h.biClrUsed = 0;
    return 1;
  }
  int bitsOut = h.biBitCount;
  if (bitsOut != 1 && bitsOut != 4 && bitsOut != 8 && bitsOut != 16 && bitsOut != 24 && bitsOut != 32) return 0;
  // The sign of the caller's height chooses the row order and must be read before the header is
  // overwritten with the bitmap's own size.
  bool topDown = h.biHeight < 0;
  h.biWidth = b->width;
  h.biHeight = topDown ? -b->height : b->height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  std::size_t stride = platform::gdi::DibStride(b->width, bitsOut);
  h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(b->height));
  // The colour table: the DC's palette, or a DIB section's own table of the same depth when the DC
  // has only the default palette.
  std::vector<RGBQUAD> table;
  if (bitsOut <= 8) {
    std::size_t max = std::size_t{1} << bitsOut;
    bool own = b->dibSection && b->bits == bitsOut && d->s.palette && d->s.palette->stock;
    if (own) {
      table = b->colours;
    } else {
      // A palette shorter than the depth allows gives a shorter table, and biClrUsed below reports
      // that length.
      const auto& entries = d->s.palette ? d->s.palette->entries : platform::gdi::StaticColours();
      for (std::size_t i = 0; i < entries.size() && i < max; ++i) {
        table.push_back(RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
      }
    }
    // The caller's info must have room for this many entries, up to 256 at 8 bits.
    h.biClrUsed = static_cast<DWORD>(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (usage == DIB_PAL_COLORS) {
        // Entry i simply names palette index i, in 16 bits, two to the space of one RGBQUAD.
        WORD index = static_cast<WORD>(i);
        std::memcpy(reinterpret_cast<BYTE*>(info->bmiColors) + 2 * i, &index, 2);
      } else {
        info->bmiColors[i] = table[i];
      }
    }
    // Padded after the caller's copy is written: the target view below needs 2^bits entries, but
    // the added black ones are not reported.
    table.resize(max, RGBQUAD{0, 0, 0, 0});
  } else {
    h.biClrUsed = 0;
  }
  if (!bits) return static_cast<int>(b->height);
  UINT height = static_cast<UINT>(b->height);
  if (start >= height) return 0;
  lines = std::min(lines, height - start);
  platform::gdi::PixelView from = b->View();
  platform::gdi::PixelView to;
  to.width = b->width;
  to.height = static_cast<int>(lines);
  to.bits = bitsOut;
  to.colours = bitsOut <= 8 ? table.data() : nullptr;
  BYTE* out = static_cast<BYTE*>(bits);
  // Scan lines count from the bottom for a bottom-up DIB, from the top for a top-down one.
  int firstTopRow = topDown ? static_cast<int>(start) : static_cast<int>(height - start - lines);
  if (topDown) {
    to.top = out;
    to.pitch = static_cast<std::ptrdiff_t>(stride);
  } else {
    // The highest row requested goes last in the buffer, and the negative pitch walks back to its
    // start.
    to.top = out + stride * (lines - 1);
    to.pitch = -static_cast<std::ptrdiff_t>(stride);
  }
  // Gives the padding at the end of the rows a fixed value, since the loop writes just the pixels.
  std::memset(out, 0, stride * lines);
  bool keep = b->bits == bitsOut && from.Indexed() && !from.monochrome;
  COLORREF last = CLR_INVALID;
  std::uint32_t lastPixel = 0;
  for (int y = 0; y < static_cast<int>(lines); ++y) {
    for (int x = 0; x < b->width; ++x) {
      std::uint32_t p = from.Read(x, firstTopRow + y);
      const RGBQUAD& q = from.Indexed() ? from.colours[p] : RGBQUAD{};
      // An index is kept if it has the same colour in both tables. Where a table holds a colour
      // twice, say black at 0 and 255, a lookup by colour could turn 255 into 0.
      if (keep && p < table.size() && table[p].rgbRed == q.rgbRed && table[p].rgbGreen == q.rgbGreen &&
          table[p].rgbBlue == q.rgbBlue) {
        to.Write(x, y, p);
        continue;
      }
      COLORREF c = platform::gdi::ColourOfPixel(from, p);
      if (c != last) last = c, lastPixel = platform::gdi::PixelOfColour(to, c);
      to.Write(x, y, lastPixel);
    }
  }
  return static_cast<int>(lines);
}

// Puts the given scan lines into a temporary section and lets BitBlt do the clipping and depth
// conversion. The result is the number of lines taken from bits, whatever part of them was
// visible.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  auto d = platform::gdi::FindDc(dc);
  DibFormat f;
  if (!d || !bits || !platform::gdi::ReadDibFormat(info, usage, d.get(), f)) return 0;
  UINT total = static_cast<UINT>(f.height);
  if (start >= total) return 0;
  lines = std::min(lines, total - start);
  // The given lines in a DIB section of the whole height, at their places.
  auto section = platform::gdi::SectionOf(f);
  // This view is only as high as the lines supplied, so for a bottom-up DIB its top row is the
  // last line in bits, not the last of the whole image.
  platform::gdi::PixelView from = platform::gdi::ViewOf(DibFormat{f.width, static_cast<int>(lines), f.topDown, f.bits,
                                                                  f.stride, f.colours, f.colourCount},
                                                        bits);
  platform::gdi::PixelView to = section->View();
  for (int row = 0; row < static_cast<int>(lines); ++row) {
    // For a bottom-up DIB of 8 rows, start 2 with 3 lines fills rows 3 to 5. Source and section
    // share one format, so whole rows are copied as bytes.
    int target = f.topDown ? static_cast<int>(start) + row : static_cast<int>(total - start - lines) + row;
    std::memcpy(to.Row(target), from.Row(row), f.stride);
  }
  HBITMAP handle = static_cast<HBITMAP>(platform::gdi::AddObject(section));
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, handle);
  // For a bottom-up DIB ySrc counts from the lower edge: with 100 rows, ySrc 10 and height 20, the
  // copied part begins at row 70.
  int top = f.topDown ? ySrc : f.height - ySrc - static_cast<int>(height);
  BitBlt(dc, x, y, static_cast<int>(width), static_cast<int>(height), memory, xSrc, top, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(handle);
  return static_cast<int>(lines);
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours) {
  auto b = platform::gdi::SelectedBitmap(dc);
  if (!b || !b->dibSection || b->bits > 8 || !colours) return 0;
  // Reading stops at the colours in use, not at the table's full length, so the black filling is
  // not reported.
  UINT n = static_cast<UINT>(b->colourCount);
  if (start >= n) return 0;
  count = std::min(count, n - start);
  std::copy_n(b->colours.begin() + start, count, colours);
  return count;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours) {
  auto b = platform::gdi::SelectedBitmap(dc);
  if (!b || !b->dibSection || b->bits > 8 || !colours) return 0;
  // Writing may reach the full 2^bits entries, beyond the count in use.
  UINT n = static_cast<UINT>(b->colours.size());
  if (start >= n) return 0;
  count = std::min(count, n - start);
  std::copy_n(colours, count, b->colours.begin() + start);
  // With 16 colours in use, setting 4 from index 20 raises the count to 24; entries 16 to 19 then
  // count as used as well.
  b->colourCount = std::max(b->colourCount, static_cast<int>(start + count));
  return count;
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  HRSRC found = FindResource(instance, name, RT_BITMAP);
  if (!found) return nullptr;
  const void* data = LockResource(LoadResource(instance, found));
  DWORD size = SizeofResource(instance, found);
  platform::BmpLayout layout;
  if (!data || !platform::ParseBmp(data, size, layout)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The pixels are converted into the new bitmap, so nothing refers to the resource data
  // afterwards.
  return platform::gdi::BitmapFromBmp(static_cast<const BYTE*>(data), layout, false);
}

// The name is a path with LR_LOADFROMFILE and a resource name otherwise. Both ways end in ParseBmp
// and BitmapFromBmp, and the result is scaled last.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (type != IMAGE_BITMAP || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool section = (flags & LR_CREATEDIBSECTION) != 0;
  HBITMAP bitmap = nullptr;
  if (flags & LR_LOADFROMFILE) {
    HANDLE file = CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    DWORD size = GetFileSize(file, nullptr);
    std::vector<BYTE> bytes;
    DWORD got = 0;
    // 0xFFFFFFFF is GetFileSize's failure value. The limit is tested before the buffer is
    // allocated.
    bool read = size != 0xFFFFFFFFu && size <= platform::gdi::kMaxPixelBytes;
    if (read) {
      bytes.resize(size);
      read = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    }
    // Closed before the checks, so the failure return below leaves no file open, and before
    // SetLastError, so closing cannot replace the error code.
    CloseHandle(file);
    platform::BmpLayout layout;
    if (!read || !platform::ParseBmp(bytes.data(), bytes.size(), layout)) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    bitmap = platform::gdi::BitmapFromBmp(bytes.data(), layout, section);
  } else {
    HRSRC found = FindResource(instance, name, RT_BITMAP);
    if (!found) return nullptr;
    const void* data = LockResource(LoadResource(instance, found));
    platform::BmpLayout layout;
    if (!data || !platform::ParseBmp(data, SizeofResource(instance, found), layout)) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    bitmap = platform::gdi::BitmapFromBmp(static_cast<const BYTE*>(data), layout, section);
  }
  return platform::gdi::Stretched(bitmap, width, height);
}
