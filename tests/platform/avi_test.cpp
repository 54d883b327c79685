// The AVI reader against good, malformed and truncated images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win/avi.h"

namespace {

// Builds a two-frame movie in memory, turns it into a file image with BuildAviImage and gives that
// to ReadAviImage. The same movie serves both tests: one compares what comes back with what went
// in, the other damages a copy of the image in one place per case and expects a refusal.
platform::AviMovie EightBitMovie() {
  platform::AviMovie m;
  m.microSecondsPerFrame = 66666;
  m.format.biSize = sizeof(BITMAPINFOHEADER);
  m.format.biWidth = 3;  // rows padded to 4 bytes
  m.format.biHeight = 2;
  m.format.biPlanes = 1;
  m.format.biBitCount = 8;
  m.colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  // A row of 3 one-byte pixels takes 4 bytes, so 2 rows make 8 bytes a frame: the first all colour
  // 1, white, the second all colour 0, black.
  m.frames = {std::vector<BYTE>(8, 1), std::vector<BYTE>(8, 0)};
  return m;
}

TEST(Avi, ReadsWhatItWrites) {
  std::vector<BYTE> image = platform::BuildAviImage(EightBitMovie());
  platform::AviMovie back;
  ASSERT_TRUE(platform::ReadAviImage(image.data(), image.size(), back));
  EXPECT_EQ(back.microSecondsPerFrame, 66666u);
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Height(), 2);
  ASSERT_EQ(back.colours.size(), 2u);
  EXPECT_EQ(back.colours[1].rgbRed, 255);
  ASSERT_EQ(back.frames.size(), 2u);
  EXPECT_EQ(back.frames[0], std::vector<BYTE>(8, 1));
}

TEST(Avi, MalformedImagesAreRefusedWithAReason) {
  std::vector<BYTE> good = platform::BuildAviImage(EightBitMovie());
  auto find = [&](const char* fourcc) {
    for (std::size_t i = 0; i + 4 <= good.size(); ++i) {
      if (std::memcmp(good.data() + i, fourcc, 4) == 0) return i;
    }
    return std::size_t{0};
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<BYTE>&)> spoil;
  };
  // A chunk is a 4-byte tag, a 4-byte little-endian size, then its data. So "avih" + 5 is the
  // second size byte, and 0x7F there claims at least 32512 bytes; "00db" + 4 cuts a frame's size
  // from 8 to 4. "strf" + 8 + 4 is biWidth, which becomes 0x8000, 32768 pixels.
  const Case cases[] = {
      {"cut short", [](std::vector<BYTE>& b) { b.resize(b.size() / 2); }},
      {"not RIFF", [](std::vector<BYTE>& b) { b[0] = 'X'; }},
      {"a chunk past its list", [&](std::vector<BYTE>& b) { b[find("avih") + 5] = 0x7F; }},
      {"compressed", [&](std::vector<BYTE>& b) { std::memcpy(b.data() + find("DIB "), "cvid", 4); }},
      {"a short frame", [&](std::vector<BYTE>& b) { b[find("00db") + 4] = 4; }},
      {"impossible size", [&](std::vector<BYTE>& b) { b[find("strf") + 8 + 4] = 0; b[find("strf") + 8 + 5] = 0x80; }},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> image = good;
    c.spoil(image);
    platform::AviMovie out;
    std::string why;
    EXPECT_FALSE(platform::ReadAviImage(image.data(), image.size(), out, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_TRUE(out.frames.empty()) << c.what;
  }
}

}  // namespace
