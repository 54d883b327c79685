// The impact effects: the other side's shots arriving at a side's machines in the impact phase, one
// routine for each way a shot comes in (missiles and shells from the left edge, bombs and charges
// from above, torpedoes under water, flak and bursts), chosen by the shooter's fire pattern. Only a
// shot with the kill flag reports its arrival.
#include <algorithm>

#include "realfight/blit.h"
#include "realfight/data_files.h"
#include "realfight/effects.h"
#include "realfight/sound.h"
#include "realfight/state.h"

namespace {

enum class Impact : unsigned char {
  kNone,
  kMissile24,
  kMissile20,
  kDiving,
  kFallingBomb,
  kLine,
  kSloped,
  kRising,
  kFalling,
  kTorpedo,
  kTracer,
  kFromAbove,
  kSteep,
  kSmallMissiles,
  kNoPicture,
  kFlakAndBurst,
  kDepthOrFlak,
};

// The routine of each fire pattern 1..55.
constexpr Impact kRoutines[FIGHT_PATTERN_COUNT + 1] = {
    Impact::kNone,
    Impact::kMissile24, Impact::kMissile24, Impact::kMissile24, Impact::kDiving, Impact::kFallingBomb,   // 1..5
    Impact::kFallingBomb, Impact::kDiving, Impact::kDiving, Impact::kLine, Impact::kLine,                // 6..10
    Impact::kLine, Impact::kLine, Impact::kLine, Impact::kLine, Impact::kLine,                           // 11..15
    Impact::kLine, Impact::kMissile20, Impact::kSloped, Impact::kFlakAndBurst, Impact::kFlakAndBurst,    // 16..20
    Impact::kTorpedo, Impact::kTorpedo, Impact::kRising, Impact::kRising, Impact::kFalling,              // 21..25
    Impact::kFalling, Impact::kFalling, Impact::kFalling, Impact::kTorpedo, Impact::kTorpedo,            // 26..30
    Impact::kNoPicture, Impact::kNoPicture, Impact::kNoPicture, Impact::kTracer, Impact::kNoPicture,     // 31..35
    Impact::kNoPicture, Impact::kFalling, Impact::kFalling, Impact::kTorpedo, Impact::kDiving,           // 36..40
    Impact::kDepthOrFlak, Impact::kNoPicture, Impact::kNoPicture, Impact::kNoPicture, Impact::kFromAbove,  // 41..45
    Impact::kSteep, Impact::kSteep, Impact::kSmallMissiles, Impact::kNoPicture, Impact::kFromAbove,      // 46..50
    Impact::kLine, Impact::kLine, Impact::kSteep, Impact::kSteep, Impact::kNoPicture,                    // 51..55
};

constexpr u16 kFlakColour = 0x6318;

// One shot of the shooter arriving at the hit side's target point.
struct Arrival {
  int side;                  // the hit side, whose window shows it
  const RealFightSide& s;    // the hit side
  const RealFightSide& o;    // the shooter
  int xt, yt, c, kill, shot;

  int Pattern() const { return o.firePattern; }
  // Arriving shots come from the left: every picture is drawn facing right.
  void Weapon(int x, int y, int w, int h, int sx, int sy) const {
    PutMaskedSprite(o.weaponSlot, x, y, w, h, sx, sy, side, false);
  }
  void Effect(int n, int x, int y, int w, int h, int sx, int sy) const {
    PutMaskedSprite(o.fireEffects[n], x, y, w, h, sx, sy, side, false);
  }
  void EffectFrame(int n, int x, int y, int w, int h, int f) const {
    if (f >= 0 && f < 8) Effect(n, x, y, w, h, 0, f * h);
  }
};

// Where a picture of a travelling shot comes from.
struct Source {
  int slot;
  int sx, sy, h;
};

// A shot entering from the left edge at v pixels a frame, w wide, at height y: with the kill flag
// its part beyond the target is cut off once its front has passed it, and it reports the hit.
bool Travel(const Arrival& a, int t, int v, int w, int y, const Source& from) {
  int width = w;
  bool hit = false;
  if (a.kill && v * t > a.xt) {
    width = a.xt - v * t + w;
    hit = true;
  }
  if (width >= 1 && a.xt <= FIGHT_PLAY_WIDTH) {
    PutMaskedSprite(from.slot, v * t - w, y, width, from.h, from.sx, from.sy, a.side, false);
  }
  return hit;
}

bool NoPicture(const Arrival& a, int t) { return a.kill && t >= 10; }

bool Diving(const Arrival& a, int t) {
  int h = 56, top = 336;  // patterns 7 and 40
  if (a.Pattern() == 4) h = 44, top = 48;
  if (a.Pattern() == 8) h = 38, top = 64;
  const int x = 14 * t - 60, y = a.yt + h / 2 - a.xt - 60 + 14 * t;
  if (y <= a.yt && a.xt <= FIGHT_PLAY_WIDTH) a.Weapon(x, y, 60, h, 60 * a.c, top + (t % 2 ? h : 0));
  return a.kill && 14 * t > a.xt;
}

bool FallingBomb(const Arrival& a, int t) {
  const int x = a.xt - 30 - 4 * ((a.yt + 44) / 13 - t), y = 13 * t - 22;
  const int h = 13 * t > a.yt ? a.yt - 13 * t + 44 : 44;
  if (y <= a.yt && h >= 1) a.Weapon(x, y, 60, h, 60 * (std::min(a.c, 1) + 2), 132);
  return a.kill && 13 * t > a.yt;
}

bool Line(const Arrival& a, int t) {
  int vx = 18, vy = 6;  // 11, 12, 15, 16
  switch (a.Pattern()) {
    case 9: case 10: vx = 15, vy = 10; break;
    case 13: case 14: vx = 16, vy = 8; break;
    case 51: case 52: vx = 18, vy = 18; break;
    default: break;
  }
  // A straight climb that reaches the target's height at the target.
  const int y = a.yt + (a.xt + 80) * vy / vx - vy * t;
  return Travel(a, t, vx, 80, y, {a.o.weaponSlot, 80 * (a.c / 2), 80 * (2 + t % 2), 80});
}

bool Steep(const Arrival& a, int t) {
  const bool variant1 = a.Pattern() == 47 || a.Pattern() == 54;
  const int vx = variant1 ? 16 : 20, vy = variant1 ? 16 : 10, dy = variant1 ? -40 : 0;
  const int y = a.yt - (a.xt + 80) * vy / vx + vy * t + dy;
  return Travel(a, t, vx, 80, y, {a.o.weaponSlot, 80 * (2 + t % 2), 0, 80});
}

bool Torpedo(const Arrival& a, int t) {
  // Only under water is the torpedo seen; elsewhere it strikes unseen, as gunfire does.
  if (!IsUnderwaterBackground(a.s.background)) return NoPicture(a, t);
  const int p = a.Pattern();
  const Source from = p == 29 || p == 30 ? Source{a.o.fireEffects[3], 0, 360, 16}
                      : p == 39           ? Source{a.o.weaponSlot, 0, 360, 16}
                                          : Source{a.o.weaponSlot, 0, 0, 16};
  return Travel(a, t, 8, 40, a.yt + 8, from);
}

bool FromAbove(const Arrival& a, int t) {
  const int y = 20 * t, h = std::min(80, a.yt - y);
  if (h >= 1) a.Weapon(a.xt - 40, y, 80, h, 80 * (2 + t % 2), 0);
  return a.kill && 20 * t + 80 > a.yt;
}

// Thirty flak shells that close in on the target from high up in ten groups.
void Flak(const Arrival& a, int t) {
  static constexpr int kDelays[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
  for (int q = 0; q < 30; ++q) {
    const int g = q / 3;
    const int age = t - kDelays[g] * (q % 10);
    if (age < 0 || age >= 21) continue;
    const int r = a.s.r0[g] % 10 - 5;
    const int x = a.xt - 180 + age * (9 + r), y = a.yt - 400 + age * (20 - r);
    if (x >= 0 && y >= 0 && x + 2 <= FIGHT_PLAY_WIDTH && y + 2 <= FIGHT_PLAY_HEIGHT) {
      FillFightRect(x, y, x + 2, y + 2, kFlakColour, a.side);
    }
  }
}

bool FlakAndBurst(const Arrival& a, int t) {
  // The burst sits over the machine: further classes are smaller and stand further right.
  static constexpr int kBurstX[4] = {-80, -55, -30, -5};
  Flak(a, t);
  if (t >= 20) a.EffectFrame(1, a.xt + kBurstX[a.c], a.yt - 10, 138, 48, (t - 20) / 3);
  return a.kill && t >= 20 && (t - 20) / 3 >= 3;
}

bool DepthOrFlak(const Arrival& a, int t) {
  if (IsUnderwaterBackground(a.s.background)) {
    // A depth charge sinks to the target and bursts.
    if (6 * t < a.yt) {
      a.Weapon(a.xt, 6 * t, 60, 44, 0, 0);
      return false;
    }
    const int frame = (t - (a.yt + 5) / 6) / 2;
    a.EffectFrame(2, a.xt, a.yt - 55, 136, 110, frame);
    return a.kill && frame >= 8;
  }
  Flak(a, t);
  if (t >= 20) {
    const int spread[3] = {a.s.r0[0], a.s.r1[3], a.s.r2[6]};
    for (int n = 0; n < 3; ++n) a.EffectFrame(2, a.xt + spread[n] - 50, 240, 28, 28, (t - 20) / 2);
  }
  return a.kill && t >= 20 && (t - 20) / 2 >= 3;
}

bool Draw(Impact routine, const Arrival& a, int t) {
  const RealFightSide& o = a.o;
  switch (routine) {
    case Impact::kNone: return false;
    case Impact::kMissile24: return Travel(a, t, 24, 60, a.yt + 8, {o.weaponSlot, 60 * a.c, 16 * (4 + t % 2), 16});
    case Impact::kMissile20: return Travel(a, t, 20, 60, a.yt + 8, {o.weaponSlot, 60 * a.c, 16 * (2 + t % 2), 16});
    case Impact::kDiving: return Diving(a, t);
    case Impact::kFallingBomb: return FallingBomb(a, t);
    case Impact::kLine: return Line(a, t);
    case Impact::kSloped:
      return Travel(a, t, 17, 80, a.yt - (a.xt + 80) * 10 / 17 + 10 * t, {o.weaponSlot, 80 * a.c, 40 * (2 + t % 2), 40});
    case Impact::kRising:
      return Travel(a, t, 10, 60, a.yt + a.xt + 60 - 10 * t, {o.weaponSlot, 60 * (2 + t % 2), 0, 44});
    case Impact::kFalling: {
      // Patterns 37 and 38 bring the missile that left the water as their first fire-effect picture.
      const int slot = a.Pattern() == 37 || a.Pattern() == 38 ? o.fireEffects[0] : o.weaponSlot;
      return Travel(a, t, 10, 60, a.yt - a.xt - 60 + 10 * t, {slot, 60 * (4 + t % 2), 0, 44});
    }
    case Impact::kTorpedo: return Torpedo(a, t);
    case Impact::kTracer: return Travel(a, t, 28, 4, a.yt + 2, {o.fireEffects[0], 0, 0, 4});
    case Impact::kFromAbove: return FromAbove(a, t);
    case Impact::kSteep: return Steep(a, t);
    case Impact::kSmallMissiles: return Travel(a, t, 24, 18, a.yt - a.xt - 18 + 24 * t, {o.unitSlot, 0, 0, 18});
    case Impact::kNoPicture: return NoPicture(a, t);
    case Impact::kFlakAndBurst: return FlakAndBurst(a, t);
    case Impact::kDepthOrFlak: return DepthOrFlak(a, t);
  }
  return false;
}

}  // namespace

bool DrawImpactEffect(int t, int side, int xt, int yt, int depthClass, int kill, int shot) {
  if (t < 0 || side < 0 || side > 1 || shot < 0 || shot >= FIGHT_MACHINES) return false;
  RealFightState& st = FightState();
  RealFightSide& shooter = st.sides[1 - side];
  const int pattern = shooter.firePattern;
  if (pattern < 1 || pattern > FIGHT_PATTERN_COUNT) return false;
  const Arrival a{side, st.sides[side], shooter, xt, yt, std::clamp(depthClass, 0, 3), kill, shot};
  const bool hit = Draw(kRoutines[pattern], a, t);
  if (!(shooter.effectFlags[shot] & FIGHT_FX_IMPACT_SOUND)) {
    shooter.effectFlags[shot] |= FIGHT_FX_IMPACT_SOUND;
    PlayFightSound(1 - side, FIGHT_SOUND_IMPACT);
  }
  return hit;
}
