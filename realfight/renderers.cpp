// The scene renderers of the formations (aircraft, helicopters, ground units) and of the kinds that
// show the whole party as one picture (large aircraft, ships, the diving vessel, buildings), the
// missile salvo, and the explosions they show where machines are hit.
#include "realfight/renderers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "realfight/blit.h"
#include "realfight/effects.h"
#include "realfight/sound.h"
#include "realfight/state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
  int x, y;
};
struct Rect {
  int sx, sy, w, h;
};

enum class Bob { kNone, kFlying, kHovering };
enum class Explosion { kLarge, kMedium, kBig };

// A formation kind: where its ten machines stand (farther ones higher up and smaller), the picture
// rectangle of each depth class, and how its machines move, fall and burn.
struct Formation {
  bool scroll;
  // Top left corners of the sprites before any bob, nearest machine first.
  Point positions[FIGHT_MACHINES];
  // Depth class of each machine, 0 the nearest and largest; it indexes both rects and offsets.
  int classes[FIGHT_MACHINES];
  Rect rects[4];
  Bob bob;
  bool drift;     // a destroyed machine drifts away while it fades
  bool animated;  // four rows of the picture turn in place (rotors)
  Explosion explosion;
  // Integer division maps classes to the sizes the explosions know. With 3, classes 0 to 2 give
  // size 0 and class 3 gives 1; with 2, classes 2 and 3 give 1; with 1 the class itself is the
  // size.
  int sizeDivisor;  // the explosion's size is the class divided by it
  Point offsets[4];  // of the explosion by class
};

constexpr Formation kFlying = {
    true,
    {{320, 162}, {88, 146}, {272, 144}, {242, 129}, {40, 128}, {10, 113}, {360, 62}, {296, 48}, {128, 46}, {64, 32}},
    {0, 0, 1, 1, 2, 2, 3, 3, 3, 3},
    {{0, 0, 160, 80}, {160, 0, 136, 68}, {160, 68, 112, 56}, {0, 80, 88, 44}},
    Bob::kFlying,
    true,
    false,
    Explosion::kLarge,
    3,
    {{28, -32}, {18, -42}, {-2, -50}, {0, -40}},
};

// The rectangles are the first of four rows, so each class needs four times its height in the
// picture. Class 0 takes 4 * 80 = 320 rows, hence class 3 starts at y 320; class 1 takes 4 * 68 =
// 272, hence class 2 starts at 272.
constexpr Formation kHovering = {
    false,
    {{320, 150}, {88, 134}, {272, 118}, {232, 104}, {40, 102}, {0, 88}, {352, 77}, {296, 69}, {120, 66}, {64, 58}},
    {0, 0, 0, 0, 1, 1, 2, 2, 3, 3},
    {{0, 0, 160, 80}, {160, 0, 136, 68}, {160, 272, 112, 56}, {0, 320, 88, 44}},
    Bob::kHovering,
    false,
    true,
    Explosion::kMedium,
    2,
    {{28, -15}, {18, -24}, {20, -6}, {12, -19}},
};

constexpr int kGroundClasses[FIGHT_MACHINES] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1};

// Only classes 0 and 1 occur here, so the last two rectangles and offsets stay empty. A second
// pose lies one sprite height below the first, at y 80 for class 0 and y 68 for class 1.
constexpr Formation kWide = {
    false,
    {{16, 186}, {320, 186}, {176, 180}, {304, 168}, {48, 162}, {184, 152}, {330, 138}, {24, 135}, {136, 127}, {280, 120}},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {{0, 0, 160, 80}, {160, 0, 136, 68}, {}, {}},
    Bob::kNone,
    false,
    false,
    Explosion::kBig,
    1,
    {{0, -40}, {0, -27}, {}, {}},
};

constexpr Formation kTall = {
    false,
    {{16, 112}, {176, 108}, {336, 104}, {60, 100}, {304, 100}, {184, 100}, {360, 88}, {24, 80}, {136, 72}, {280, 64}},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {{0, 0, 160, 160}, {160, 0, 136, 136}, {}, {}},
    Bob::kNone,
    false,
    false,
    Explosion::kBig,
    1,
    {{0, 40}, {0, 30}, {}, {}},
};

constexpr Formation kExtraWide = {
    false,
    {{130, 200}, {0, 194}, {260, 186}, {48, 166}, {244, 163}, {124, 147}, {24, 130}, {292, 128}, {136, 112}, {280, 104}},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {{0, 0, 220, 80}, {220, 0, 188, 68}, {}, {}},
    Bob::kNone,
    false,
    false,
    Explosion::kBig,
    1,
    {{30, -40}, {26, -27}, {}, {}},
};

// The missile salvo's starts.
constexpr Point kSalvoStarts[FIGHT_MACHINES] = {{120, 0}, {160, 0}, {200, 0}, {240, 0}, {280, 0},
                                                {320, 0}, {360, 0}, {420, 0}, {480, 0}, {480, 60}};

RealFightSide& Own(int side) { return FightState().sides[side]; }
RealFightSide& Other(int side) { return FightState().sides[1 - side]; }

bool InFirePhase(int phase) { return phase == 0; }
bool InImpactPhase(int phase) { return phase == 1 || phase == 2; }

// The local time of a shot: frames since the start of its phase, less a stagger of 0..m-1.
int ShotTime(int frame, int phase, int r, int m) { return frame - FIGHT_PHASE_FRAMES * phase - r % m; }

// Shot j of the other side counts as arrived once; true the first time.
bool Register(RealFightSide& shooter, int j) {
  if (shooter.hitRegistered[j]) return false;
  shooter.hitRegistered[j] = 1;
  return true;
}

// A machine (or the whole party) loses the machines a destroying shot takes: it sounds the hit and
// notes the frame (into the given death frame).
void CountLoss(int side, i32& present, int kill, i32& deathFrame, int frame) {
  // Once nothing is left, further hits neither sound nor move the death frame, so the fade and
  // explosion of the final loss run on undisturbed. A kill of 0 leaves present alone but still
  // sounds and notes the frame.
  if (present <= 0) return;
  present -= kill;
  deathFrame = frame;
  PlayFightSound(side, FIGHT_SOUND_HIT);
}

// Gives -1 when no entry was ever set. For parties that note hits by shot, CountLoss stops noting
// frames when the last machine goes, so the maximum is then the frame of that final loss.
int LatestDeath(const RealFightSide& s) { return *std::max_element(s.deathFrame, s.deathFrame + FIGHT_MACHINES); }

// Integer truncation of a sine curve's values, away from rounding noise at whole numbers.
int Truncate(double v) { return static_cast<int>(v + (v < 0 ? -1e-9 : 1e-9)); }

// The pose row of the ground kinds: air defence raises its guns at aircraft, artillery its barrels
// for its heavy fire.
bool InSecondPose(int kind, int pattern, int otherBackground) {
  if (kind == FIGHT_KIND_AIR_DEFENCE) {
    const bool antiAir = (pattern >= 9 && pattern <= 16) || pattern == 33 || pattern == 51 || pattern == 52;
    return antiAir && otherBackground == FIGHT_BG_AIR;
  }
  if (kind == FIGHT_KIND_ARTILLERY) return (pattern >= 17 && pattern <= 20) || pattern == 35;
  return false;
}

void Explode(const Formation& form, int t, int side, int x, int y, int depthClass) {
  const int size = depthClass / form.sizeDivisor;
  switch (form.explosion) {
    case Explosion::kLarge: DrawLargeExplosion(t, side, x, y, size); break;
    case Explosion::kMedium: DrawMediumExplosion(t, side, x, y, size); break;
    case Explosion::kBig: DrawBigExplosion(t, side, x, y, size); break;
  }
}

// Drawing also advances the battle: in the impact phases the other side's arriving shots are
// registered here and lower this side's present counts. For each machine the order is sprite, own
// fire, incoming shots, then fade and explosion, so later steps see losses made earlier in the
// same frame.
void DrawFormation(const Formation& form, int frame, int side, int phase) {
  RealFightSide& s = Own(side);
  RealFightSide& o = Other(side);
  DrawFightBackground(frame, side, form.scroll, false);
  const int pose = InSecondPose(s.unitKind, s.firePattern, o.background) ? 1 : 0;
  // The farthest machine is drawn first, so that nearer ones cover it.
  for (int i = FIGHT_MACHINES - 1; i >= 0; --i) {
    const int c = form.classes[i];
    const Point at = form.positions[i];
    const Rect r = form.rects[c];
    int b = 0;
    if (form.bob == Bob::kFlying) b = FlyingBob(frame, s.present[i], s.deathFrame[i], s.r1[i], s.r2[i]);
    if (form.bob == Bob::kHovering) b = HoveringBob(frame, s.present[i], s.deathFrame[i], s.r1[i], s.r2[i]);
    // The machine's random number shifts its rotor so that they do not turn in step: at frame 10
    // with r0 = 7 the row is 17 % 4 = 1.
    const int row = form.animated ? (frame + s.r0[i]) % 4 : pose;
    const int sy = r.sy + row * r.h;
    // This runs before hits are counted, so a machine destroyed in this frame is still drawn whole
    // once, under the first step of its fade.
    if (s.present[i] > 0) PutMaskedSprite(s.unitSlot, at.x, at.y + b, r.w, r.h, r.sx, sy, side, true);
    if (InFirePhase(phase) && s.present[i] >= 1 && s.firePattern != 0) {
      DrawFireEffect(ShotTime(frame, phase, s.r0[i], 30), side, at.x, at.y + b, c, i);
    }
    if (!InImpactPhase(phase) || o.firePattern == 0) continue;
    // Several shots may aim at one machine, so each is tested. The stagger comes from this side's
    // r0 but is indexed by the shot, not by the machine it hits.
    for (int j = 0; j < FIGHT_MACHINES; ++j) {
      if (o.target[j] != i) continue;
      // The shot arrives at the middle of the sprite, without the bob.
      const bool hit = DrawImpactEffect(ShotTime(frame, phase, s.r0[j], 30), side, at.x + r.w / 2, at.y + r.h / 2, c,
                                        o.kill[j], j);
      if (hit && Register(o, j)) CountLoss(side, s.present[i], o.kill[j], s.deathFrame[i], frame);
    }
    // A machine that was hit but survives goes on to its explosion below; one never hit has
    // nothing more to draw.
    if (s.deathFrame[i] < 0) continue;
    int dx = 0, dy = 0;
    if (form.drift && s.present[i] < 1) {
      // The wreck holds still for 8 frames after the hit, then moves 8 pixels right and 1 down a
      // frame. On its last visible frame, 15 after the hit, k is 7 and it has moved 56 right and 7
      // down.
      const int k = frame - 8 - s.deathFrame[i];
      if (8 * k >= 0) dx = 8 * k, dy = k;
    }
    if (s.present[i] < 1) {
      // Falls from 16 on the frame of the hit to 1 fifteen frames later; after that the wreck is
      // gone.
      const int level = s.deathFrame[i] + 16 - frame;
      if (level > 0) PutBlendedSprite(s.unitSlot, at.x + dx, at.y + dy + b, r.w, r.h, r.sx, sy, level, side);
    }
    const Point off = form.offsets[c];
    // The explosion takes the same drift and bob as the wreck, so the two stay together.
    Explode(form, frame - s.deathFrame[i], side, at.x + off.x + dx, at.y + off.y + dy + b, c);
  }
}

// Whole-party pictures.
constexpr Rect kLargeAircraft = {0, 0, 320, 120};
constexpr Rect kLargePicture = {0, 0, 360, 160};

void PutPicture(int side, const Rect& r, int x, int y) {
  PutMaskedSprite(Own(side).unitSlot, x, y, r.w, r.h, r.sx, r.sy, side, true);
}

void FadePicture(int side, const Rect& r, int x, int y, int level) {
  // Callers pass their countdown as it is, even long after the fade ended: zero or less draws
  // nothing.
  if (level > 0) PutBlendedSprite(Own(side).unitSlot, x, y, r.w, r.h, r.sx, r.sy, level, side);
}

bool IsWaterShot(int pattern) {
  return pattern == 21 || pattern == 22 || pattern == 29 || pattern == 30 || pattern == 39;
}

}  // namespace

// The vertical offset of a flying machine, -6 to 6 pixels. While it lives, a swing starts after a
// wait of 2 * r1 frames; once destroyed, the offset depends only on the death frame and so stays
// fixed while the wreck fades. With r1 = 10 at frame 60, u is 40 and the curve gives 6; an even r2
// makes that -6, which is upwards on the screen.
int FlyingBob(int frame, int present, int deathFrame, int r1, int r2) {
  static const std::array<int, 150> kCurve = [] {
    std::array<int, 150> curve{};
    for (int u = 1; u < 150; ++u) {
      const double a = 2 * kPi * u / 150;
      // The curve climbs to 6 over u 1..37, holds until 74, comes back down over 75..112 and is 0
      // from there.
      switch (4 * u / 150) {
        case 0: curve[u] = Truncate(6 * std::sin(a)); break;
        case 1: curve[u] = 6; break;
        case 2: curve[u] = Truncate(-6 * std::cos(a)); break;
        default: curve[u] = 0; break;
      }
    }
    return curve;
  }();
  // C remainders: a negative u gives no bob.
  const int u = (present > 0 ? frame - 2 * r1 : deathFrame + r1) % 270;
  // Of each 270 frames only the first 150 can move the machine; the other 120 are level flight.
  const int b = u >= 1 && u < 150 ? kCurve[u] : 0;
  return r2 % 2 == 0 ? -b : b;
}

// The vertical offset of a hovering machine: still for 60 frames, then one full swing of 45, in a
// cycle of 120. Truncation keeps it within -2 to 2, since no entry lands exactly on the peak of 3.
// Here r1 brings the swing forward instead of delaying it, and a destroyed machine again keeps a
// fixed offset.
int HoveringBob(int frame, int present, int deathFrame, int r1, int r2) {
  static const std::array<int, 45> kCurve = [] {
    std::array<int, 45> curve{};
    for (int u = 0; u < 45; ++u) curve[u] = Truncate(3 * std::sin(2 * kPi * u / 45));
    return curve;
  }();
  const int u = (present > 0 ? frame + r1 : deathFrame + r1) % 120;
  // At u = 105 the index would be 45, one past the table; the remainder wraps it to entry 0.
  const int b = u >= 60 && u < 106 ? kCurve[(u - 60) % 45] : 0;
  return r2 % 2 == 0 ? -b : b;
}

void DrawKind0Scene(int frame, int side, int phase) { DrawFormation(kFlying, frame, side, phase); }
void DrawKind5Scene(int frame, int side, int phase) { DrawFormation(kHovering, frame, side, phase); }
void DrawKind10Entry(int frame, int side, int phase) { DrawFormation(kWide, frame, side, phase); }
void DrawKind11Entry(int frame, int side, int phase) { DrawFormation(kTall, frame, side, phase); }
void DrawKind14Entry(int frame, int side, int phase) { DrawFormation(kExtraWide, frame, side, phase); }

// The party is one picture, so present[0], deathFrame[0] and the first random numbers stand for
// all its machines. A new hit overwrites deathFrame[0] and thereby restarts the single explosion.
void DrawKind1Scene(int frame, int side, int phase) {
  RealFightSide& s = Own(side);
  RealFightSide& o = Other(side);
  DrawFightBackground(frame, side, true, false);
  const int b = FlyingBob(frame, s.present[0], s.deathFrame[0], s.r1[0], s.r2[0]);
  if (s.present[0] > 0) PutPicture(side, kLargeAircraft, 80, 75 + b);
  if (InFirePhase(phase) && s.present[0] >= 1 && s.firePattern != 0) {
    // Ten shots from one picture: the guns from its corner, the rest scattered over its middle.
    const bool guns = s.firePattern == 31 || s.firePattern == 42;
    for (int j = 0; j < FIGHT_MACHINES; ++j) {
      const int x = guns ? 80 : 75 + s.r1[j] % 10, y = guns ? 75 + b : 70 + b + s.r2[j] % 10;
      DrawFireEffect(ShotTime(frame, phase, s.r0[j], 40), side, x, y, 0, 0);
    }
  }
  if (InImpactPhase(phase) && o.firePattern != 0) {
    for (int j = 0; j < FIGHT_MACHINES; ++j) {
      // The whole party is machine 0 to the shooter; shots with another target, including -1 for
      // unset, are passed over.
      if (o.target[j] != 0) continue;
      const bool hit = DrawImpactEffect(ShotTime(frame, phase, s.r0[j], 30), side, 230 + s.r1[j] % 20,
                                        125 + b + s.r2[j] % 20, 0, o.kill[j], j);
      if (hit && Register(o, j)) CountLoss(side, s.present[0], o.kill[j], s.deathFrame[0], frame);
    }
  }
  if (s.deathFrame[0] < 0) return;
  int dx = 0, dy = 0;
  if (s.present[0] < 1) {
    // As in the formations the wreck waits 8 frames before it drifts, but here by 6 pixels a
    // frame: at most 42 right and 7 down before the fade ends.
    const int k = frame - 8 - s.deathFrame[0];
    if (6 * k >= 0) dx = 6 * k, dy = k;
    FadePicture(side, kLargeAircraft, 80 + dx, 75 + dy + b, s.deathFrame[0] + 16 - frame);
  }
  DrawLargeExplosion(frame - s.deathFrame[0], side, 185 + dx, 75 + dy + b, 0);
}

// The fire phase shows the vessel and its own shot; the impact phases draw in layers, and the
// order of the loops decides what covers what. Here deathFrame is indexed by the shot that hit,
// not by a machine, so that each hit keeps its own burst running.
void DrawKind20Scene(int frame, int side, int phase) {
  RealFightSide& s = Own(side);
  RealFightSide& o = Other(side);
  constexpr int kX = 80, kY = 120;
  if (InFirePhase(phase)) {
    // A torpedo dropped from above is watched from under the surface once it dives.
    const bool dive = (s.firePattern == 29 || s.firePattern == 30) && frame >= FIGHT_PHASE_FRAMES * phase + 30;
    DrawFightBackground(frame, side, false, dive);
    // Under the surface the ship is out of view, but the effect keeps taking the ship's corner as
    // its origin.
    if (!dive) PutPicture(side, kLargePicture, kX, kY);
    if (s.firePattern != 0 && s.present[0] >= 1) DrawFireEffect(frame - FIGHT_PHASE_FRAMES * phase, side, kX, kY, 0, 0);
    return;
  }
  DrawFightBackground(frame, side, false, false);
  if (!InImpactPhase(phase) || o.firePattern == 0) {
    PutPicture(side, kLargePicture, kX, kY);
    return;
  }
  // Shots that pass are drawn behind the ship, destroying ones in front of it.
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    // The result is ignored on purpose of this layer: a shot that destroys nothing is never
    // registered, sounds no hit and leaves no burst.
    if (o.target[j] == 0 && o.kill[j] < 1) {
      DrawImpactEffect(ShotTime(frame, phase, s.r0[j], 30), side, 92 + 2 * s.r1[j], 226, 0, o.kill[j], j);
    }
  }
  if (s.present[0] > 0) {
    PutPicture(side, kLargePicture, kX, kY);
  } else {
    // The fade counts from the last loss, not the first, because the ship stays whole while
    // machines remain.
    FadePicture(side, kLargePicture, kX, kY, LatestDeath(s) + 16 - frame);
  }
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    if (o.target[j] != 0 || o.kill[j] < 1) continue;
    const bool hit = DrawImpactEffect(ShotTime(frame, phase, s.r0[j], 30), side, 92 + 2 * s.r1[j], 226, 0, o.kill[j], j);
    if (hit && Register(o, j)) CountLoss(side, s.present[0], o.kill[j], s.deathFrame[j], frame);
  }
  // Boats share this renderer but get the small burst whatever hits them; only the ship kind shows
  // columns of water.
  const bool column = s.unitKind == FIGHT_KIND_SHIP && IsWaterShot(o.firePattern);
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    if (s.deathFrame[j] < 0) continue;
    if (column) {
      DrawWaterColumn(frame - s.deathFrame[j], side, 148 + 2 * s.r1[j], 174);
    } else {
      DrawSmallBurst(frame - s.deathFrame[j], side, 20 + 2 * s.r1[j], 180);
    }
  }
}

// Like the ship renderer it keeps a death frame for each shot, but all incoming shots are drawn in
// front of the vessel, which is painted first.
void DrawKind21Scene(int frame, int side, int phase) {
  RealFightSide& s = Own(side);
  RealFightSide& o = Other(side);
  constexpr int kX = 96, kY = 80;
  // A missile fired from below is watched at the surface once it leaves the water.
  const bool surface = InFirePhase(phase) && (s.firePattern == 37 || s.firePattern == 38) &&
                       frame >= FIGHT_PHASE_FRAMES * phase + 40;
  DrawFightBackground(frame, side, false, surface);
  // In the surface view the vessel is below the picture, so only the background and the missile's
  // effect appear.
  if (!surface) {
    if (s.present[0] > 0) {
      PutPicture(side, kLargePicture, kX, kY);
    } else {
      FadePicture(side, kLargePicture, kX, kY, LatestDeath(s) + 16 - frame);
    }
  }
  if (InFirePhase(phase)) {
    if (s.present[0] >= 1 && s.firePattern != 0) DrawFireEffect(frame - FIGHT_PHASE_FRAMES * phase, side, kX, kY, 0, 0);
    return;
  }
  if (!InImpactPhase(phase) || o.firePattern == 0) return;
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    if (o.target[j] != 0) continue;
    // The position comes from the shooter's random numbers: x from 88 to 244, y from 171 to 198.
    // The burst of a surviving vessel below uses the same o.r1[j] for its x, so it appears where
    // the shot came in; change both together.
    const bool hit = DrawImpactEffect(ShotTime(frame, phase, s.r0[j], 30), side, 88 + 4 * (o.r1[j] % 40),
                                      186 + 3 * (o.r2[j] % 10 - 5), 0, o.kill[j], j);
    if (hit && Register(o, j)) CountLoss(side, s.present[0], o.kill[j], s.deathFrame[j], frame);
  }
  if (s.present[0] < 1) {
    // Losing the last machine replaces the separate bursts with one cluster. The test skips it for
    // a party that was never hit, whose latest death is -1.
    if (LatestDeath(s) >= 0) DrawBurst(frame - LatestDeath(s), side, 208, 180, true);
    return;
  }
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    if (s.deathFrame[j] >= 0) {
      DrawBurst(frame - s.deathFrame[j], side, 88 + 4 * (o.r1[j] % 40), 136 + o.r1[j] % 40, false);
    }
  }
}

// The building is painted before the shots and bursts, so they lie over it. Each shot that hits
// notes its own death frame and gets its own small burst, spread over x 0 to 198.
void DrawKind30Scene(int frame, int side, int phase) {
  RealFightSide& s = Own(side);
  RealFightSide& o = Other(side);
  constexpr int kX = 60, kY = 62;
  DrawFightBackground(frame, side, false, false);
  if (s.present[0] > 0) PutPicture(side, kLargePicture, kX, kY);
  if (InFirePhase(phase)) {
    if (s.firePattern != 0 && s.present[0] >= 1) DrawFireEffect(frame - FIGHT_PHASE_FRAMES * phase, side, kX, kY, 0, 0);
    return;
  }
  if (!InImpactPhase(phase) || o.firePattern == 0) return;
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    if (o.target[j] != 0) continue;
    const bool hit = DrawImpactEffect(ShotTime(frame, phase, s.r0[j], 30), side, 72 + 2 * s.r1[j], 168, 0, o.kill[j], j);
    if (hit && Register(o, j)) CountLoss(side, s.present[0], o.kill[j], s.deathFrame[j], frame);
  }
  // The fade starts at the hit of shot 0, whichever shot took the last machine.
  if (s.present[0] < 1) FadePicture(side, kLargePicture, kX, kY, s.deathFrame[0] + 16 - frame);
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    if (s.deathFrame[j] >= 0) DrawSmallBurst(frame - s.deathFrame[j], side, 2 * s.r1[j], 134);
  }
}

void DrawKind31Scene(int frame, int side, int phase) {
  RealFightSide& s = Own(side);
  RealFightSide& o = Other(side);
  DrawFightBackground(frame, side, true, false);
  for (int i = FIGHT_MACHINES - 1; i >= 0; --i) {
    // Each missile flies down and to the left at 24 pixels a frame on both axes, after its own
    // delay. Missile 0 with r0 = 37 waits 7 frames; at frame 12, k is 5 and it is at x 120 - 120 =
    // 0, y 120.
    const int k = frame - s.r0[i] % 30;
    const int x = kSalvoStarts[i].x - 24 * k, y = kSalvoStarts[i].y + 24 * k;
    if (InFirePhase(phase)) {
      // The test on y hides a missile that has not yet entered: before its start k is negative,
      // which puts it above the top edge.
      if (s.present[i] >= 1 && y >= 1) PutMaskedSprite(s.unitSlot, x, y, 18, 18, 0, 0, side, true);
      continue;
    }
    // The missiles are the shots: those the other side destroys are counted without a sound.
    for (int j = 0; j < FIGHT_MACHINES; ++j) {
      // Nothing is drawn, so no arrival is awaited: the loss counts on the first frame outside the
      // fire phase. Register comes before the test of present, so a shot is used up even if its
      // missile is already gone.
      if (o.target[j] == i && o.kill[j] != 0 && Register(o, j) && s.present[i] > 0) s.present[i] -= o.kill[j];
    }
  }
}

// The kinds listed must match the cases of DrawFightScene; a kind without a record, -1, gives
// false.
bool HasFightRenderer(int kind) {
  switch (kind) {
    case 0: case 1: case 5: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 20: case 21: case 22:
    case 30: case 31: case 32:
      return true;
    default: return false;
  }
}

void DrawFightScene(int frame, int side, int phase) {
  if (side < 0 || side > 1) return;
  switch (FightState().sides[side].unitKind) {
    case FIGHT_KIND_JETS:
    case FIGHT_KIND_PROPS: DrawKind0Scene(frame, side, phase); break;
    case FIGHT_KIND_LARGE_JET:
    case FIGHT_KIND_LARGE_PROP: DrawKind1Scene(frame, side, phase); break;
    case FIGHT_KIND_HELICOPTERS: DrawKind5Scene(frame, side, phase); break;
    case FIGHT_KIND_VEHICLES:
    case FIGHT_KIND_AIR_DEFENCE:
    case FIGHT_KIND_ARTILLERY: DrawKind10Entry(frame, side, phase); break;
    case FIGHT_KIND_INFANTRY: DrawKind11Entry(frame, side, phase); break;
    case FIGHT_KIND_LAUNCHERS: DrawKind14Entry(frame, side, phase); break;
    case FIGHT_KIND_SHIP:
    case FIGHT_KIND_BOAT: DrawKind20Scene(frame, side, phase); break;
    case FIGHT_KIND_SUBMARINE: DrawKind21Scene(frame, side, phase); break;
    case FIGHT_KIND_BUILDING:
    case FIGHT_KIND_SITE: DrawKind30Scene(frame, side, phase); break;
    case FIGHT_KIND_MISSILES: DrawKind31Scene(frame, side, phase); break;
    default: break;  // the frame picture and texts only
  }
}

// ---- Explosions: frames stacked downwards in the side's effect pictures ----

namespace {

struct FrameSize {
  int w, h;
};

void PutEffectFrame(int slot, int side, int x, int y, FrameSize size, int frame) {
  // There are eight frames to an effect; past the last one nothing is drawn, so effects end by
  // themselves while their time keeps growing.
  if (frame < 0 || frame >= 8) return;
  PutMaskedSprite(slot, x, y, size.w, size.h, 0, frame * size.h, side, true);
}

void SizedExplosion(int t, int side, int x, int y, int size, FrameSize a, FrameSize b) {
  // Needed before the division: -1 / 3 and -2 / 3 are 0 in C++, which would show the first frame
  // too early. Each frame stays for 3 ticks, so the explosion lasts from t = 0 to 23.
  if (t < 0) return;
  const RealFightSide& s = Own(side);
  if (size == 0) {
    // Size 0 takes its frames from the first effect picture and any other size from the second,
    // each with its own frame size.
    PutEffectFrame(s.effectA, side, x, y, a, t / 3);
  } else {
    PutEffectFrame(s.effectB, side, x, y, b, t / 3);
  }
}

}  // namespace

void DrawLargeExplosion(int t, int side, int x, int y, int size) {
  SizedExplosion(t, side, x, y, size, {140, 160}, {110, 120});
}

void DrawMediumExplosion(int t, int side, int x, int y, int size) {
  SizedExplosion(t, side, x, y, size, {110, 120}, {70, 70});
}

void DrawBigExplosion(int t, int side, int x, int y, int size) {
  SizedExplosion(t, side, x, y, size, {200, 120}, {152, 95});
}

void DrawSmallBurst(int t, int side, int x, int y) {
  if (t >= 0) PutEffectFrame(Own(side).effectA, side, x, y, {156, 88}, t / 3);
}

void DrawWaterColumn(int t, int side, int x, int y) {
  if (t < 0) return;
  static constexpr int kLimits[] = {4, 8, 12, 16, 21, 26, 31, 36};
  // The frame is the number of limits already reached, which allows uneven durations: four frames
  // of 4 ticks, then four of 5. At t = 18 four limits are passed, so frame 4 shows; from t = 36
  // the count is 8 and nothing is drawn.
  const int frame = static_cast<int>(std::count_if(std::begin(kLimits), std::end(kLimits), [&](int l) { return t >= l; }));
  PutEffectFrame(Own(side).effectA, side, x, y, {76, 105}, frame);
}

// A single burst shows each frame for 4 ticks, 32 in all. The multiple one draws ten of them
// around the point, from 100 left to 98 right and from 50 above to 49 below.
void DrawBurst(int t, int side, int x, int y, bool multi) {
  const RealFightSide& s = Own(side);
  if (!multi) {
    if (t >= 0) PutEffectFrame(s.effectA, side, x, y, {136, 110}, t / 4);
    return;
  }
  for (int k = 0; k < FIGHT_MACHINES; ++k) {
    // Each burst runs ahead by its index plus 0..14, so they are out of step: with k = 9 and r0 =
    // 14 the lead is 23, and at t = 0 that burst is already at frame 5.
    const int tk = t + k + s.r0[k] % 15;
    if (tk >= 0) PutEffectFrame(s.effectA, side, x + 2 * s.r1[k] - 100, y + s.r2[k] - 50, {136, 110}, tk / 4);
  }
}
