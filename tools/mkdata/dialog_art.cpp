// The game dialogs' pictures, drawn in the shared palette.
#include "dialog_art.h"

#include <cmath>

namespace art {
namespace {

// A vertical blend of two ramps' shades over the canvas, with a little grain.
void Backdrop(Canvas& c, int ramp, int seed) {
  for (int y = 0; y < c.height; ++y) {
    const int shade = 1 + (y * 3) / c.height;
    for (int x = 0; x < c.width; ++x) c.Set(x, y, Shade(ramp, Noise(x, y, seed) < 40 ? shade - 1 : shade));
  }
}

void Frame(Canvas& c, std::uint8_t colour) {
  c.Fill(0, 0, c.width, 1, colour);
  c.Fill(0, c.height - 1, c.width, 1, colour);
  c.Fill(0, 0, 1, c.height, colour);
  c.Fill(c.width - 1, 0, 1, c.height, colour);
}

}  // namespace

Canvas DrawIncomePicture() {
  Canvas c(128, 152);
  Backdrop(c, FOREST, 21);
  // Banknotes fanned behind, a stack of coins in front.
  Pen pen{c, 0, 0, 152};
  for (int i = 0; i < 3; ++i) {
    const double dx = i * 2.2, dy = i * 1.6;
    pen.Polygon({3 + dx, 8 + dy, 19 + dx, 5 + dy, 21 + dx, 14 + dy, 5 + dx, 17 + dy}, Shade(GRASS, 4 - i));
    pen.Ellipse(12 + dx, 11 + dy, 2.2, 2.2, Shade(GRASS, 2));
  }
  for (int i = 0; i < 7; ++i) {
    const double y = 27 - i * 1.6;
    pen.Ellipse(13, y + 0.6, 7, 2.0, Shade(GOLD, 0));
    pen.Ellipse(13, y, 7, 2.0, Shade(GOLD, i == 6 ? 5 : 3));
  }
  pen.Ellipse(13, 17.4, 4.4, 1.1, Shade(GOLD, 2));
  pen.Outline(kInk);
  Frame(c, kInk);
  return c;
}

Canvas DrawSurrenderPicture() {
  Canvas c(128, 112);
  Backdrop(c, SMOKE, 22);
  Pen pen{c, 0, 0, 128};
  // The pole, and the white flag waving from it.
  pen.Rect(6, 3, 7.2, 27, Shade(EARTH, 1));
  std::vector<double> flag;
  for (int i = 0; i <= 10; ++i) flag.insert(flag.end(), {7.2 + i * 1.8, 4 + std::sin(i * 0.7) * 1.2});
  for (int i = 10; i >= 0; --i) flag.insert(flag.end(), {7.2 + i * 1.8, 15 + std::sin(i * 0.7) * 1.2});
  pen.Polygon(flag, kWhite);
  for (int i = 1; i < 10; i += 3) pen.Line(7.2 + i * 1.8, 5 + std::sin(i * 0.7), 7.2 + i * 1.8, 14 + std::sin(i * 0.7), 0.5, Shade(FOAM, 2));
  // Rubble at the foot of the pole.
  pen.Ellipse(8, 27.5, 7, 1.8, Shade(ROCK, 1));
  pen.Outline(kInk);
  Frame(c, kInk);
  return c;
}

Canvas DrawLossMarker(bool result) {
  Canvas c(16, 16);
  Pen pen{c, 0, 0, 16};
  if (result) {
    // A burst: a star of fire with a hot centre.
    std::vector<double> star;
    for (int i = 0; i < 16; ++i) {
      const double angle = i * 3.14159265 / 8, r = (i % 2) ? 7.0 : 15.0;
      star.insert(star.end(), {16 + r * std::cos(angle), 16 + r * std::sin(angle)});
    }
    pen.Polygon(star, Shade(FIRE, 3));
    pen.Ellipse(16, 16, 6, 6, OwnerShade(2, 3));
  } else {
    // A red cross over the machine.
    pen.Line(4, 4, 28, 28, 6, OwnerShade(2, 3));
    pen.Line(28, 4, 4, 28, 6, OwnerShade(2, 3));
  }
  pen.Outline(kInk);
  return c;
}

Canvas DrawDetailsSheet() {
  Canvas c(640, 500);
  const std::uint8_t ground = Shade(SEA, 0), panel = Shade(SEA, 1), edge = Shade(STEEL, 3), rule = Shade(SEA, 2);
  c.Fill(0, 0, c.width, c.height, ground);
  auto box = [&](int l, int t, int r, int b) {
    c.Fill(l, t, r - l, b - t, panel);
    c.Fill(l, t, r - l, 1, edge);
    c.Fill(l, b - 1, r - l, 1, edge);
    c.Fill(l, t, 1, b - t, edge);
    c.Fill(r - 1, t, 1, b - t, edge);
  };
  // The picture's frame with a sky behind it, the party's panel, the unit type's panel with the
  // cargo column, the slots and packs, the defence row.
  box(6, 6, 330, 170);
  for (int y = 8; y < 168; ++y) c.Fill(8, y, 320, 1, Shade(LAKE, 4 - (y - 8) / 54));
  box(334, 6, 634, 112);
  box(6, 174, 634, 340);
  box(430, 178, 630, 336);
  box(6, 342, 634, 456);
  box(6, 468, 336, 496);
  // The grid of the slot table and the figures' cells.
  for (int s = 0; s <= 5; ++s) c.Fill(8, 361 + 18 * s, 466, 1, rule);
  for (int x : {110, 142, 174, 206, 238, 270, 302, 328, 354, 382, 410, 438, 466}) c.Fill(x, 344, 1, 110, rule);
  for (int k = 0; k <= 5; ++k) {
    c.Fill(70 + 32 * k, 228, 1, 18, rule);
    c.Fill(262 + 32 * k, 228, 1, 18, rule);
  }
  c.Fill(70, 246, 352, 1, rule);
  return c;
}

void AddDialogPictures(std::vector<Picture>& pictures) {
  pictures.push_back({"#8809", true, DrawDetailsSheet()});
  pictures.push_back({"BATTEN", true, DrawLossMarker(false)});
  pictures.push_back({"BATTEN1", true, DrawLossMarker(true)});
  pictures.push_back({"#8806", true, DrawIncomePicture()});
  pictures.push_back({"event.bmp", false, DrawEventSheet()});
  pictures.push_back({"build.bmp", false, DrawBuildingSheet()});
  pictures.push_back({"#8795", true, DrawSurrenderPicture()});
}

}  // namespace art
