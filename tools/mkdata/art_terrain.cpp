// Terrain, site, coast, road and river pieces, all cut to the hex shape of the map.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "graphics/sheet_layout.h"

namespace art {
namespace {

std::uint8_t FrameColour() { return Shade(SMOKE, 0); }

// The hex's outermost ring, one pixel wide: inside, with at least one direct neighbour outside.
bool Border(int size, int x, int y) {
  if (!IsInsideHex(size, x, y)) return false;
  return !IsInsideHex(size, x - 1, y) || !IsInsideHex(size, x + 1, y) || !IsInsideHex(size, x, y - 1) ||
         !IsInsideHex(size, x, y + 1);
}

// Keeps the hex of a tile drawn in its own canvas, adds the frame, and puts it at a sheet cell.
void PutTile(Canvas& sheet, const Canvas& tile, int size, int column, int row, bool framed) {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Tiles are drawn as full squares; everything outside the hex becomes 0 here, so the drawing
      // code need not keep to the hex.
      std::uint8_t c = IsInsideHex(size, x, y) ? tile.Get(x, y) : 0;
      // Only pixels already drawn take the frame colour. A coast or road piece is mostly 0, and
      // this keeps it from gaining a frame round its empty part.
      if (framed && Border(size, x, y) && c) c = FrameColour();
      sheet.Set(column * size + x, row * size + y, c);
    }
  }
}

// Fills the whole canvas with shade 3 of a ramp, with scattered pixels one shade lighter or
// darker: noise 230 gives shade 4, noise 20 gives shade 2. It overwrites everything, so it has to
// run before any shape is drawn.
void Textured(Canvas& c, int ramp, int seed, int spread = 1) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      int n = Noise(x, y, seed);
      int shade = 3 + (n > 215 ? spread : 0) - (n < 40 ? spread : 0);
      c.Set(x, y, Shade(ramp, shade));
    }
  }
}

// Painted from back to front: trunk, a shadow shifted to the lower right, the crown, then a
// highlight at the upper left. With snow the highlight turns white and the crown darker.
void Tree(Pen& p, double x, double y, double r, bool snow) {
  p.Rect(x - 0.8, y + r * 0.6, x + 0.8, y + r * 1.4, Shade(EARTH, 1));
  p.Ellipse(x + 0.8, y + 0.8, r, r, Shade(FOREST, 0));
  p.Ellipse(x, y, r, r, Shade(FOREST, snow ? 2 : 3));
  p.Ellipse(x - r * 0.35, y - r * 0.35, r * 0.45, r * 0.4, snow ? Shade(SNOW, 5) : Shade(FOREST, 4));
}

// The second triangle darkens the right-hand slope. The cap takes 35 per cent of both height and
// half width, so its sides lie on the mountain's own slopes: peak 6, base 24 and half 9 give a cap
// down to 12.3, 3.15 wide on each side.
void Mountain(Pen& p, double x, double peak, double base, double half, bool cap, int ramp) {
  p.Polygon({x, peak, x + half, base, x - half, base}, Shade(ramp, 3));
  p.Polygon({x, peak, x + half, base, x + half * 0.1, base}, Shade(ramp, 1));
  if (cap) p.Polygon({x, peak, x + half * 0.35, peak + (base - peak) * 0.35, x - half * 0.35, peak + (base - peak) * 0.35}, Shade(SNOW, 5));
}

// Three ellipses, flattened to suggest a view from above: shadow at the lower right, body, and
// highlight at the upper left.
void Hill(Pen& p, double x, double y, double r, int ramp) {
  p.Ellipse(x + 1, y + 1, r, r * 0.6, Shade(ramp, 1));
  p.Ellipse(x, y, r, r * 0.6, Shade(ramp, 3));
  p.Ellipse(x - r * 0.3, y - r * 0.25, r * 0.5, r * 0.3, Shade(ramp, 5));
}

// Five small crests, each two strokes rising and falling by one unit. The remainders keep their
// left ends between 5 and 24 across and 7 and 24 down, so the strokes end by 29, inside the
// 32-unit tile.
void Waves(Pen& p, int ramp, int seed) {
  for (int i = 0; i < 5; ++i) {
    double x = 5 + (Noise(i, 1, seed) % 20), y = 7 + (Noise(i, 2, seed) % 18);
    p.Line(x, y, x + 2.5, y - 1, 0.9, Shade(ramp, 5));
    p.Line(x + 2.5, y - 1, x + 5, y, 0.9, Shade(ramp, 5));
  }
}

// The shadow goes first, one unit to the lower right, so the wall covers all but its edge. The
// roof is the top two units of the wall.
void Building(Pen& p, double x0, double y0, double x1, double y1, std::uint8_t wall, std::uint8_t roof) {
  p.Rect(x0 + 1, y0 + 1, x1 + 1, y1 + 1, Shade(SMOKE, 1));
  p.Rect(x0, y0, x1, y1, wall);
  p.Rect(x0, y0, x1, y0 + 2, roof);
  // Windows start below the roof strip, three units apart, and stop a unit short of the far walls.
  // A building from (5, 9) to (13, 18) gets columns at 6.5 and 9.5 and rows at 12.5 and 15.5, four
  // windows.
  for (double y = y0 + 3.5; y < y1 - 1; y += 3) {
    for (double x = x0 + 1.5; x < x1 - 1; x += 3) p.Rect(x, y, x + 1.2, y + 1.4, Shade(STEEL, 0));
  }
}

// The point (x, y) is the top left corner of the wall, not of the house: the roof rises 3.5 units
// above it and overhangs by one on each side.
void House(Pen& p, double x, double y, std::uint8_t roof) {
  p.Rect(x, y, x + 6, y + 4, Shade(CONCRETE, 5));
  p.Polygon({x - 1, y, x + 3, y - 3.5, x + 7, y}, roof);
  p.Rect(x + 2.5, y + 1.5, x + 3.8, y + 4, Shade(EARTH, 1));
}

// Terrain kinds 1..26.
void DrawTerrain(Canvas& c, int kind, int size) {
  Pen p{c, 0, 0, size};
  bool snow = kind >= 19;
  int base = kind;
  constexpr int kSnowOf[8] = {1, 2, 3, 10, 11, 12, 13, 14};
  // Kinds 19 to 26 reuse the drawing of a snowless kind: 23 is entry 4, which is kind 11. The
  // table has eight entries, so a kind above 26 must not get here. The kind itself still seeds the
  // texture, so the grain differs between the two forms.
  if (snow) base = kSnowOf[kind - 19];
  int ground = snow ? SNOW : GRASS;
  switch (base) {
    case 1: Textured(c, ground, kind); break;
    case 2:
      Textured(c, snow ? SNOW : DRY, kind);
      for (int i = 0; i < 6; ++i) p.Ellipse(6 + Noise(i, 0, kind) % 20, 8 + Noise(i, 1, kind) % 16, 1.3, 1, Shade(ROCK, snow ? 4 : 2));
      break;
    case 3:
      Textured(c, snow ? SNOW : MARSH, kind);
      for (int i = 0; i < 5; ++i) {
        // The seed is fixed at 3 instead of the kind, so the pools and reeds lie in the same
        // places with and without snow.
        double x = 5 + Noise(i, 0, 3) % 18, y = 8 + Noise(i, 1, 3) % 16;
        p.Line(x, y, x + 6, y, 1.2, Shade(LAKE, snow ? 4 : 3));
        p.Line(x + 2, y - 0.5, x + 2, y - 3, 0.7, Shade(FOREST, snow ? 2 : 1));
      }
      break;
    case 4: Textured(c, LAKE, kind); Waves(p, LAKE, 4); break;
    case 5:
      for (int y = 0; y < size; ++y) {
        // Halving the coordinates gives each block of 2 x 2 pixels one noise value, so the sand
        // shows as patches, not single grains.
        for (int x = 0; x < size; ++x) c.Set(x, y, Noise(x / 2, y / 2, 5) > 150 ? Shade(SAND, 4) : Shade(SHOAL, 3));
      }
      Waves(p, SHOAL, 5);
      break;
    case 6: Textured(c, SHALLOW, kind); Waves(p, SHALLOW, 6); break;
    case 7:
    case 8:
      Textured(c, GRASS, kind);
      // The band runs through the middle from the left edge to the right; kind 8 is wider, 8 units
      // against 5, and darker.
      p.Line(0, 16, 32, 16, kind == 8 ? 8 : 5, Shade(RIVER, kind == 8 ? 1 : 3));
      break;
    case 9: Textured(c, SEA, kind); Waves(p, SEA, 9); break;
    case 10:
      Textured(c, ground, kind);
      for (auto [x, y] : {std::pair{9.0, 11.0}, {21.0, 10.0}, {15.0, 20.0}}) Tree(p, x, y, 3.8, snow);
      break;
    case 11:
      Textured(c, snow ? SNOW : FOREST, kind);
      for (auto [x, y] : {std::pair{8.0, 9.0}, {16.0, 7.0}, {24.0, 9.0}, {6.0, 17.0}, {14.0, 15.0}, {22.0, 16.0},
                          {11.0, 23.0}, {19.0, 23.0}, {27.0, 19.0}}) {
        Tree(p, x, y, 3.6, snow);
      }
      break;
    case 12:
      Textured(c, ground, kind);
      Hill(p, 11, 15, 7, snow ? SNOW : GRASS);
      Hill(p, 21, 20, 7, snow ? SNOW : GRASS);
      break;
    case 13:
      Textured(c, ground, kind);
      Mountain(p, 12, 6, 24, 9, snow, snow ? ROCK : ROCK);
      Mountain(p, 22, 10, 26, 8, snow, ROCK);
      break;
    case 14:
      Textured(c, snow ? SNOW : ROCK, kind);
      // These peaks are capped with or without snow. The middle one stands lowest and is drawn
      // last, so it overlaps the other two as the nearest.
      Mountain(p, 10, 3, 22, 8, true, ROCK);
      Mountain(p, 20, 2, 24, 9, true, ROCK);
      Mountain(p, 16, 11, 29, 8, true, ROCK);
      break;
    case 15:
      Textured(c, SAND, kind);
      for (int i = 0; i < 3; ++i) p.Line(5, 10 + 7 * i, 27, 8 + 7 * i, 1, Shade(SAND, 5));
      break;
    case 16:
      Textured(c, SAND, kind);
      for (int i = 0; i < 3; ++i) {
        double y = 10 + 7 * i;
        // The light ellipse lies one unit higher and is thinner than the dark one, which leaves a
        // shaded rim under each dune. The dunes step to the right, centred at 11, 16 and 21.
        p.Ellipse(16 + (i - 1) * 5, y, 10, 2.6, Shade(SAND, 2));
        p.Ellipse(16 + (i - 1) * 5, y - 1, 10, 1.6, Shade(SAND, 5));
      }
      break;
    case 17:
      Textured(c, CONCRETE, kind);
      Building(p, 5, 9, 13, 18, Shade(CONCRETE, 4), Shade(ROOF, 2));
      Building(p, 16, 6, 24, 16, Shade(CONCRETE, 5), Shade(STEEL, 2));
      Building(p, 10, 19, 20, 27, Shade(CONCRETE, 3), Shade(ROOF, 3));
      break;
    case 18:
      Textured(c, GRASS, kind);
      p.Line(0, 16, 32, 16, 4.5, Shade(ROAD, 1));
      // The narrower light stroke over the wider dark one leaves a kerb of 0.75 units on either
      // side.
      p.Line(0, 16, 32, 16, 3, Shade(ROAD, 4));
      break;
  }
}

// The owner's colour along the inside of the hex, so that whose a site is reads at a glance.
void OwnerRing(Canvas& c, int owner, int size) {
  // Two pixels on a large tile and one on a small tile are the same share of the hex.
  const int thickness = size >= 32 ? 2 : 1;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!IsInsideHex(size, x, y)) continue;
      bool edge = false;
      for (int d = 1; d <= thickness && !edge; ++d) {
        edge = !IsInsideHex(size, x - d, y) || !IsInsideHex(size, x + d, y) || !IsInsideHex(size, x, y - d) ||
               !IsInsideHex(size, x, y + d);
      }
      if (edge) c.Set(x, y, OwnerShade(owner, 2));
    }
  }
}

bool IsUrban(int type) { return type == 27 || type == 28 || type == 29 || type == 30 || type == 33 || type == 35 || type == 41; }

// Ground of a site (paved for towns and works), a flag in the owner's colour, the site's picture
// and a ring of the owner's colour.
void DrawSite(Canvas& c, int type, int owner, int size, bool ruined) {
  Pen p{c, 0, 0, size};
  std::uint8_t body = OwnerShade(owner, 3), dark = OwnerShade(owner, 1), light = OwnerShade(owner, 5);
  // The water types are tested first, then paving; every other type stands on grass. This choice
  // also decides what survives in a ruin, since the rubble below spares grass and shallow water
  // but not concrete.
  Textured(c, type == 31 || type == 42 || type == 36 ? SHALLOW : IsUrban(type) ? CONCRETE : GRASS, type);
  switch (type) {
    case 27:
      p.Rect(4, 12, 28, 28, Shade(CONCRETE, 4));
      Building(p, 8, 15, 24, 27, Shade(CONCRETE, 5), body);
      p.Ellipse(16, 14, 5, 4.5, Shade(GOLD, 3));
      p.Rect(15.3, 6, 16.7, 10, Shade(GOLD, 2));
      break;
    case 28:
      Building(p, 5, 10, 11, 27, Shade(CONCRETE, 4), body);
      Building(p, 12, 5, 19, 27, Shade(CONCRETE, 5), dark);
      Building(p, 20, 12, 27, 27, Shade(CONCRETE, 3), body);
      break;
    case 29:
      Building(p, 6, 13, 13, 26, Shade(CONCRETE, 4), body);
      Building(p, 15, 9, 22, 26, Shade(CONCRETE, 5), dark);
      House(p, 22, 21, body);
      break;
    case 30:
      House(p, 6, 13, body);
      House(p, 17, 11, dark);
      House(p, 12, 22, body);
      break;
    case 31:
      // The tile starts as water, and this land covers its upper part. The quay lies over the
      // shoreline, and the pier runs from it down to unit 28.
      p.Rect(0, 0, 32, 14, Shade(GRASS, 3));
      p.Rect(2, 12, 30, 16, Shade(CONCRETE, 4));
      p.Rect(13, 14, 19, 28, Shade(CONCRETE, 3));
      p.Line(22, 6, 22, 14, 1.4, dark);
      p.Line(22, 6, 29, 9, 1.2, body);
      p.Rect(6, 7, 14, 12, body);
      break;
    case 32:
      p.Line(4, 24, 28, 10, 5, Shade(STEEL, 1));
      p.Line(8, 22, 24, 12.5, 0.8, kWhite);
      p.Rect(6, 7, 14, 12, body);
      p.Rect(22, 18, 25, 26, Shade(CONCRETE, 5));
      p.Rect(21, 17, 26, 19, dark);
      break;
    case 33:
      p.Rect(5, 14, 27, 26, Shade(CONCRETE, 4));
      // Four triangles, each 5.5 units wide, make a saw-tooth roof exactly as wide as the wall:
      // the first spans 5 to 10.5, the last 21.5 to 27.
      for (int i = 0; i < 4; ++i) p.Polygon({5.0 + 5.5 * i, 14, 10.5 + 5.5 * i, 9, 10.5 + 5.5 * i, 14}, body);
      p.Rect(22, 4, 25, 14, Shade(ROOF, 1));
      p.Ellipse(24, 3, 3, 2, Shade(SMOKE, 4));
      break;
    case 34:
      p.Line(10, 26, 15, 6, 1.2, Shade(STEEL, 0));
      p.Line(20, 26, 15, 6, 1.2, Shade(STEEL, 0));
      p.Line(11.5, 19, 18.5, 19, 1, Shade(STEEL, 0));
      p.Line(12.5, 13, 17.5, 13, 1, Shade(STEEL, 0));
      p.Ellipse(24, 22, 5, 4, body);
      p.Ellipse(24, 20.5, 5, 1.5, light);
      break;
    case 35:
      p.Polygon({5, 27, 8, 16, 6, 8, 16, 8, 14, 16, 17, 27}, Shade(CONCRETE, 5));
      p.Ellipse(11, 8, 5, 1.5, Shade(CONCRETE, 3));
      p.Ellipse(23, 22, 6, 6, Shade(CONCRETE, 4));
      p.Rect(17, 22, 29, 27, Shade(CONCRETE, 4));
      p.Rect(17, 19, 29, 21, body);
      break;
    case 36:
      // Open water above and land below, with the wall drawn after both to cover the seam; the
      // outflow then runs from its foot to the lower edge.
      p.Rect(0, 0, 32, 12, Shade(LAKE, 3));
      p.Rect(0, 20, 32, 32, Shade(GRASS, 3));
      p.Polygon({0, 12, 32, 12, 32, 19, 16, 21, 0, 19}, Shade(CONCRETE, 4));
      p.Rect(4, 14, 28, 15.5, body);
      p.Line(14, 21, 14, 32, 3, Shade(RIVER, 4));
      break;
    case 37:
    case 38:
      p.Rect(4, 18, 28, 27, Shade(CONCRETE, 3));
      p.Ellipse(10, 22, 3.5, 2.5, Shade(STEEL, 0));
      p.Ellipse(22, 22, 3.5, 2.5, Shade(STEEL, 0));
      // Both types share the base and its two dark wheels; 37 carries an upright body with an
      // owner's band, 38 a slanting barrel.
      if (type == 37) {
        p.Polygon({16, 3, 18, 7, 18, 20, 14, 20, 14, 7}, Shade(CONCRETE, 5));
        p.Rect(14, 10, 18, 12, body);
      } else {
        p.Line(8, 18, 24, 6, 3, Shade(CONCRETE, 5));
        p.Line(8, 18, 12, 15, 3, body);
      }
      break;
    case 39:
      Mountain(p, 16, 2, 28, 16, false, ROCK);
      p.Ellipse(16, 24, 5, 5, kInk);
      p.Rect(11, 24, 21, 29, kInk);
      p.Rect(10, 29, 22, 32, Shade(ROAD, 3));
      p.Rect(12, 18, 20, 19.5, body);
      break;
    case 40:
      p.Polygon({16, 5, 28, 12, 25, 27, 7, 27, 4, 12}, Shade(CONCRETE, 3));
      p.Polygon({16, 10, 23, 14, 21, 23, 11, 23, 9, 14}, Shade(CONCRETE, 5));
      p.Rect(13, 15, 19, 20, body);
      break;
    case 41:
      for (int i = 0; i < 3; ++i) {
        // Six blocks in three columns and two rows, alternating between two shades of the owner's
        // colour like a chessboard.
        for (int j = 0; j < 2; ++j) p.Rect(5 + 8 * i, 9 + 9 * j, 11 + 8 * i, 16 + 9 * j, (i + j) % 2 ? body : dark);
      }
      break;
    case 42:
      // The deck runs from edge to edge of the tile, with owner-coloured rails along both sides
      // and four piers below it.
      p.Rect(0, 12, 32, 20, Shade(CONCRETE, 3));
      p.Rect(0, 12, 32, 13.2, body);
      p.Rect(0, 18.8, 32, 20, body);
      for (int i = 0; i < 4; ++i) p.Rect(3 + 8 * i, 20, 5 + 8 * i, 23, Shade(CONCRETE, 1));
      break;
  }
  if (ruined) {
    // Rubble and scorch over what stood there.
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        std::uint8_t v = c.Get(x, y);
        // The shades of a ramp are taken to be consecutive palette numbers, so a range test
        // recognises grass or shallow water whatever its grain.
        bool ground = v >= Shade(GRASS, 0) && v <= Shade(GRASS, 5);
        bool water = v >= Shade(SHALLOW, 0) && v <= Shade(SHALLOW, 5);
        if (ground || water) continue;
        int n = Noise(x, y, type);
        // Three rubble colours replace everything else, so the owner's colours go too. A ruin gets
        // neither flag nor ring, and one drawn for owner 0 can serve all owners.
        c.Set(x, y, n < 90 ? Shade(SMOKE, 0) : n < 170 ? Shade(EARTH, 1) : Shade(SMOKE, 2));
      }
    }
    for (int i = 0; i < 4; ++i) p.Ellipse(8 + 5 * i, 20 + (i % 2) * 3, 3, 2, Shade(ROCK, 1 + i % 2));
  } else {
    // The bridge has no flag; its rails and the ring show the owner.
    if (type != 42) {
      p.Rect(4.5, 3, 5.7, 12, kInk);
      p.Rect(5.7, 3, 12, 7.5, body);
      p.Rect(5.7, 3, 12, 4.2, light);
    }
    // The ring comes last, so that no part of the site's picture can cover it.
    OwnerRing(c, owner, size);
  }
}

// Port pieces: the pier towards one of four sides.
void DrawPortPiece(Canvas& c, int owner, int piece, int size, bool ruined) {
  Pen p{c, 0, 0, size};
  Textured(c, GRASS, 31);
  std::uint8_t body = OwnerShade(owner, 3);
  // Pieces 0 to 3 put the water at the left, bottom, right and top. The pier overlaps the
  // shoreline, so it joins the land: in piece 0 the water ends at 12 and the pier at 14.
  switch (piece) {
    case 0: p.Rect(0, 0, 12, 32, Shade(SHALLOW, 3)); p.Rect(4, 13, 14, 19, Shade(CONCRETE, 4)); break;
    case 1: p.Rect(0, 20, 32, 32, Shade(SHALLOW, 3)); p.Rect(13, 14, 19, 26, Shade(CONCRETE, 4)); break;
    case 2: p.Rect(20, 0, 32, 32, Shade(SHALLOW, 3)); p.Rect(18, 13, 28, 19, Shade(CONCRETE, 4)); break;
    default: p.Rect(0, 0, 32, 12, Shade(SHALLOW, 3)); p.Rect(13, 6, 19, 18, Shade(CONCRETE, 4)); break;
  }
  if (ruined) {
    // Rubble hides the pier's middle, and nothing of the owner's is drawn, so the owner passed for
    // a ruined piece makes no difference.
    for (int i = 0; i < 5; ++i) p.Ellipse(9 + 3.5 * i, 16 + (i % 2) * 3, 2.5, 1.8, Shade(SMOKE, i % 2));
  } else {
    p.Rect(13, 16, 19, 20, body);
    p.Line(16, 8, 16, 17, 1.3, OwnerShade(owner, 1));
    p.Line(16, 8, 23, 11, 1.1, body);
    OwnerRing(c, owner, size);
  }
}

// A coast piece: sand and foam along one edge of a water hex.
void DrawCoast(Canvas& c, int edge, int size) {
  // Hex corners: top, upper right, lower right, bottom, lower left, upper left.
  const double corner[6][2] = {{16, 0}, {32, 8}, {32, 24}, {16, 32}, {0, 24}, {0, 8}};
  // Edge W, SW, SE, E, NE, NW as corner pairs.
  const int ends[6][2] = {{5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 5}};
  // Pixels per unit of the 32-unit hex. Measuring in units gives the small sheet the same beach as
  // the large one: at size 16 the centre of pixel 0 lies at unit 1.
  double s = size / 32.0;
  const double* a = corner[ends[edge][0]];
  const double* b = corner[ends[edge][1]];
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double px = (x + 0.5) / s, py = (y + 0.5) / s;
      double dx = b[0] - a[0], dy = b[1] - a[1];
      // The position along the edge of the point nearest to this pixel. The clamp keeps it between
      // the two corners, so the beach ends in a rounded tip instead of following the edge's line
      // onwards.
      double t = std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      // Up to 0.6 units of noise roughen the shoreline. For edge 0 at size 32, pixel (2, 16) is
      // 2.5 units away, at most 3.1 with noise, and becomes sand; pixel (4, 16) is 4.5 to 5.1 away
      // and becomes foam or stays empty.
      double d = std::hypot(px - a[0] - t * dx, py - a[1] - t * dy) + (Noise(x, y, edge) % 3) * 0.3;
      if (d < 3.5) {
        c.Set(x, y, Shade(SAND, Noise(x, y, 7) > 200 ? 5 : 4));
      } else if (d < 5.0) {
        c.Set(x, y, Shade(FOAM, 4));
      }
    }
  }
}

// A road or river piece joining the centre to the edges of a mask.
void DrawJoins(Canvas& c, int mask, int kind, int size) {
  Pen p{c, 0, 0, size};
  // The middle of each edge, in the same order as in DrawCoast, so bit n of the mask leads to edge
  // n. Mask 9 has bits 0 and 3 and gives a straight piece from west to east.
  const double mid[6][2] = {{0, 16}, {8, 28}, {24, 28}, {32, 16}, {24, 4}, {8, 4}};
  double outer = kind == ROADROW_ROAD ? 4.6 : kind == ROADROW_RIVER ? 6.0 : 9.0;
  double inner = kind == ROADROW_ROAD ? 3.0 : kind == ROADROW_RIVER ? 4.2 : 7.0;
  std::uint8_t edge = kind == ROADROW_ROAD ? Shade(ROAD, 1) : kind == ROADROW_RIVER ? Shade(RIVER, 1) : Shade(SEA, 1);
  std::uint8_t fill = kind == ROADROW_ROAD ? Shade(ROAD, 4) : kind == ROADROW_RIVER ? Shade(RIVER, 3) : Shade(RIVER, 1);
  // All the wide dark strokes are laid before any narrow light one. Finishing one arm at a time
  // would let the dark rim of the next cut across the fill at the centre.
  for (int pass = 0; pass < 2; ++pass) {
    double w = pass == 0 ? outer : inner;
    std::uint8_t colour = pass == 0 ? edge : fill;
    // A piece without joins gets a broader oval, as the plain centre disc would be hard to see:
    // for the outer pass of a road 3.68 by 2.76 units in radius against 2.3.
    if (mask == 0) p.Ellipse(16, 16, w * 0.8, w * 0.6, colour);
    p.Ellipse(16, 16, w / 2, w / 2, colour);
    for (int bit = 0; bit < 6; ++bit) {
      if (mask & (1 << bit)) p.Line(16, 16, mid[bit][0], mid[bit][1], w, colour);
    }
  }
}

}  // namespace

// Draws each tile on a fresh canvas, asks the sheet layout for its cell and lets PutTile cut it to
// the hex. Terrain and bridges come in an unframed and a framed set; sites and port pieces have
// one form only.
void DrawTerrainSheet(Canvas& sheet, int size) {
  for (int framed = 0; framed < 2; ++framed) {
    for (int kind = 1; kind <= 26; ++kind) {
      Canvas tile(size, size);
      DrawTerrain(tile, kind, size);
      SheetCell cell{};
      TerrainTileCell(static_cast<unsigned>(kind), framed, cell);
      PutTile(sheet, tile, size, cell.column, cell.row, framed);
    }
    for (int owner = 0; owner < SHEET_OWNERS; ++owner) {
      Canvas bridge(size, size);
      DrawSite(bridge, 42, owner, size, false);
      SheetCell cell{};
      BridgeTileCell(static_cast<unsigned>(owner), framed, cell);
      PutTile(sheet, bridge, size, cell.column, cell.row, framed);
      Canvas ruin(size, size);
      // Ruined bridges are filled in for each owner because the layout gives each its own cell,
      // though the rubble looks alike.
      DrawSite(ruin, 42, owner, size, true);
      RuinedBridgeCell(static_cast<unsigned>(owner), framed, cell);
      PutTile(sheet, ruin, size, cell.column, cell.row, framed);
    }
  }
  for (int owner = 0; owner < SHEET_OWNERS; ++owner) {
    // Type 42, the bridge, is left out because it has cells of its own, filled above.
    for (int type = SITE_TYPE_FIRST; type < 42; ++type) {
      Canvas tile(size, size);
      DrawSite(tile, type, owner, size, false);
      SheetCell cell{};
      SiteTileCell(static_cast<unsigned>(type), static_cast<unsigned>(owner), cell);
      PutTile(sheet, tile, size, cell.column, cell.row, false);
    }
    for (int piece = 0; piece < 4; ++piece) {
      Canvas tile(size, size);
      DrawPortPiece(tile, owner, piece, size, false);
      SheetCell cell{};
      PortPieceCell(static_cast<unsigned>(owner), static_cast<unsigned>(piece), cell);
      PutTile(sheet, tile, size, cell.column, cell.row, false);
    }
  }
  for (int piece = 0; piece < 4; ++piece) {
    Canvas tile(size, size);
    DrawPortPiece(tile, 0, piece, size, true);
    SheetCell cell{};
    RuinedPortCell(static_cast<unsigned>(piece), cell);
    PutTile(sheet, tile, size, cell.column, cell.row, false);
  }
  // Ruined sites have one cell per type and none per owner, so owner 0 stands for all.
  for (int type = SITE_TYPE_FIRST; type < 42; ++type) {
    Canvas tile(size, size);
    DrawSite(tile, type, 0, size, true);
    SheetCell cell{};
    RuinedSiteCell(static_cast<unsigned>(type), cell);
    PutTile(sheet, tile, size, cell.column, cell.row, false);
  }
}

void DrawCoastSheet(Canvas& sheet, int size) {
  for (int framed = 0; framed < 2; ++framed) {
    for (int edge = 0; edge < COAST_SHEET_COLUMNS; ++edge) {
      Canvas piece(size, size);
      DrawCoast(piece, edge, size);
      // The first framed is the row, the second the switch for the frame: row 0 is plain, row 1
      // framed. The column is the edge number, which must stay below six for DrawCoast's tables.
      PutTile(sheet, piece, size, edge, framed, framed);
    }
  }
}

// The column is the mask of joined edges. The rows repeat the same three kinds, first plain and
// then framed from ROADROW_FRAMED on, so row % 3 gives the kind only while both groups keep the
// same order.
void DrawRoadSheet(Canvas& sheet, int size) {
  for (int row = 0; row < ROAD_SHEET_ROWS; ++row) {
    for (int mask = 0; mask < ROAD_SHEET_COLUMNS; ++mask) {
      Canvas piece(size, size);
      DrawJoins(piece, mask, row % 3, size);
      PutTile(sheet, piece, size, mask, row, row >= ROADROW_FRAMED);
    }
  }
}

}  // namespace art
