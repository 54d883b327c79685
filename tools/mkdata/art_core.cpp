// The palette, the canvas and its pen, and the writing of the pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "art.h"
#include "source_text.h"

namespace art {
namespace {

struct Rgb {
  int r, g, b;
};

// The middle colour of each ramp.
constexpr Rgb kRampBase[RAMP_COUNT] = {
    {104, 164, 64},   // grass
    {40, 110, 48},    // forest
    {178, 150, 92},   // dry ground
    {110, 130, 70},   // marsh
    {226, 200, 130},  // sand
    {140, 122, 104},  // rock
    {224, 232, 240},  // snow
    {70, 130, 200},   // lake
    {120, 190, 210},  // shoal
    {60, 120, 190},   // shallow sea
    {28, 70, 150},    // sea
    {60, 120, 220},   // river
    {150, 130, 110},  // road
    {170, 170, 165},  // concrete
    {180, 70, 50},    // roof
    {120, 128, 136},  // steel
    {240, 140, 30},   // fire
    {110, 110, 110},  // smoke
    {120, 84, 50},    // earth
    {230, 240, 250},  // foam
    {230, 190, 40},   // gold
    {150, 150, 130},  // nobody
    {0, 0, 255},      // Blue
    {255, 0, 0},      // Red
    {0, 255, 0},      // Green
    {255, 255, 0},    // Yellow
    {128, 0, 255},    // Magenta (purple)
    {128, 255, 255},  // Cyan (light)
    {255, 128, 0},    // Orange
    {255, 128, 255},  // Pink
    {236, 228, 210},  // the civil side
};

// Filled in order: the system's static colours, then kWhite and kInk, then the shades of the ramps
// from entry 12 up. Entries that none of these reach stay black.
struct Table {
  RGBQUAD colours[256] = {};
  Table() {
    PALETTEENTRY system[256] = {};
    GetSystemPaletteEntries(nullptr, 0, 256, system);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255}) {
      colours[i] = {system[i].peBlue, system[i].peGreen, system[i].peRed, 0};
    }
    colours[kWhite] = {255, 255, 255, 0};
    colours[kInk] = {28, 24, 20, 0};
    // Shade 0 is the base at 45 %, 3 the base itself, 5 the base half-way to white.
    constexpr double kMix[kShades] = {0.45, 0.65, 0.82, 1.0, 1.25, 1.5};
    for (int ramp = 0; ramp < RAMP_COUNT; ++ramp) {
      for (int s = 0; s < kShades; ++s) {
        Rgb c = kRampBase[ramp];
        // Up to 1.0 the factor darkens the channel; above it, the excess moves the channel towards
        // white. Grass red, 104, gives 47 at shade 0, 104 at shade 3 and 180 at shade 5.
        auto channel = [&](int v) {
          double m = kMix[s];
          double out = m <= 1.0 ? v * m : v + (255 - v) * (m - 1.0);
          return static_cast<BYTE>(std::clamp(static_cast<int>(std::lround(out)), 0, 255));
        };
        colours[Shade(ramp, s)] = {channel(c.b), channel(c.g), channel(c.r), 0};
      }
    }
  }
};

const Table& TheTable() {
  static const Table table;
  return table;
}

// Bitmap headers are little-endian, so the low byte goes first; Put32 likewise writes its low half
// first.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

// Ramps lie end to end from entry 12: with six shades each, ramp 1 at shade 2 is 12 + 6 + 2 = 20.
// The shade is clamped, so DrawPanel may ask for face + 3; the ramp is not, and must be below
// RAMP_COUNT.
std::uint8_t Shade(int ramp, int shade) {
  return static_cast<std::uint8_t>(12 + ramp * kShades + std::clamp(shade, 0, kShades - 1));
}
// Table writes the ramps after the system colours, so a ramp list grown past this bound would
// overwrite entries from 246 up.
static_assert(12 + RAMP_COUNT * kShades <= 246, "the game's colours lie between the static ones");

const RGBQUAD* Colours() { return TheTable().colours; }

// A hash from 0 to 255 that depends on its arguments alone, so pictures come out the same in every
// run. The arithmetic is unsigned so that overflow wraps, which signed ints do not promise.
int Noise(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

void Canvas::Fill(int x, int y, int w, int h, std::uint8_t c) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
}

// Colour 0 is the key: such source pixels are skipped and the target shows through.
void Canvas::Blit(const Canvas& from, int x, int y) {
  for (int j = 0; j < from.height; ++j) {
    for (int i = 0; i < from.width; ++i) {
      if (std::uint8_t c = from.Get(i, j)) Set(x + i, y + j, c);
    }
  }
}

// The info header, 256 colours and the pixels, bottom row first, without the file header that Bmp
// adds. Rows are padded to four bytes: a width of 150 gives a stride of 152.
std::vector<std::uint8_t> Canvas::ResourceBytes() const {
  std::vector<std::uint8_t> out;
  int stride = (width + 3) & ~3;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(stride * height));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 256);
  Put32(out, 256);
  const RGBQUAD* c = Colours();
  for (int i = 0; i < 256; ++i) {
    out.push_back(c[i].rgbBlue);
    out.push_back(c[i].rgbGreen);
    out.push_back(c[i].rgbRed);
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) out.push_back(x < width ? Get(x, y) : 0);
  }
  return out;
}

std::vector<std::uint8_t> Canvas::Bmp() const {
  std::vector<std::uint8_t> body = ResourceBytes();
  std::vector<std::uint8_t> out = {'B', 'M'};
  Put32(out, static_cast<std::uint32_t>(14 + body.size()));
  Put32(out, 0);
  // The pixels start after the 14-byte file header, the 40-byte info header and 256 colours of
  // four bytes, at 1078.
  Put32(out, 14 + 40 + 1024);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Unlike a cast, floor sends -0.25 to pixel -1, so a point just outside the top or left does not
// land on the edge.
void Pen::Dot(double x, double y, std::uint8_t c) {
  canvas.Set(ox + static_cast<int>(std::floor(x * Scale())), oy + static_cast<int>(std::floor(y * Scale())), c);
}

void Pen::Rect(double x0, double y0, double x1, double y1, std::uint8_t c) {
  double s = Scale();
  int a = static_cast<int>(std::lround(x0 * s)), b = static_cast<int>(std::lround(y0 * s));
  // The far edge is at least one pixel past the near one, so thin shapes survive small sizes: at
  // scale 0.5, x from 3 to 3.4 rounds to 2 and 2 but still paints column 2.
  int e = std::max(a + 1, static_cast<int>(std::lround(x1 * s))), f = std::max(b + 1, static_cast<int>(std::lround(y1 * s)));
  for (int y = b; y < f && y < size; ++y) {
    for (int x = a; x < e && x < size; ++x) {
      if (x >= 0 && y >= 0) canvas.Set(ox + x, oy + y, c);
    }
  }
}

void Pen::Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
  double s = Scale();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double u = ((x + 0.5) / s - cx) / rx, v = ((y + 0.5) / s - cy) / ry;
      if (u * u + v * v <= 1.0) canvas.Set(ox + x, oy + y, c);
    }
  }
}

// xy holds x, y corner pairs, and the last corner joins the first. Each edge crossed to the right
// of the pixel's centre flips inside, so overlapping parts can leave holes.
void Pen::Polygon(const std::vector<double>& xy, std::uint8_t c) {
  double s = Scale();
  std::size_t n = xy.size() / 2;
  for (int y = 0; y < size; ++y) {
    double py = (y + 0.5) / s;
    for (int x = 0; x < size; ++x) {
      double px = (x + 0.5) / s;
      bool inside = false;
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        // The first test holds only when the edge's ends lie on different sides of py, so the
        // division by yj - yi is never by zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) canvas.Set(ox + x, oy + y, c);
    }
  }
}

// Paints pixels whose centre lies within half the width of the segment, which rounds the ends. The
// half width is kept to half a pixel or more so that thin lines do not vanish.
void Pen::Line(double x0, double y0, double x1, double y1, double width, std::uint8_t c) {
  double s = Scale();
  double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  double half = std::max(width / 2, 0.5 / s);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double px = (x + 0.5) / s, py = (y + 0.5) / s;
      // t is the nearest place on the segment, from 0 to 1; equal ends have no direction, so they
      // give a round dot.
      double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0.0;
      double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
      if (ex * ex + ey * ey <= half * half) canvas.Set(ox + x, oy + y, c);
    }
  }
}

// Inks empty pixels, those of colour 0, that touch paint on one of four sides. Neighbours already
// in ink do not count, so a second call does not thicken the line. A shape touching the cell's
// border gets no line beyond it.
void Pen::Outline(std::uint8_t ink) {
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (canvas.Get(ox + x, oy + y)) continue;
      bool near = false;
      for (auto [i, j] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + i, ny = y + j;
        if (nx >= 0 && ny >= 0 && nx < size && ny < size && canvas.Get(ox + nx, oy + ny) &&
            canvas.Get(ox + nx, oy + ny) != ink) {
          near = true;
        }
      }
      if (near) edge.emplace_back(x, y);
    }
  }
  for (auto [x, y] : edge) canvas.Set(ox + x, oy + y, ink);
}

bool WritePictureFiles(const std::vector<Picture>& pictures, const std::string& folder, std::string& error) {
  for (const Picture& p : pictures) {
    if (p.resource) continue;
    std::vector<std::uint8_t> bytes = p.canvas.Bmp();
    // A folder that cannot be made is not reported here: the file then fails to open, and the
    // stream test below returns the error.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder + "/" + p.name).parent_path(), ignored);
    std::ofstream out(folder + "/" + p.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + folder + "/" + p.name;
      return false;
    }
  }
  return true;
}

// Writes the arrays before the table because the table's entries refer to them. n counts resources
// only, so the names run kArt0, kArt1 and on without gaps.
bool WriteResourceSource(const std::vector<Picture>& pictures, const std::string& path, std::string& error) {
  std::string text = "// Written by mkdata: the program's bitmap resources.\n";
  std::string table = "constexpr platform::DataResource kArtBitmaps[] = {\n";
  int n = 0;
  for (const Picture& p : pictures) {
    if (!p.resource) continue;
    std::vector<std::uint8_t> bytes = p.canvas.ResourceBytes();
    std::string array = "kArt" + std::to_string(n++);
    text += source_text::ByteArray(array, bytes.data(), bytes.size());
    // A leading # marks a number: #8803 becomes platform::ResourceNumber(8803), and other names
    // become quoted strings.
    std::string id = p.name[0] == '#' ? "platform::ResourceNumber(" + p.name.substr(1) + ")"
                                      : "platform::ResourceName(\"" + p.name + "\")";
    table += "    {" + id + ", " + array + ", sizeof " + array + "},\n";
  }
  text += table + "};\n";
  return source_text::WriteText(path, text, error);
}

}  // namespace art
