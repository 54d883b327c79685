// The campaign person's own plan for QTV2002_9-1: strategic bombers from its home airport bomb
// the marked enemy capital, whose ruin (durability 0) ends the war as its capture does. The
// capital lies beyond a bomber's round trip, so they fly one way, a wave at a time, and every
// bomb that falls counts: a site does not mend. An electronic-warfare aircraft flies in each wave
// to cover it against guided missiles, and the fighters of the airport go with the first.
#pragma once

#include <string>

#include "model/records.h"
#include "win/user.h"

struct BomberStrike {
  POINT airport{-1, -1};   // builds the bombers, which start from it
  int bombers = 0;         // kept alive at most; 0 for no strike
  int wave = 2;            // bombers that leave the airport together, unless it is full first
  int looked = -1;         // the turn the airport's wave was last counted
  bool launching = false;  // whether its wave leaves that turn
  bool Active() const { return bombers > 0; }
};

// The strike of a scenario; none for the scenarios without one.
BomberStrike BomberStrikeFor(const std::string& scenario);

// For an aircraft of the nation while the strike is on: where it goes this turn, or stay while it
// waits in the airport for its wave. A bomber goes for the target, to bomb it from beside; any
// other aircraft escorts, beside the bomber nearest the target. False for other parties and for a
// bomber with no bombs left.
bool StrikeGoal(BomberStrike& strike, u16 nation, u16 party, POINT target, POINT& at, bool& stay);
// An escort of the strike, which moves after the bombers.
bool IsStrikeEscort(const BomberStrike& strike, u16 party);

// Whether the strike's airport orders the unit type next, with so many already ordered of it
// this phase (bombers, escorts); false for the types it does not build.
bool StrikeWantsType(const BomberStrike& strike, u16 nation, u16 weapon, int orderedBombers, int orderedEscorts);
// Whether the site at x, y is the strike's airport.
bool IsStrikeAirport(const BomberStrike& strike, int x, int y);
