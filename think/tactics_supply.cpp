// Letters C, D, V: bring parties to their supply and supply parties to the parties they serve.
#include <algorithm>
#include <cstring>

#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/supply.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "think/orders.h"
#include "think/tactics.h"
#include "think/think.h"

namespace {

constexpr u16 CLASS_CARRIER = 6;
constexpr u16 CATEGORY_TANKER = 10, CATEGORY_SUPPLY_TRUCK = 32, CATEGORY_SUPPLY_SHIP = 47;
constexpr u16 CATEGORY_CARRIER = 42, CATEGORY_LIGHT_CARRIER = 43;

bool IsSupplyCategory(u16 c) { return c == CATEGORY_TANKER || c == CATEGORY_SUPPLY_TRUCK || c == CATEGORY_SUPPLY_SHIP; }

// Whether a supply party's category serves a domain.
bool Serves(u16 category, u16 domain) {
  // Each listed domain has one supply category: a supply truck serves ground and low air but not
  // the sea. Domains outside the list are served by any category.
  switch (domain) {
    case DOMAIN_HIGH_AIR: return category == CATEGORY_TANKER;
    case DOMAIN_LOW_AIR:
    case DOMAIN_GROUND: return category == CATEGORY_SUPPLY_TRUCK;
    case DOMAIN_SEA:
    case DOMAIN_UNDERWATER: return category == CATEGORY_SUPPLY_SHIP;
    default: return true;
  }
}

// The site type's kinds word holds the domain.
bool SiteHoldsDomain(const SiteRecord& s, u16 domain) {
  const SiteTypeRecord* row = GetSiteTypeRow(s.type);
  // A site type without a row holds none of the listed domains. Sea and underwater share one bit.
  const u16 kinds = row ? row->kinds : 0;
  switch (domain) {
    case DOMAIN_HIGH_AIR: return kinds & 0x1;
    case DOMAIN_LOW_AIR: return kinds & 0x8;
    case DOMAIN_GROUND: return kinds & 0x2;
    case DOMAIN_SEA:
    case DOMAIN_UNDERWATER: return kinds & 0x4;
    default: return true;
  }
}

// A cell that shows no party passes as well, so this asks only that no unallied party is in the
// way.
bool PartyShownIsAllied(const MapCell& cell) {
  return cell.party == NO_INDEX || IsAllied(GetThinkContext().nation, GetPartyNation(cell.party));
}

bool CarrierHasRoom(const PartyRecord& carrier, const WeaponRecord& type) {
  u16 cargo[CARGO_COUNT];
  std::memcpy(cargo, carrier.cargo, sizeof cargo);
  return HasFreePlace(cargo, CARGO_COUNT, type.cargoCapacity);
}

// Whether the carrier takes the cursor's aircraft; inPort: only the two carrier categories count.
bool TakesAircraft(u16 carrierIndex, bool inPort) {
  const PartyRecord* carrier = GetUnit(carrierIndex);
  const WeaponRecord* type = carrier ? GetUnitType(*carrier) : nullptr;
  if (!type || GetPartyNation(carrierIndex) != GetThinkContext().nation) return false;
  if (type->thinkClass != CLASS_CARRIER) return false;
  if (!CarrierHasRoom(*carrier, *type)) return false;
  const u16 boarding = CursorType().carrierKinds;
  // The two carrier categories ask different bits: an aircraft with only 0x10 boards the light
  // carrier but not the other. Any further category of the class takes aircraft without a bit,
  // though not in a port.
  if (type->category == CATEGORY_CARRIER) return boarding & 0x1;
  if (type->category == CATEGORY_LIGHT_CARRIER) return boarding & 0x10;
  return !inPort;
}

void Score(MoveGridCell& g, u16 x, u16 y) {
  const PartyRecord& p = CursorParty();
  g.score = ScoreByDistance(p.x, p.y, x, y);
}

}  // namespace

// On success the carrier's index goes into the cost word, where C finds it. On failure the grid is
// unchanged, so MarkSupplyGoals can go on to the next kind of goal.
int MarkCarrierGoal(u16 x, u16 y) {
  MoveGridCell* g = GridCell(x, y);
  const MapCell* cell = ThinkCell(x, y);
  if (!g || !cell || CursorType().domain != DOMAIN_HIGH_AIR || g->mark != MOVE_MARK_REACH) return 0;
  // Outside a port the carrier is the party shown on the cell; in a port it is looked for in the
  // site's stock, where the first that takes the aircraft wins.
  if (cell->terrain != SITETYPE_PORT) {
    if (cell->party == NO_INDEX || !TakesAircraft(cell->party, false)) return 0;
    Score(*g, x, y);
    g->total = cell->party;
    return 1;
  }
  const SiteRecord* s = GetSite(cell->site);
  if (!s || !IsAllied(GetThinkContext().nation, cell->owner)) return 0;
  u16 stock[SITE_STOCK_COUNT];
  std::memcpy(stock, s->stock, sizeof stock);
  const int n = std::min<int>(s->capacity, SITE_STOCK_COUNT);
  for (int i = 0; i < n; ++i) {
    if (stock[i] < PARTY_COUNT && TakesAircraft(stock[i], true)) {
      Score(*g, x, y);
      g->total = stock[i];
      return 1;
    }
  }
  return 0;
}

int MarkSiteSupplyGoal(u16 x, u16 y, int need) {
  MoveGridCell* g = GridCell(x, y);
  const MapCell* cell = ThinkCell(x, y);
  const u16 own = GetThinkContext().nation;
  if (!g || !cell || g->mark != MOVE_MARK_REACH || !PartyShownIsAllied(*cell)) return 0;
  const SiteRecord* s = GetSite(cell->site);
  if (!s || s->type == NO_INDEX || !IsAllied(own, s->owner)) return 0;
  // The need decides which site flag is asked. Need 1 is met by an allied site with 0x1; need 2
  // asks for 0x2 and for a site of the nation itself, so an ally's site is not enough.
  if (need == 1 && !(s->flags & 0x1)) return 0;
  if (need == 2 && (!(s->flags & 0x2) || s->owner != own)) return 0;
  if (s->durability == 0 || !SiteHasFreePlace(*s) || !SiteHoldsDomain(*s, CursorType().domain)) return 0;
  if (!(CursorType().supplyFlags & 0x1)) return 0;
  Score(*g, x, y);
  g->total = GOAL_SITE;
  return 1;
}

// The goal is the supply party's cell, but what counts is whether a cell beside it is reached,
// since the party is supplied from next to it.
int MarkSupplyPartyGoal(u16 x, u16 y) {
  const WeaponRecord& w = CursorType();
  const MapCell* cell = ThinkCell(x, y);
  if (!cell || !(w.supplyFlags & (0x4 | 0x8)) || IsSupplyCategory(w.category)) return 0;
  const PartyRecord* s = GetUnit(cell->party);
  const WeaponRecord* st = s ? GetUnitType(*s) : nullptr;
  if (!st || GetPartyNation(cell->party) != GetThinkContext().nation || !IsSupplyCategory(st->category)) return 0;
  // A supply party with an empty stock, one that is not free or one of the wrong category for this
  // domain is no goal.
  if (!Serves(st->category, w.domain) || GetSupplyStock(*s) == 0 || !IsUnitFree(*s)) return 0;
  int marked = 0;
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 nx, ny;
    GetHexNeighbour(x, y, d, nx, ny);
    MoveGridCell* n = GridCell(nx, ny);
    if (!n || n->mark != MOVE_MARK_REACH) continue;
    MoveGridCell& own = *GridCell(x, y);
    own.total = GOAL_SUPPLY_PARTY;
    // The score goes to the supply party's own cell, measured to the neighbour. Each free reached
    // neighbour overwrites it, so the last in direction order counts.
    if (ThinkCell(nx, ny)->party == NO_INDEX) Score(own, nx, ny);
    marked = 1;
  }
  return marked;
}

void MarkSupplyGoals(u16 a, int need) {
  SearchOwnMove(a);
  ForEachCell([&](u16 x, u16 y, MoveGridCell&, const MapCell& cell) {
    if (cell.site == NO_INDEX && cell.party == NO_INDEX) return;
    // The three kinds share the score and cost words, so the first that succeeds must end the
    // attempts: carrier, then site, then supply party.
    if (!MarkCarrierGoal(x, y) && !MarkSiteSupplyGoal(x, y, need)) MarkSupplyPartyGoal(x, y);
  });
}

// The goal is chosen over param2 moves, and a second search over one move tells whether it is
// reached this turn. With move power 4 and param2 3 the first search has 12 and the second 4, so a
// site at cost 9 is chosen but only approached.
void ThinkCmdC() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  if (p.status & (PARTYST_STOWED | PARTYST_HANGAR)) return;
  if (!(w.supplyFlags & (0x1 | 0x4 | 0x8))) return;
  const int need = IsNeedSupply();
  if (need == 0 || !IsUnitReady(p)) return;
  const u16 m = GetMovePower(p, w);
  const u16 r = static_cast<u16>(m * GetThinkContext().command.param2);
  MarkSupplyGoals(r, need);
  u16 x = 0, y = 0;
  if (!SelBestCell(MOVE_MARK_REACH, 1, x, y)) return;
  // The marker lives in the accumulated-cost word: read it before the next search.
  const u16 marker = GridCell(x, y)->total;
  SearchFromParty(w, m, 0, 0);
  const bool reach = MarkAt(x, y) == MOVE_MARK_REACH;
  // A value below PARTY_COUNT is read as a carrier's index, so both goal markers must lie at or
  // above it.
  if (marker < PARTY_COUNT) {
    if (reach) {
      PutLoadOrder(1, x, y, marker);
    } else {
      ApproachCell(x, y);
    }
  } else if (marker == GOAL_SITE) {
    if (reach) {
      PutStoreOrder(1, x, y);
    } else {
      ApproachCell(x, y);
    }
  } else if (marker == GOAL_SUPPLY_PARTY) {
    // The cell is held by the supply party, so it is only moved toward, with the wide allowance
    // and without regard to the result of the second search.
    MoveTowardCell(r, x, y);
  }
}

void ScoreSupplyNeighbourhood(u16 a) {
  SearchOwnMove(a);
  const u16 own = GetThinkContext().nation;
  ForEachCell([&](u16 x, u16 y, MoveGridCell& g, const MapCell& cell) {
    if (g.mark != MOVE_MARK_REACH || cell.party != NO_INDEX) return;
    u16 count = 0;
    for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
      u16 nx, ny;
      GetHexNeighbour(x, y, d, nx, ny);
      const MapCell* n = ThinkCell(nx, ny);
      // The comparison adds 0 or 1, so the score is the number of own parties around the cell. A
      // cell with three scores 3, and one with none stays below the minimum of 1 that D asks for.
      count += n && n->party < PARTY_COUNT && GetPartyNation(n->party) == own;
    }
    g.score = count;
  });
}

void ThinkCmdD() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  if (!IsSupplyCategory(w.category)) return;
  const MapCell* cell = ThinkCell(p.x, p.y);
  const u16 self = GetThinkContext().party;
  // If another party is shown on this cell, the supply party is stowed or carried and stays out of
  // this tactic.
  if (!cell || (cell->party != NO_INDEX && cell->party != self)) return;
  const u16 own = GetThinkContext().nation;
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 nx, ny;
    GetHexNeighbour(p.x, p.y, d, nx, ny);
    const MapCell* n = ThinkCell(nx, ny);
    const PartyRecord* t = n ? GetUnit(n->party) : nullptr;
    const WeaponRecord* tw = t ? GetUnitType(*t) : nullptr;
    if (!tw || GetPartyNation(n->party) != own || !Serves(w.category, tw->domain)) continue;
    // A party that can be served already stands beside it, so a move order to its own cell holds
    // the supply party in place.
    PutMoveOrder(p.x, p.y);
    return;
  }
  // Readiness is asked only now, so a party that cannot move can still be told to hold its place
  // above.
  if (!IsUnitReady(p)) return;
  // Here param2 is the search allowance itself, not a number of moves, so the chosen cell can lie
  // beyond this turn's reach.
  ScoreSupplyNeighbourhood(GetThinkContext().command.param2);
  u16 x = 0, y = 0;
  if (!SelBestCell(MOVE_MARK_REACH, 1, x, y)) return;
  SearchFromParty(w, GetMovePower(p, w), 0, 0);
  // The second search covers one move. A cell beyond it, or one that shows a party, is approached
  // instead of entered.
  if (MarkAt(x, y) != MOVE_MARK_REACH || ThinkCell(x, y)->party != NO_INDEX) {
    ApproachCell(x, y);
  } else {
    PutMoveOrder(x, y);
  }
}

// Refilling needs a cell the nation itself owns; an ally's is not enough. The site must also
// stand, have a free place, carry flag 0x2 and hold the party's domain.
void ScoreRefillSites(u16 a) {
  SearchOwnMove(a);
  const u16 own = GetThinkContext().nation;
  ForEachCell([&](u16 x, u16 y, MoveGridCell& g, const MapCell& cell) {
    const SiteRecord* s = GetSite(cell.site);
    if (g.mark != MOVE_MARK_REACH || !s || s->type == NO_INDEX || cell.owner != own) return;
    if (!PartyShownIsAllied(cell) || !(s->flags & 0x2) || !SiteHasFreePlace(*s) || s->durability == 0) return;
    if (SiteHoldsDomain(*s, CursorType().domain)) Score(g, x, y);
  });
}

void ThinkCmdV() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  // Only parties of strength 5 or less go to refill, and those already inside a site are left
  // alone.
  if ((p.status & (PARTYST_STOWED | PARTYST_HANGAR)) || p.strength > 5) return;
  if (!(w.supplyFlags & (0x2 | 0x4)) || !IsUnitReady(p)) return;
  const u16 m = GetMovePower(p, w);
  ScoreRefillSites(m);
  u16 x = 0, y = 0;
  if (!SelBestCell(MOVE_MARK_REACH, 1, x, y)) return;
  SearchFromParty(w, m, 0, 0);
  // The choice came from the search inside ScoreRefillSites, so it is checked against the marks of
  // the new one before a store order is given.
  if (MarkAt(x, y) != MOVE_MARK_REACH) {
    ApproachCell(x, y);
  } else if (x == p.x && y == p.y) {
    // The party already stands on the site's cell and is stored without a move.
    PutStoreOrder(0, 0, 0);
  } else {
    PutStoreOrder(1, x, y);
  }
}
