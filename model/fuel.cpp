/*
 * Takes fuel from parties and crashes aircraft that run dry. ConsumeFuel charges the current
 * nation's idle fixed-wing aircraft at the end of its turn, ChargeMoveFuel charges one party for a
 * finished move, and both hand a dry party to CrashParty. They copy its position first, because
 * the record is deleted in the crash, and then free the cell. ConsumeFuel reads the acted marks,
 * so they may be cleared only after its loop.
 */
#include "model/fuel.h"

#include "model/capture.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"

namespace {

constexpr u16 IN_SHELTER = PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR;

bool IsFixedWing(const WeaponRecord& w) { return w.moveType == MOVETYPE_HIGH_AIR && !(w.supplyFlags & SUPPLYFL_VTOL); }

u16 HalfMovement(const WeaponRecord& w, u16 mode) {
  // A mode out of range counts as mode 0, and halves round down: 9 points give 4.
  return static_cast<u16>(w.modes[mode < ARMAMENT_MODE_COUNT ? mode : 0].movement / 2);
}

void ForgetOnCell(u16 x, u16 y, u16 party) {
  // The cell is freed only while it still names this party, so another party's entry survives.
  if (IsOnMap(x, y) && GetMapCell(x, y)->party == party) GetMapCell(x, y)->party = NO_INDEX;
}

}  // namespace

u16 HalfFuelNeed(u16 weapon, u16 mode, u16 cost) {
  if (weapon >= WEAPON_COUNT || !IsFixedWing(GetWeaponTable()[weapon])) return cost;
  const u16 half = HalfMovement(GetWeaponTable()[weapon], mode);
  // With 12 movement points a move of cost 3 takes 6 and one of cost 8 takes 8.
  return cost > half ? cost : half;
}

void ConsumeFuel() {
  const u16 nation = GetGameState()->nation;
  if (!GetNationRecord(nation)) return;
  bool crashed = false;
  const u16 first = static_cast<u16>((nation - 1) * PARTIES_PER_NATION);
  for (u16 party = first; party < first + PARTIES_PER_NATION; ++party) {
    PartyRecord& p = GetPartyTable()[party];
    if (p.weapon >= WEAPON_COUNT || (p.status & (PARTYST_ACTED | IN_SHELTER))) continue;
    const WeaponRecord& w = GetWeaponTable()[p.weapon];
    if (!IsFixedWing(w)) continue;
    const u16 need = HalfMovement(w, p.mode);
    // Stops at 0 where the unsigned subtraction would wrap; fuel 6 with need 6 also ends in a
    // crash.
    p.fuel = static_cast<u16>(p.fuel > need ? p.fuel - need : 0);
    if (p.fuel != 0) continue;
    const u16 x = p.x, y = p.y;
    if (CrashParty(party)) {
      ForgetOnCell(x, y, party);
      crashed = true;
    }
  }
  ClearMovedFlags();
  if (crashed) {
    ClearMoveGridCosts(GetMoveGrid());
    ResetMoveGridMarks(GetMoveGrid());
    GetGameHost().RedrawMap();
  }
}

void ClearMovedFlags() {
  if (const u16 nation = GetGameState()->nation; GetNationRecord(nation)) {
    PartyRecord* parties = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
    for (int i = 0; i < PARTIES_PER_NATION; ++i) {
      parties[i].status = static_cast<u16>(parties[i].status & ~PARTYST_ACTED);
    }
  }
  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) sites[i].fielded = 0;
}

int CrashParty(u16 party) {
  if (party >= PARTY_COUNT) return 0;
  PartyRecord& p = GetPartyTable()[party];
  const u16 moveType = p.weapon < WEAPON_COUNT ? GetWeaponTable()[p.weapon].moveType : NO_INDEX;
  if ((moveType != MOVETYPE_HIGH_AIR && moveType != MOVETYPE_LOW_AIR) || (p.status & IN_SHELTER)) {
    p.fuel = 0;
    return 0;
  }
  const NationRecord* n = GetNationRecord(GetPartyNation(party));
  // The notice opens before KillParty, while the slot still holds the party it is about.
  if (n->controller != NATION_CTRL_COMPUTER) GetGameHost().OpenFallDialog(party, 1);
  KillParty(party);
  return 1;
}

int ChargeMoveFuel(u16 party, u16 cost) {
  if (party >= PARTY_COUNT || GetPartyTable()[party].weapon >= WEAPON_COUNT) return 0;
  PartyRecord& p = GetPartyTable()[party];
  const u16 need = HalfFuelNeed(p.weapon, p.mode, cost);
  // Fuel equal to the need is not enough: 10 left for a need of 10 brings an aircraft down.
  if (p.fuel > need) {
    p.fuel = static_cast<u16>(p.fuel - need);
    return 0;
  }
  const u16 x = p.x, y = p.y;
  if (!CrashParty(party)) return 0;
  ForgetOnCell(x, y, party);
  return 1;
}
