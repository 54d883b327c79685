// The dialog battle display's pictures: the 520 x 376 scene with its wells for the two panels,
// icon rows and formation pictures; the panels' backs, blue when a person here attacks and red
// otherwise; a lost machine's mark; the explosion in seven frames of 48 x 48 on the key colour.
#include "art.h"

namespace art {
namespace {

// A sunken well: dark inside a lighter rim.
void Well(Canvas& c, int x, int y, int w, int h, int ramp) {
  c.Fill(x - 2, y - 2, w + 4, h + 4, Shade(ramp, 4));
  c.Fill(x - 1, y - 1, w + 2, h + 2, Shade(ramp, 0));
  c.Fill(x, y, w, h, kInk);
}

Canvas Scene() {
  Canvas c(520, 376);
  for (int y = 0; y < c.height; ++y) c.Fill(0, y, c.width, 1, Shade(STEEL, y * 3 / c.height));
  for (int side = 0; side < 2; ++side) {
    const int top = side * 220;
    Well(c, 10, top + 6, 172, 116, STEEL);      // the panel
    Well(c, 16, top + 128, 160, 16, STEEL);     // the icon row
    Well(c, 192, top + 8, 320, 176, STEEL);     // the formation's picture
  }
  return c;
}

Canvas Panel(int owner) {
  Canvas c(172, 116);
  for (int y = 0; y < c.height; ++y) c.Fill(0, y, c.width, 1, OwnerShade(owner, y < 40 ? 1 : 0));
  c.Fill(0, 0, c.width, 1, OwnerShade(owner, 4));
  c.Fill(0, c.height - 1, c.width, 1, OwnerShade(owner, 2));
  return c;
}

Canvas LossMark() {
  Canvas c(16, 16);
  Pen p{c, 0, 0, 16};
  p.Line(6, 6, 26, 26, 6, Shade(FIRE, 3));
  p.Line(26, 6, 6, 26, 6, Shade(FIRE, 3));
  return c;
}

Canvas Explosion() {
  Canvas c(7 * 48, 48);
  for (int f = 0; f < 7; ++f) DrawExplosionFrame(c, 48 * f, 0, 48, f + 1);
  return c;
}

}  // namespace

std::vector<Picture> DialogFightPictures() {
  return {
      {"#8803", true, Scene()},   {"#145", true, Panel(1)}, {"#146", true, Panel(2)},
      {"#8804", true, LossMark()}, {"#142", true, Explosion()},
  };
}

}  // namespace art
