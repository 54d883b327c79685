// The battle pictures' image, painter and file writers.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "battle_art.h"

namespace battle_art {
namespace {

// The clamp comes after rounding, so a colour pushed past 1.0 saturates instead of spilling into
// the next channel's bits: 1.2 gives 37, then 31.
int Channel5(double v) { return std::clamp(static_cast<int>(std::lround(v * 31.0)), 0, 31); }
// Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4, so white is 0x7FFF and bit 15 stays
// clear.
unsigned To555(Rgb c) { return static_cast<unsigned>(Channel5(c.r) << 10 | Channel5(c.g) << 5 | Channel5(c.b)); }

}  // namespace

void PutLe16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

Rgb Mix(Rgb a, Rgb b, double t) {
  // Callers may pass a factor outside 0..1, as the cloud formulas do, and still get a colour
  // between a and b.
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb c, double k) {
  return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0)};
}

void Image::Set(int x, int y, Rgb c) {
  // A rejected point is dropped silently; Blob depends on this, as it loops over a whole square
  // round its centre without testing the edges.
  if (!In(x, y)) return;
  const std::size_t i = static_cast<std::size_t>(y * width + x);
  pixels[i] = c;
  opaque[i] = 1;
}

void Image::Blend(int x, int y, Rgb c, double alpha) {
  if (!In(x, y)) return;
  const std::size_t i = static_cast<std::size_t>(y * width + x);
  // A transparent pixel has no colour worth mixing with, so it takes c outright, whatever alpha
  // is.
  pixels[i] = opaque[i] ? Mix(pixels[i], c, alpha) : c;
  opaque[i] = 1;
}

void Image::Outline(int x0, int y0, int w, int h, Rgb ink) {
  // The edge is collected first and inked afterwards. Inking during the scan would make new opaque
  // pixels, and the outline would spread from them to the right and downwards.
  std::vector<std::pair<int, int>> edge;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (!In(x, y) || IsOpaque(x, y)) continue;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        // Neighbours outside the rectangle do not count, so one cell of a sheet puts no ink into
        // the cell beside it.
        if (nx >= x0 && ny >= y0 && nx < x0 + w && ny < y0 + h && IsOpaque(nx, ny)) {
          edge.emplace_back(x, y);
          break;
        }
      }
    }
  }
  for (auto [x, y] : edge) Set(x, y, ink);
}

std::string Image::Tvrf() const {
  std::string out = "TVRF";
  PutLe16(out, static_cast<unsigned>(width));
  // The height is doubled because a mask of the same size follows the colours: a 2 x 2 image gives
  // 8 bytes of header, 8 of colours and 8 of mask.
  PutLe16(out, static_cast<unsigned>(height * 2));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // An opaque pixel never has colour 0, which the mask alone would tell apart.
    unsigned c = opaque[i] ? To555(pixels[i]) : 0;
    // 0x0421 is one step in each channel, the darkest grey above black.
    PutLe16(out, opaque[i] && c == 0 ? 0x0421u : c);
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) PutLe16(out, opaque[i] ? 0u : 0xFFFFu);
  return out;
}

// The 256 most frequent 15-bit colours become the palette, and each other colour takes its nearest
// entry. The opaque flags play no part here.
std::string Image::Bmp8() const {
  std::map<unsigned, int> counts;
  std::vector<unsigned> codes(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    codes[i] = To555(pixels[i]);
    ++counts[codes[i]];
  }
  std::vector<std::pair<int, unsigned>> byCount;
  // Negated counts let an ascending sort put the most frequent first; equal counts fall back to
  // the lower code, which keeps the output repeatable.
  for (auto [code, n] : counts) byCount.emplace_back(-n, code);
  std::sort(byCount.begin(), byCount.end());
  std::vector<unsigned> table;
  for (std::size_t i = 0; i < byCount.size() && i < 256; ++i) table.push_back(byCount[i].second);
  auto channels = [](unsigned code) { return std::array<int, 3>{int(code >> 10 & 31), int(code >> 5 & 31), int(code & 31)}; };
  std::map<unsigned, int> index;
  for (std::size_t i = 0; i < table.size(); ++i) index[table[i]] = static_cast<int>(i);
  // The index map starts with the palette's own colours and remembers each search, so a colour is
  // matched once. On equal distance the earlier, more frequent entry wins.
  auto nearest = [&](unsigned code) {
    auto found = index.find(code);
    if (found != index.end()) return found->second;
    auto a = channels(code);
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
      auto b = channels(table[i]);
      int d = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
      if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    index[code] = best;
    return best;
  };
  // BMP rows are padded to a multiple of four bytes: a width of 30 gives 32.
  const int stride = (width + 3) & ~3;
  std::string out = "BM";
  PutLe32(out, static_cast<std::uint32_t>(14 + 40 + 1024 + stride * height));
  PutLe32(out, 0);
  PutLe32(out, 14 + 40 + 1024);
  PutLe32(out, 40);
  PutLe32(out, static_cast<std::uint32_t>(width));
  // A positive height declares the rows bottom-up, which the pixel loop at the end must match.
  PutLe32(out, static_cast<std::uint32_t>(height));
  PutLe16(out, 1);
  PutLe16(out, 8);
  PutLe32(out, 0);
  PutLe32(out, static_cast<std::uint32_t>(stride * height));
  PutLe32(out, 0);
  PutLe32(out, 0);
  PutLe32(out, 256);
  PutLe32(out, 256);
  // All 256 entries are written even when fewer colours exist, because the pixel offset above
  // counts 1024 palette bytes.
  for (int i = 0; i < 256; ++i) {
    const unsigned code = i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)] : 0;
    const auto c = channels(code);
    out += static_cast<char>(c[2] * 255 / 31);
    out += static_cast<char>(c[1] * 255 / 31);
    out += static_cast<char>(c[0] * 255 / 31);
    out += '\0';
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) {
      out += static_cast<char>(x < width ? nearest(codes[static_cast<std::size_t>(y * width + x)]) : 0);
    }
  }
  return out;
}

void Painter::Fill(const std::function<bool(double, double)>& inside, const std::function<Rgb(double, double)>& shade) {
  for (int py = y; py < y + h; ++py) {
    // Shapes are tested at pixel centres: at scale 1 the first row is 0.5, at scale 2 it is 0.25.
    const double v = (py - y + 0.5) / scale;
    for (int px = x; px < x + w; ++px) {
      const double u = (px - x + 0.5) / scale;
      if (inside(u, v)) image.Set(px, py, shade(u, v));
    }
  }
}

namespace {

// Even-odd rule: each edge crossed to the right of the point flips the answer. For the square 0,0
// 4,0 4,4 0,4 the point 1,1 crosses just the edge at u = 4, so it is inside. The unequal
// comparison skips horizontal edges, which also keeps the division from meeting zero.
bool InPolygon(const std::vector<double>& uv, double u, double v) {
  bool inside = false;
  const std::size_t n = uv.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ui = uv[2 * i], vi = uv[2 * i + 1], uj = uv[2 * j], vj = uv[2 * j + 1];
    if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) inside = !inside;
  }
  return inside;
}

}  // namespace

void Painter::Polygon(const std::vector<double>& uv, Rgb c) {
  Fill([&](double u, double v) { return InPolygon(uv, u, v); }, [&](double, double) { return c; });
}

void Painter::Polygon(const std::vector<double>& uv, Rgb top, Rgb bottom) {
  double v0 = 1e9, v1 = -1e9;
  for (std::size_t i = 1; i < uv.size(); i += 2) v0 = std::min(v0, uv[i]), v1 = std::max(v1, uv[i]);
  Fill([&](double u, double v) { return InPolygon(uv, u, v); },
       [&](double, double v) { return Mix(top, bottom, v1 > v0 ? (v - v0) / (v1 - v0) : 0.0); });
}

void Painter::Ellipse(double cu, double cv, double ru, double rv, Rgb c) {
  Fill(
      [&](double u, double v) {
        const double a = (u - cu) / ru, b = (v - cv) / rv;
        return a * a + b * b <= 1.0;
      },
      [&](double, double) { return c; });
}

void Painter::Rect(double u0, double v0, double u1, double v1, Rgb c) {
  Fill([&](double u, double v) { return u >= u0 && u < u1 && v >= v0 && v < v1; }, [&](double, double) { return c; });
}

void Painter::Line(double u0, double v0, double u1, double v1, double width, Rgb c) {
  const double du = u1 - u0, dv = v1 - v0, len2 = du * du + dv * dv;
  // At least half a pixel each way, or a thin line could slip between pixel centres and leave
  // gaps.
  const double half = std::max(width / 2, 0.5 / scale);
  Fill(
      [&](double u, double v) {
        // The nearest point of the segment, clamped to its ends, which rounds them; a line of no
        // length becomes a dot.
        const double t = len2 > 0 ? std::clamp(((u - u0) * du + (v - v0) * dv) / len2, 0.0, 1.0) : 0.0;
        const double eu = u - (u0 + t * du), ev = v - (v0 + t * dv);
        return eu * eu + ev * ev <= half * half;
      },
      [&](double, double) { return c; });
}

double Noise(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  // Unsigned arithmetic wraps, so negative coordinates are fine and the same inputs give the same
  // value, from 0 to 1 inclusive.
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double SmoothNoise(double x, double y, double cell, int seed) {
  const double gx = x / cell, gy = y / cell;
  // Floor, not truncation, keeps the fraction in 0..1 for negative coordinates: -0.25 gives cell
  // -1 and fraction 0.75.
  const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  const double fx = gx - ix, fy = gy - iy;
  // The curve is flat at 0 and 1, so no creases show along the lattice lines.
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  const double a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed), c = Noise(ix, iy + 1, seed),
               d = Noise(ix + 1, iy + 1, seed);
  const double top = a + (b - a) * s(fx), bottom = c + (d - c) * s(fx);
  return top + (bottom - top) * s(fy);
}

}  // namespace battle_art
