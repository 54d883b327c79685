// The battle display's backgrounds (a view of the ground, the water or the sky of each terrain and
// of the special scenes), the frame pictures in the nations' colours and the category icons.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art.h"
#include "battle_art.h"
#include "model/unit_types.h"
#include "realfight/data_files.h"

namespace battle_art {
namespace {

// Features repeats this width as a literal 640, and AirBackground needs it to divide evenly by its
// cells of 80 and 40, so a change here must be carried to both.
constexpr int kWidth = 640;  // every background, so that any of them may scroll
constexpr int kHeight = FIGHT_PLAY_HEIGHT;
// The first row of land. Trees, ridges and buildings are placed relative to it, but the road,
// rivers, runway and pools use fixed rows and would not follow a change.
constexpr int kHorizon = 112;

enum Ground : int { GRASS, DRY, MARSH, SAND, SNOW, ROCK, CONCRETE, WATER, SEA };

struct Look {
  // The ground chooses the colour and grain of the land; snow separately chooses the overcast sky
  // and the pale trees and pools, so a snowy look has to set both.
  Ground ground;
  bool snow = false;
  // What stands on it.
  enum Feature : int {
    NONE, TREES, FOREST, HILLS, MOUNTAINS, PEAKS, DUNES, CITY, ROAD, RIVER, WIDE_RIVER, PORT, AIRPORT, FACTORY,
    OIL, NUCLEAR, DAM, BUNKERS, TUNNEL, FORT, BRIDGE, POOLS, SHORE,
  } feature = NONE;
};

// Terrain kinds 1..42 (backgrounds 0..41).
Look LookOf(int terrain) {
  using F = Look::Feature;
  // Members left out of the braces take their defaults, no snow and no feature. A number outside
  // the list gets plain grass.
  switch (terrain) {
    case 1: return {GRASS};
    case 2: return {DRY};
    case 3: return {MARSH, false, F::POOLS};
    case 4: return {WATER, false, F::SHORE};
    case 5: return {SAND, false, F::SHORE};
    case 6: return {SEA};
    case 7: return {GRASS, false, F::RIVER};
    case 8: return {GRASS, false, F::WIDE_RIVER};
    case 9: return {SEA};
    case 10: return {GRASS, false, F::TREES};
    case 11: return {GRASS, false, F::FOREST};
    case 12: return {GRASS, false, F::HILLS};
    case 13: return {ROCK, false, F::MOUNTAINS};
    case 14: return {ROCK, false, F::PEAKS};
    case 15: return {SAND};
    case 16: return {SAND, false, F::DUNES};
    case 17: return {CONCRETE, false, F::CITY};
    case 18: return {GRASS, false, F::ROAD};
    case 19: return {SNOW, true};
    case 20: return {SNOW, true, F::HILLS};
    case 21: return {SNOW, true, F::POOLS};
    case 22: return {SNOW, true, F::TREES};
    case 23: return {SNOW, true, F::FOREST};
    case 24: return {SNOW, true, F::HILLS};
    case 25: return {SNOW, true, F::MOUNTAINS};
    case 26: return {SNOW, true, F::PEAKS};
    // These kinds share a look, so their pictures differ just in the grain of the land, which
    // TerrainBackground seeds with the terrain number.
    case 27: case 28: case 29: case 30: case 41: return {CONCRETE, false, F::CITY};
    case 31: return {CONCRETE, false, F::PORT};
    case 32: return {CONCRETE, false, F::AIRPORT};
    case 33: return {CONCRETE, false, F::FACTORY};
    case 34: return {SAND, false, F::OIL};
    case 35: return {GRASS, false, F::NUCLEAR};
    case 36: return {GRASS, false, F::DAM};
    case 37: case 38: return {CONCRETE, false, F::BUNKERS};
    case 39: return {ROCK, false, F::TUNNEL};
    case 40: return {DRY, false, F::FORT};
    case 42: return {GRASS, false, F::BRIDGE};
    default: return {GRASS};
  }
}

Rgb GroundColour(Ground g) {
  switch (g) {
    case GRASS: return {0.40, 0.58, 0.26};
    case DRY: return {0.62, 0.54, 0.36};
    case MARSH: return {0.38, 0.46, 0.28};
    case SAND: return {0.84, 0.74, 0.50};
    case SNOW: return {0.90, 0.92, 0.95};
    case ROCK: return {0.52, 0.48, 0.42};
    case CONCRETE: return {0.60, 0.60, 0.57};
    case WATER: return {0.26, 0.48, 0.70};
    case SEA: return {0.14, 0.32, 0.56};
  }
  // Reached for a value that is none of the enumerators, so that every path returns a colour.
  return {0.5, 0.5, 0.5};
}

void Sky(Image& im, bool overcast, int horizon) {
  const Rgb top = overcast ? Rgb{0.62, 0.66, 0.72} : Rgb{0.30, 0.52, 0.86};
  const Rgb low = overcast ? Rgb{0.84, 0.86, 0.88} : Rgb{0.72, 0.84, 0.96};
  for (int y = 0; y < horizon; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = Mix(top, low, static_cast<double>(y) / horizon);
      // Stretching y by 2.5 flattens the clouds: a noise cell is 48 pixels wide but about 19 high.
      const double cloud = SmoothNoise(x, y * 2.5, 48, 17);
      // The cover grows from nothing at the threshold, so clouds have soft edges: noise of 0.72
      // mixes in 30 percent white, and beyond about 0.95 Mix clamps it to full white.
      if (cloud > 0.62) c = Mix(c, Rgb{0.97, 0.97, 0.98}, (cloud - 0.62) * 3);
      im.Set(x, y, c);
    }
  }
}

void Land(Image& im, Ground g, int horizon, int seed) {
  const Rgb base = GroundColour(g);
  for (int y = horizon; y < kHeight; ++y) {
    // Runs from 0 at the horizon to nearly 1 at the bottom row; the grain and the brightness below
    // follow it to suggest distance.
    const double depth = static_cast<double>(y - horizon) / (kHeight - horizon);
    for (int x = 0; x < kWidth; ++x) {
      // Near the horizon the patches are 6 pixels wide and squeezed to a third in height; at the
      // bottom they are about 26 wide and unsqueezed. The unsmoothed 40 percent adds speckle that
      // the patches alone would lack.
      const double n = SmoothNoise(x, y * (3 - 2 * depth), 6 + 20 * depth, seed) * 0.6 + Noise(x, y, seed) * 0.4;
      Rgb c = Scale(base, 0.78 + 0.32 * n + 0.12 * depth);
      if (g == WATER || g == SEA) {
        // The noise shifts the phase of the sine by up to 3 radians, so crests wander instead of
        // forming straight stripes. The high threshold keeps them thin.
        const double wave = std::sin(x * 0.05 + y * 0.7 + 3 * SmoothNoise(x, y, 30, seed));
        c = Mix(Scale(base, 0.9 + 0.25 * depth), Rgb{0.8, 0.9, 1.0}, wave > 0.92 ? 0.4 : 0.0);
      }
      im.Set(x, y, c);
    }
  }
}

// A band of the far land along the horizon (hills or peaks), drawn from its profile.
void Ridge(Image& im, int horizon, double height, double roughness, Rgb colour, bool caps, int seed) {
  for (int x = 0; x < kWidth; ++x) {
    // Noise is read along one line, so each column has a single height, between 35 and 100 percent
    // of the full one. Roughness is the width of a noise cell, and a smaller value gives a more
    // jagged profile: 30 for peaks, 90 for hills.
    const double h = height * (0.35 + 0.65 * SmoothNoise(x, 0, roughness, seed));
    // Four rows run on below the horizon to cover the seam with the land, so Land has to be
    // painted first.
    for (int y = static_cast<int>(horizon - h); y < horizon + 4; ++y) {
      // 0 at the crest and 1 at the horizon. The snow cap is the top quarter of each column, so a
      // column 80 high has about 20 white rows and a low one fewer.
      const double k = (y - (horizon - h)) / std::max(1.0, h);
      Rgb c = Scale(colour, 0.85 + 0.3 * k);
      if (caps && k < 0.25) c = Rgb{0.94, 0.95, 0.97};
      im.Set(x, y, c);
    }
  }
}

// The point x, y is the foot of the trunk, and the crown reaches 1.3 times the size above it: a
// tree of 26 stands nearly 34 pixels high. The painter spans the whole image at scale 1, so its
// coordinates are image pixels.
void Tree(Image& im, double x, double y, double size, bool snow) {
  Painter p{im, 0, 0, kWidth, kHeight, 1.0};
  p.Rect(x - size * 0.08, y - size * 0.5, x + size * 0.08, y, Rgb{0.36, 0.26, 0.16});
  const Rgb leaf = snow ? Rgb{0.86, 0.9, 0.92} : Rgb{0.18, 0.38, 0.16};
  p.Polygon({x - size * 0.4, y - size * 0.35, x + size * 0.4, y - size * 0.35, x, y - size * 1.3}, Scale(leaf, 1.15),
            Scale(leaf, 0.8));
}

void Building(Image& im, double x, double w, double h, int seed) {
  Painter p{im, 0, 0, kWidth, kHeight, 1.0};
  // The foot lies six rows below the horizon, so the building overlaps the land and no sky shows
  // beneath it.
  const double base = kHorizon + 6;
  const Rgb wall = Mix(Rgb{0.55, 0.56, 0.58}, Rgb{0.72, 0.66, 0.56}, Noise(seed, 0, 3));
  p.Rect(x, base - h, x + w, base, wall);
  for (double wy = base - h + 6; wy < base - 6; wy += 9) {
    // Windows are 4 wide at steps of 8, and the limit keeps the last one off the right edge: a
    // wall 24 wide gets columns at 4 and 12.
    for (double wx = x + 4; wx < x + w - 5; wx += 8) p.Rect(wx, wy, wx + 4, wy + 5, Rgb{0.32, 0.40, 0.52});
  }
}

// Repaints rows y0 up to but not including y1 over the full width, hiding what was there. Anything
// meant to stand in the water has to be drawn after this call.
void Water(Image& im, int y0, int y1, Rgb colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double wave = std::sin(x * 0.06 + y * 0.9 + 4 * SmoothNoise(x, y, 24, 5));
      im.Set(x, y, Mix(colour, Rgb{0.85, 0.92, 1.0}, wave > 0.9 ? 0.45 : 0.0));
    }
  }
}

// Smoke from a chimney.
void Smoke(Image& im, double x, double y) {
  // Each puff is 10 pixels further right, 8 higher and a little larger than the last, which makes
  // the smoke drift away from the chimney.
  for (int i = 0; i < 4; ++i) {
    Painter p{im, 0, 0, kWidth, kHeight, 1.0};
    p.Ellipse(x + i * 10, y - i * 8, 8 + i * 2, 6 + i, Rgb{0.7, 0.7, 0.7});
  }
}

// Draws over a finished sky and land, and within each case later shapes cover earlier ones. The
// noise seeds are fixed, so a feature is laid out the same way in every picture that has it.
void Features(Image& im, const Look& look) {
  using F = Look::Feature;
  Painter p{im, 0, 0, kWidth, kHeight, 1.0};
  const Rgb grey{0.55, 0.55, 0.55};
  switch (look.feature) {
    case F::TREES:
      // The spacing of 31 carries the row past the right edge, since the last tree starts at 651;
      // the painter clips what falls outside. The feet lie between 10 and 40 rows below the
      // horizon.
      for (int i = 0; i < 22; ++i) Tree(im, i * 31 + 20 * Noise(i, 1, 2), kHorizon + 10 + 30 * Noise(i, 2, 2), 26, look.snow);
      break;
    case F::FOREST:
      // A low, finely ragged ridge stands for the mass of distant trees, and the single trees are
      // then set in front of it.
      Ridge(im, kHorizon, 26, 14, look.snow ? Rgb{0.8, 0.85, 0.88} : Rgb{0.14, 0.30, 0.14}, false, 4);
      for (int i = 0; i < 40; ++i) Tree(im, i * 17 + 10 * Noise(i, 1, 3), kHorizon + 8 + 60 * Noise(i, 2, 3), 34, look.snow);
      break;
    case F::HILLS: Ridge(im, kHorizon, 40, 90, Scale(GroundColour(look.ground), 0.85), false, 6); break;
    case F::MOUNTAINS: Ridge(im, kHorizon, 80, 60, Rgb{0.46, 0.44, 0.42}, true, 7); break;
    case F::PEAKS:
    case F::TUNNEL:
      Ridge(im, kHorizon, 105, 30, Rgb{0.42, 0.40, 0.40}, true, 8);
      // The mouth goes on after the ridge, which would otherwise cover its upper half.
      if (look.feature == F::TUNNEL) p.Ellipse(320, kHorizon + 4, 26, 22, Rgb{0.06, 0.06, 0.06});
      break;
    case F::DUNES: Ridge(im, kHorizon, 30, 70, Rgb{0.80, 0.68, 0.44}, false, 9); break;
    case F::CITY:
    case F::FACTORY:
      // Steps of 27 for walls 24 wide leave three-pixel gaps, and the last building, at 621, runs
      // off the right edge so the row looks unbroken.
      for (int i = 0; i < 24; ++i) Building(im, i * 27, 24, 30 + 70 * Noise(i, 3, 4), i);
      if (look.feature == F::FACTORY) {
        for (int x : {120, 260, 480}) {
          p.Rect(x, kHorizon - 90, x + 12, kHorizon + 6, Rgb{0.5, 0.3, 0.25});
          Smoke(im, x + 6, kHorizon - 100);
        }
      }
      break;
    case F::ROAD: p.Polygon({0, 200, 640, 200, 640, 236, 0, 236}, Rgb{0.36, 0.36, 0.36}); break;
    case F::RIVER: Water(im, 170, 200, Rgb{0.28, 0.50, 0.76}); break;
    case F::WIDE_RIVER:
    case F::BRIDGE:
      Water(im, 150, 240, Rgb{0.24, 0.44, 0.70});
      if (look.feature == F::BRIDGE) {
        p.Rect(0, 130, 640, 142, grey);
        // Five piers, at 40, 160, 280, 400 and 520, reach from the underside of the deck to row
        // 240, where the water ends.
        for (int x = 40; x < 640; x += 120) p.Rect(x, 142, x + 12, 240, Scale(grey, 0.8));
      }
      break;
    case F::PORT:
      // The water starts at row 190, leaving the concrete above it as the quay on which the cranes
      // and containers stand.
      Water(im, 190, kHeight, Rgb{0.18, 0.36, 0.60});
      for (int x : {100, 340}) {
        p.Rect(x, kHorizon - 80, x + 8, kHorizon + 6, Rgb{0.8, 0.5, 0.1});
        p.Rect(x - 50, kHorizon - 80, x + 30, kHorizon - 72, Rgb{0.8, 0.5, 0.1});
      }
      for (int i = 0; i < 6; ++i) p.Rect(420 + i * 32, kHorizon - 20, 448 + i * 32, kHorizon + 6, Rgb{0.7, 0.3, 0.2});
      break;
    case F::AIRPORT:
      p.Rect(0, 180, 640, 214, Rgb{0.30, 0.30, 0.31});
      for (int x = 10; x < 640; x += 60) p.Rect(x, 195, x + 30, 198, Rgb{0.95, 0.95, 0.95});
      p.Rect(500, kHorizon - 60, 516, kHorizon + 6, Rgb{0.7, 0.7, 0.68});
      p.Rect(490, kHorizon - 74, 526, kHorizon - 60, Rgb{0.3, 0.45, 0.6});
      break;
    case F::OIL:
      for (int x = 40; x < 640; x += 110) {
        p.Line(x, kHorizon + 10, x + 20, kHorizon - 50, 3, Rgb{0.2, 0.2, 0.2});
        p.Line(x + 40, kHorizon + 10, x + 20, kHorizon - 50, 3, Rgb{0.2, 0.2, 0.2});
        p.Line(x + 8, kHorizon - 20, x + 32, kHorizon - 20, 2, Rgb{0.2, 0.2, 0.2});
      }
      break;
    case F::NUCLEAR:
      for (int x : {200, 330}) p.Ellipse(x, kHorizon, 50, 44, Rgb{0.82, 0.82, 0.80});
      p.Rect(420, kHorizon - 70, 470, kHorizon + 6, Rgb{0.7, 0.7, 0.7});
      break;
    case F::DAM:
      Water(im, kHorizon - 40, kHorizon, Rgb{0.26, 0.46, 0.70});
      p.Polygon({0, kHorizon - 44, 640, kHorizon - 44, 640, kHorizon + 20, 0, kHorizon + 20}, Rgb{0.66, 0.66, 0.62},
                Rgb{0.5, 0.5, 0.48});
      break;
    case F::BUNKERS:
    case F::FORT:
      for (double x = 30; x < 640; x += 150) p.Polygon({x, kHorizon + 8, x + 20, kHorizon - 18, x + 100, kHorizon - 18, x + 120, kHorizon + 8}, Rgb{0.62, 0.6, 0.55}, Rgb{0.45, 0.44, 0.4});
      if (look.feature == F::FORT) p.Rect(0, kHorizon - 36, 640, kHorizon - 18, Rgb{0.55, 0.50, 0.42});
      break;
    case F::POOLS:
      for (int i = 0; i < 9; ++i) p.Ellipse(i * 75 + 30 * Noise(i, 5, 6), 160 + 90 * Noise(i, 6, 6), 30, 6, look.snow ? Rgb{0.7, 0.8, 0.88} : Rgb{0.3, 0.45, 0.55});
      break;
    case F::SHORE:
      // With sand as the ground, the rows from 190 down stay as the beach. With water as the
      // ground, the colour equals that of GroundColour, so the near rows carry on in the same
      // blue.
      Water(im, kHorizon, 190, look.ground == WATER ? Rgb{0.26, 0.48, 0.70} : Rgb{0.36, 0.62, 0.74});
      break;
    case F::NONE: break;
  }
}

Image TerrainBackground(int terrain) {
  const Look look = LookOf(terrain);
  Image im(kWidth, kHeight);
  // Sky fills the rows above the horizon and Land the rest, so every pixel is set before the
  // features go on top.
  Sky(im, look.snow, kHorizon);
  Land(im, look.ground, kHorizon, terrain);
  Features(im, look);
  return im;
}

// Under water: light from above, and for 49 the sea floor.
Image UnderWater(bool floor) {
  Image im(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = Mix(Rgb{0.16, 0.42, 0.60}, Rgb{0.02, 0.10, 0.22}, static_cast<double>(y) / kHeight);
      // The noise depends just on x + 0.3 y, so it is constant along slanted lines: the points
      // 100,0 and 70,100 share a value. That draws straight shafts leaning down to the left.
      const double ray = SmoothNoise(x + y * 0.3, 0, 40, 21);
      // The second factor fades the shafts to nothing towards the bottom.
      if (ray > 0.7) c = Mix(c, Rgb{0.4, 0.65, 0.8}, (ray - 0.7) * (1.0 - static_cast<double>(y) / kHeight));
      // The floor's upper edge wavers between rows 220 and 240, and its sand replaces both water
      // and shafts.
      if (floor && y > 220 + 20 * SmoothNoise(x, 0, 50, 22)) c = Scale(Rgb{0.50, 0.46, 0.32}, 0.5 + 0.5 * Noise(x, y, 23));
      im.Set(x, y, c);
    }
  }
  return im;
}

// The sky of aircraft, seamless where the scroll wraps: its clouds repeat every 640 pixels.
Image AirBackground() {
  Image im(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = Mix(Rgb{0.22, 0.44, 0.82}, Rgb{0.70, 0.82, 0.96}, static_cast<double>(y) / kHeight);
      // Periodic noise: the lattice wraps at the width.
      double n = 0;
      for (int octave = 0; octave < 2; ++octave) {
        const double cell = octave ? 40 : 80;
        // 8 cells across for the first octave and 16 for the second.
        const int cells = static_cast<int>(kWidth / cell);
        const double gx = x / cell, gy = y / (cell * 0.6);
        const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
        const double fx = gx - ix, fy = gy - iy;
        // The remainder makes the column after the last read the first again: with 8 cells, column
        // 8 gives the values of column 0, so the right edge runs smoothly into the left.
        // SmoothNoise has no such wrap, which is why its steps are repeated here.
        auto at = [&](int i, int j) { return Noise(i % cells, j, 31 + octave); };
        auto s = [](double t) { return t * t * (3 - 2 * t); };
        const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * s(fx);
        const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * s(fx);
        // The weights add up to 1, so the sum stays within 0..1 and the cloud threshold below
        // keeps its meaning.
        n += (top + (bottom - top) * s(fy)) * (octave ? 0.35 : 0.65);
      }
      if (n > 0.6) c = Mix(c, Rgb{0.98, 0.98, 0.99}, (n - 0.6) * 3.2);
      im.Set(x, y, c);
    }
  }
  return im;
}

Image Background(int number) {
  switch (number) {
    case FIGHT_BG_RIVER_SHIP: {
      Image im = TerrainBackground(8);
      // The river scene's own water starts at row 150; this second coat from row 120 down leaves a
      // narrow strip of bank below the horizon.
      Water(im, 120, kHeight, Rgb{0.22, 0.42, 0.66});
      return im;
    }
    case FIGHT_BG_SHOAL_SHIP: {
      Image im = TerrainBackground(5);
      Water(im, 150, kHeight, Rgb{0.32, 0.58, 0.72});
      return im;
    }
    case FIGHT_BG_PORT_SHIP: {
      Image im = TerrainBackground(31);
      Water(im, 140, kHeight, Rgb{0.18, 0.36, 0.60});
      return im;
    }
    case FIGHT_BG_UNDERWATER: return UnderWater(false);
    case FIGHT_BG_UNDERWATER_SHOAL: return UnderWater(true);
    case FIGHT_BG_AIR: return AirBackground();
    case FIGHT_BG_STATIC_TARGET: return TerrainBackground(37);
    case FIGHT_BG_DIVE: {
      // The sea from just above it, and the depths below the surface.
      Image im = UnderWater(false);
      // The order matters: the depths fill the whole image, then sky takes rows 0 to 59 and the
      // surface rows 60 to 119. The depths therefore show from row 120 on, already partly
      // darkened.
      Sky(im, false, 60);
      Water(im, 60, 120, Rgb{0.16, 0.36, 0.60});
      return im;
    }
    // Backgrounds count from 0 and terrain kinds from 1, so background 0 shows kind 1.
    default: return TerrainBackground(number + 1);
  }
}

// A frame picture: bands in the nation's colours around the play area, with room for the texts.
art::Canvas FramePicture(int number) {
  // Owners count from 1 here, as they do in the rows of CategoryIcons.
  const int owner = number + 1;
  art::Canvas c(FIGHT_WIDTH, FIGHT_HEIGHT, art::kBlack);
  for (int y = 0; y < FIGHT_HEIGHT; ++y) {
    for (int x = 0; x < FIGHT_WIDTH; ++x) {
      const bool band = y < FIGHT_PLAY_Y || y >= FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT || x < FIGHT_PLAY_X ||
                        x >= FIGHT_PLAY_X + FIGHT_PLAY_WIDTH;
      // The play area keeps the black the canvas was made with.
      if (!band) continue;
      int shade = (x + y) % 7 == 0 ? 1 : 0;
      if (x < 2 || y < 2) shade = 2;  // the bevel
      // Tested last, so the right and bottom edges win over the bevel where they meet: the top
      // right corner gets shade 0, not 2.
      if (x >= FIGHT_WIDTH - 2 || y >= FIGHT_HEIGHT - 2) shade = 0;
      c.Set(x, y, art::OwnerShade(owner, shade));
    }
  }
  // A dark rim round the play area.
  for (int x = FIGHT_PLAY_X - 1; x <= FIGHT_PLAY_X + FIGHT_PLAY_WIDTH; ++x) {
    // The rim lies one pixel outside the play area and is drawn after the bands, which would
    // otherwise hide it. Both loops include their end values, so the corners close.
    c.Set(x, FIGHT_PLAY_Y - 1, art::kInk);
    c.Set(x, FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT, art::kInk);
  }
  for (int y = FIGHT_PLAY_Y - 1; y <= FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT; ++y) {
    c.Set(FIGHT_PLAY_X - 1, y, art::kInk);
    c.Set(FIGHT_PLAY_X + FIGHT_PLAY_WIDTH, y, art::kInk);
  }
  return c;
}

// The category icons: a column for each category, a row for each frame picture's nation.
art::Canvas CategoryIcons(int lastCategory) {
  // The sheet covers at least all known categories and widens if the caller names a higher one.
  // The 1 is added because categories count from 0.
  const int columns = std::max(lastCategory, CATEGORY_COUNT - 1) + 1;
  art::Canvas sheet(columns * FIGHT_ICON_SIZE, FIGHT_FRAME_PICTURE_COUNT * FIGHT_ICON_SIZE, art::kKeyWhite);
  for (int row = 0; row < FIGHT_FRAME_PICTURE_COUNT; ++row) {
    for (int category = 0; category < columns; ++category) {
      art::Pen plate{sheet, category * FIGHT_ICON_SIZE, row * FIGHT_ICON_SIZE, FIGHT_ICON_SIZE};
      plate.Rect(0, 0, 32, 32, art::OwnerShade(row + 1, 0));
      // The second plate is inset by two on each side and leaves the first showing as a border.
      plate.Rect(2, 2, 30, 30, art::OwnerShade(row + 1, 2));
      art::DrawKind(plate, art::KindOfCategory(category), art::kWhite, art::kInk, art::kWhite);
    }
  }
  return sheet;
}

// A picture at another size, each pixel the mean of the pixels it covers; mirrored left to right
// when asked.
Image Resized(const Image& from, int w, int h, bool mirrored) {
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    // The rows this output row covers. When enlarging, the division can give an empty range, and
    // the maximum then keeps one row: from 2 rows to 4, output row 0 spans 0 to 0 and becomes 0 to
    // 1.
    const int y0 = y * from.height / h, y1 = std::max(y0 + 1, (y + 1) * from.height / h);
    for (int x = 0; x < w; ++x) {
      // Mirroring changes just which source columns are read: from 640 to 320, output column 0
      // then averages columns 638 and 639 instead of 0 and 1.
      const int column = mirrored ? w - 1 - x : x;
      const int x0 = column * from.width / w, x1 = std::max(x0 + 1, (column + 1) * from.width / w);
      Rgb sum{0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const Rgb c = from.Get(sx, sy);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      // The sum may be far above 1; Scale clamps after multiplying, so dividing by the number of
      // pixels here gives a true mean.
      out.Set(x, y, Scale(sum, 1.0 / ((x1 - x0) * (y1 - y0))));
    }
  }
  return out;
}

}  // namespace

std::vector<NamedFile> ClassicBackgrounds() {
  std::vector<NamedFile> files;
  char name[24];
  // Two files for each of 45 scenes, less the two skipped below, make 88.
  for (int n = 0; n <= 44; ++n) {
    // 0..41 the terrain kinds (less one), 42 and 43 the skies, 44 under water.
    const Image scene = n < 42 ? TerrainBackground(n + 1) : n < 44 ? AirBackground() : UnderWater(false);
    for (const char* letter : {"f", "b"}) {
      if ((n == 42 || n == 43) && letter[0] == 'f') continue;  // aircraft always take the defender's sky
      std::snprintf(name, sizeof name, "back%02d0%s.bmp", n, letter);
      // The b picture is the mirror image of the f picture, made from the same scene, so the two
      // differ in direction alone.
      files.push_back({name, Resized(scene, 320, 176, letter[0] == 'b').Bmp8()});
    }
  }
  return files;
}

std::vector<NamedFile> BattleScenePictures(int lastCategory) {
  std::vector<NamedFile> files;
  // Backgrounds come from Image, which writes its file as a string. The frames and icons below
  // come from art::Canvas, whose bytes have to be copied into one.
  for (int n = 0; n < FIGHT_BACKGROUND_COUNT; ++n) files.push_back({FightBackgroundFile(n), Background(n).Bmp8()});
  for (int n = 0; n < FIGHT_FRAME_PICTURE_COUNT; ++n) {
    const std::vector<std::uint8_t> bytes = FramePicture(n).Bmp();
    files.push_back({FightFramePictureFile(n), std::string(bytes.begin(), bytes.end())});
  }
  const std::vector<std::uint8_t> icons = CategoryIcons(lastCategory).Bmp();
  files.push_back({FIGHT_CATEGORY_FILE, std::string(icons.begin(), icons.end())});
  return files;
}

}  // namespace battle_art
