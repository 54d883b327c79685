// The fire effects: the launch of each machine's shot in the fire phase, one routine for each look
// (missiles with their trails, bombs, rockets, torpedoes, launches with a flash, dives, gun flashes
// and tracers), chosen by the side's fire pattern.
#include <algorithm>
#include <cstdint>

#include "realfight/blit.h"
#include "realfight/data_files.h"
#include "realfight/effects.h"
#include "realfight/sound.h"
#include "realfight/state.h"

namespace {

// Several looks share one routine and differ only in the arguments Draw passes, such as kSteep0
// and kSteep1 or kGunFlash and kGunFlashMirrored.
enum class Fire : unsigned char {
  kNone,
  kAirMissile,
  kDroppedMissile,
  kRocket,
  kBomb,
  kHeavyMissile,
  kFastMissile,
  kClimbing,
  kVertical,
  kVerticalSecondLayout,
  kGrowing,
  kClimbingOneFrame,
  kShipMissile,
  kTripleShipMissile,
  kTorpedo,
  kDiagonalFlash,
  kVerticalFlash,
  kDiagonalDive,
  kVerticalDive,
  kUnderwaterLaunch,
  kSinkingCharge,
  kGunFlash,
  kGunFlashMirrored,
  kGunFlashByTarget,
  kShortGunFlash,
  kLargeGunFlash,
  kGunTracer,
  kSteep0,
  kSteep1,
  kLevel0,
  kLevel1,
};

// The routine of each fire pattern 1..55.
constexpr Fire kRoutines[FIGHT_PATTERN_COUNT + 1] = {
    Fire::kNone,
    Fire::kAirMissile, Fire::kAirMissile, Fire::kDroppedMissile, Fire::kRocket, Fire::kBomb,              // 1..5
    Fire::kBomb, Fire::kHeavyMissile, Fire::kFastMissile, Fire::kClimbing, Fire::kVertical,               // 6..10
    Fire::kClimbing, Fire::kVertical, Fire::kClimbing, Fire::kVertical, Fire::kClimbing,                  // 11..15
    Fire::kVertical, Fire::kGrowing, Fire::kClimbingOneFrame, Fire::kShipMissile, Fire::kTripleShipMissile,  // 16..20
    Fire::kTorpedo, Fire::kTorpedo, Fire::kDiagonalFlash, Fire::kVerticalFlash, Fire::kDiagonalFlash,     // 21..25
    Fire::kVerticalFlash, Fire::kDiagonalFlash, Fire::kVerticalFlash, Fire::kDiagonalDive, Fire::kVerticalDive,  // 26..30
    Fire::kGunFlash, Fire::kGunFlash, Fire::kGunFlashByTarget, Fire::kGunTracer, Fire::kLargeGunFlash,    // 31..35
    Fire::kLargeGunFlash, Fire::kUnderwaterLaunch, Fire::kUnderwaterLaunch, Fire::kSinkingCharge,          // 36..39
    Fire::kHeavyMissile, Fire::kDiagonalFlash, Fire::kGunFlashMirrored, Fire::kGunTracer, Fire::kGunFlash,  // 40..44
    Fire::kVerticalSecondLayout, Fire::kSteep0, Fire::kSteep1, Fire::kNone, Fire::kGunFlashMirrored,       // 45..49
    Fire::kSteep1, Fire::kClimbing, Fire::kVertical, Fire::kLevel0, Fire::kLevel1, Fire::kShortGunFlash,   // 50..55
};

struct Point {
  int x, y;
};

// Class offsets of the air missiles and gun flashes.
constexpr Point kClassOffsets[4] = {{0, 0}, {-2, -2}, {-4, -4}, {-8, -7}};

// A smoke trail that climbs back to its launcher in steps of g to the right and e down.
struct Segments {
  // The strip is the picture's full width, read from its right end. ox is the gap left between the
  // missile's left edge and the trail's left end, and oy shifts the whole trail vertically.
  int g, e, strip, height, ox, oy;
};

// Speeds are in pixels a frame, leftwards and upwards. The trail's e to g should stay close to vy
// to vx, or the trail drifts away from the missile's path: 6 to 18 goes with 8 to 24.
struct Climb {
  int vx, vy;
  Segments trail;
};

// Covers just the patterns that kRoutines maps to kClimbing. A new one without its own case would
// fly as 11 and 15 do.
Climb ClimbOf(int pattern) {
  switch (pattern) {
    case 9: return {15, 10, {20, 14, 640, 26, 42, -10}};
    case 13: return {16, 8, {20, 10, 700, 24, 46, -10}};
    case 51: return {18, 18, {14, 14, 560, 26, 72, -13}};
    default: return {18, 6, {24, 8, 744, 20, 52, 0}};  // 11 and 15
  }
}

constexpr int kStripLength = 800;   // of the horizontal and vertical trails
constexpr int kStripHeight = 13;    // of the horizontal trail
constexpr int kVerticalWidth = 14;  // of the vertical trail
// Measured from the machine's x, not from its muzzle.
constexpr int kTrailLimit = 442;    // how far the air missiles' trails reach back from the launcher

// One machine's shot.
struct Shot {
  int side;
  RealFightSide& s;
  const RealFightSide& o;
  // The machine's position, its depth class and its index into effectFlags. The class must be
  // 0..3, because the offset tables are indexed with it unchecked.
  int x, y, c, machine;

  int Scale() const { return FightClassScale(c); }
  // A length in pixels of the largest picture, at the class's size.
  int Scaled(int v) const { return (v * Scale() + 50) / 100; }
  // The muzzle at the class's size, rounded; the gun flashes' truncated; the whole party's as given.
  Point Muzzle() const { return {x + Scaled(s.muzzleX), y + Scaled(s.muzzleY)}; }
  // At class 1 a muzzle offset of 10 becomes 850 / 100 = 8 here, where Scaled gives (850 + 50) /
  // 100 = 9.
  Point GunMuzzle() const { return {x + s.muzzleX * Scale() / 100, y + s.muzzleY * Scale() / 100}; }
  Point Plain() const { return {x + s.muzzleX, y + s.muzzleY}; }

  // Cuts from the side's weapon picture. Only the mirrored gun flash passes keep as false.
  void Weapon(int px, int py, int w, int h, int sx, int sy, bool keep = true) const {
    PutMaskedSprite(s.weaponSlot, px, py, w, h, sx, sy, side, keep);
  }
  void Effect(int n, int px, int py, int w, int h, int sx, int sy) const {
    PutMaskedSprite(s.fireEffects[n], px, py, w, h, sx, sy, side, true);
  }
  // Frame f of eight w x h frames stacked downwards in fire-effect picture n.
  void EffectFrame(int n, int px, int py, int w, int h, int f) const {
    // A frame number past 7 draws nothing, so callers can pass t / 3 without an end test of their
    // own: such a flash is over after 24 frames.
    if (f >= 0 && f < 8) Effect(n, px, py, w, h, 0, f * h);
  }
  void Trail(int px, int py, int w, int h, int sx, int sy, int level) const {
    if (level > 0 && w > 0 && h > 0) PutBlendedSprite(s.fireEffects[0], px, py, w, h, sx, sy, level, side);
  }
  // The right-hand L pixels of the horizontal strip, from (px, py).
  void HorizontalTrail(int px, int py, int length, int level) const {
    // The cap keeps the source column from going negative. A length of 300 reads columns 500 to
    // 799, so the strip's right end is always the trail's right end.
    length = std::min(length, kStripLength);
    Trail(px, py, length, kStripHeight, kStripLength - length, 0, level);
  }
  // The bottom L pixels of the vertical strip.
  void VerticalTrail(int px, int py, int length, int level) const {
    // The same cap as for the horizontal strip, here protecting the source row.
    length = std::min(length, kStripLength);
    Trail(px, py, kVerticalWidth, length, 0, kStripLength - length, level);
  }
  // The stepped trail of a climbing missile whose picture is at column qx, from the launcher at
  // (bx, by): segments of g pixels, each e higher, from the strip's right end leftwards.
  void SegmentTrail(const Segments& p, int bx, int by, int qx, int level) const {
    if (level <= 0 || p.g <= 0) return;
    int px = bx - p.g, py = by - p.e + p.oy, sx = p.strip - p.g;
    // Negative until the missile is more than ox pixels out, and then nothing is drawn. With g =
    // 20, ox = 42 and the missile 120 pixels out, 78 remain: three full segments and a rest of 18.
    int remaining = bx - qx - p.ox;
    // Further segments lie further left and higher: none is seen once one has left the area.
    while (remaining >= p.g && px + p.g > 0 && py + p.height > 0) {
      Trail(px, py, p.g, p.height, sx, 0, level);
      px -= p.g;
      py -= p.e;
      sx -= p.g;
      remaining -= p.g;
    }
    // The rest is narrower than g and keeps to the right of its segment, so it joins the one
    // before. When the loop stopped at the area's edge, remaining is still at least g and this is
    // skipped.
    if (remaining > 0 && remaining < p.g) Trail(px + p.g - remaining, py, remaining, p.height, sx + p.g - remaining, 0, level);
  }
};

// Levels of the trails: full for the first 20 frames, then fading.
int MissileLevel(int t) { return t <= 20 ? 16 : std::max(0, 16 - (2 * t - 40) / 3); }
// Loses one level a frame, from 15 at t = 21 to 0 at t = 36. MissileLevel fades more slowly and
// reaches 0 at t = 44.
int LaunchLevel(int t) { return t <= 20 ? 16 : std::max(0, 36 - t); }

// A missile flying level from (px, py), dist pixels so far, rows of h from row.
void FlyLevel(const Shot& shot, int px, int py, int dist, int trail, int level, int h, int row, bool limit,
              bool scaledOffset) {
  const int mx = px - dist;
  if (trail > 0) {
    // With the limit, the trail's left end follows the missile only as far as kTrailLimit from the
    // machine and then stays there while the missile flies on.
    const int left = limit ? std::max(mx, shot.x - kTrailLimit) : mx;
    const int ox = scaledOffset ? shot.Scaled(42) : 42, oy = scaledOffset ? shot.Scaled(-1) : -1;
    shot.HorizontalTrail(left + ox, py + oy, trail, level);
  }
  // Drawn after the trail, so that the missile lies over it. The column is chosen by depth class,
  // the row by the caller.
  shot.Weapon(mx, py, 60, h, 60 * shot.c, h * row);
}

// Helicopters' missile trails are as long as the distance flown and so end near the starting
// point. For other units they are twice as long and reach back past it.
bool IsHelicopter(const Shot& shot) { return shot.s.unitKind == FIGHT_KIND_HELICOPTERS; }

// The distance is the square of d, so the missile speeds up: t = 10 gives d = 13, 169 pixels flown
// and a trail of 338, or 169 for a helicopter.
void AirMissile(const Shot& shot, int t, Point p) {
  const int d = 13 * t / 10;  // 1.3 t, truncated
  const int trail = IsHelicopter(shot) ? d * d : 2 * d * d;
  FlyLevel(shot, p.x, p.y, d * d, trail, MissileLevel(t), 16, 4 + t % 2, !IsHelicopter(shot), true);
}

Point WithClassOffset(const Shot& shot, Point m) {
  const Point o = kClassOffsets[shot.c];
  return {m.x + o.x, m.y + o.y};
}

// For 8 frames the missile sinks up to 5 pixels while its picture goes from row 1 to row 4, then
// it flies off as an air missile.
void DroppedMissile(const Shot& shot, int t) {
  const Point p = WithClassOffset(shot, shot.Muzzle());
  if (t < 8) {
    shot.Weapon(p.x, p.y + 5 * t / 8, 60, 16, 60 * shot.c, 16 * ((t + 4) * 3 / 8));
    return;
  }
  // The clock restarts at 0 so that the flight begins from rest, and the 5 pixels already fallen
  // are kept to avoid a jump.
  AirMissile(shot, t - 8, {p.x, p.y + 5});
}

void Rocket(const Shot& shot, int t) {
  static constexpr int kYOffsets[4] = {0, -2, -4, -7};
  const Point m = shot.Muzzle();
  const int rx = m.x - 32 * t, ry = m.y + kYOffsets[shot.c];
  const int behind = shot.Scaled(42);
  // Negative until the rocket has cleared its own tail. At full size t = 1 gives 32 - 42, no
  // trail, and t = 2 gives 22, doubled to 44 for anything but a helicopter.
  const int length = (IsHelicopter(shot) ? 1 : 2) * (32 * t - behind);
  if (length > 0) shot.HorizontalTrail(rx + behind, ry - 2, length, LaunchLevel(t));
  // The width grows with the distance, so the rocket appears to slide out of the muzzle: 32 pixels
  // at t = 1, all 60 from t = 2. Other launches here clip their pictures in the same way.
  shot.Weapon(rx, ry, std::min(32 * t, 60), 16, 60 * shot.c, 16 * (1 + t % 2));
  shot.EffectFrame(1, m.x - 42, ry - 10, 34, 29, t / 3);
}

void Bomb(const Shot& shot, int t) {
  static constexpr int kYOffsets[4] = {0, -2, -3, -4};
  const Point m = shot.Muzzle();
  int bx = m.x, by = m.y + kYOffsets[shot.c];
  // The bomb hangs still through t = 5, then drifts right and falls ever faster: at t = 15 it is
  // 10 pixels right and 30 down. Its picture changes at t = 15 and t = 25.
  if (t > 5) {
    bx += t - 5;
    by += 3 * (t - 5) * (t - 5) / 10;
  }
  shot.Weapon(bx, by, 60, 44, 60 * shot.c, 44 * std::clamp((t - 5) / 10, 0, 2));
}

void HeavyMissile(const Shot& shot, int t) {
  static constexpr int kYOffsets[4] = {0, -1, -2, -3};
  const Point m = shot.Muzzle();
  const Point p = {m.x, m.y + kYOffsets[shot.c]};
  // Sinks 8 pixels over 16 frames while the row goes from 1 to 4. The level flight afterwards
  // starts at exactly that depth with its own clock.
  if (t < 16) {
    shot.Weapon(p.x, p.y + 8 * t / 16, 60, 56, 60 * shot.c, 56 * ((t + 8) * 3 / 16));
    return;
  }
  const int u = t - 16;
  const int trail = IsHelicopter(shot) ? u * u : 2 * u * u;
  FlyLevel(shot, p.x, p.y + 8, u * u, trail, MissileLevel(u), 56, 4 + t % 2, !IsHelicopter(shot), true);
}

// Flies from the first frame without a drop, t * t pixels far. Unlike the air missile, its trail
// has no limit at the launcher and its offset is not scaled.
void FastMissile(const Shot& shot, int t) {
  const Point p = WithClassOffset(shot, shot.Muzzle());
  const int trail = IsHelicopter(shot) ? t * t : 2 * t * t;
  FlyLevel(shot, p.x, p.y, t * t, trail, MissileLevel(t), 16, 2 + t % 2, false, false);
}

void Climbing(const Shot& shot, int t) {
  const Climb k = ClimbOf(shot.s.firePattern);
  // The missile starts from the muzzle scaled to the depth class, but its trail is anchored at the
  // unscaled point.
  const Point m = shot.Muzzle(), b = shot.Plain();
  const int qx = m.x - k.vx * t, qy = m.y - k.vy * t;
  shot.SegmentTrail(k.trail, b.x, b.y, qx, LaunchLevel(t));
  shot.Weapon(qx, qy, std::min(k.vx * t, 80), std::min(k.vy * t, 80), 80 * shot.c, 80 * (2 + t % 2));
}

// A missile rising straight up from the muzzle, its picture from (sx, sy).
void Vertical(const Shot& shot, int t, int sx, int sy) {
  const Point m = shot.Muzzle();
  // The trail starts 42 pixels below the missile's top and is as long as the climb, so its lower
  // end stays at m.y + 42 until the strip's 800 pixels are used up.
  shot.VerticalTrail(m.x, m.y - 20 * t + 42, std::min(20 * t, kStripLength), LaunchLevel(t));
  shot.Weapon(m.x, m.y - 20 * t, 80, std::min(20 * t, 80), sx, sy);
}

void Growing(const Shot& shot, int t) {
  const Point m = shot.Muzzle();
  const int mx = m.x - 16 * t;
  // Rows 0 to 3 are shown once, three frames each, and from t = 12 rows 2 and 3 alternate.
  const int row = t / 3 < 4 ? t / 3 : 2 + (t / 3) % 2;
  shot.HorizontalTrail(mx + 42, m.y - 1, std::min(16 * t, kStripLength), MissileLevel(t));
  shot.Weapon(mx, m.y, std::min(16 * t, 60), 16, 60 * shot.c, 16 * row);
}

void ClimbingOneFrame(const Shot& shot, int t) {
  static constexpr Point kOffsets[2] = {{0, 0}, {-3, -2}};
  static constexpr Segments kTrail = {17, 10, 680, 25, 46, -10};
  const Point m = shot.Muzzle(), b = shot.Plain();
  // The table has two entries, so classes 1 to 3 share the second.
  const Point o = kOffsets[std::min(shot.c, 1)];
  const int qx = m.x + o.x - 17 * t, qy = m.y + o.y - 10 * t;
  // Fades four frames sooner than LaunchLevel, and is gone at t = 32.
  shot.SegmentTrail(kTrail, b.x, b.y, qx, t <= 16 ? 16 : std::max(0, 32 - t));
  shot.Weapon(qx, qy, std::min(17 * t, 80), std::min(10 * t, 40), 80 * shot.c, 0);
}

// A ship's missile rising from its cell at age a, from (bx, by).
void ShipMissile(const Shot& shot, int a, Point b, int vy, const Segments& trail, int level, int row) {
  // Here a is the missile's own age rather than the scene's time, which lets one routine serve
  // missiles fired one after another.
  const int qx = b.x - 17 * a, qy = b.y - vy * a;
  shot.SegmentTrail(trail, b.x, b.y, qx, level);
  shot.Weapon(qx, qy, std::min(17 * a, 80), std::min(vy * a, 40), 80 * shot.c, 40 * row);
}

void OneShipMissile(const Shot& shot, int t) {
  static constexpr Segments kTrail = {20, 10, 700, 24, 46, -10};
  const Point b = shot.Plain();
  ShipMissile(shot, t, b, 9, kTrail, LaunchLevel(t), t % 2);
  shot.EffectFrame(2, b.x - 36, b.y - 43, 58, 60, t / 3);
}

void TripleShipMissile(const Shot& shot, int t) {
  static constexpr Segments kTrail = {17, 10, 680, 25, 46, -10};
  static constexpr int kDelays[3] = {0, 9, 15};
  static constexpr Point kOffsets[3] = {{0, 0}, {-2, -2}, {2, 2}};
  // Frames 1 to 3 run three times while the missiles leave, and 4 to 7 then end the flash.
  static constexpr int kFlash[14] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7};
  const Point b = shot.Plain();
  for (int n = 0; n < 3; ++n) {
    // A negative age means this missile has not been fired yet; the third starts at t = 15.
    const int a = t - kDelays[n];
    if (a < 0) continue;
    ShipMissile(shot, a, {b.x + kOffsets[n].x, b.y + kOffsets[n].y}, 10, kTrail, a <= 16 ? 16 : std::max(0, 32 - a),
                (t + n) % 2);
  }
  // The test guards the table's 14 entries; the flash ends after frame t = 41.
  if (t / 3 < 14) shot.EffectFrame(2, b.x - 36, b.y - 43, 58, 60, kFlash[t / 3]);
}

void Torpedo(const Shot& shot, int t) {
  // Against any other background nothing is drawn, though DrawFireEffect still plays the shot's
  // sound.
  if (!IsUnderwaterBackground(shot.s.background)) return;
  const Point b = shot.Plain();
  shot.Weapon(b.x - 40 - 8 * t, b.y, std::min(8 * t, 40), 16, 0, 0);
}

void DiagonalFlash(const Shot& shot, int t) {
  static constexpr Segments kTrail = {14, 14, 546, 32, 40, -10};
  const Point b = shot.Plain();
  const int qx = b.x - 11 * t, qy = b.y - 11 * t;
  shot.SegmentTrail(kTrail, b.x, b.y, qx, LaunchLevel(t));
  // The flying pictures are columns 2 and 3 of the weapon picture; VerticalFlash uses columns 0
  // and 1 of the same row.
  shot.Weapon(qx, qy, std::min(11 * t, 60), std::min(11 * t, 44), 60 * (2 + t % 2), 0);
  shot.EffectFrame(1, b.x - 36, b.y - 43, 72, 75, t / 3);
}

void VerticalFlash(const Shot& shot, int t) {
  const Point b = shot.Plain();
  shot.VerticalTrail(b.x, b.y - 16 * t + 42, std::min(16 * t, kStripLength), LaunchLevel(t));
  shot.Weapon(b.x, b.y - 16 * t, 60, std::min(16 * t, 44), 60 * (t % 2), 0);
  shot.EffectFrame(1, b.x - 28, b.y - 40, 70, 48, t / 3);
}

// The second stage of a machine's shot sounds once.
void SecondStageSound(const Shot& shot) {
  // A reference, so that the bit set below stays in the machine's flags. The callers come here on
  // every frame of the second stage, and without the bit the sound would restart each time.
  u32& flags = shot.s.effectFlags[shot.machine];
  if (flags & FIGHT_FX_SECOND_SOUND) return;
  flags |= FIGHT_FX_SECOND_SOUND;
  PlayFightSound(shot.side, FIGHT_SOUND_SECOND_STAGE);
}

// How deep the dropped torpedo has fallen after u frames: 12 pixels a frame for 5 frames, then
// one less every 5 frames down to 6, then 5.
int DiveDepth(int u) {
  // Starts one picture height above the top edge. The depth is 20 after 5 frames, 75 after 10 and
  // 210 after 25.
  int y = -40;
  for (int k = 0; k < u; ++k) y += k / 5 < 7 ? 12 - k / 5 : 5;
  return y;
}

void Dive(const Shot& shot, int u) {
  constexpr int kX = 220;
  const int y = DiveDepth(u);
  if (y <= 220) {
    // Integer division rounds towards zero, so the negative depths above the edge also give row 0;
    // the last row here is 5.
    shot.Effect(3, kX, y, 40, 40, 0, 40 * (y / 43));
  } else if (y <= 250) {
    shot.Effect(3, kX, y, 40, y - 220, 0, 40 * (y < 236 ? 5 : 6));
  } else {
    shot.Effect(3, kX, 250, 40, 40, 0, 40 * (y <= 290 ? 7 : 8));
  }
  // Timed to the fall: at u = 28 the depth is 231, next to this picture's y of 232. Changing
  // DiveDepth means changing this start too.
  if (u >= 28) shot.EffectFrame(2, kX + 9, 232, 28, 28, (u - 28) / 2);
}

// The launch is cut off at frame 30, and the dive then counts from 0 at a fixed place in the
// window, independent of the machine's position.
void LaunchThenDive(const Shot& shot, int t, bool diagonal) {
  if (t < 30) {
    if (diagonal) {
      DiagonalFlash(shot, t);
    } else {
      VerticalFlash(shot, t);
    }
    return;
  }
  Dive(shot, t - 30);
  SecondStageSound(shot);
}

void UnderwaterLaunch(const Shot& shot, int t) {
  if (t < 40) {
    Torpedo(shot, t);
    return;
  }
  const int u = t - 40;
  // The missile leaves from a fixed window point, not from the muzzle, and is fully shown from u =
  // 6. This second stage is drawn against any background, unlike the torpedo before it.
  shot.Effect(0, 230 - 11 * u, 240 - 11 * u, std::min(11 * u, 60), std::min(11 * u, 44), 60 * (2 + u % 2), 0);
  shot.EffectFrame(1, 180, 195, 100, 47, u / 3);
  SecondStageSound(shot);
}

void SinkingCharge(const Shot& shot, int t) {
  const Point m = shot.Muzzle();
  // Impact effects read the same place in the weapon picture, row 360, when pattern 39's charge
  // arrives.
  shot.Weapon(m.x, m.y + 10 * t, 40, 16, 0, 360);
}

void GunFlash(const Shot& shot, int t, bool keep) {
  // The flash lasts 16 frames, its two pictures alternating every second frame.
  if (t / 2 >= 8) return;
  const Point m = WithClassOffset(shot, shot.GunMuzzle());
  shot.Weapon(m.x, m.y, 12, 12, 0, 12 * ((t / 2) % 2), keep);
}

// Pattern 33 aims high at aircraft and level at anything else, from two muzzle points.
void GunFlashByTarget(const Shot& shot, int t) {
  static constexpr Point kOffsets[4] = {{0, 0}, {-2, 0}, {-4, -4}, {-8, -7}};
  if (t / 2 >= 8) return;
  const bool air = shot.o.background == FIGHT_BG_AIR;
  // Each muzzle value packs two signed 16-bit offsets, the low half for aircraft and the high half
  // for the rest. The 16-bit cast restores the sign: 0xFFF6 becomes -10. Muzzle and GunMuzzle
  // would misread such a value, so they are not used here.
  auto half = [&](i32 v) { return static_cast<int>(static_cast<std::int16_t>(air ? v & 0xFFFF : (v >> 16) & 0xFFFF)); };
  const int mx = shot.x + half(shot.s.muzzleX) * shot.Scale() / 100 + kOffsets[shot.c].x;
  const int my = shot.y + half(shot.s.muzzleY) * shot.Scale() / 100 + kOffsets[shot.c].y;
  shot.Weapon(mx, my, 12, 12, air ? 12 : 0, 12 * ((t / 2) % 2));
}

void ShortGunFlash(const Shot& shot, int t) {
  // Each of the two pictures is shown once for three frames, so the flash is over after 6.
  if (t / 3 >= 2) return;
  const Point m = WithClassOffset(shot, shot.GunMuzzle());
  shot.Weapon(m.x, m.y, 12, 12, 12, 12 * ((t / 3) % 2));
}

void LargeGunFlash(const Shot& shot, int t, Point second) {
  if (t / 2 >= 8) return;
  const int k = t / 2;
  const Point m = shot.GunMuzzle();
  // The nearest class has its own larger pictures in the left 64 columns, and all the others share
  // the smaller set beside them. The second offset applies to that set alone.
  if (shot.c == 0) {
    shot.Weapon(m.x, m.y, 64, 50, 0, 50 * k);
  } else {
    shot.Weapon(m.x + second.x, m.y + second.y, 54, 42, 64, 42 * k);
  }
}

void GunTracer(const Shot& shot, int t) {
  LargeGunFlash(shot, t, {-1, 1});
  if (shot.s.fireEffects[0] < 0) return;  // pattern 43 fires no tracer picture
  const Point m = shot.GunMuzzle();
  const bool near = shot.c == 0;
  // For the nearest class, 30 and 23 centre the 4-pixel tracer on the 64 x 50 flash. It keeps
  // flying after the flash has ended at t = 16.
  shot.Effect(0, m.x + (near ? 30 : 25) - 28 * t, m.y + (near ? 23 : 18), 4, 4, 0, 0);
}

void Steep(const Shot& shot, int t, bool variant1) {
  // Each trail has its missile's slope: 14 to 14 for the climb of 16 by 16, and 10 to 20 for that
  // of 8 by 16.
  static constexpr Segments kTrails[2] = {{14, 14, 560, 32, 50, -4}, {20, 10, 700, 24, 80, -1}};
  const Point m = shot.Muzzle(), b = shot.Plain();
  const int vy = variant1 ? 8 : 16;
  const int qx = m.x - 16 * t, qy = m.y - vy * t;
  shot.SegmentTrail(kTrails[variant1 ? 1 : 0], b.x, b.y, qx, LaunchLevel(t));
  shot.Weapon(qx, qy, std::min(16 * t, 80), std::min(vy * t, 80), 80 * (t % 2), 0);
}

void LevelMissile(const Shot& shot, int t, bool variant1) {
  const Point m = shot.Muzzle();
  // Rises one pixel a frame, so the flight is not quite level. The trail is placed from the same
  // my and rises with it.
  const int mx = m.x - 16 * t, my = m.y - t;
  shot.HorizontalTrail(mx + 80, my + (variant1 ? 26 : 8), std::min(16 * t, kStripLength), MissileLevel(t));
  shot.Weapon(mx, my, std::min(16 * t, 80), 80, 80 * (4 + t % 2), 0);
}

// Variants are told apart here. A new Fire value needs a case, otherwise its shot makes a sound
// but shows nothing.
void Draw(Fire routine, const Shot& shot, int t) {
  switch (routine) {
    case Fire::kNone: break;
    case Fire::kAirMissile: AirMissile(shot, t, WithClassOffset(shot, shot.Muzzle())); break;
    case Fire::kDroppedMissile: DroppedMissile(shot, t); break;
    case Fire::kRocket: Rocket(shot, t); break;
    case Fire::kBomb: Bomb(shot, t); break;
    case Fire::kHeavyMissile: HeavyMissile(shot, t); break;
    case Fire::kFastMissile: FastMissile(shot, t); break;
    case Fire::kClimbing: Climbing(shot, t); break;
    case Fire::kVertical: Vertical(shot, t, 80 * shot.c, 80 * (t % 2)); break;
    // This layout has its two frames side by side in columns 4 and 5 and no pictures for each
    // class, whereas the one above has a column for each class and the frames below each other.
    case Fire::kVerticalSecondLayout: Vertical(shot, t, 80 * (4 + t % 2), 0); break;
    case Fire::kGrowing: Growing(shot, t); break;
    case Fire::kClimbingOneFrame: ClimbingOneFrame(shot, t); break;
    case Fire::kShipMissile: OneShipMissile(shot, t); break;
    case Fire::kTripleShipMissile: TripleShipMissile(shot, t); break;
    case Fire::kTorpedo: Torpedo(shot, t); break;
    case Fire::kDiagonalFlash: DiagonalFlash(shot, t); break;
    case Fire::kVerticalFlash: VerticalFlash(shot, t); break;
    case Fire::kDiagonalDive: LaunchThenDive(shot, t, true); break;
    case Fire::kVerticalDive: LaunchThenDive(shot, t, false); break;
    case Fire::kUnderwaterLaunch: UnderwaterLaunch(shot, t); break;
    case Fire::kSinkingCharge: SinkingCharge(shot, t); break;
    case Fire::kGunFlash: GunFlash(shot, t, true); break;
    case Fire::kGunFlashMirrored: GunFlash(shot, t, false); break;
    case Fire::kGunFlashByTarget: GunFlashByTarget(shot, t); break;
    case Fire::kShortGunFlash: ShortGunFlash(shot, t); break;
    case Fire::kLargeGunFlash: LargeGunFlash(shot, t, {-1, 3}); break;
    case Fire::kGunTracer: GunTracer(shot, t); break;
    case Fire::kSteep0: Steep(shot, t, false); break;
    case Fire::kSteep1: Steep(shot, t, true); break;
    case Fire::kLevel0: LevelMissile(shot, t, false); break;
    case Fire::kLevel1: LevelMissile(shot, t, true); break;
  }
}

}  // namespace

// An unknown class counts as full size, so a call with an unclamped value gives no wild scale.
int FightClassScale(int depthClass) {
  static constexpr int kScales[4] = {100, 85, 70, 55};
  return depthClass >= 0 && depthClass < 4 ? kScales[depthClass] : 100;
}

// The picture depends on t and the side's data alone, so frames may be skipped or repeated. What
// is remembered between calls are the sound bits in effectFlags, which are set here but not
// cleared.
void DrawFireEffect(int t, int side, int x, int y, int depthClass, int machine) {
  if (t < 0 || side < 0 || side > 1 || machine < 0 || machine >= FIGHT_MACHINES) return;
  RealFightState& st = FightState();
  RealFightSide& s = st.sides[side];
  const int pattern = s.firePattern;
  if (pattern < 1 || pattern > FIGHT_PATTERN_COUNT) return;
  // Clamping the class keeps the lookups in the four-entry offset tables within bounds.
  const Shot shot{side, s, st.sides[1 - side], x, y, std::clamp(depthClass, 0, 3), machine};
  Draw(kRoutines[pattern], shot, t);
  // Played on the machine's first drawn frame, whatever t is then. Pattern 48 has no picture but
  // still sounds, while a pattern outside 1..55 has already returned.
  if (!(s.effectFlags[machine] & FIGHT_FX_FIRE_SOUND)) {
    s.effectFlags[machine] |= FIGHT_FX_FIRE_SOUND;
    PlayFightSound(side, FIGHT_SOUND_FIRE);
  }
}
