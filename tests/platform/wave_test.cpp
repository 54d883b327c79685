// RIFF WAVE reading: the chunks found, and every wrong size or cut refused without reading past
// the image (the images are exact-size copies, so ASan sees any over-read).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/sound.h"
#include "fixtures/temp_folder.h"
#include "win/mmsys.h"

namespace {

using wave::Chunk;
using wave::Fmt;
using wave::Le32;
using wave::Riff;

// The copy is gone when this returns, so the sound must own its bytes. An empty image may pass a
// null pointer with size 0.
bool ReadImage(const std::string& image, platform::WaveSound& out) {
  std::vector<BYTE> exact(image.begin(), image.end());
  return platform::ReadWaveImage(exact.data(), exact.size(), out);
}

// Keeps zero bytes, since the string is built from the range and not from a terminated pointer.
std::string Bytes(const std::vector<BYTE>& v) { return std::string(v.begin(), v.end()); }

// The image without the pad byte of its last chunk.
std::string WithoutPad(std::string image) {
  // The RIFF size leaves out its own 8 bytes of tag and size, so it must shrink with the image: 48
  // bytes become 47, and the size field becomes 39.
  image.pop_back();
  return image.replace(4, 4, Le32(static_cast<std::uint32_t>(image.size() - 8)));
}

// A non-PCM file of 76 bytes with four extra format bytes and a LIST chunk: the sizes lie at 4
// (RIFF: 68), 16 (fmt : 22), 36 (the extra size: 4), 46 (LIST: 8) and 62 (data: 10).
const std::string kAdpcm = Riff(Fmt(2, 1, 22050, 4, "\x01\x02\x03\x04") + Chunk("LIST", "INFOabcd") +
                                Chunk("data", "0123456789"));

// The expected format is 18 bytes plus any extra ones. substr(8) drops the chunk's tag and size,
// and Le16(0) stands for the extra size that a 16-byte PCM format lacks. A PCM format that claims
// 7 extra bytes must still come out with 0.
TEST(WaveImage, FindsTheFormatAndTheSamplesWhereverTheyLie) {
  const std::string samples = wave::Samples16({1, -2, 3, -4});
  struct Case {
    const char* what;
    std::string image;
    std::string format;  // 18 bytes and the extra ones
    std::string samples;
  } cases[] = {
      {"plain PCM", wave::Pcm16(2, 44100, {1, -2, 3, -4}), Fmt(1, 2, 44100, 16).substr(8) + wave::Le16(0), samples},
      {"a PCM format chunk with an extra size keeps none",
       Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8).substr(8) + wave::Le16(7)) + Chunk("data", "ab")),
       Fmt(1, 1, 8000, 8).substr(8) + wave::Le16(0), "ab"},
      {"other formats keep their extra bytes", kAdpcm,
       Fmt(2, 1, 22050, 4, "\x01\x02\x03\x04").substr(8), "0123456789"},
      {"data before the format, an odd chunk padded between",
       Riff(Chunk("data", samples) + Chunk("odd ", "xyz") + Fmt(1, 1, 11025, 16)),
       Fmt(1, 1, 11025, 16).substr(8) + wave::Le16(0), samples},
      {"the first of two data chunks", Riff(Fmt(1, 1, 11025, 16) + Chunk("data", "ab") + Chunk("data", "cdef")),
       Fmt(1, 1, 11025, 16).substr(8) + wave::Le16(0), "ab"},
      {"an odd last chunk without its pad byte", WithoutPad(Riff(Fmt(1, 1, 11025, 8) + Chunk("data", "abc"))),
       Fmt(1, 1, 11025, 8).substr(8) + wave::Le16(0), "abc"},
      {"bytes after the RIFF chunk are not the wave's", wave::Pcm16(1, 8000, {5}) + "junk",
       Fmt(1, 1, 8000, 16).substr(8) + wave::Le16(0), wave::Samples16({5})},
  };
  for (const Case& c : cases) {
    platform::WaveSound read;
    ASSERT_TRUE(ReadImage(c.image, read)) << c.what;
    EXPECT_EQ(Bytes(read.format), c.format) << c.what;
    EXPECT_EQ(Bytes(read.samples), c.samples) << c.what;
  }
  platform::WaveSound adpcm;
  ASSERT_TRUE(ReadImage(kAdpcm, adpcm));
  // The plus makes a copy. EXPECT_EQ takes its arguments by reference, and a reference cannot
  // safely bind to a field of a packed structure.
  EXPECT_EQ(+adpcm.Format().cbSize, 4);
  EXPECT_EQ(+adpcm.Format().wFormatTag, 2);
}

// Each image breaks one rule. The RIFF size counts the four bytes of the form type, hence the 4 +
// in the AVI case. The stray "abc" is too short to be a chunk header of 8 bytes.
TEST(WaveImage, WhatIsNoWaveIsRefused) {
  const std::string format = Fmt(1, 1, 8000, 8);
  const std::string data = Chunk("data", "ab");
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"not RIFF", "RIFX" + Riff(format + data).substr(4)},
      {"not WAVE", "RIFF" + Le32(4 + static_cast<std::uint32_t>((format + data).size())) + "AVI " + format + data},
      {"no format", Riff(data)},
      {"no data", Riff(format)},
      {"a format of 14 bytes", Riff(Chunk("fmt ", format.substr(8, 14)) + data)},
      {"a non-PCM format without its extra size", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 4).substr(8, 16)) + data)},
      {"bytes inside the RIFF chunk that no chunk holds", Riff(format + data + "abc")},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    platform::WaveSound read;
    // Old samples are put in first, so a refusal has to clear them and not just leave the object
    // untouched.
    read.samples = {1, 2};
    EXPECT_FALSE(ReadImage(c.image, read)) << c.what;
    EXPECT_TRUE(read.format.empty() && read.samples.empty()) << c.what;
  }
}

// Each size of the non-PCM file set wrong in turn, read as an image and as a file.
TEST(WaveImage, EveryWrongChunkSizeIsRefused) {
  // Sizes too large run past what holds them: 11 at offset 62 would end the data at 66 + 11 = 77,
  // one past the file. Sizes too small leave bytes over or make the next header start in the wrong
  // place. An extra size of 5 needs 18 + 5 = 23 bytes of a 22-byte format.
  struct Case {
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {4, 0}, {4, 3}, {4, 68 - 1}, {4, 68 - 2}, {4, 68 + 2}, {4, 0xFFFFFFFFu},
      {16, 15}, {16, 18}, {16, 22 - 2}, {16, 22 + 2}, {16, 0x7FFFFFFFu},
      {36, 5}, {36, 0xFFFF},
      {46, 8 - 2}, {46, 8 + 2}, {46, 0xFFFFFFF0u},
      {62, 10 - 2}, {62, 10 + 1}, {62, 0xFFFFFFFFu},
  };
  // The offsets in the table are fixed numbers, so a change to kAdpcm must stop the test here
  // before it patches the wrong bytes.
  ASSERT_EQ(kAdpcm.size(), 76u);
  ASSERT_EQ(kAdpcm.substr(58, 4), "data");
  TempFolder dir;
  for (const Case& c : cases) {
    std::string image = kAdpcm;
    // The extra size has 16 bits. Writing four bytes here would also overwrite the first two extra
    // format bytes.
    if (c.at == 36) {
      image.replace(c.at, 2, wave::Le16(c.value));
    } else {
      image.replace(c.at, 4, Le32(c.value));
    }
    platform::WaveSound read;
    EXPECT_FALSE(ReadImage(image, read)) << "size at " << c.at << " = " << c.value;
    dir.Write("wrong.wav", image);
    EXPECT_FALSE(platform::ReadWaveFile(dir.File("wrong.wav").c_str(), read)) << "file, size at " << c.at;
  }
}

TEST(WaveImage, EveryCutIsRefused) {
  for (std::size_t n = 0; n < kAdpcm.size(); ++n) {
    platform::WaveSound read;
    EXPECT_FALSE(ReadImage(kAdpcm.substr(0, n), read)) << n;
  }
  // The file reader at the chunk boundaries.
  TempFolder dir;
  // The cuts fall after the RIFF header (12), the format's header and body (20, 42), LIST's (50,
  // 58) and the data header (66). The last, 75, is one byte short of the whole.
  for (std::size_t n : {0, 4, 8, 12, 20, 42, 50, 58, 66, 75}) {
    dir.Write("cut.wav", kAdpcm.substr(0, n));
    platform::WaveSound read;
    EXPECT_FALSE(platform::ReadWaveFile(dir.File("cut.wav").c_str(), read)) << n;
  }
}

TEST(WaveFile, ReadsAsTheImageAndFindsTheNameRegardlessOfCase) {
  TempFolder dir;
  // The file is written in mixed case and read back in lower case, so both the folder and the file
  // name must be matched without regard to case.
  dir.Write("Sub/Fire01.WAV", kAdpcm);
  platform::WaveSound fromFile;
  platform::WaveSound fromImage;
  ASSERT_TRUE(platform::ReadWaveFile((dir.path() + "\\sub\\fire01.wav").c_str(), fromFile));
  ASSERT_TRUE(ReadImage(kAdpcm, fromImage));
  EXPECT_EQ(fromFile.format, fromImage.format);
  EXPECT_EQ(fromFile.samples, fromImage.samples);
  // fromFile still holds the sound read above, so the check after this shows that a failed read
  // empties it.
  EXPECT_FALSE(platform::ReadWaveFile((dir.path() + "\\missing.wav").c_str(), fromFile));
  EXPECT_TRUE(fromFile.format.empty());
}

}  // namespace
