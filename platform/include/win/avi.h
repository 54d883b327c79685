// Reading AVI files of uncompressed pictures: the first video stream's format and its frames.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace platform {

struct AviMovie {
  DWORD microSecondsPerFrame = 0;
  BITMAPINFOHEADER format{};       // of every frame: BI_RGB, 8, 16, 24 or 32 bits
  std::vector<RGBQUAD> colours;    // the colour table of an 8-bit movie
  std::vector<std::vector<BYTE>> frames;  // bottom-up rows as the file holds them
  int Width() const { return format.biWidth; }
  int Height() const { return format.biHeight < 0 ? -format.biHeight : format.biHeight; }
};

// Walks the RIFF 'AVI ' image: 'hdrl' with 'avih' and the first 'vids' stream's 'strh' and
// 'strf', then the frames ('##db' or '##dc' of that stream) in 'movi', inside 'rec ' lists too.
// Every size is checked against the image; compressed frames, frames shorter than the picture
// and anything malformed give false with why, and out emptied.
bool ReadAviImage(const void* image, std::size_t size, AviMovie& out, std::string* why = nullptr);
// The same for a file (a game path).
bool ReadAviFile(const char* path, AviMovie& out, std::string* why = nullptr);
// Writes frames of one format as an uncompressed AVI image (for the data set and the tests).
std::vector<BYTE> BuildAviImage(const AviMovie& movie);

}  // namespace platform
