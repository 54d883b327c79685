// The one reader of BMP images, for the layer's LoadBitmap and LoadImage and for the game's own
// picture readers: it checks every header field against the bytes the image has and refuses a
// malformed one, so that no reader goes outside its data.
//
// Accepted: an optional 14-byte file header ("BM"; without it the pixels follow the colour table),
// a 40-byte header or a 12-byte core header, 1, 4, 8 or 24 bits, one plane, no compression, at
// most 256 colours (at most 2^bits for the indexed depths), rows bottom-up or (40-byte header,
// negative height) top-down, at most 32767 pixels either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace platform {

struct BmpLayout {
  BITMAPINFOHEADER header{};  // as a 40-byte header: biSizeImage and biClrUsed completed
  bool fileHeader = false;    // the image starts with the 14-byte file header
  bool coreHeader = false;    // the image has a 12-byte header (3-byte colour entries)
  std::size_t colourTableOffset = 0;
  std::size_t colourEntrySize = 4;
  std::uint32_t colourCount = 0;
  std::size_t pixelOffset = 0;  // where the first stored row starts
  std::size_t stride = 0;       // bytes of a stored row
  std::size_t pixelBytes = 0;   // stride x the number of rows: what the rows take
  int width = 0;
  int height = 0;        // always positive
  bool topDown = false;  // the first stored row is the top row
};

// Checks the image of size bytes (file header optional). False, with the reason in error when
// given, for a malformed or truncated image.
bool ParseBmp(const void* data, std::size_t size, BmpLayout& layout, std::string* error = nullptr);
// The colour table of a parsed image as 4-byte entries (reserved bytes 0).
std::vector<RGBQUAD> BmpColours(const void* data, const BmpLayout& layout);

}  // namespace platform
