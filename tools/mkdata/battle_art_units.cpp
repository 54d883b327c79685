// The unit pictures of the battle display: a side view of each category, facing left (the enemy's
// side of every scene), drawn into each rectangle its unit kind's renderer reads.
#include <cmath>

#include "battle_art.h"
#include "realfight/data_files.h"

namespace battle_art {
namespace {

// Builds the picture files for a unit category and gives the pixel points at which its weapons
// appear. UnitPictures asks CellsOf for the rectangles of a unit kind, sizes one image to hold
// them and has DrawShape fill each one. ShapeOf reduces the category to a drawing shape, and
// DrawShape picks the drawing function, which works in design units where the height is 100.
// MuzzleOf does not draw. Its pixel constants repeat points of those drawings at the scale of the
// kind's largest rectangle, so moving a barrel, rail or pylon in a drawing means working out its
// constant again.
constexpr Rgb kInk{0.09, 0.09, 0.08};
constexpr Rgb kOlive{0.38, 0.42, 0.24};
constexpr Rgb kSand{0.62, 0.55, 0.38};
constexpr Rgb kAirGrey{0.60, 0.64, 0.68};
constexpr Rgb kNavy{0.50, 0.54, 0.58};
constexpr Rgb kDark{0.20, 0.22, 0.26};
constexpr Rgb kGlass{0.30, 0.45, 0.60};
constexpr Rgb kTyre{0.14, 0.14, 0.14};
constexpr Rgb kSkin{0.85, 0.68, 0.52};
constexpr Rgb kConcrete{0.62, 0.62, 0.58};
constexpr Rgb kRed{0.75, 0.18, 0.12};

Rgb Light(Rgb c) { return Scale(c, 1.25); }
Rgb Shadow(Rgb c) { return Scale(c, 0.7); }

// Several categories share one shape. The code compares these values by name only, so their order
// carries no meaning, unlike the order of the table in ShapeOf.
enum Shape : int {
  JET, ATTACKER, BOMBER, TANKER, AWACS, TRANSPORT, HELI_ATTACK, HELI_UTILITY, HELI_HEAVY, HELI_SCOUT, TANK, IFV,
  APC, SCOUT, TANK_DESTROYER, SPG, TOWED_GUN, ROCKETS, AA_GUN, SAM, SSM, TRUCK, RADAR, INFANTRY, CIVILIANS,
  BATTLESHIP, WARSHIP, FRIGATE, BOAT, CARRIER, LANDING, HOVER, CARGO, SUBMARINE, MIDGET, HQ, MISSILE, BASE,
};

Shape ShapeOf(int category) {
  // Indexed by category, so position is meaning: entry 4 is BOMBER and entry 17 is TANK. An entry
  // inserted in the middle would shift every later category to a wrong picture.
  static constexpr Shape kShapes[] = {
      JET,       JET,        JET,        ATTACKER,  BOMBER,       JET,          AWACS,        JET,
      TRANSPORT, TRANSPORT,  TANKER,     HELI_ATTACK, HELI_UTILITY, HELI_HEAVY, HELI_SCOUT,   HELI_UTILITY,
      HELI_UTILITY, TANK,    IFV,        APC,       SCOUT,        TANK_DESTROYER, SPG,        TOWED_GUN,
      ROCKETS,   AA_GUN,     SAM,        SAM,       SSM,          SSM,          SSM,          MISSILE,
      TRUCK,     RADAR,      INFANTRY,   CIVILIANS, BATTLESHIP,   WARSHIP,      WARSHIP,      FRIGATE,
      FRIGATE,   BOAT,       CARRIER,    CARRIER,   LANDING,      HOVER,        CARGO,        CARGO,
      SUBMARINE, HQ,         TRUCK,      CARRIER,   MIDGET,       BASE,
  };
  // The bound comes from the table's own size, so it follows when entries are appended. Negative
  // or too large categories are drawn as a truck instead of reading outside the table.
  return category >= 0 && category < static_cast<int>(std::size(kShapes)) ? kShapes[category] : TRUCK;
}

// The numbers are u, v pairs in design units, with v growing downwards. The colour is split into a
// light and a dark tone here, so a caller that passes Light(c) gets a part lightened twice, which
// sets a superstructure off from its hull.
void Body(Painter& p, const std::vector<double>& uv, Rgb c) { p.Polygon(uv, Light(c), Shadow(c)); }

void Wheel(Painter& p, double u, double v, double r) {
  p.Ellipse(u, v, r, r, kTyre);
  p.Ellipse(u, v, r * 0.5, r * 0.5, Scale(kOlive, 0.8));
}

// ---- Aircraft (design 200 x 100 for the formations, 267 x 100 for one large aircraft) ----

void Jet(Painter& p, bool attacker) {
  // The attacker is the same airframe with a greener paint; only the engine or nozzle further down
  // changes its outline.
  const Rgb c = attacker ? Mix(kAirGrey, kOlive, 0.5) : kAirGrey;
  Body(p, {4, 52, 30, 42, 120, 38, 170, 36, 196, 40, 196, 58, 150, 62, 40, 62}, c);
  p.Polygon({150, 38, 170, 6, 186, 6, 190, 38}, Light(c), c);  // the fin
  p.Polygon({70, 56, 130, 56, 160, 78, 140, 80}, Shadow(c));    // the wing
  p.Polygon({40, 44, 60, 34, 84, 36, 84, 44}, kGlass, Scale(kGlass, 0.6));
  if (attacker) {
    p.Ellipse(120, 34, 18, 7, Shadow(c));  // an engine over the tail
  } else {
    p.Polygon({186, 44, 199, 46, 199, 54, 186, 56}, kDark);  // the nozzle
  }
  p.Ellipse(100, 68, 14, 4, Scale(kAirGrey, 0.9));  // a store under the wing
}

void LargeAircraft(Painter& p, Shape shape) {
  const Rgb c = shape == TRANSPORT ? Mix(kAirGrey, kOlive, 0.35) : kAirGrey;
  Body(p, {2, 56, 24, 40, 220, 36, 262, 30, 264, 52, 210, 64, 30, 66}, c);
  p.Polygon({218, 36, 240, 2, 258, 2, 262, 32}, Light(c), c);
  p.Polygon({90, 50, 150, 50, 200, 84, 176, 86}, Shadow(c));
  p.Polygon({16, 46, 36, 38, 50, 40, 48, 48}, kGlass, Scale(kGlass, 0.6));
  // Only these two shapes get propeller lines. Each stands at u - 14, one unit ahead of an engine
  // whose radius is 13, on the side of the nose, which points left.
  const bool props = shape == TRANSPORT || shape == AWACS;
  for (double u : {118.0, 150.0}) {
    p.Ellipse(u, 68, 13, 6, Shadow(c));
    if (props) p.Line(u - 14, 60, u - 14, 76, 1.5, kInk);
  }
  if (shape == AWACS) {
    p.Line(140, 36, 150, 24, 3, Shadow(c));
    p.Ellipse(146, 20, 36, 6, Light(c));
    p.Rect(110, 19, 182, 21, kInk);
  }
  if (shape == TANKER) p.Line(250, 50, 266, 70, 2.5, Shadow(c));  // the boom
  if (shape == BOMBER) p.Rect(100, 62, 150, 66, Shadow(c));       // the bomb bay
}

// The rotor's blades at one of four angles of its turn.
void Rotor(Painter& p, double u, double v, double half, int phase) {
  // The cosine foreshortens the blades as they turn: phase 0 gives the full span, phase 1 about
  // 0.71 of it, phase 2 nearly nothing, and phase 3 about -0.71, which has the length of phase 1
  // with the tilt reversed.
  const double k = std::cos(phase * 3.14159265 / 4);
  p.Line(u - half * k, v - 1, u + half * k, v + 1, 2.2, kInk);
  // This second pair has a fixed length, so the rotor does not vanish at phase 2, when the first
  // line shrinks to almost a point.
  p.Line(u - half * 0.3, v, u + half * 0.3, v, 1.6, Scale(kInk, 1.5));
}

void Helicopter(Painter& p, Shape shape, int phase, int variant) {
  // Variant 2 is the greyer of the two helicopter paints that UnitPictures asks for; any other
  // variant gets the greener mix.
  const Rgb c = Mix(kOlive, kAirGrey, variant == 2 ? 0.45 : 0.25);
  if (shape == HELI_HEAVY) {
    Body(p, {8, 56, 20, 36, 170, 34, 190, 44, 188, 70, 20, 72}, c);
    p.Polygon({12, 44, 22, 36, 42, 36, 40, 48}, kGlass, Scale(kGlass, 0.6));
    p.Line(30, 34, 30, 24, 3, kInk);
    p.Line(170, 34, 170, 22, 3, kInk);
    Rotor(p, 30, 22, 34, phase);
    // Two phases are a quarter turn, so one rotor is at its widest when the other is edge on.
    // Phases up to 5 arise here, which the cosine in Rotor takes without a range check.
    Rotor(p, 170, 20, 34, phase + 2);
    Wheel(p, 40, 80, 7);
    Wheel(p, 160, 80, 7);
    return;
  }
  const bool slim = shape == HELI_ATTACK || shape == HELI_SCOUT;
  // A smaller v is higher, so 40 gives the slim types a lower roof than 32. The canopy and the
  // foot of the mast are placed from this value and stay attached to the roof when it changes.
  const double top = slim ? 40 : 32;
  Body(p, {8, 60, 18, top, 90, top - 4, 110, 44, 110, 70, 24, 74}, c);
  Body(p, {104, 46, 192, 44, 192, 52, 104, 58}, c);  // the boom
  p.Polygon({182, 30, 196, 30, 196, 52, 186, 52}, Light(c), c);
  p.Ellipse(190, 40, 3, 10, kInk);  // the tail rotor
  p.Polygon({12, 54, 22, top + 2, 48, top, 46, 56}, kGlass, Scale(kGlass, 0.6));
  p.Line(64, top - 4, 64, 18, 3, kInk);
  Rotor(p, 64, 16, 62, phase);
  if (slim) {
    p.Rect(50, 70, 90, 74, kInk);  // a stub wing with its launchers
    p.Ellipse(60, 76, 10, 4, Shadow(c));
    p.Line(4, 66, 18, 66, 2, kInk);  // the chin gun
  }
  p.Line(20, 84, 100, 84, 2, kInk);  // the skids
  p.Line(40, 74, 36, 84, 1.5, kInk);
  p.Line(84, 72, 88, 84, 1.5, kInk);
}

// ---- Ground (design 200 x 100; 275 x 100 extra-wide) ----

void Tracks(Painter& p, double u0, double u1, double v) {
  p.Polygon({u0, v - 12, u1, v - 12, u1 + 10, v, u1, v + 12, u0, v + 12, u0 - 10, v}, kTyre);
  for (double u = u0; u <= u1; u += (u1 - u0) / 5) Wheel(p, u, v, 7);
}

// Only SPG and AA_GUN look at pose; the other shapes here come out the same for both values.
void Tank(Painter& p, Shape shape, int pose) {
  const Rgb c = shape == TANK_DESTROYER ? Mix(kOlive, kSand, 0.3) : kOlive;
  Tracks(p, 34, 176, 82);
  Body(p, {14, 66, 30, 54, 180, 54, 194, 66, 186, 72, 22, 72}, c);
  if (shape == TANK) {
    Body(p, {64, 54, 74, 34, 136, 32, 150, 54}, c);
    p.Line(0, 42, 70, 42, 5, Shadow(c));
    p.Rect(100, 26, 114, 32, Shadow(c));
  } else if (shape == TANK_DESTROYER) {
    Body(p, {50, 54, 60, 40, 150, 40, 160, 54}, c);
    p.Line(60, 40, 90, 14, 6, Shadow(c));  // the missile launcher raised
    p.Ellipse(60, 16, 8, 6, Shadow(c));
  } else if (shape == SPG) {
    Body(p, {70, 54, 76, 28, 176, 28, 180, 54}, c);
    if (pose) {
      p.Line(6, 4, 90, 40, 6, Shadow(c));
    } else {
      p.Line(0, 38, 80, 38, 6, Shadow(c));
    }
  } else if (shape == AA_GUN) {
    Body(p, {64, 54, 72, 36, 140, 36, 146, 54}, c);
    if (pose) {
      p.Line(40, 4, 90, 40, 3, kInk);
      p.Line(48, 2, 98, 40, 3, kInk);
    } else {
      p.Line(10, 34, 80, 40, 3, kInk);
      p.Line(10, 42, 80, 46, 3, kInk);
    }
    p.Ellipse(120, 28, 14, 8, Shadow(c));  // the radar
  } else {
    // Infantry fighting vehicle: a low turret and its cannon.
    Body(p, {16, 54, 28, 40, 184, 40, 190, 54}, c);
    Body(p, {80, 40, 86, 28, 124, 28, 130, 40}, c);
    p.Line(30, 32, 86, 32, 3, Shadow(c));
  }
}

void WheeledHull(Painter& p, Rgb c, double u1) {
  Body(p, {8, 70, 20, 44, u1 - 10, 42, u1, 56, u1, 74, 8, 76}, c);
  // Spreads four wheels so that the last is centred at u1 - 12, its rim just reaching the end of
  // the hull. With u1 = 194 the step is 51.3 and the wheels stand at 28, 79.3, 130.7 and 182.
  const double step = (u1 - 40) / 3;
  for (int i = 0; i < 4; ++i) Wheel(p, 28 + i * step, 82, 12);
}

void Wheeled(Painter& p, Shape shape, int pose, double design) {
  const Rgb c = shape == SCOUT ? Mix(kOlive, kSand, 0.4) : kOlive;
  // Vehicles are drawn to the width of their rectangle, less a margin of 6: a design width of 200
  // ends at 194 and one of 275 at 269. Parts at the front keep fixed positions, so the extra width
  // goes into the hull or the bed.
  const double end = design - 6;
  switch (shape) {
    case APC:
    case SCOUT:
      WheeledHull(p, c, end);
      p.Polygon({30, 48, 40, 38, 70, 38, 70, 48}, kGlass, Scale(kGlass, 0.6));
      p.Rect(110, 30, 140, 42, Shadow(c));
      p.Line(80, 34, 120, 34, 2, kInk);
      break;
    case RADAR:
      WheeledHull(p, c, end);
      p.Line(120, 42, 120, 16, 3, kInk);
      p.Polygon({90, 4, 150, 22, 146, 28, 88, 10}, Light(kConcrete), kConcrete);
      break;
    case ROCKETS:
    case SAM:
    case SSM:
    case TRUCK: {
      // A cab at the front and a bed behind it.
      Body(p, {6, 74, 10, 44, 24, 30, 54, 30, 56, 74}, c);
      p.Polygon({14, 44, 26, 34, 48, 34, 48, 46}, kGlass, Scale(kGlass, 0.6));
      Body(p, {56, 60, end, 60, end, 76, 56, 76}, Shadow(c));
      // Dividing by 3.2 instead of 3 gives four wheels at any width and keeps the last one short
      // of the end: with end = 194 they stand at 30, 81.25, 132.5 and 183.75.
      for (double u = 30; u < end; u += (end - 30) / 3.2) Wheel(p, u, 84, 11);
      if (shape == TRUCK) Body(p, {60, 60, 62, 26, end - 2, 26, end, 60}, Mix(c, kSand, 0.3));
      if (shape == ROCKETS) {
        if (pose) {
          // The pod raised towards the front, its tubes' mouths at (60, 30).
          Body(p, {60, 30, 64, 20, 160, 44, 150, 60}, Shadow(c));
          for (int i = 0; i < 3; ++i) p.Ellipse(62, 23 + i * 4.0, 2, 1.6, kInk);
        } else {
          Body(p, {66, 58, 66, 38, end - 10, 38, end - 10, 58}, Shadow(c));
        }
      }
      if (shape == SAM) {
        // The rails rise towards the front (the enemy's side) when raised.
        const double lift = pose ? 40 : 4;
        for (int i = 0; i < 2; ++i) {
          // The front end climbs by the whole lift and the rear by a fifth of it. For the first
          // rail a lift of 40 puts the front at 14 and the rear at 46; a lift of 4 leaves it
          // almost level, at 50 and 53.2. The red nose below repeats the front formula, so both
          // must change together.
          p.Line(70, 54 - i * 12 - lift, end - 20, 54 - i * 12 - lift * 0.2, 8, Light(kConcrete));
          p.Polygon({64, 54 - i * 12 - lift, 72, 50 - i * 12 - lift, 72, 58 - i * 12 - lift}, kRed);
        }
      }
      if (shape == SSM) {
        p.Line(64, 52, end - 4, 48, 14, Scale(kConcrete, 0.9));
        p.Polygon({56, 52, 68, 44, 68, 60}, kRed);
      }
      break;
    }
    case TOWED_GUN:
      Wheel(p, 110, 78, 18);
      p.Line(110, 78, 190, 92, 6, Shadow(c));
      p.Rect(86, 56, 140, 74, c);
      if (pose) {
        p.Line(20, 14, 120, 62, 7, Shadow(c));
      } else {
        p.Line(0, 52, 120, 62, 7, Shadow(c));
      }
      break;
    default: WheeledHull(p, c, end); break;
  }
}

// The point (u, v) is the ground between the feet, and all parts are placed upwards from it, the
// head 58 units above. Soldiers face left, so the rifle reaches to u - 24.
void Soldier(Painter& p, double u, double v, bool armed, Rgb cloth) {
  p.Ellipse(u, v - 58, 6, 7, kSkin);
  if (armed) p.Ellipse(u, v - 62, 8, 5, Shadow(kOlive));  // the helmet
  Body(p, {u - 9, v - 50, u + 9, v - 50, u + 8, v - 18, u - 8, v - 18}, cloth);
  p.Line(u - 4, v - 18, u - 8, v, 5, Shadow(cloth));
  p.Line(u + 4, v - 18, u + 8, v, 5, Shadow(cloth));
  if (armed) {
    p.Line(u - 24, v - 40, u + 6, v - 36, 2.5, kInk);
    p.Line(u - 4, v - 44, u - 14, v - 38, 4, cloth);  // the arm
  } else {
    p.Line(u + 8, v - 44, u + 12, v - 26, 4, cloth);
  }
}

void People(Painter& p, bool armed) {
  const Rgb cloth = armed ? kOlive : Rgb{0.45, 0.35, 0.30};
  // The figures are painted from back to front: the one with the smallest v stands furthest away
  // and comes first, so that nearer ones overlap it.
  Soldier(p, 66, 70, armed, cloth);
  Soldier(p, 36, 94, armed, armed ? cloth : Rgb{0.30, 0.35, 0.55});
  Soldier(p, 80, 98, armed, cloth);
}

// ---- Ships, submarines and buildings (design 225 x 100) ----

void Hull(Painter& p, Rgb c, double top, double bow) {
  Body(p, {0, top, 220, top, 216, 96, bow, 96}, c);
  p.Rect(bow, 90, 214, 96, Scale(kRed, 0.7));  // below the waterline
}

void Ship(Painter& p, Shape shape) {
  const Rgb c = kNavy;
  switch (shape) {
    case CARRIER:
      Hull(p, c, 50, 30);
      p.Rect(0, 44, 224, 52, Shadow(c));  // the flight deck
      Body(p, {150, 44, 154, 14, 180, 14, 184, 44}, c);
      p.Line(166, 14, 166, 2, 2, kInk);
      for (double u : {30.0, 70.0, 110.0}) Body(p, {u, 44, u + 6, 38, u + 26, 38, u + 28, 44}, kAirGrey);
      break;
    case LANDING:
    case CARGO:
      Hull(p, shape == CARGO ? Mix(c, kSand, 0.25) : c, 56, 20);
      Body(p, {150, 56, 152, 24, 200, 24, 204, 56}, Light(c));
      if (shape == CARGO) {
        for (double u : {30.0, 66.0, 102.0}) p.Rect(u, 40, u + 30, 56, Mix(kRed, kSand, 0.5));
      } else {
        p.Rect(20, 48, 140, 56, Shadow(c));
      }
      p.Line(176, 24, 176, 6, 2, kInk);
      break;
    case HOVER:
      p.Ellipse(110, 80, 108, 18, kTyre);
      Body(p, {20, 74, 30, 44, 190, 44, 200, 74}, Mix(c, kOlive, 0.4));
      for (double u : {150.0, 186.0}) p.Ellipse(u, 34, 16, 14, Shadow(c));
      break;
    case BOAT:
      Body(p, {0, 66, 210, 62, 206, 92, 40, 92}, c);
      Body(p, {90, 62, 100, 40, 150, 40, 156, 62}, Light(c));
      p.Rect(160, 52, 200, 62, Shadow(c));  // the missile boxes
      p.Line(126, 40, 126, 20, 2, kInk);
      break;
    case SUBMARINE:
    case MIDGET: {
      // The ellipse is centred at len / 2 + 2, so both lengths have their bow at u = 2 and only
      // the stern moves, to 152 or 222. MuzzleOf relies on that with its single submarine point.
      const double len = shape == MIDGET ? 150 : 220;
      p.Ellipse(len / 2 + 2, 70, len / 2, 18, kDark);
      Body(p, {len * 0.3, 54, len * 0.34, 30, len * 0.46, 30, len * 0.5, 54}, kDark);
      p.Line(len - 6, 56, len + 2, 84, 3, kInk);
      break;
    }
    default: {
      // Battleships, cruisers, destroyers and frigates: guns forward, the bridge, masts, launchers.
      const bool big = shape == BATTLESHIP || shape == WARSHIP;
      Hull(p, c, 62, 24);
      Body(p, {70, 62, 76, big ? 30.0 : 38.0, 130, big ? 30.0 : 38.0, 134, 62}, Light(c));
      Body(p, {150, 62, 154, 44, 186, 44, 190, 62}, c);
      p.Line(100, big ? 30.0 : 38.0, 100, 4, 2.5, kInk);
      p.Line(92, 12, 110, 12, 1.5, kInk);
      Body(p, {30, 62, 34, 52, 56, 52, 60, 62}, Shadow(c));
      p.Line(8, 54, 36, 56, 3, kInk);
      if (shape == BATTLESHIP) {
        Body(p, {192, 62, 194, 52, 212, 52, 214, 62}, Shadow(c));
        p.Line(196, 56, 224, 54, 3, kInk);
      }
      p.Rect(140, 54, 148, 62, Shadow(c));  // the missile cells
      break;
    }
  }
}

void Building(Painter& p, Shape shape) {
  if (shape == BASE) {
    Body(p, {10, 98, 30, 56, 200, 56, 222, 98}, kConcrete);
    p.Rect(60, 64, 170, 80, Shadow(kConcrete));
    p.Line(80, 60, 160, 14, 10, Light(kConcrete));
    p.Polygon({70, 66, 84, 52, 90, 62}, kRed);
    return;
  }
  Body(p, {20, 98, 20, 40, 140, 40, 140, 98}, Mix(kConcrete, kSand, 0.3));
  // Gives five windows, starting at 30, 52, 74, 96 and 118; the last ends at 130, inside the wall
  // that ends at 140.
  for (double u = 30; u < 130; u += 22) p.Rect(u, 52, u + 12, 64, kGlass);
  p.Rect(64, 76, 92, 98, Shadow(kConcrete));
  p.Line(110, 40, 110, 2, 2, kInk);
  p.Line(100, 10, 120, 10, 1.5, kInk);
  Body(p, {150, 98, 182, 62, 214, 98}, kOlive);  // a tent
  Wheel(p, 60, 90, 6);
}

void Missile(Painter& p) {
  p.Line(18, 82, 82, 18, 14, Light(kConcrete));
  p.Polygon({4, 96, 10, 76, 24, 90}, kRed);
  p.Polygon({70, 14, 86, 30, 96, 4}, kInk);
}

// Draws one rectangle of a picture: the shape scaled to its height, frame the rotor's phase or
// the pose.
void DrawShape(Image& image, int x, int y, int w, int h, Shape shape, int frame, int variant) {
  // The scale comes from the height alone, so the drawings keep their proportions in rectangles of
  // any width. A 160 by 80 rectangle has scale 0.8 and a design width of 200; one of 360 by 160
  // has scale 1.6 and a width of 225.
  Painter p{image, x, y, w, h, h / 100.0};
  const double design = w / p.scale;
  switch (shape) {
    case JET: Jet(p, false); break;
    case ATTACKER: Jet(p, true); break;
    case BOMBER: case TANKER: case AWACS: case TRANSPORT: LargeAircraft(p, shape); break;
    case HELI_ATTACK: case HELI_UTILITY: case HELI_HEAVY: case HELI_SCOUT: Helicopter(p, shape, frame, variant); break;
    case TANK: case IFV: case TANK_DESTROYER: case SPG: case AA_GUN: Tank(p, shape, frame); break;
    case INFANTRY: People(p, true); break;
    case CIVILIANS: People(p, false); break;
    case BATTLESHIP: case WARSHIP: case FRIGATE: case BOAT: case CARRIER: case LANDING: case HOVER: case CARGO:
    case SUBMARINE: case MIDGET:
      Ship(p, shape);
      break;
    case HQ: case BASE: Building(p, shape); break;
    case MISSILE: Missile(p); break;
    // Takes the wheeled shapes, the only ones that are handed the design width. A new shape
    // without a case of its own also lands here and is drawn as a plain wheeled hull.
    default: Wheeled(p, shape, frame, design); break;
  }
  // Runs after the shape is complete, so that it works on the finished silhouette, and is given
  // this rectangle only.
  image.Outline(x, y, w, h, kInk);
}

// A rectangle in pixels of the whole sheet. Its height sets the drawing scale. Rectangles of one
// sheet must not overlap, as they are all drawn into the same image.
struct Cell {
  int x, y, w, h, frame;
};

// The rectangles each unit kind's renderer reads, with the frame (rotor phase or pose) of each.
std::vector<Cell> CellsOf(int kind) {
  std::vector<Cell> cells;
  switch (kind) {
    case 0:
    case 6:
      // One drawing in four sizes, each twice as wide as it is high, hence 200 design units wide
      // at scales 0.8, 0.68, 0.56 and 0.44.
      return {{0, 0, 160, 80, 0}, {160, 0, 136, 68, 0}, {160, 68, 112, 56, 0}, {0, 80, 88, 44, 0}};
    case 5:
      // Four rows of the rotor's turn under each class's first one.
      for (Cell c : {Cell{0, 0, 160, 80, 0}, Cell{160, 0, 136, 68, 0}, Cell{160, 272, 112, 56, 0},
                     Cell{0, 320, 88, 44, 0}}) {
        // The row is both the position in the stack and the rotor phase. The 160 by 80 class fills
        // y = 0 to 320 and the 88 by 44 class follows from there to 496; the two classes on the
        // right also meet, at 272, and end at 496.
        for (int row = 0; row < 4; ++row) cells.push_back({c.x, c.y + row * c.h, c.w, c.h, row});
      }
      return cells;
    case 10: case 12: case 13:
      // A second pose one height lower (read by kinds 12 and 13).
      return {{0, 0, 160, 80, 0}, {160, 0, 136, 68, 0}, {0, 80, 160, 80, 1}, {160, 68, 136, 68, 1}};
    case 11: return {{0, 0, 160, 160, 0}, {160, 0, 136, 136, 0}};
    case 14: return {{0, 0, 220, 80, 0}, {220, 0, 188, 68, 0}};
    case 1: case 7: return {{0, 0, 320, 120, 0}};
    case 31: return {{0, 0, 18, 18, 0}};
    default: return {{0, 0, 360, 160, 0}};
  }
}

}  // namespace

// Each constant is a design point times the scale of the kind's first rectangle, less the offset
// of the effect's own picture. The results may be negative, since a flash at the very front of a
// unit belongs partly or wholly left of its picture.
void MuzzleOf(int category, int kind, int pattern, std::int32_t& x, std::int32_t& y) {
  // Points in pixels of the kind's largest picture. A gun flash's picture has its flash at (10, 6)
  // (raised at aircraft: (10, 9); drawn mirrored: (1, 6)), a large gun flash's at (58, 25); a
  // level missile's picture is centred 30 right of and 8 below its start, a bomb's 30 and 22;
  // the climbing and diagonal launches start at the rail's tip, the vertical ones 7 left of the
  // missile, a torpedo 40 right of the tube.
  struct Point {
    int x, y;
  };
  auto at = [&](Point p) { x = p.x, y = p.y; };
  auto gun = [&](Point tip) { at({tip.x - 10, tip.y - 6}); };
  auto bigGun = [&](Point tip) { at({tip.x - 58, tip.y - 25}); };
  auto missile = [&](Point pylon) { at({pylon.x - 30, pylon.y - 8}); };
  // Set first because the missile kind returns without choosing a point and so reports (0, 0).
  x = y = 0;
  const Shape shape = ShapeOf(category);
  const bool flash = pattern == 31 || pattern == 32 || pattern == 44 || pattern == 55;
  const bool bigFlash = pattern == 34 || pattern == 35 || pattern == 36 || pattern == 43;
  // The kind is tested before the shape because it fixes the scale of the picture. Vehicles are
  // left for the second switch, where the position of the weapon depends on the shape.
  switch (kind) {
    case FIGHT_KIND_JETS:
    case FIGHT_KIND_PROPS:
      // The tip of the nose at design (4, 52) is pixel (3, 42) at scale 0.8; taking off the
      // flash's (10, 6) gives (-7, 36).
      if (flash) return gun({3, 42});
      if (pattern == 5 || pattern == 6) return at({50, 32});
      // The store drawn by Jet at (100, 68) is pixel (80, 54) at scale 0.8, and the missile's
      // picture then starts at (50, 46). For bombs the line above has already taken off (30, 22)
      // from the same store, giving (50, 32).
      return missile({80, 54});
    case FIGHT_KIND_LARGE_JET:
    case FIGHT_KIND_LARGE_PROP:
      if (pattern == 42 || pattern == 49) return at({313, 42});  // the tail gun, firing backwards
      if (flash) return gun({2, 67});
      // The middle of the bomb bay, design (125, 64), is pixel (150, 77) at scale 1.2; less (30,
      // 22) that is (120, 55).
      if (pattern == 5 || pattern == 6) return at({120, 55});
      if (pattern == 39) return at({130, 69});
      return missile({142, 82});
    case FIGHT_KIND_HELICOPTERS:
      if (flash) return gun({3, 53});
      if (pattern == 39) return at({28, 53});
      return missile({48, 61});
    case FIGHT_KIND_INFANTRY:
      if (flash) return at({9, 77});
      return at({19, 78});
    case FIGHT_KIND_LAUNCHERS: return at({113, 37});
    // The bow at design (2, 70) is pixel (3, 112) at scale 1.6; moving 40 right and 8 up gives
    // (43, 104).
    case FIGHT_KIND_SUBMARINE: return at({43, 104});
    case FIGHT_KIND_SHIP:
    case FIGHT_KIND_BOAT:
      if (shape == CARRIER) return gun({10, 70});
      if (bigFlash) return bigGun({13, 86});
      // The forward gun's muzzle at design (8, 54), at scale 1.6. The large flash above uses the
      // same tip and differs only in the offset taken off.
      if (flash) return gun({13, 86});
      if (shape == BOAT) return at({256, 88});
      if (pattern == 41 || pattern == 19 || pattern == 20) return at({224, 86});
      return at({223, 86});  // the vertical launch cells
    case FIGHT_KIND_BUILDING:
    case FIGHT_KIND_SITE:
      if (pattern == 33) {
        // Against aircraft the raised point, otherwise the level one: two 16-bit halves.
        x = static_cast<std::int32_t>((static_cast<std::uint32_t>(-10 & 0xFFFF) << 16) | 20);
        y = static_cast<std::int32_t>((90u << 16) | 60);
        return;
      }
      if (bigFlash) return bigGun({20, 110});
      if (flash) return gun({48, 92});
      return at({185, 60});
    case FIGHT_KIND_MISSILES: return;
    default: break;
  }
  // Vehicles: the gun's muzzle, the launcher's rail, or the bed.
  switch (shape) {
    case TANK: return pattern == 44 ? gun({56, 29}) : bigGun({0, 34});
    case IFV: return bigFlash ? bigGun({24, 26}) : flash ? gun({56, 29}) : at({80, 22});
    case APC:
    case SCOUT: return bigFlash ? bigGun({64, 27}) : gun({64, 27});
    case TANK_DESTROYER: return at({42, 13});
    // Taken from the raised barrel, whose tip at (6, 4) is pixel (5, 3) at scale 0.8, not from the
    // level one that Tank draws for pose 0. The towed gun and the rocket pod below also use their
    // raised positions.
    case SPG: return bigGun({5, 3});
    case TOWED_GUN: return bigGun({16, 11});
    case ROCKETS: return missile({48, 24});
    case AA_GUN:
      if (pattern == 33) {
        // Same packing as for buildings. The level tip (8, 27) less (10, 6) gives (-2, 21) for the
        // high halves; the raised tip (32, 3) less (10, 9) gives (22, -6) for the low ones. The
        // low half of y is masked as well, because the sign bits of -6 would otherwise overwrite
        // the 21 above it.
        x = static_cast<std::int32_t>((static_cast<std::uint32_t>(-2 & 0xFFFF) << 16) | 22);
        y = static_cast<std::int32_t>((21u << 16) | static_cast<std::uint32_t>(-6 & 0xFFFF));
        return;
      }
      return gun({8, 27});
    case SAM: return pattern == 10 || pattern == 12 || pattern == 14 || pattern == 16 || pattern == 52 ? at({65, 32}) : at({56, 10});
    default: return flash ? gun({56, 29}) : at({50, 30});
  }
}

std::vector<NamedFile> UnitPictures(int category, int kind, int number) {
  const std::vector<Cell> cells = CellsOf(kind);
  int width = 0, height = 0;
  // The sheet is just large enough for the furthest right and bottom edges. The four sizes of kind
  // 0, for example, need 296 by 124 pixels.
  for (const Cell& c : cells) width = std::max(width, c.x + c.w), height = std::max(height, c.y + c.h);
  std::vector<NamedFile> files;
  const bool sides = kind == FIGHT_KIND_HELICOPTERS;
  // Helicopters get two files, variants 1 and 2, which differ in paint; any other kind gets a
  // single file with variant 0.
  for (int variant = sides ? 1 : 0; variant <= (sides ? 2 : 0); ++variant) {
    Image image(width, height);
    for (const Cell& c : cells) DrawShape(image, c.x, c.y, c.w, c.h, ShapeOf(category), c.frame, variant);
    // The caller's number counts from one and the sprite index from zero, so a number of 0 would
    // ask for index -1.
    files.push_back({FightSpriteFile(FIGHT_SPRITE_UNIT, number - 1, variant), image.Tvrf()});
  }
  return files;
}

}  // namespace battle_art
