// The weapon and effect pictures of the battle display: missiles, bombs, torpedoes and shells in the
// cells the fire and impact routines read (every shot drawn heading left, towards the enemy; the
// arriving side mirrors it), the smoke trails, launch flashes, explosions, splashes and bursts.
#include <cmath>

#include "battle_art.h"
#include "realfight/data_files.h"

namespace battle_art {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr Rgb kInk{0.09, 0.09, 0.08};
constexpr Rgb kMissile{0.86, 0.86, 0.82};
constexpr Rgb kWarhead{0.55, 0.20, 0.12};
constexpr Rgb kSteel{0.42, 0.44, 0.46};
constexpr Rgb kFlameCore{1.0, 0.97, 0.75};
constexpr Rgb kFlame{1.0, 0.62, 0.12};
constexpr Rgb kFire{0.88, 0.28, 0.06};
constexpr Rgb kSmoke{0.52, 0.52, 0.50};
constexpr Rgb kDarkSmoke{0.22, 0.21, 0.20};
constexpr Rgb kFoam{0.92, 0.96, 1.0};
constexpr Rgb kSpray{0.62, 0.76, 0.90};

// Classes 0..3 of a formation draw their shots at these sizes.
constexpr double kClassScale[4] = {1.0, 0.85, 0.70, 0.55};

// A missile from its nose (nu, nv) back along the angle (degrees from pointing left, positive up:
// 0 flies left, 45 climbs to the upper left, -90 falls), length and thickness in pixels; lit adds
// the exhaust's flame, variant 0 or 1 of it.
void Missile(Painter& p, double nu, double nv, double angle, double length, double thick, bool lit, int variant,
             Rgb body = kMissile) {
  const double a = angle * kPi / 180;
  const double du = -std::cos(a), dv = -std::sin(a);  // the way it flies
  const double tu = nu - du * length, tv = nv - dv * length;
  p.Line(nu - du * thick, nv - dv * thick, tu, tv, thick, body);
  p.Line(nu - du * thick * 1.2, nv - dv * thick * 1.2, nu, nv, thick * 0.6, kWarhead);
  const double su = -dv, sv = du;  // across the body
  p.Line(tu + du * thick, tv + dv * thick, tu + su * thick * 1.2, tv + sv * thick * 1.2, thick * 0.5, kSteel);
  p.Line(tu + du * thick, tv + dv * thick, tu - su * thick * 1.2, tv - sv * thick * 1.2, thick * 0.5, kSteel);
  if (lit) {
    const double flame = thick * (variant ? 2.6 : 1.8);
    p.Line(tu, tv, tu - du * flame, tv - dv * flame, thick * 0.9, kFlame);
    p.Line(tu, tv, tu - du * flame * 0.5, tv - dv * flame * 0.5, thick * 0.5, kFlameCore);
  }
}

// Cells of a sheet, and the file they make.
struct Sheet {
  Image image;
  explicit Sheet(int w, int h) : image(w, h) {}
  Painter At(int x, int y, int w, int h) { return Painter{image, x, y, w, h, 1.0}; }
};

// Rows of 16-high horizontal missiles in four class columns of 60: rows from lit on are alight.
void MissileRows(Sheet& s, int y0, int rows, int rowHeight, int lit) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < rows; ++r) {
      Painter p = s.At(60 * c, y0 + rowHeight * r, 60, rowHeight);
      const double k = kClassScale[c];
      const double len = (rowHeight > 16 ? 52 : 34) * k, thick = std::max(2.0, (rowHeight > 16 ? 9 : 4.5) * k);
      // Near the top of the cell, where the trail behind it runs.
      Missile(p, 2, rowHeight > 16 ? 10 : 8, 0, len, thick, r >= lit, r % 2);
    }
  }
}

// Diving shots: 60-wide cells, two frames one below the other, heading down to the left.
void DivingCells(Sheet& s, int y0, int h) {
  for (int c = 0; c < 4; ++c) {
    for (int f = 0; f < 2; ++f) {
      Painter p = s.At(60 * c, y0 + h * f, 60, h);
      Missile(p, 4, h - 4.0, -38, 48 * kClassScale[c], 4.5 * kClassScale[c], true, f);
    }
  }
}

// Square cells of a given size: nose at the corner the picture grows from.
void ClimbingCell(Sheet& s, int x, int y, int size, int h, double angle, double k, bool lit, int variant) {
  Painter p = s.At(x, y, size, h);
  const double len = std::min(size, h * 2) * 0.8 * k;
  if (angle > 60) {
    Missile(p, 7, 2, 90, len, 6 * k, lit, variant);  // straight up, in the cell's left 14 pixels
  } else if (angle >= 0) {
    Missile(p, 2, 2 + (angle > 20 ? 0 : 2), angle, len, 6 * k, lit, variant);
  } else if (angle < -60) {
    Missile(p, size / 2.0, h - 2.0, -90, len, 6 * k, lit, variant);
  } else {
    Missile(p, 2, h - 2.0, angle, len, 6 * k, lit, variant);
  }
}

// A 60 x 44 bomb: row 0 level, then tipping nose-down.
void Bomb(Painter& p, double angle, double k) {
  const double a = angle * kPi / 180;
  const double cu = 30, cv = 22, half = 20 * k;
  const double du = std::cos(a), dv = -std::sin(a);
  p.Line(cu - du * half, cv - dv * half, cu + du * half, cv + dv * half, 9 * k, kSteel);
  p.Line(cu + du * half * 0.6, cv + dv * half * 0.6, cu + du * half * 1.3, cv + dv * half * 1.3, 6 * k, kInk);
}

void Torpedo(Painter& p, double nu, double nv, double length) {
  p.Line(nu + 3, nv, nu + length, nv, 6, kSteel);
  p.Ellipse(nu + 3, nv, 3, 3, kWarhead);
  p.Line(nu + length, nv - 4, nu + length, nv + 4, 2, kInk);
  for (int i = 0; i < 4; ++i) p.Ellipse(nu + length + 2 + i * 1.5, nv - 5 + i * 3.0, 1.2, 1.2, kFoam);
}

// A flash of the muzzle: a star of rays towards the left (or the upper left).
void Flash(Painter& p, double cu, double cv, double size, bool up, int frame) {
  const double k = frame ? 0.7 : 1.0;
  for (int i = -2; i <= 2; ++i) {
    const double a = (up ? 135 : 180) * kPi / 180 + i * 0.45;
    p.Line(cu, cv, cu + std::cos(a) * size * k * (i == 0 ? 1.0 : 0.6), cv - std::sin(a) * size * k * (i == 0 ? 1.0 : 0.6),
           size * 0.25, kFlame);
  }
  p.Ellipse(cu, cv, size * 0.3 * k, size * 0.3 * k, kFlameCore);
}

// A burst of fire or smoke: a ragged disc, core to edge, with holes as it thins (0 solid, 1 gone).
void Blob(Image& image, double cx, double cy, double r, Rgb core, Rgb edge, double thin, int seed) {
  for (int y = static_cast<int>(cy - r * 1.3); y <= cy + r * 1.3; ++y) {
    for (int x = static_cast<int>(cx - r * 1.3); x <= cx + r * 1.3; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      const double ragged = r * (0.75 + 0.5 * SmoothNoise(x, y, std::max(2.0, r / 3), seed));
      if (d > ragged) continue;
      // Thinning smoke breaks into patches rather than specks, from its edge inwards.
      if (thin > 0 && SmoothNoise(x, y, std::max(2.0, r / 5), seed + 7) < thin * (0.4 + 1.2 * d / ragged)) continue;
      image.Set(x, y, Mix(core, edge, d / ragged));
    }
  }
}

// Eight frames of w x h one below the other, each drawn by draw(x0, y0, frame).
template <typename Draw>
std::string Frames(int w, int h, Draw draw) {
  Image image(w, 8 * h);
  for (int f = 0; f < 8; ++f) draw(image, 0, f * h, f);
  return image.Tvrf();
}

// An explosion: a fireball that grows, then smoke that drifts and thins.
std::string Explosion(int w, int h, bool ground, int seed) {
  return Frames(w, h, [&](Image& image, int x0, int y0, int f) {
    const double r = std::min(w, h) * (0.18 + 0.05 * f);
    const double cx = x0 + w / 2.0, cy = y0 + h * (ground ? 0.62 : 0.5) - f * h * 0.02;
    if (ground && f >= 1) Blob(image, cx, y0 + h * 0.85, w * 0.22 + f * 3, Rgb{0.55, 0.45, 0.32}, Rgb{0.40, 0.33, 0.24}, f * 0.08, seed + 3);
    if (f < 5) {
      Blob(image, cx, cy, r, kFlameCore, f < 2 ? kFlame : kFire, 0, seed + f);
    }
    if (f >= 3) Blob(image, cx, cy - r * 0.3, r * 1.1, kSmoke, kDarkSmoke, (f - 3) * 0.15, seed + 11 + f);
    if (f >= 1 && f < 6) {
      for (int i = 0; i < 6; ++i) {  // debris
        const double a = i * kPi / 3 + seed;
        image.Set(static_cast<int>(cx + std::cos(a) * r * 1.4), static_cast<int>(cy + std::sin(a) * r * 1.2), kInk);
      }
    }
  });
}

// A flash at a launcher: bright at once, then smoke.
std::string LaunchFlash(int w, int h, int seed) {
  return Frames(w, h, [&](Image& image, int x0, int y0, int f) {
    const double r = std::min(w, h) * (f < 3 ? 0.25 + 0.08 * f : 0.42);
    const double cx = x0 + w / 2.0, cy = y0 + h / 2.0;
    if (f < 4) Blob(image, cx, cy, r, kFlameCore, kFlame, 0, seed + f);
    if (f >= 2) Blob(image, cx + f, cy - f, r * 0.9, kSmoke, Scale(kSmoke, 0.8), (f - 2) * 0.14, seed + 20 + f);
  });
}

// A column of water thrown up and falling back.
std::string WaterColumn(int w, int h) {
  return Frames(w, h, [&](Image& image, int x0, int y0, int f) {
    const double rise = h * (f < 4 ? 0.3 + 0.23 * f : 1.0 - 0.1 * (f - 4));
    for (int y = 0; y < h; ++y) {
      const double fromBottom = h - y;
      if (fromBottom > rise) continue;
      const double half = w * (0.18 + 0.3 * fromBottom / h) * (f < 4 ? 1.0 : 1.0 + 0.1 * (f - 3));
      for (int x = 0; x < w; ++x) {
        if (std::fabs(x - w / 2.0) > half * (0.8 + 0.3 * Noise(x, y, 5 + f))) continue;
        if (f >= 5 && Noise(x, y, 9 + f) < (f - 4) * 0.2) continue;
        image.Set(x0 + x, y0 + y, Mix(kFoam, kSpray, Noise(x, y, f)));
      }
    }
  });
}

// A smoke trail along a strip: thin near its left end (the missile), wide and ragged towards its
// right (the launcher). A trail that the climbing missiles lay in steps (pieces of g pixels, each
// drawn e pixels higher than the one to its right) slants down by e across each piece, so that the
// pieces join into one rising trail.
std::string Trail(int w, int h, bool vertical, int seed, int g = 0, int e = 0) {
  Image image(w, h);
  const int along = vertical ? h : w, across = vertical ? w : h;
  const int band = across - e;  // the room a slanted trail has across the strip
  for (int a = 0; a < along; ++a) {
    const double age = vertical ? static_cast<double>(a) / along : 1.0 - static_cast<double>(a) / along;
    const double half = band * (0.2 + 0.3 * (1.0 - age)) + 0.5;
    const double centre = (band - 1) / 2.0 + (g > 0 ? e * ((a % g) + 0.5) / g : 0.0);
    for (int c = 0; c < across; ++c) {
      const double d = std::fabs(c - centre);
      const double n = SmoothNoise(a, c - centre, 4, seed);
      if (d > half * (0.7 + 0.6 * n)) continue;
      const Rgb colour = Mix(Rgb{0.95, 0.95, 0.93}, kSmoke, 0.3 + 0.5 * n);
      if (vertical) {
        image.Set(c, a, colour);
      } else {
        image.Set(a, c, colour);
      }
    }
  }
  return image.Tvrf();
}

// Small dark puffs of flak shells.
std::string Flak(int w, int h) {
  return Frames(w, h, [&](Image& image, int x0, int y0, int f) {
    for (int i = 0; i < 5; ++i) {
      const double cx = x0 + w * (0.15 + 0.17 * i), cy = y0 + h * (0.35 + 0.3 * Noise(i, 0, 3));
      const double r = 3 + f * 1.2 + i % 2;
      if (f < 2) Blob(image, cx, cy, r * 0.6, kFlameCore, kFlame, 0, 40 + i);
      Blob(image, cx, cy, r, kDarkSmoke, kSmoke, f * 0.09, 50 + i + f);
    }
  });
}

// Bubbles and foam of a burst under water, or spray over it.
std::string WaterBurst(int w, int h, bool under) {
  return Frames(w, h, [&](Image& image, int x0, int y0, int f) {
    const double r = std::min(w, h) * (0.2 + 0.06 * f);
    Blob(image, x0 + w / 2.0, y0 + h * (under ? 0.5 : 0.7), r, kFoam, under ? kSpray : Rgb{0.8, 0.88, 0.95},
         f >= 4 ? (f - 3) * 0.15 : 0.0, 60 + f);
  });
}

}  // namespace

std::vector<NamedFile> WeaponAndEffectPictures() {
  std::vector<NamedFile> files;
  auto add = [&](const std::string& name, std::string bytes) {
    for (const NamedFile& f : files) {
      if (f.name == name) return;
    }
    files.push_back({name, std::move(bytes)});
  };

  // Air missiles: rows of 16 (rows 4 and 5 alight).
  for (const char* name : {"wp01.dat", "wp02.dat", "wp03.dat"}) {
    Sheet s(240, 96);
    MissileRows(s, 0, 6, 16, 4);
    add(name, s.image.Tvrf());
  }
  {  // A rocket: rows 1 and 2 alight, then two diving frames of 44.
    Sheet s(240, 136);
    MissileRows(s, 0, 3, 16, 1);
    DivingCells(s, 48, 44);
    add("wp04.dat", s.image.Tvrf());
  }
  for (const char* name : {"wp05.dat", "wp06.dat"}) {  // bombs, tipping as they fall
    Sheet s(240, 176);
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 3; ++r) {
        Painter p = s.At(60 * c, 44 * r, 60, 44);
        Bomb(p, -30.0 * r, kClassScale[c]);
      }
    }
    for (int c = 2; c < 4; ++c) {
      Painter p = s.At(60 * c, 132, 60, 44);
      Bomb(p, -70, kClassScale[c - 2]);
    }
    add(name, s.image.Tvrf());
  }
  for (const char* name : {"wp07.dat", "wp25.dat"}) {  // heavy missiles: rows of 56, then diving frames
    Sheet s(240, 448);
    MissileRows(s, 0, 6, 56, 4);
    DivingCells(s, 336, 56);
    add(name, s.image.Tvrf());
  }
  {  // Fast and growing missiles: rows of 16 (2 and 3 alight), then diving frames of 38.
    Sheet s(240, 140);
    MissileRows(s, 0, 4, 16, 2);
    DivingCells(s, 64, 38);
    add("wp12.dat", s.image.Tvrf());
  }
  // Surface-to-air missiles: rows 0, 1 straight up, rows 2, 3 climbing; four class columns of 80.
  for (const char* name : {"wp08.dat", "wp09.dat", "wp10.dat", "wp11.dat", "wp33.dat"}) {
    Sheet s(320, 320);
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) ClimbingCell(s, 80 * c, 80 * r, 80, 80, r < 2 ? 90 : 40, kClassScale[c], true, r % 2);
    }
    add(name, s.image.Tvrf());
  }
  {  // One climbing frame a class (row 0), then the sloped arriving shot (rows 2, 3).
    Sheet s(320, 160);
    for (int c = 0; c < 4; ++c) {
      ClimbingCell(s, 80 * c, 0, 80, 40, 30, kClassScale[c], true, 0);
      for (int r = 2; r < 4; ++r) ClimbingCell(s, 80 * c, 40 * r, 80, 40, -30, kClassScale[c], true, r % 2);
    }
    add("wp27.dat", s.image.Tvrf());
  }
  for (const char* name : {"wp13.dat", "wp14.dat"}) {  // ship missiles climbing away
    Sheet s(320, 80);
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 2; ++r) ClimbingCell(s, 80 * c, 40 * r, 80, 40, 28, 1.0, true, r);
    }
    add(name, s.image.Tvrf());
  }
  for (const char* name : {"wp15.dat", "wp17.dat"}) {  // torpedoes
    Sheet s(40, 16);
    Painter p = s.At(0, 0, 40, 16);
    Torpedo(p, 1, 8, 30);
    add(name, s.image.Tvrf());
  }
  {  // A torpedo dropped by parachute: falling, entering the water, under it; then the torpedo.
    Sheet s(40, 376);
    for (int r = 0; r < 9; ++r) {
      Painter p = s.At(0, 40 * r, 40, 40);
      if (r < 5) {
        p.Polygon({8, 2, 32, 2, 22, 14, 18, 14}, Rgb{0.9, 0.9, 0.85});
        p.Line(20, 14, 20, 36, 5, kSteel);
      } else if (r < 7) {
        p.Line(20, 4, 20, 30, 5, kSteel);
        for (int i = 0; i < 8; ++i) p.Ellipse(8 + i * 3.5, 30 + (i % 3), 2.5, 2.5, kFoam);
      } else {
        Torpedo(p, 4, 20 + (r - 7) * 6, 28);
      }
    }
    Painter p = s.At(0, 360, 40, 16);
    Torpedo(p, 1, 8, 30);
    add("wp16.dat", s.image.Tvrf());
  }
  // Launches with a flash: columns 0, 1 straight up, 2, 3 climbing left, 4, 5 falling left.
  for (const char* name : {"wp18.dat", "wp19.dat", "wp20.dat", "wp21.dat", "wp26.dat"}) {
    const bool falling = std::string(name) == "wp19.dat" || std::string(name) == "wp20.dat";
    Sheet s(falling ? 360 : 240, 44);
    for (int c = 0; c < (falling ? 6 : 4); ++c) {
      ClimbingCell(s, 60 * c, 0, 60, 44, c < 2 ? 90 : c < 4 ? 40 : -40, 1.0, true, c % 2);
    }
    add(name, s.image.Tvrf());
  }
  for (const char* name : {"wp22.dat", "wp28.dat"}) {  // gun flashes: level, and raised at aircraft
    Sheet s(24, 24);
    for (int col = 0; col < 2; ++col) {
      for (int r = 0; r < 2; ++r) {
        Painter p = s.At(12 * col, 12 * r, 12, 12);
        Flash(p, 10, col ? 9 : 6, 10, col == 1, r);
      }
    }
    add(name, s.image.Tvrf());
  }
  for (const char* name : {"wp23.dat", "wp24.dat", "wp29.dat"}) {  // a gun's blast, eight frames a class
    Sheet s(118, 400);
    for (int f = 0; f < 8; ++f) {
      for (int c = 0; c < 2; ++c) {
        const int w = c ? 54 : 64, h = c ? 42 : 50, x = c ? 64 : 0;
        if (f < 3) {
          Painter p = s.At(x, h * f, w, h);
          Flash(p, w - 6.0, h / 2.0, w * (0.6 + 0.15 * f), false, 0);
        } else {
          Blob(s.image, x + w * 0.6, h * f + h / 2.0, h * (0.2 + 0.04 * f), kSmoke, Scale(kSmoke, 0.8), (f - 3) * 0.15, f);
        }
      }
    }
    add(name, s.image.Tvrf());
  }
  for (const char* name : {"wp30.dat", "wp31.dat", "wp32.dat"}) {
    // Columns 0, 1 climbing steeply; 2, 3 arriving (falling left, or straight down for wp32);
    // 4, 5 flying level (wp30, wp31) or straight up (wp32).
    const bool up = std::string(name) == "wp32.dat";
    const double level = std::string(name) == "wp31.dat" ? 26 : 8;
    Sheet s(480, 80);
    for (int c = 0; c < 6; ++c) {
      if (c < 2) {
        ClimbingCell(s, 80 * c, 0, 80, 80, 45, 1.0, true, c);
      } else if (c < 4) {
        ClimbingCell(s, 80 * c, 0, 80, 80, up ? -90 : -40, 1.0, true, c % 2);
      } else if (up) {
        ClimbingCell(s, 80 * c, 0, 80, 80, 90, 1.0, true, c % 2);
      } else {
        Painter p = s.At(80 * c, 0, 80, 80);
        Missile(p, 2, level, 0, 70, 7, true, c % 2);
      }
    }
    add(name, s.image.Tvrf());
  }
  {  // A tracer round.
    Sheet s(4, 4);
    Painter p = s.At(0, 0, 4, 4);
    p.Ellipse(2, 2, 2, 1.6, kFlameCore);
    add("wp34.dat", s.image.Tvrf());
  }

  // Smoke trails.
  add("ef02a.dat", Trail(800, 13, false, 1));
  add("ef02b.dat", Trail(14, 800, true, 2));
  // The stepped trails, by the steps their patterns lay them in.
  add("ef02c.dat", Trail(560, 32, false, 3, 14, 14));
  add("ef02d.dat", Trail(640, 26, false, 4, 20, 14));
  add("ef02e.dat", Trail(700, 24, false, 5, 20, 10));
  add("ef02f.dat", Trail(744, 20, false, 6, 24, 8));
  add("ef02g.dat", Trail(680, 25, false, 7, 17, 10));
  // Flashes at the launchers.
  add("ef03a.dat", LaunchFlash(40, 40, 1));
  add("ef03b.dat", LaunchFlash(34, 29, 2));
  add("ef03c.dat", LaunchFlash(40, 40, 3));
  add("ef03d.dat", LaunchFlash(70, 48, 4));
  add("ef03e.dat", LaunchFlash(72, 75, 5));
  add("ef03g.dat", LaunchFlash(58, 60, 6));
  // Explosions of aircraft, of helicopters and of vehicles; fires, water columns and bursts.
  add("ef04a.dat", Explosion(140, 160, false, 1));
  add("ef04b.dat", Explosion(110, 120, false, 2));
  add("ef04c.dat", Explosion(70, 70, false, 3));
  add("ef05a.dat", Explosion(156, 88, true, 4));
  add("ef05b.dat", Explosion(100, 60, true, 5));
  add("ef06.dat", WaterColumn(76, 105));
  add("ef07.dat", WaterBurst(136, 110, true));
  add("ef08a.dat", Explosion(200, 120, true, 6));
  add("ef08b.dat", Explosion(152, 95, true, 7));
  add("ef09a.dat", Flak(138, 48));
  add("ef09b.dat", Flak(100, 40));
  add("ef10b.dat", WaterBurst(100, 47, false));
  add("ef11.dat", WaterBurst(28, 28, false));
  return files;
}

}  // namespace battle_art
