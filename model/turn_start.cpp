/*
 * Works out the current nation's market rate, funds and turn statistics. All three draw on one
 * site income sum, which is computed afresh at each call. Fielded parties are cleared over the
 * whole party table, while fielding goes through the current nation's missile bases.
 */
#include "model/turn_start.h"

#include <algorithm>
#include <cstdint>

#include "model/capture.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "model/war_stats.h"

namespace {

constexpr u16 RATING_FROM_TURN = 4;

}  // namespace

void UpdateNationRating() {
  const GameStateRecord& g = *GetGameState();
  NationRecord* n = GetNationRecord(g.nation);
  if (!n || g.turn < RATING_FROM_TURN) return;
  // In 64 bits: a large production cost times 17, or times 100 below, overflows 32.
  const WarStatsRecord* last = GetWarStatsRecord(g.nation, g.turn - 1u);
  // A cost of 1000 gives 1700, an income of 500 cuts that to 3, and an old rate of 100 gives (300
  // + 300) / 4 = 150. The divisions truncate. With no income x stays undivided, so a sizeable cost
  // drives the rate to its maximum.
  std::int64_t x = (last ? std::int64_t{last->productionCost} : 0) * 17 / 10;
  if (const u32 income = SiteIncome(g.nation)) x /= income;
  const std::int64_t rate = (x * 100 + 3 * std::int64_t{n->marketRate}) / 4;
  n->marketRate = static_cast<u16>(std::clamp(rate, std::int64_t{MIN_MARKET_RATE}, std::int64_t{MAX_MARKET_RATE}));
}

u32 SiteIncome(u16 nation) {
  if (!GetNationRecord(nation)) return 0;
  u32 sum = 0;
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    if (s.owner != nation || s.durability == 0) continue;
    // The range test relies on the four city types being numbered in a row, and it keeps types
    // without a row, whose lookup gives null, from being dereferenced.
    if (s.type >= SITETYPE_CAPITAL && s.type <= SITETYPE_SMALL_CITY) sum += GetSiteTypeRow(s.type)->income;
  }
  return sum;
}

void TurnStartIncome() {
  const GameStateRecord& g = *GetGameState();
  NationRecord* n = GetNationRecord(g.nation);
  if (!n || g.phase != PHASE_TURNSTART) return;
  if (g.turn >= 2) {
    // Added in 64 bits so the sum cannot wrap before the cap is applied.
    const std::uint64_t funds = std::uint64_t{n->funds} + SiteIncome(g.nation);
    n->funds = static_cast<u32>(std::min<std::uint64_t>(funds, MAX_WAR_FUNDS));
  }
  if (g.turn > 0) SnapshotNationIncome(g.nation);
}

void SnapshotNationStatistics(u16 nation) {
  SnapshotSitesOwned(nation);
  SnapshotParties(nation);
  SetTurnIncome(nation, 0);
}

void SnapshotNationIncome(u16 nation) {
  SetTurnIncome(nation, SiteIncome(nation));
  SnapshotSitesOwned(nation);
  SnapshotParties(nation);
}

u16 FindCapital(u16 nation, u16& x, u16& y) {
  const SiteRecord* sites = GetSiteTable();
  for (u16 i = 0; i < SITE_COUNT; ++i) {
    if (sites[i].type == SITETYPE_CAPITAL && sites[i].owner == nation) {
      x = sites[i].x;
      y = sites[i].y;
      return i;
    }
  }
  const NationRecord* n = GetNationRecord(nation);
  // Without a nation record both coordinates become NO_INDEX, so a caller tests them with IsOnMap
  // before use.
  x = n ? n->capitalX : NO_INDEX;
  y = n ? n->capitalY : NO_INDEX;
  return NO_INDEX;
}

// The cell is emptied only while it names this very party, so another party standing there keeps
// its entry. The record is cleared last because its position leads to the cell.
void RemoveSiteWeaponParties() {
  PartyRecord* parties = GetPartyTable();
  for (u16 i = 0; i < PARTY_COUNT; ++i) {
    PartyRecord& p = parties[i];
    if (!(p.status & PARTYST_FIELDED)) continue;
    // A cell must not go on naming a party that is gone.
    if (IsOnMap(p.x, p.y) && GetMapCell(p.x, p.y)->party == i) GetMapCell(p.x, p.y)->party = NO_INDEX;
    ClearPartyRecord(i);
  }
}

void RunSiteWeaponProduction() {
  const u16 nation = GetGameState()->nation;
  const SiteRecord* sites = GetSiteTable();
  for (u16 i = 0; i < SITE_COUNT; ++i) {
    if (sites[i].type == SITETYPE_MISSILE_BASE && sites[i].owner == nation) {
      CreateSiteWeaponParty(sites[i].x, sites[i].y, NO_INDEX, i);
    }
  }
}
