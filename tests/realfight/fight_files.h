// Battle display test files made in code: TVRF sprites, a unit data table and small BMP pictures,
// and a folder of them that the scene can read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"
#include "realfight/records.h"

namespace fight_files {

// A TVRF image of a w x h picture (the file's height is 2h): colour pixel (x, y) is
// colour(x, y), opaque where it is not 0, its mask 0 there and 0xFFFF elsewhere.
template <typename Colour>
std::string Sprite(int w, int h, Colour colour) {
  std::string out = "TVRF";
  auto put16 = [&](unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  put16(static_cast<unsigned>(w));
  put16(static_cast<unsigned>(2 * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put16(colour(x, y));
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) put16(colour(x, y) ? 0u : 0xFFFFu);
  }
  return out;
}
inline std::string Sprite(int w, int h) {
  return Sprite(w, h, [](int x, int y) { return static_cast<unsigned>(0x0421 * ((x + y) % 31 + 1)); });
}

// A 24-bit bottom-up BMP file of w x h; pixel (x, y) from the top has the colour rgb(x, y),
// 0xRRGGBB.
template <typename Rgb>
std::string Bmp24(int w, int h, Rgb rgb) {
  auto put = [](std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const int stride = (w * 3 + 3) & ~3;
  std::string out = "BM";
  put(out, static_cast<std::uint32_t>(54 + stride * h), 4);
  put(out, 0, 4);
  put(out, 54, 4);
  put(out, 40, 4);
  put(out, static_cast<std::uint32_t>(w), 4);
  put(out, static_cast<std::uint32_t>(h), 4);
  put(out, 1, 2);
  put(out, 24, 2);
  put(out, 0, 4);
  put(out, static_cast<std::uint32_t>(stride * h), 4);
  for (int i = 0; i < 4; ++i) put(out, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) put(out, static_cast<std::uint32_t>(rgb(x, y)), 3);
    out.append(static_cast<std::size_t>(stride - 3 * w), '\0');
  }
  return out;
}
// The same in one colour (r, g, b).
inline std::string Bmp24(int w, int h, int r, int g, int b) {
  return Bmp24(w, h, [&](int, int) { return (r << 16) | (g << 8) | b; });
}

// The bytes of a unit data table.
std::string UnitData(const std::vector<UnitDataRecord>& records);

// A folder with the "rf" data of a small scene: every file the tables name, each a small picture
// (every sprite 4 x 4, every bitmap 16 x 16 in one colour), and the unit data table given.
class FightFolder {
 public:
  explicit FightFolder(const std::vector<UnitDataRecord>& records);
  // The program folder (ends in '/'), and the rf folder's files.
  std::string ProgramFolder() const { return folder_.path() + "/"; }
  void Write(const std::string& name, const std::string& bytes) const { folder_.Write("rf/" + name, bytes); }
  void Remove(const std::string& name) const;

 private:
  TempFolder folder_;
};

}  // namespace fight_files
