// The BMP reader's checks: every header field against the bytes of the image.
#include <cstring>
#include <limits>

#include "win/bmp.h"

namespace platform {
namespace {

// Checks a BMP image held in memory and works out where its colour table and pixels lie. ParseBmp
// reads the little-endian fields through two byte helpers, rejects the image at the first bad one,
// and records sizes and offsets in a BmpLayout. BmpColours then reads the colour table by that
// layout, checking nothing again, so it needs the same bytes and a layout from a ParseBmp call
// that returned true.
std::uint32_t U32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Keeps the size arithmetic within 32 bits: at 24 bits a row takes at most 98304 bytes, and 32767
// such rows take 3221127168, which still fits a DWORD.
constexpr std::int64_t kMaxSide = 32767;

}  // namespace

// The layout is reset first and filled as the checks go on, so after false it may be half filled.
bool ParseBmp(const void* data, std::size_t size, BmpLayout& out, std::string* error) {
  out = BmpLayout{};
  const BYTE* d = static_cast<const BYTE*>(data);
  if (!d) return Fail(error, "no data");
  std::size_t at = 0;
  std::uint32_t fileSize = 0, pixelOffset = 0;
  // A bare bitmap header starts with 12 or 40, never with the byte 'B', so the two forms cannot be
  // confused.
  if (size >= 2 && d[0] == 'B' && d[1] == 'M') {
    if (size < 14) return Fail(error, "the file header is cut short");
    out.fileHeader = true;
    fileSize = U32(d + 2);
    pixelOffset = U32(d + 10);
    at = 14;
  }
  if (size - at < 4) return Fail(error, "the bitmap header is cut short");
  std::uint32_t headerSize = U32(d + at);
  if (headerSize != 12 && headerSize != 40) return Fail(error, "the bitmap header is neither 12 nor 40 bytes");
  if (size - at < headerSize) return Fail(error, "the bitmap header is cut short");
  BITMAPINFOHEADER& h = out.header;
  h.biSize = 40;
  std::int64_t width, height;
  if (headerSize == 12) {
    out.coreHeader = true;
    out.colourEntrySize = 3;
    width = U16(d + at + 4);
    height = U16(d + at + 6);
    h.biPlanes = U16(d + at + 8);
    h.biBitCount = U16(d + at + 10);
  } else {
    // Signed here, as a negative height means that the top row comes first.
    width = static_cast<std::int32_t>(U32(d + at + 4));
    height = static_cast<std::int32_t>(U32(d + at + 8));
    h.biPlanes = U16(d + at + 12);
    h.biBitCount = U16(d + at + 14);
    h.biCompression = U32(d + at + 16);
    h.biSizeImage = U32(d + at + 20);
    h.biXPelsPerMeter = static_cast<LONG>(U32(d + at + 24));
    h.biYPelsPerMeter = static_cast<LONG>(U32(d + at + 28));
    h.biClrUsed = U32(d + at + 32);
    h.biClrImportant = U32(d + at + 36);
  }
  if (width <= 0 || width > kMaxSide) return Fail(error, "the width is out of range");
  if (height == 0 || height > kMaxSide || height < -kMaxSide) return Fail(error, "the height is out of range");
  if (h.biPlanes != 1) return Fail(error, "the plane count is not 1");
  WORD bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Fail(error, "the depth is not 1, 4, 8 or 24 bits");
  if (h.biCompression != BI_RGB) return Fail(error, "the pixels are compressed");
  std::uint32_t maxColours = bits <= 8 ? (1u << bits) : 256u;
  if (h.biClrUsed > maxColours) return Fail(error, "the colour count is too large for the depth");
  // Zero stands for the full table: 256 colours at 8 bits, but none at 24.
  std::uint32_t colours = h.biClrUsed ? h.biClrUsed : (bits <= 8 ? (1u << bits) : 0u);
  if (h.biClrImportant > colours) return Fail(error, "more important colours than colours");
  out.colourCount = colours;
  h.biClrUsed = colours;
  if (out.coreHeader) h.biClrImportant = colours;

  out.topDown = height < 0;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height < 0 ? -height : height);
  h.biWidth = out.width;
  h.biHeight = static_cast<LONG>(height);
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 * 4 gives
  // 32 bytes.
  out.stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  out.pixelBytes = out.stride * static_cast<std::size_t>(out.height);
  if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(out.pixelBytes);
  if (h.biSizeImage < out.pixelBytes) return Fail(error, "the image size is smaller than the rows need");

  out.colourTableOffset = at + headerSize;
  std::size_t tableEnd = out.colourTableOffset + static_cast<std::size_t>(colours) * out.colourEntrySize;
  if (tableEnd > size) return Fail(error, "the colour table is cut short");
  if (out.fileHeader && pixelOffset != 0) {
    if (pixelOffset < tableEnd) return Fail(error, "the pixel offset points into the headers");
    out.pixelOffset = pixelOffset;
  } else {
    out.pixelOffset = tableEnd;
  }
  // The first test keeps the unsigned subtraction in the second from wrapping round.
  if (out.pixelOffset > size || size - out.pixelOffset < h.biSizeImage) return Fail(error, "the pixels are cut short");
  // Bytes after the stated file size are accepted, but that size must cover all the rows.
  if (out.fileHeader && fileSize != 0 && (fileSize > size || fileSize < out.pixelOffset + out.pixelBytes)) {
    return Fail(error, "the file size in the header does not match the file");
  }
  return true;
}

std::vector<RGBQUAD> BmpColours(const void* data, const BmpLayout& layout) {
  const BYTE* d = static_cast<const BYTE*>(data) + layout.colourTableOffset;
  std::vector<RGBQUAD> colours(layout.colourCount);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const BYTE* e = d + i * layout.colourEntrySize;
    // Entries are blue, green, red; a fourth byte, if there is one, is skipped.
    colours[i] = RGBQUAD{e[0], e[1], e[2], 0};
  }
  return colours;
}

}  // namespace platform
