// Letters I, K, L: board carriers, bring transports home empty and ashore loaded.
#include <algorithm>
#include <cstring>

#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/tactics.h"
#include "think/think.h"

namespace {

constexpr u16 CLASS_CARRIER = 6, CLASS_TRANSPORT = 8;
constexpr u16 CATEGORY_TRANSPORT_PLANE = 9, CATEGORY_CARRIER = 42, CATEGORY_LIGHT_CARRIER = 43;
constexpr u16 CATEGORY_LANDING_SHIP = 44, CATEGORY_TRANSPORT_SHIP = 46;
// Of the low twelve bits only 0x20 is missing, so a party with that bit alone is turned away at
// the start of I.
constexpr u16 BOARDING_ANY = 0xFDF;

bool HasRoom(const PartyRecord& carrier, const WeaponRecord& type) {
  u16 cargo[CARGO_COUNT];
  // The check runs on a copy, so it cannot change the carrier's own cargo list.
  std::memcpy(cargo, carrier.cargo, sizeof cargo);
  return HasFreePlace(cargo, CARGO_COUNT, type.cargoCapacity);
}

// The boarding bit a stowed carrier of this type asks in a site of this type; 0 when none does.
u16 StowedBoardingBit(const WeaponRecord& type, u16 siteType) {
  // The answer depends on both type and place: a landing ship asks 0x8 in a port and nothing in an
  // airport, a transport plane the reverse with 0x4.
  if (type.thinkClass != CLASS_CARRIER && type.thinkClass != CLASS_TRANSPORT) return 0;
  if (siteType == SITETYPE_AIRPORT) return type.category == CATEGORY_TRANSPORT_PLANE ? 0x4 : 0;
  if (siteType != SITETYPE_PORT) return 0;
  switch (type.category) {
    case CATEGORY_CARRIER: return 0x1;
    case CATEGORY_LIGHT_CARRIER: return 0x10;
    case CATEGORY_LANDING_SHIP: return 0x8;
    case CATEGORY_TRANSPORT_SHIP: return 0x2;
    default: return 0;
  }
}

// Scores the cells of mark 1 that are in the region of the scratch and can take the transport.
void ScoreHarbours(u16 a, u16 fromX, u16 fromY, u16 nation, u16 allowance) {
  const ThinkContext& c = GetThinkContext();
  // A harbour must lie in two areas at once: the region around the given capital, searched with
  // the reference mover, and the transport's own reach.
  SearchFrom(fromX, fromY, c.weapons[REFERENCE_MOVER], allowance, nation, 0, 1);
  // The second search overwrites the grid, so the marks of the first are kept in the scratch, one
  // byte for each cell in row order.
  for (int i = 0; i < MAP_CELLS; ++i) c.scratch[i] = static_cast<u8>(c.grid[i].mark);
  SearchOwnMove(a);
  const PartyRecord& p = CursorParty();
  // The transport's own cell is unmarked, so it is not sent to the place where it already is.
  if (MoveGridCell* own = GridCell(p.x, p.y)) own->mark = MOVE_MARK_NONE;
  const u16 category = CursorType().category;
  ForEachCell([&](u16 x, u16 y, MoveGridCell& g, const MapCell& cell) {
    if (g.mark != MOVE_MARK_REACH || c.scratch[y * MAP_SIZE + x] != MOVE_MARK_REACH) return;
    bool take = false;
    // A landing ship can use an empty shoal without any site. Every other choice needs an allied
    // site with a free place whose type suits the transport's category.
    if (cell.terrain == TERRAIN_SHOAL && cell.party == NO_INDEX && category == CATEGORY_LANDING_SHIP) {
      take = true;
    } else if (const SiteRecord* s = GetSite(cell.site); s && s->type != NO_INDEX) {
      const bool shownAllied = cell.party == NO_INDEX || IsAllied(GetPartyNation(cell.party), c.nation);
      take = shownAllied && IsAllied(s->owner, c.nation) && SiteHasFreePlace(*s) &&
             ((cell.terrain == SITETYPE_AIRPORT && category == CATEGORY_TRANSPORT_PLANE) ||
              (cell.terrain == SITETYPE_PORT &&
               (category == CATEGORY_TRANSPORT_SHIP || category == CATEGORY_LANDING_SHIP)));
    }
    if (take) g.score = ScoreByDistance(p.x, p.y, x, y);
  });
}

// The boarding bits that some own party with room within range of self, other than self, could
// take by any rule.
u16 CarrierBoardingBits(u16 self, int range) {
  const PartyRecord& me = GetPartyTable()[self];
  const PartyRecord* own = GetThinkUnits();
  // Turns an index within the nation's block into one of the whole table, so that the party can be
  // told from its carriers.
  const u16 first = static_cast<u16>((GetThinkContext().nation - 1) * PARTIES_PER_NATION);
  u16 bits = 0;
  for (u16 i = 0; own && i < PARTIES_PER_NATION; ++i) {
    const WeaponRecord* type = GetUnitType(own[i]);
    if (!type || first + i == self || !HasRoom(own[i], *type)) continue;
    if (GetHexDistance(me.x, me.y, own[i].x, own[i].y) > range) continue;
    if (type->thinkClass == CLASS_CARRIER) bits |= type->category == CATEGORY_CARRIER ? 0x1 : 0x10;
    if (type->category == CATEGORY_LANDING_SHIP) bits |= 0x8;
    bits |= StowedBoardingBit(*type, SITETYPE_PORT) | StowedBoardingBit(*type, SITETYPE_AIRPORT);
  }
  return bits;
}

void StoreAtBest() {
  u16 x = 0, y = 0;
  if (SelBestCell(MOVE_MARK_REACH, 1, x, y)) PutStoreOrder(1, x, y);
}

}  // namespace

// Covers carriers shown on the map. Those in a port are refused here, as boarding there goes
// through the site's stock in FindStowedCarrier. The nation is not checked, so callers must do it.
int CanBoardCarrier(u16 x, u16 y) {
  const MapCell* cell = ThinkCell(x, y);
  const PartyRecord* carrier = cell ? GetUnit(cell->party) : nullptr;
  const WeaponRecord* type = carrier ? GetUnitType(*carrier) : nullptr;
  if (!type || !HasRoom(*carrier, *type)) return 0;
  const u16 boarding = CursorType().carrierKinds;
  if (type->thinkClass == CLASS_CARRIER) {
    if (cell->terrain == SITETYPE_PORT) return 0;
    return (boarding & (type->category == CATEGORY_CARRIER ? 0x1 : 0x10)) != 0;
  }
  // A landing ship takes parties only while it lies on a shoal.
  return type->category == CATEGORY_LANDING_SHIP && cell->terrain == TERRAIN_SHOAL && (boarding & 0x8);
}

// Takes the first match in stock order. On failure party is left as it was, and ScoreCarrierCells
// relies on this by starting from NO_INDEX.
int FindStowedCarrier(const SiteRecord& site, u16& party) {
  u16 stock[SITE_STOCK_COUNT];
  std::memcpy(stock, site.stock, sizeof stock);
  // The capacity is held to the length of the local copy, so a larger value cannot lead past its
  // end.
  const int n = std::min<int>(site.capacity, SITE_STOCK_COUNT);
  const u16 boarding = CursorType().carrierKinds;
  for (int i = 0; i < n; ++i) {
    const PartyRecord* carrier = GetUnit(stock[i]);
    const WeaponRecord* type = carrier ? GetUnitType(*carrier) : nullptr;
    if (!type || GetPartyNation(stock[i]) != GetThinkContext().nation || !HasRoom(*carrier, *type)) continue;
    const u16 bit = StowedBoardingBit(*type, site.type);
    if (bit && (boarding & bit)) {
      party = stock[i];
      return 1;
    }
  }
  return 0;
}

void ScoreCarrierCells(u16 a) {
  SearchOwnMove(a);
  const ThinkContext& c = GetThinkContext();
  const PartyRecord& p = CursorParty();
  ForEachCell([&](u16 x, u16 y, MoveGridCell& g, const MapCell& cell) {
    if (g.mark != MOVE_MARK_REACH) return;
    u16 carrier = NO_INDEX;
    // The carrier shown on the cell goes first. If it does not take the party, the stock of an own
    // site on the same cell is still tried.
    if (cell.party < PARTY_COUNT && cell.party != c.party && GetPartyNation(cell.party) == c.nation &&
        CanBoardCarrier(x, y)) {
      carrier = cell.party;
    } else if (const SiteRecord* s = GetSite(cell.site); s && cell.owner == c.nation) {
      FindStowedCarrier(*s, carrier);
    }
    if (carrier == NO_INDEX) return;
    g.score = ScoreByDistance(p.x, p.y, x, y);
    g.total = carrier;
  });
}

void ThinkCmdI() {
  const PartyRecord& p = CursorParty();
  const WeaponRecord& w = CursorType();
  if ((p.status & PARTYST_ABOARD) || !(w.carrierKinds & BOARDING_ANY)) return;
  // Without a carrier with room in reach that takes the party no cell can be scored (a cell of
  // the search lies at most its allowance away): the search is spared.
  const u16 m = GetMovePower(p, w);
  if (!(w.carrierKinds & CarrierBoardingBits(GetThinkContext().party, m))) return;
  ScoreCarrierCells(m);
  u16 x = 0, y = 0;
  // The carrier index has to be read before another search refills the grid.
  if (SelBestCell(MOVE_MARK_REACH, 1, x, y)) PutLoadOrder(1, x, y, GridCell(x, y)->total);
}

void ScoreHomeHarbours(u16 a) {
  const ThinkContext& c = GetThinkContext();
  // The home region reaches only 15 from the own capital, while the landing region below gets 1000
  // from the goal capital, so there the transport's own reach is in practice the tighter limit.
  ScoreHarbours(a, c.capitalX, c.capitalY, c.nation, 15);
}

void ScoreLandingHarbours(u16 a) {
  const ThinkContext& c = GetThinkContext();
  if (c.goalNation == 0 || !IsOnMap(c.goalCapitalX, c.goalCapitalY)) {
    // No goal: no region, so no harbour.
    ClearScores();
    return;
  }
  ScoreHarbours(a, c.goalCapitalX, c.goalCapitalY, c.goalNation, 1000);
}

// K and L split the transports by the carrying status: empty ones go home, loaded ones go to the
// goal nation's shore.
void ThinkCmdK() {
  const PartyRecord& p = CursorParty();
  if (CursorType().thinkClass != CLASS_TRANSPORT || (p.status & PARTYST_CARRYING)) return;
  ScoreHomeHarbours(GetMovePower(p, CursorType()));
  StoreAtBest();
}

void ThinkCmdL() {
  const PartyRecord& p = CursorParty();
  if (CursorType().thinkClass != CLASS_TRANSPORT || !(p.status & PARTYST_CARRYING)) return;
  ScoreLandingHarbours(GetMovePower(p, CursorType()));
  const ThinkContext& c = GetThinkContext();
  // Without a goal no search has run, so the marks in the grid belong to an earlier one and are
  // not used for a choice.
  if (c.goalNation == 0 || !IsOnMap(c.goalCapitalX, c.goalCapitalY)) return;
  StoreAtBest();
}
