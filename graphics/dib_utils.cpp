/*
 * Builds, recolours, draws and writes packed DIBs, and formats two kinds of text. A GDI palette
 * enters through one helper that reads its entries; these become a block's colour table, or the
 * targets of a nearest-colour search whose 256-byte map is then applied to plain rows or to a
 * run-length stream. Block layout and BMP bytes come from the functions of dib.h. Blocks returned
 * here belong to the caller, who releases them with FreeDib. Apart from the static string buffer,
 * the functions share no changing state.
 */
#include "graphics/dib_utils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "win/resource.h"

namespace {

// The 16 standard VGA colours in the order of the system's default palette.
constexpr RGBQUAD kVga[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},   {128, 0, 0, 0},    {128, 0, 128, 0},
    {128, 128, 0, 0},   {192, 192, 192, 0}, {128, 128, 128, 0}, {0, 0, 255, 0}, {0, 255, 0, 0},    {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

constexpr std::size_t kPiece = 32768;

// The result's size is the number of entries read, at most 256. A null palette or a failed read
// gives an empty vector, which callers test instead of an error code.
std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(256);
  const UINT n = palette ? GetPaletteEntries(palette, 0, 256, entries.data()) : 0;
  entries.resize(n);
  return entries;
}

// Squared distance orders colours as the true distance would, without a root. The largest value, 3
// * 255 * 255 = 195,075, fits an int.
int Distance(const RGBQUAD& c, const PALETTEENTRY& e) {
  const int r = c.rgbRed - e.peRed, g = c.rgbGreen - e.peGreen, b = c.rgbBlue - e.peBlue;
  return r * r + g * g + b * b;
}

// The map from each colour of the table to its nearest entry among the first limit (the lowest
// index on a tie).
std::vector<BYTE> NearestEntries(const RGBQUAD* colours, DWORD count, const std::vector<PALETTEENTRY>& entries,
                                 std::size_t limit) {
  // Indices past the colour table keep 0, so a stray pixel value still finds a valid slot. limit
  // must not exceed entries.size().
  std::vector<BYTE> map(256, 0);
  for (DWORD i = 0; i < count && i < 256; ++i) {
    int best = -1;
    for (std::size_t k = 0; k < limit; ++k) {
      const int d = Distance(colours[i], entries[k]);
      if (best < 0 || d < best) {
        best = d;
        map[i] = static_cast<BYTE>(k);
      }
    }
  }
  return map;
}

// Both mapped values must be below 16, or they would spill into each other; RemapDibToPalette
// ensures it by limiting a 4-bit search to 16 entries.
BYTE MapNibbles(BYTE b, const std::vector<BYTE>& map) {
  return static_cast<BYTE>((map[b >> 4] << 4) | map[b & 0xF]);
}

// The value bytes of an RLE8 or RLE4 stream: encoded runs carry one, absolute runs as many as
// their pixels fill, padded to a word. False when the stream runs out of its bytes.
bool RemapEncoded(BYTE* at, std::size_t size, bool nibbles, const std::vector<BYTE>& map) {
  auto remap = [&](BYTE& b) { b = nibbles ? MapNibbles(b, map) : map[b]; };
  std::size_t i = 0;
  while (i + 1 < size) {
    const BYTE count = at[i], value = at[i + 1];
    if (count != 0) {
      remap(at[i + 1]);
      i += 2;
      continue;
    }
    i += 2;
    if (value == 1) return true;  // end of the picture
    if (value == 0) continue;     // end of a line
    if (value == 2) {             // a move right and down
      if (i + 2 > size) return false;
      i += 2;
      continue;
    }
    // Here value is a pixel count of 3 or more. Five RLE4 pixels fill 3 bytes, and the step below
    // moves 4 to pass the padding; the padding byte itself is not remapped.
    const std::size_t bytes = nibbles ? (value + 1u) / 2 : value;
    if (i + bytes > size) return false;
    for (std::size_t k = 0; k < bytes; ++k) remap(at[i + k]);
    i += (bytes + 1) & ~std::size_t{1};
  }
  return i <= size;
}

}  // namespace

PackedDib* CreateDefaultDib(int width, int height, int bits) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return nullptr;
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  // Set before the allocation, because AllocPackedDib takes the colour count and image size from
  // the header as they stand.
  h.biSizeImage = static_cast<DWORD>(DibRowBytes(&h) * static_cast<std::size_t>(height));
  h.biClrUsed = h.biClrImportant = bits == 24 ? 0 : 1u << bits;
  PackedDib* dib = AllocPackedDib(h);
  if (!dib) return nullptr;
  RGBQUAD* colours = DibColours(dib);
  // Depths of 1 and 4 bits take the first 2 or all 16 colours; at 8 bits the set repeats 16 times.
  for (DWORD i = 0; i < h.biClrUsed; ++i) colours[i] = kVga[i % 16];
  return dib;
}

int SetDibColoursFromPalette(PackedDib* dib, HPALETTE palette) {
  if (!dib || !palette) return 0;
  const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
  RGBQUAD* colours = DibColours(dib);
  const DWORD count = GetDibNumColors(dib);
  for (DWORD i = 0; i < count; ++i) {
    colours[i] = i < entries.size() ? RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0}
                                    : RGBQUAD{0, 0, 0, 0};
  }
  return 1;
}

// The words overwrite the RGB colours in place, so code that reads the table as colours, such as
// RemapDibToPalette, must run before this.
int SetDibPaletteIndices(PackedDib* dib) {
  if (!dib) return 0;
  WORD* indices = reinterpret_cast<WORD*>(DibColours(dib));
  const DWORD count = GetDibNumColors(dib);
  for (DWORD i = 0; i < count; ++i) indices[i] = static_cast<WORD>(i);
  return 1;
}

int RemapDibToPalette(PackedDib* dib, HPALETTE palette) {
  if (!dib || !palette) return 0;
  const WORD bits = dib->biBitCount;
  const DWORD compression = dib->biCompression;
  const bool plain = compression == BI_RGB;
  if (!((bits == 8 && (plain || compression == BI_RLE8)) || (bits == 4 && (plain || compression == BI_RLE4)))) {
    return 0;
  }
  const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
  if (entries.empty()) return 0;
  // A palette of 256 entries is cut to 16 for a 4-bit picture; one of 20 entries leaves 20 choices
  // at 8 bits.
  const std::size_t limit = std::min<std::size_t>(entries.size(), std::size_t{1} << bits);
  const DWORD count = GetDibNumColors(dib);
  RGBQUAD* colours = DibColours(dib);
  // Built while the table still holds the old colours; the loop at the end replaces them.
  const std::vector<BYTE> map = NearestEntries(colours, count, entries, limit);
  BYTE* pixels = DibPixels(dib);
  if (plain) {
    const std::size_t stride = DibRowBytes(dib);
    // A negative height marks top-down rows. Each row is remapped alone, so the order is
    // irrelevant and only the magnitude counts.
    for (int row = 0; row < std::abs(dib->biHeight); ++row) {
      BYTE* line = pixels + stride * static_cast<std::size_t>(row);
      if (bits == 8) {
        for (int x = 0; x < dib->biWidth; ++x) line[x] = map[line[x]];
      } else {
        // A width of 5 takes 3 bytes; the unused last nibble is mapped too.
        for (int x = 0; x < (dib->biWidth + 1) / 2; ++x) line[x] = MapNibbles(line[x], map);
      }
    }
  } else if (!RemapEncoded(pixels, dib->biSizeImage, bits == 4, map)) {
    return 0;
  }
  for (DWORD i = 0; i < count; ++i) {
    colours[i] = i < limit ? RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0} : RGBQUAD{0, 0, 0, 0};
  }
  return 1;
}

int StretchBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sx, int sy, int sw, int sh) {
  if (!dc || !bitmap) return 0;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  HGDIOBJ old = SelectObject(memory, bitmap);
  const BOOL drawn = old && StretchBlt(dc, x, y, width, height, memory, sx, sy, sw, sh, SRCCOPY);
  // The bitmap is taken out of the memory DC before that is deleted. A null old means the
  // selection failed, so nothing was drawn and there is nothing to restore.
  if (old) SelectObject(memory, old);
  DeleteDC(memory);
  return drawn ? 1 : 0;
}

PackedDib* DibFromBitmap(HBITMAP bitmap, HPALETTE palette) {
  const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
  if (entries.empty()) return nullptr;
  // Always 256 entries, as BitmapToDib8 expects; those beyond a shorter palette stay black.
  RGBQUAD colours[256] = {};
  for (std::size_t i = 0; i < entries.size(); ++i) colours[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return BitmapToDib8(bitmap, colours);
}

int WriteDibInPieces(FileObject& file, const PackedDib* dib) {
  const std::vector<BYTE> bytes = BmpFileBytes(dib);
  if (bytes.empty()) return 0;
  // An image of 70,000 bytes goes out as 32,768, 32,768 and 4,464. A failed piece ends the write,
  // and the earlier ones are not undone.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - at);
    if (!WriteFileBytes(file, bytes.data() + at, static_cast<std::uint32_t>(n))) return 0;
  }
  return 1;
}

char* FormatDecimal(char* out, std::size_t size, long value, int width, int zeros) {
  if (!out || size == 0) return out;
  // Widened before negating, since the lowest long has no positive counterpart in its own type.
  const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  const std::string sign = value < 0 ? "-" : "";
  const int pad = std::max(0, width - static_cast<int>(sign.size() + digits.size()));
  // For -42 in width 6, pad is 3: "-00042" with zeros, "   -42" with blanks. A size of 4 would
  // keep only the first three characters.
  const std::string text = zeros ? sign + std::string(pad, '0') + digits : std::string(pad, ' ') + sign + digits;
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return out;
}

const char* LoadStringStatic(UINT id) {
  static char buffer[256];
  // Clearing the first byte keeps a failed load from returning the previous call's string.
  if (LoadString(nullptr, id, buffer, sizeof buffer) <= 0) buffer[0] = 0;
  return buffer;
}
