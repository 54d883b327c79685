// Multimedia services of the Win32-shaped layer: the millisecond clock, the wave format and the
// reading of RIFF WAVE files.
#pragma once

#include <cstddef>
#include <vector>

#include "win/types.h"

// Milliseconds since the system started, on the layer's clock (wraps after 49.7 days).
DWORD timeGetTime();

inline constexpr WORD WAVE_FORMAT_PCM = 1;

// The format of a wave ("fmt " chunk), byte-packed as in the files. cbSize counts the format
// bytes that follow it (none for PCM).
#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18 && offsetof(WAVEFORMATEX, nSamplesPerSec) == 4 &&
              offsetof(WAVEFORMATEX, nAvgBytesPerSec) == 8 && offsetof(WAVEFORMATEX, nBlockAlign) == 12 &&
              offsetof(WAVEFORMATEX, wBitsPerSample) == 14 && offsetof(WAVEFORMATEX, cbSize) == 16);
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

namespace platform {

// A wave read from a RIFF WAVE file: its format and its samples.
struct WaveSound {
  // A WAVEFORMATEX: 18 bytes with cbSize 0 for PCM; for any other format its cbSize extra bytes
  // follow, as the file holds them.
  std::vector<BYTE> format;
  std::vector<BYTE> samples;  // the "data" chunk

  WAVEFORMATEX Format() const;  // the first 18 bytes of format
};

// Reads a RIFF WAVE image by walking its chunks (the first "fmt " and the first "data" chunk
// count; others are skipped). Every size is checked against the image: the RIFF chunk must lie
// inside it and be filled by its chunks exactly (a missing pad byte of the last one aside), each
// chunk must lie inside the RIFF chunk, the "fmt " chunk must hold 16 bytes (18 and its extra
// bytes for a format other than PCM). False, and out emptied, for anything else.
bool ReadWaveImage(const void* image, std::size_t size, WaveSound& out);
// The same for a file (a game path), reading only the chunk headers, the format and the samples.
bool ReadWaveFile(const char* path, WaveSound& out);

}  // namespace platform
