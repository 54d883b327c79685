/*
 * Runs the supply and replenishment phases for the current nation and answers which parties may
 * draw on which supplier or site. Both phase functions do nothing unless the nation is valid and
 * the game is in their phase, then walk the nation's block of party slots and skip free ones.
 * Supply happens directly through RefillParty, with a neighbouring supplier's stock lowered when
 * something was taken; replenishment is handed to ReplenishParty after place, ownership and
 * strength are checked.
 */
#include "model/supply.h"

#include <algorithm>

#include "model/combat.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/replenishment.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

constexpr u16 FORTRESS_KIND = 0x20;  // WeaponRecord +46: may go into a fortress

const WeaponRecord* TypeOf(const PartyRecord& p) {
  return p.weapon < WEAPON_COUNT ? GetWeaponTable() + p.weapon : nullptr;
}

const PartyRecord* LiveParty(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

// Ground and low-air units, and the high-air units that may use ground facilities.
bool UsesGroundFacilities(const WeaponRecord& w) {
  return w.domain == DOMAIN_GROUND || w.domain == DOMAIN_LOW_AIR ||
         (w.domain == DOMAIN_HIGH_AIR && (w.supplyFlags & SUPPLYFL_VTOL));
}

// Whether a supply unit of this category serves a party of this type.
bool Serves(u16 category, const WeaponRecord& w) {
  switch (category) {
    case CATEGORY_SUPPLY_TRUCK:
      return UsesGroundFacilities(w);
    case CATEGORY_AERIAL_TANKER:
      return w.domain == DOMAIN_HIGH_AIR;
    case CATEGORY_SUPPLY_SHIP:
      return w.domain == DOMAIN_SEA || w.domain == DOMAIN_UNDERWATER;
    default:
      return false;
  }
}

// The first neighbour of the party's cell holding a party of the current nation that serves it;
// 65535 when none does.
u16 FindSupplier(const PartyRecord& p, const WeaponRecord& w) {
  if (!IsOnMap(p.x, p.y)) return NO_INDEX;
  const u16 nation = GetGameState()->nation;
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(p.x, p.y, around);
  for (const CellInfo& c : around) {
    if (!c.partyRecord || !c.weaponRecord || GetPartyNation(c.party) != nation) continue;
    if (Serves(c.weaponRecord->category, w)) return c.party;
  }
  return NO_INDEX;
}

// The result -1 stands for no such slot; GetSupplyStock turns it into 0 and SetSupplyStock into no
// change.
int SupplySlot(const PartyRecord& party) {
  const WeaponRecord* w = TypeOf(party);
  if (!w) return -1;
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) {
    if (w->slots[i].kind == SLOTKIND_SUPPLIES) return i;
  }
  return -1;
}

// A rank base of 50 gives 50 / 10 + 8 = 13 points, capped at MAX_READINESS. The mark is cleared on
// both paths, so a fight costs one recovery.
void RecoverReadiness(u16 party, PartyRecord& p) {
  if (!(p.status & PARTYST_FOUGHT)) {
    p.readiness = static_cast<u16>(std::min(p.readiness + GetRankBase(party) / 10 + 8, MAX_READINESS));
  }
  p.status = static_cast<u16>(p.status & ~PARTYST_FOUGHT);
}

bool CellOwnedByCurrentNation(const PartyRecord& p) {
  return IsOnMap(p.x, p.y) && GetMapCell(p.x, p.y)->owner == GetGameState()->nation;
}

}  // namespace

void Phase2Supply() {
  const GameStateRecord& g = *GetGameState();
  if (!GetNationRecord(g.nation) || g.phase != PHASE_SUPPLY) return;
  // Slots lie in blocks of 200: nation 3 has parties 400 to 599.
  const u16 first = static_cast<u16>((g.nation - 1) * PARTIES_PER_NATION);
  for (u16 party = first; party < first + PARTIES_PER_NATION; ++party) {
    PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord* w = TypeOf(p);
    if (!w) continue;
    RecoverReadiness(party, p);
    // Parties aboard or stowed refill without spending any stock here. Being aboard is tested
    // first, so a party whose carrier is gone gets nothing even if it is also marked stowed.
    if (p.status & PARTYST_ABOARD) {
      if (LiveParty(p.carrier)) RefillParty(party);
    } else if (p.status & (PARTYST_STOWED | PARTYST_HANGAR)) {
      RefillParty(party);
    } else if (w->supplyFlags & SUPPLYFL_NEIGHBOUR) {
      // Only the first supplier counts, even when its stock is spent.
      const u16 supplier = FindSupplier(p, *w);
      if (supplier == NO_INDEX) continue;
      PartyRecord& s = GetPartyTable()[supplier];
      const u16 stock = GetSupplyStock(s);
      // The stock test comes first so that a spent supplier refills nobody. A unit is spent only
      // when some value rose: stock 5 becomes 4 after a refill and stays 5 when the party was
      // already full.
      if (stock > 0 && RefillParty(party)) SetSupplyStock(s, static_cast<u16>(stock - 1));
    }
  }
}

void Phase3Replenish() {
  const GameStateRecord& g = *GetGameState();
  if (!GetNationRecord(g.nation) || g.phase != PHASE_REPLENISH) return;
  const u16 first = static_cast<u16>((g.nation - 1) * PARTIES_PER_NATION);
  for (u16 party = first; party < first + PARTIES_PER_NATION; ++party) {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord* w = TypeOf(p);
    if (!w) continue;
    const bool takesSupply = (w->supplyFlags & SUPPLYFL_HANGAR) != 0;
    // A party that takes this supply and is in a hangar itself is settled here and does not go on
    // to the carrier test.
    if ((p.status & PARTYST_HANGAR) && takesSupply) {
      if (CellOwnedByCurrentNation(p) && p.strength < FULL_STRENGTH) ReplenishParty(party);
      continue;
    }
    const PartyRecord* carrier = LiveParty(p.carrier);
    if (!carrier || !(carrier->status & PARTYST_HANGAR) || !takesSupply) continue;
    // The carrier's hangar mark says nothing about its passenger, so the site's type must also
    // accept the passenger's unit type.
    if (CellOwnedByCurrentNation(p) && CanPartyUseSite(GetMapCell(p.x, p.y)->site, party) &&
        p.strength < FULL_STRENGTH) {
      ReplenishParty(party);
    }
  }
}

int RefillParty(u16 party) {
  if (!LiveParty(party)) return 0;
  PartyRecord& p = GetPartyTable()[party];
  // An out-of-range mode falls back to mode 0 instead of reading past the array.
  const ArmamentMode& m = GetWeaponTable()[p.weapon].modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
  int rose = 0;
  // Values are raised, never lowered: fuel above the mode's maximum stays.
  if (p.fuel < m.maxFuel) {
    p.fuel = m.maxFuel;
    rose = 1;
  }
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) {
    if (p.ammo[i] < m.maxAmmo[i]) {
      p.ammo[i] = m.maxAmmo[i];
      rose = 1;
    }
  }
  return rose;
}

u16 GetSupplyStock(const PartyRecord& party) {
  const int slot = SupplySlot(party);
  return slot < 0 ? 0 : party.ammo[slot];
}

void SetSupplyStock(PartyRecord& party, u16 amount) {
  if (const int slot = SupplySlot(party); slot >= 0) party.ammo[slot] = amount;
}

// Ownership is not looked at here; Phase3Replenish checks it first.
int CanPartyUseSite(u16 site, u16 party) {
  const PartyRecord* p = LiveParty(party);
  if (!p || site >= SITE_COUNT || GetSiteTable()[site].type == NO_INDEX) return 0;
  const WeaponRecord& w = GetWeaponTable()[p->weapon];
  switch (GetSiteTable()[site].type) {
    case SITETYPE_CAPITAL:
    case SITETYPE_LARGE_CITY:
    case SITETYPE_MEDIUM_CITY:
    case SITETYPE_SMALL_CITY:
      return UsesGroundFacilities(w);
    case SITETYPE_PORT:
      return w.domain == DOMAIN_SEA || w.domain == DOMAIN_UNDERWATER;
    case SITETYPE_AIRPORT:
      return w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR;
    case SITETYPE_TUNNEL:
      return w.domain == DOMAIN_GROUND;
    case SITETYPE_FORTRESS:
      // A fortress goes by a flag of the unit type, not by its domain.
      return (w.carrierKinds & FORTRESS_KIND) != 0;
    default:
      return 0;
  }
}
