/*
 * Runs one scenario's air strike by answering the caller's questions about what to buy and where
 * an aircraft goes. StrikeWantsType alternates covers and bombers by counting what the nation has,
 * and StrikeGoal holds aircraft in the airport until a wave is ready, then sends bombers at the
 * target and escorts after them. The caller's BomberStrike carries the launch decision between
 * calls within a turn. Ask for the bombers' goals and move them before the escorts', because
 * escorts follow the bombers' current cells.
 */
#include "campaign_plan_9_1.h"

#include "model/capture.h"
#include "model/hex.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

constexpr u16 kElectronicWarfare = 5;  // the category whose aircraft cover others against guided missiles

const WeaponRecord* TypeOf(u16 party) {
  const PartyRecord& p = GetPartyTable()[party];
  return p.weapon < WEAPON_COUNT ? &GetWeaponTable()[p.weapon] : nullptr;
}
bool IsAircraft(const WeaponRecord& w) { return w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR; }
bool BombsSites(const WeaponRecord& w) { return (w.abilities & ABILITY_BOMB_BUILDINGS) != 0 && IsAircraft(w) && w.cargoCapacity == 0; }
bool IsBomber(u16 party) {
  const WeaponRecord* w = TypeOf(party);
  return w && BombsSites(*w) && !(GetPartyTable()[party].status & PARTYST_FIELDED);
}
bool IsEscort(u16 party) {
  const WeaponRecord* w = TypeOf(party);
  return w && IsAircraft(*w) && !BombsSites(*w) && w->cargoCapacity == 0 && !(GetPartyTable()[party].status & PARTYST_FIELDED);
}
bool InAirport(const PartyRecord& p) { return (p.status & (PARTYST_STOWED | PARTYST_HANGAR)) != 0; }

// Nations count from 1, each owning one block of the party table; LastOf is one past the block's
// end.
u16 FirstOf(u16 nation) { return static_cast<u16>((nation - 1) * PARTIES_PER_NATION); }
u16 LastOf(u16 nation) { return static_cast<u16>(nation * PARTIES_PER_NATION); }
int Dist(int x1, int y1, int x2, int y2) {
  return GetHexDistance(static_cast<u16>(x1), static_cast<u16>(y1), static_cast<u16>(x2), static_cast<u16>(y2));
}

// Counts the wave once a turn: it leaves when enough bombers are ready in the airport, or when the
// airport is full and one is.
void LookAtWave(BomberStrike& strike, u16 nation) {
  const u16 turn = GetGameState()->turn;
  // The decision must outlast the first departure: with a wave of 2, a recount after one bomber
  // left would find 1 ready and ground the other.
  if (strike.looked == turn) return;
  int ready = 0, stowed = 0;
  for (u16 q = FirstOf(nation); q < LastOf(nation); ++q) {
    const PartyRecord& r = GetPartyTable()[q];
    if (!TypeOf(q) || !InAirport(r) || r.x != strike.airport.x || r.y != strike.airport.y) continue;
    // Parties of every type count here, since the total is compared with the site's capacity.
    ++stowed;
    ready += IsBomber(q) && FindBombSlot(q) != NO_INDEX;
  }
  const u16 site = IsOnMap(strike.airport.x, strike.airport.y) ? GetMapCell(strike.airport.x, strike.airport.y)->site : NO_INDEX;
  const int capacity = site < SITE_COUNT ? GetSiteTable()[site].capacity : 0;
  strike.looked = turn;
  strike.launching = ready >= strike.wave || (ready > 0 && stowed >= capacity);
}

}  // namespace

BomberStrike BomberStrikeFor(const std::string& scenario) {
  BomberStrike strike;
  if (scenario == "QTV2002_9-1") {
    strike.airport = POINT{11, 38};
    strike.bombers = 10;
  }
  return strike;
}

bool IsStrikeAirport(const BomberStrike& strike, int x, int y) {
  return strike.Active() && strike.airport.x == x && strike.airport.y == y;
}

bool IsStrikeEscort(const BomberStrike& strike, u16 party) { return strike.Active() && IsEscort(party); }

bool StrikeWantsType(const BomberStrike& strike, u16 nation, u16 weapon, int orderedBombers, int orderedEscorts) {
  if (!strike.Active() || weapon >= WEAPON_COUNT) return false;
  const WeaponRecord& w = GetWeaponTable()[weapon];
  int bombers = orderedBombers, covers = orderedEscorts;
  for (u16 q = FirstOf(nation); q < LastOf(nation); ++q) {
    const PartyRecord& r = GetPartyTable()[q];
    bombers += IsBomber(q);
    // A wave that waits in the airport takes one cover with it.
    covers += TypeOf(q) && TypeOf(q)->category == kElectronicWarfare && InAirport(r) && r.x == strike.airport.x &&
              r.y == strike.airport.y;
  }
  // Orders placed this phase count too: 9 bombers on the map and 1 ordered reach a limit of 10,
  // which also ends the buying of covers.
  if (bombers >= strike.bombers) return false;
  // Until a cover is waiting or ordered, bombers are refused; once the cover flies off, the count
  // returns to 0 and the next order is a cover again.
  if (covers == 0) return w.category == kElectronicWarfare && IsAircraft(w);
  return BombsSites(w);
}

bool StrikeGoal(BomberStrike& strike, u16 nation, u16 party, POINT target, POINT& at, bool& stay) {
  if (!strike.Active() || !IsOnMap(target.x, target.y)) return false;
  const bool bomber = IsBomber(party) && FindBombSlot(party) != NO_INDEX;
  if (!bomber && !IsEscort(party)) return false;
  const PartyRecord& p = GetPartyTable()[party];
  if (InAirport(p)) {
    LookAtWave(strike, nation);
    // Aircraft stored at any other airport stay put, even while a wave is launching.
    stay = !strike.launching || p.x != strike.airport.x || p.y != strike.airport.y;
    at = stay ? POINT{p.x, p.y} : target;
    return true;
  }
  stay = false;
  if (bomber) {
    at = target;
    return true;
  }
  // An escort keeps beside the bomber nearest the target; with none out it does as any aircraft.
  int best = 1 << 30;
  POINT lead{};
  for (u16 q = FirstOf(nation); q < LastOf(nation); ++q) {
    const PartyRecord& r = GetPartyTable()[q];
    // A bomber that has used up its bombs can still be the leader here, unlike in the goal test
    // above.
    if (!IsBomber(q) || InAirport(r) || r.x >= MAP_SIZE) continue;
    const int d = Dist(r.x, r.y, target.x, target.y);
    if (d < best) {
      best = d;
      lead = POINT{r.x, r.y};
    }
  }
  // The caller gets false with the goal unset.
  if (best == (1 << 30)) return false;
  at = lead;
  return true;
}
