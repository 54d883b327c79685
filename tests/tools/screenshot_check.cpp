// Checks a screenshot of the drawing demonstration: "screenshot_check <bmp> text <l> <t> <r> <b>"
// wants dark glyph pixels inside the rectangle and only there along its rows;
// "screenshot_check <bmp> pixel <x> <y> <rrggbb>" wants that colour at the point;
// "screenshot_check <bmp> count <l> <t> <r> <b> <rrggbb> <n>" wants at least n pixels of that
// colour inside the rectangle (the glyphs of a caption or a menu);
// "screenshot_check <bmp> differ <other bmp> <l> <t> <r> <b> <n>" wants at least n pixels inside the
// rectangle that differ between the two (a scene that moves on).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/bmp.h"

namespace {

// A 24-bit screenshot read whole.
struct Shot {
  std::vector<BYTE> file;
  platform::BmpLayout layout;
  bool Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string why;
    if (!platform::ParseBmp(file.data(), file.size(), layout, &why) || layout.header.biBitCount != 24) {
      std::printf("%s is not a 24-bit screenshot: %s\n", path, why.c_str());
      return false;
    }
    return true;
  }
  long Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return -1;
    int row = layout.topDown ? y : layout.height - 1 - y;
    const BYTE* p = file.data() + layout.pixelOffset + layout.stride * static_cast<std::size_t>(row) + 3 * static_cast<std::size_t>(x);
    return (static_cast<long>(p[2]) << 16) | (static_cast<long>(p[1]) << 8) | p[0];
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  Shot shot;
  if (!shot.Read(argv[1])) return 1;
  auto pixel = [&](int x, int y) { return shot.Pixel(x, y); };
  std::string what = argv[2];
  if (what == "differ" && argc == 9) {
    Shot other;
    if (!other.Read(argv[3])) return 1;
    int l = std::atoi(argv[4]), t = std::atoi(argv[5]), r = std::atoi(argv[6]), b = std::atoi(argv[7]);
    int n = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) n += shot.Pixel(x, y) != other.Pixel(x, y);
    }
    std::printf("%d pixels differ in %d %d %d %d, want %s\n", n, l, t, r, b, argv[8]);
    return n >= std::atoi(argv[8]) ? 0 : 1;
  }
  if (what == "pixel" && argc == 6) {
    long want = std::strtol(argv[5], nullptr, 16);
    long got = pixel(std::atoi(argv[3]), std::atoi(argv[4]));
    std::printf("pixel %s %s: %06lx, want %06lx\n", argv[3], argv[4], got, want);
    return got == want ? 0 : 1;
  }
  if (what == "count" && argc == 9) {
    int l = std::atoi(argv[3]), t = std::atoi(argv[4]), r = std::atoi(argv[5]), b = std::atoi(argv[6]);
    long want = std::strtol(argv[7], nullptr, 16);
    int n = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) n += pixel(x, y) == want;
    }
    std::printf("%d pixels of %06lx in %d %d %d %d, want %s\n", n, want, l, t, r, b, argv[8]);
    return n >= std::atoi(argv[8]) ? 0 : 1;
  }
  if (what == "text" && argc == 7) {
    int l = std::atoi(argv[3]), t = std::atoi(argv[4]), r = std::atoi(argv[5]), b = std::atoi(argv[6]);
    int inside = 0, outside = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l - 20; x < r + 20; ++x) {
        long p = pixel(x, y);
        bool dark = p >= 0 && ((p >> 16) & 255) < 96 && ((p >> 8) & 255) < 96 && (p & 255) < 96;
        if (!dark) continue;
        (x >= l && x < r) ? ++inside : ++outside;
      }
    }
    std::printf("glyph pixels: %d inside the extent, %d beside it\n", inside, outside);
    return inside >= 100 && outside == 0 ? 0 : 1;
  }
  return 2;
}
