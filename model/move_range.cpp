#include "model/move_range.h"

#include <algorithm>
#include <array>
#include <bit>

#include "model/combat.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

constexpr u16 X = MOVE_COST_BLOCKED;
constexpr u16 NONE = 65535;

// The six neighbours of every cell in map order, 65535 off the map.
struct NeighbourTable {
  u16 cell[MAP_CELLS][HEXDIR_COUNT];
};

constexpr NeighbourTable MakeNeighbourTable() {
  NeighbourTable t{};
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      for (int d = 0; d < HEXDIR_COUNT; ++d) {
        int nx = x + kHexDirDx[y & 1][d], ny = y + kHexDirDy[d];
        t.cell[y * MAP_SIZE + x][d] = IsOnMap(nx, ny) ? static_cast<u16>(ny * MAP_SIZE + nx) : NONE;
      }
    }
  }
  return t;
}
constexpr NeighbourTable kNeighbours = MakeNeighbourTable();

// The grid of the last search, for the queries that name only a cell.
MoveGridCell* g_lastGrid = nullptr;

MoveGridCell* LastGrid() { return g_lastGrid ? g_lastGrid : GetMoveGrid(); }

bool IsRoadMover(u16 moveType) {
  return moveType == MOVETYPE_TRACKED || moveType == MOVETYPE_WHEELED || moveType == MOVETYPE_INFANTRY;
}

// The crossing ability a terrain needs, 0 when none.
u16 NeededCrossing(u16 terrain, bool ship) {
  switch (terrain) {
    case TERRAIN_SHOAL: return ABILITY_CROSS_SHOAL;
    case TERRAIN_SHALLOW_SEA: return ABILITY_CROSS_SHALLOW_SEA;
    case TERRAIN_DEEP_RIVER: return ABILITY_CROSS_DEEP_RIVER;
    case TERRAIN_RIVER: return ship ? 0 : ABILITY_CROSS_RIVER;
    default: return 0;
  }
}

// Entry cost of a cell off the road rule.
u16 OffRoadEntryCost(u16 terrain, const WeaponRecord& w, u16 site) {
  u16 m = w.moveType;
  if (terrain >= TERRAIN_COUNT || m >= MOVETYPE_COUNT) return X;
  if (m == MOVETYPE_HIGH_AIR || m == MOVETYPE_LOW_AIR) return GetTerrainTable()[terrain].cost[m];
  bool ship = m == MOVETYPE_SEA || m == MOVETYPE_UNDERWATER;
  u16 need = NeededCrossing(terrain, ship);
  if (need && !(w.abilities & need)) return X;
  return TerrainMoveCost(terrain, m, w, site);
}

// Entry cost 0 (the no-entry terrain) would let a party cross for nothing: it is closed.
u16 Passable(u16 cost) { return cost == 0 ? X : cost; }

void MarkEnemyZones(const MoveRequest& r) {
  MoveGridCell* grid = r.grid;
  const NationRecord* moving = GetNationRecord(r.nation);
  const u16 movingMask = moving ? moving->alliance : 0;
  const u16 movingBit = moving ? static_cast<u16>(1u << (r.nation - 1)) : 0;
  const bool fog = GetGameState()->fog != 0;
  const PartyRecord* parties = GetPartyTable();
  const WeaponRecord* weapons = GetWeaponTable();
  for (unsigned n = 1; n <= NATION_COUNT; ++n) {
    const NationRecord& rec = GetNationTable()[n - 1];
    if (n == r.nation || !IsNationInPlay(n) || (rec.alliance & movingMask)) continue;
    for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
      u16 p = static_cast<u16>((n - 1) * PARTIES_PER_NATION + slot);
      const PartyRecord& e = parties[p];
      if (e.weapon >= WEAPON_COUNT) continue;
      if (e.status & (PARTYST_UNDEPLOYED | PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR | PARTYST_BROKEN)) {
        continue;
      }
      if (e.x >= MAP_SIZE || e.y >= MAP_SIZE) continue;
      int cell = e.y * MAP_SIZE + e.x;
      u16 layer = std::min<u16>(weapons[e.weapon].domain, LAYER_COUNT - 1);
      if (fog && !(GetMapCells()[cell].detect[layer] & movingBit)) continue;  // not seen: met on the way
      grid[cell].entryCost = X;
      if (!r.weapon || !CanZoneParty(p, *r.weapon, r.startX, r.startY)) continue;
      for (u16 nb : kNeighbours.cell[cell]) {
        if (nb != NONE) grid[nb].mark = MOVE_MARK_ZONE;
      }
    }
  }
}

// The cells waiting to be expanded, one list per cost modulo a power of two above the dearest
// entry cost: every waiting cost lies within one entry cost of the one being expanded.
class CostBuckets {
 public:
  void Reset(u16 maxEntry) {
    mask_ = static_cast<u32>(std::bit_ceil(static_cast<u32>(maxEntry) + 1u)) - 1u;
    std::fill(heads_.begin(), heads_.begin() + mask_ + 1, NONE);
    used_ = 0;
  }
  void Push(u16 cell, u32 cost) {
    u16 node = used_++;
    cell_[node] = cell;
    next_[node] = heads_[cost & mask_];
    heads_[cost & mask_] = node;
  }
  // The next cell of the bucket of cost, or NONE when it is empty.
  u16 Pop(u32 cost) {
    u16& head = heads_[cost & mask_];
    if (head == NONE) return NONE;
    u16 node = head;
    head = next_[node];
    return cell_[node];
  }
  bool Drained(u32 consumed) const { return consumed == used_; }

 private:
  // Every push lowers a cell's cost, which only a newly settled neighbour can do: at most six per
  // cell, and the start.
  static constexpr int kNodes = MAP_CELLS * HEXDIR_COUNT + 1;
  static_assert(kNodes < NONE);
  std::array<u16, 65536> heads_;
  std::array<u16, kNodes> cell_;
  std::array<u16, kNodes> next_;
  u32 mask_ = 0;
  u16 used_ = 0;
};

CostBuckets g_buckets;

// The cheapest cost to every cell within the allowance, cheapest cells first (the costs are small
// integers). A zone cell gets its cost but is never expanded; the start always is.
void FloodMoveCosts(const MoveRequest& r, u16 maxEntry) {
  if (!IsOnMap(r.startX, r.startY)) return;
  MoveGridCell* grid = r.grid;
  const int allowance = static_cast<i16>(r.allowance);
  CostBuckets& b = g_buckets;
  b.Reset(maxEntry);
  b.Push(static_cast<u16>(r.startY * MAP_SIZE + r.startX), 0);
  u32 popped = 0;
  for (u32 cost = 0; !b.Drained(popped); ++cost) {
    for (u16 cell = b.Pop(cost); cell != NONE; cell = b.Pop(cost)) {
      ++popped;
      if (grid[cell].total != cost) continue;  // superseded by a cheaper entry
      for (u16 nb : kNeighbours.cell[cell]) {
        if (nb == NONE) continue;
        MoveGridCell& n = grid[nb];
        u32 next = cost + n.entryCost;
        if (n.entryCost == X || static_cast<int>(next) > allowance || next >= n.total) continue;
        n.total = static_cast<u16>(next);
        if (n.mark != MOVE_MARK_ZONE) b.Push(nb, next);
      }
    }
  }
}

bool HasReachableNeighbourIn(const MoveGridCell* grid, int cell) {
  for (u16 nb : kNeighbours.cell[cell]) {
    if (nb != NONE && grid[nb].total != MOVE_UNREACHED) return true;
  }
  return false;
}

// Final marks, and every entry cost back to 0.
void MarkReachableCells(const MoveRequest& r) {
  MoveGridCell* grid = r.grid;
  const int start = IsOnMap(r.startX, r.startY) ? r.startY * MAP_SIZE + r.startX : -1;
  const NationRecord* moving = GetNationRecord(r.nation);
  const u16 movingBit = moving ? static_cast<u16>(1u << (r.nation - 1)) : 0;
  const bool fog = GetGameState()->fog != 0;
  const MapCell* cells = GetMapCells();
  for (int i = 0; i < MAP_CELLS; ++i) {
    MoveGridCell& c = grid[i];
    c.entryCost = 0;
    bool reached = c.total != MOVE_UNREACHED;
    if (!r.borderOption) {
      // The start was expanded, so it lost any zone mark it had.
      bool zone = c.mark == MOVE_MARK_ZONE && i != start;
      c.mark = !reached ? MOVE_MARK_NONE : zone ? MOVE_MARK_ZONE : MOVE_MARK_REACH;
    } else if (reached) {
      c.mark = MOVE_MARK_REACH;
    } else {
      bool seen = !fog;
      for (int k = 0; k < LAYER_COUNT && !seen; ++k) seen = cells[i].detect[k] & movingBit;
      c.mark = seen && HasReachableNeighbourIn(grid, i) ? MOVE_MARK_BORDER : MOVE_MARK_NONE;
    }
  }
}

// The grid as the flood finds it (PrepareMoveGrid); answers the dearest entry cost that can be
// paid, at least 1.
u16 PrepareGrid(const MoveRequest& r) {
  MoveGridCell* grid = r.grid;
  static const WeaponRecord kImmobile = [] {
    WeaponRecord w{};
    w.moveType = MOVETYPE_COUNT;
    return w;
  }();
  const WeaponRecord& w = r.weapon ? *r.weapon : kImmobile;
  const u16 m = w.moveType;

  // Costs that depend on the terrain kind alone; cells with a site are costed one by one.
  u16 byTerrain[TERRAIN_COUNT];
  for (u16 t = 0; t < TERRAIN_COUNT; ++t) byTerrain[t] = Passable(OffRoadEntryCost(t, w, NO_INDEX));
  const bool roads = IsRoadMover(m);
  const u16 roadCost = roads ? Passable(GetTerrainTable()[TERRAIN_ROAD].cost[m]) : X;

  const MapCell* cells = GetMapCells();
  u16 maxEntry = 1;
  for (int i = 0; i < MAP_CELLS; ++i) {
    const MapCell& c = cells[i];
    const u16 t = c.terrain;
    u16 cost;
    if (roads && (c.roads & 0x3F) && t != SITETYPE_BRIDGE) {
      cost = roadCost;
    } else if (c.site < SITE_COUNT) {
      cost = Passable(OffRoadEntryCost(t, w, c.site));
    } else {
      cost = t < TERRAIN_COUNT ? byTerrain[t] : X;
    }
    grid[i] = MoveGridCell{grid[i].score, cost, MOVE_MARK_NONE, MOVE_UNREACHED};
    if (cost != X && cost > maxEntry) maxEntry = cost;
  }
  if (IsOnMap(r.startX, r.startY)) {
    MoveGridCell& s = grid[r.startY * MAP_SIZE + r.startX];
    s.entryCost = X;  // never re-entered
    s.total = 0;
  }
  if (!r.ignoreZones) MarkEnemyZones(r);
  return maxEntry;
}

}  // namespace

void PrepareMoveGrid(const MoveRequest& r) {
  if (r.grid) PrepareGrid(r);
}

void ComputeMoveRange(const MoveRequest& request) {
  if (!request.grid) return;
  g_lastGrid = request.grid;
  FloodMoveCosts(request, PrepareGrid(request));
  MarkReachableCells(request);
}

void ResetMoveGridMarks(MoveGridCell* grid) {
  for (int i = 0; i < MAP_CELLS; ++i) {
    grid[i].entryCost = 0;
    grid[i].mark = MOVE_MARK_NONE;
    grid[i].total = MOVE_UNREACHED;
  }
}

void ClearMoveGridCosts(MoveGridCell* grid) {
  for (int i = 0; i < MAP_CELLS; ++i) grid[i].entryCost = 0;
}

int IsCellInMoveRange(u16 x, u16 y) {
  return IsOnMap(x, y) && LastGrid()[y * MAP_SIZE + x].total != MOVE_UNREACHED;
}

int HasReachableNeighbour(u16 x, u16 y) { return IsOnMap(x, y) && HasReachableNeighbourIn(LastGrid(), y * MAP_SIZE + x); }

u32 BuildMovePath(const MoveGridCell* grid, MoveStep* steps, u16 targetX, u16 targetY) {
  steps[0] = MoveStep{0, 0};
  if (!IsOnMap(targetX, targetY) || grid[targetY * MAP_SIZE + targetX].total == MOVE_UNREACHED) return 0;
  int x = targetX, y = targetY;
  u32 count = 0;
  while (count < MAX_PATH_STEPS && grid[y * MAP_SIZE + x].total != 0) {
    // The cheapest neighbour, the earlier direction on a tie; zones are not passed through.
    int best = -1;
    u16 bestCost = 32767;
    for (int d = 0; d < HEXDIR_COUNT; ++d) {
      u16 nb = kNeighbours.cell[y * MAP_SIZE + x][d];
      if (nb == NONE) continue;
      const MoveGridCell& n = grid[nb];
      if (n.total == MOVE_UNREACHED || (n.mark == MOVE_MARK_ZONE && n.total != 0)) continue;
      if (n.total < bestCost) {
        bestCost = n.total;
        best = nb;
      }
    }
    if (best < 0) {  // no way back to the start
      steps[0] = MoveStep{0, 0};
      return 0;
    }
    int nx = best % MAP_SIZE, ny = best / MAP_SIZE;
    steps[count++] = MoveStep{static_cast<std::int8_t>(x - nx), static_cast<std::int8_t>(y - ny)};
    x = nx;
    y = ny;
  }
  std::reverse(steps, steps + count);
  steps[count] = MoveStep{0, 0};
  return count;
}

u16 TerrainMoveCost(u16 terrain, u16 moveType, const WeaponRecord& weapon, u16 site) {
  if (terrain >= TERRAIN_COUNT || moveType >= MOVETYPE_COUNT) return X;
  const TerrainRecord* terrains = GetTerrainTable();
  if (site < SITE_COUNT) {
    const SiteRecord& s = GetSiteTable()[site];
    if (s.type == SITETYPE_BRIDGE && s.durability == 0) {
      if (weapon.domain == DOMAIN_SEA || weapon.domain == DOMAIN_UNDERWATER) {
        return terrains[TERRAIN_SHALLOW_SEA].cost[moveType];
      }
      bool engineer = weapon.moveType == MOVETYPE_INFANTRY && (weapon.abilities & ABILITY_ENGINEER);
      if (engineer || (weapon.abilities & ABILITY_CROSS_SHALLOW_SEA)) return terrains[terrain].cost[moveType];
      return X;
    }
  }
  return terrains[terrain].cost[moveType];
}

namespace {

const PartyRecord* PartyOf(u16 p) {
  if (p >= PARTY_COUNT) return nullptr;
  const PartyRecord* r = GetPartyTable() + p;
  return r->weapon < WEAPON_COUNT ? r : nullptr;
}

// A cell the party's type can stand on: a cost that is neither 0 nor impassable.
bool CanStandOn(int x, int y, const WeaponRecord& w) {
  if (!IsOnMap(x, y)) return false;
  const MapCell* c = GetMapCell(x, y);
  u16 cost = TerrainMoveCost(c->terrain, w.moveType, w, c->site);
  return cost != 0 && cost != X;
}

bool HasLandingNeighbour(const PartyRecord& carrier, const WeaponRecord& w) {
  for (unsigned i = 0; i < HEXDIR_COUNT; ++i) {
    u16 x = carrier.x, y = carrier.y;
    if (IsOnMap(x, y) && GetNeighbourCell(x, y, i) && CanStandOn(x, y, w)) return true;
  }
  return false;
}

u16 TerrainUnder(const PartyRecord& p) { return IsOnMap(p.x, p.y) ? GetMapCell(p.x, p.y)->terrain : NO_INDEX; }

bool IsStowedOrInHangar(const PartyRecord& p) { return p.status & (PARTYST_STOWED | PARTYST_HANGAR); }

// The rules for a party aboard a carrier; full is CanCarriedPartyDeploy, else the computer
// player's variant.
int CanLeaveCarrier(const PartyRecord& p, bool full) {
  if (!(p.status & PARTYST_ABOARD)) return 1;
  const PartyRecord* carrier = PartyOf(p.carrier);
  if (!carrier) return 0;
  const WeaponRecord& w = GetWeaponTable()[p.weapon];
  const WeaponRecord& c = GetWeaponTable()[carrier->weapon];
  const u16 carrierTerrain = TerrainUnder(*carrier);
  const u16 category = c.category;

  if (IsStowedOrInHangar(*carrier) && (carrierTerrain == SITETYPE_AIRPORT || carrierTerrain == SITETYPE_PORT)) {
    return 1;
  }
  bool beaching = category == CATEGORY_ASSAULT_SHIP || category == CATEGORY_LANDING_SHIP ||
                  category == CATEGORY_HOVERCRAFT || (full && category == CATEGORY_MIDGET_SUBMARINE);
  if (beaching && carrierTerrain == TERRAIN_SHOAL) return 1;

  bool carrierFree = !(carrier->status & PARTYST_ABOARD);
  if (full && !carrierFree) {
    const PartyRecord* outer = PartyOf(carrier->carrier);
    carrierFree = outer && IsStowedOrInHangar(*outer);
  }
  bool unloader = category == CATEGORY_PERSONNEL_CARRIER || category == CATEGORY_INFANTRY_FIGHTING_VEHICLE ||
                  category == CATEGORY_TROOP_HELI || category == CATEGORY_HEAVY_TRANSPORT_HELI ||
                  category == CATEGORY_HOVERCRAFT;
  if (unloader && carrierFree && w.moveType != 0) {
    bool ownCell = !full || category != CATEGORY_HOVERCRAFT || CanStandOn(carrier->x, carrier->y, w);
    if (ownCell && HasLandingNeighbour(*carrier, w)) return 1;
  }

  if (category == CATEGORY_CARRIER || category == CATEGORY_HEADQUARTERS || category == CATEGORY_LIGHT_CARRIER) {
    return 1;
  }
  if (category == CATEGORY_ASSAULT_SHIP && (w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR)) return 1;

  // An airborne drop from an aircraft.
  bool aircraft = c.domain == DOMAIN_HIGH_AIR || c.domain == DOMAIN_LOW_AIR;
  if (!aircraft || !(w.abilities & ABILITY_AIRBORNE) || w.moveType == 0) return 0;
  return HasLandingNeighbour(*carrier, w) ? 1 : 0;
}

}  // namespace

int CanCarriedPartyDeploy(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  if (IsOnMap(p->x, p->y)) {
    u16 occupant = GetMapCell(p->x, p->y)->party;
    if (PartyOf(occupant) && !IsAlliedByRelations(GetPartyNation(party), GetPartyNation(occupant))) return 0;
  }
  return CanLeaveCarrier(*p, true);
}

int CanCarriedPartyDeployAt(const PartyRecord& party) {
  if (party.weapon >= WEAPON_COUNT) return 0;
  return CanLeaveCarrier(party, false);
}

int CanZoneParty(u16 party, const WeaponRecord& moving, u16 x, u16 y) {
  return GetWeaponCountTotal(party) != 0 && PickBestWeaponSlotAt(party, moving, x, y, ANY_RANGE) != NO_INDEX;
}

int IsAllied(unsigned a, unsigned b) {
  const NationRecord* na = GetNationRecord(a);
  if (!na || !GetNationRecord(b)) return 0;
  return a == b || ((na->alliance >> (b - 1)) & 1);
}

int IsAlliedByRelations(unsigned a, unsigned b) {
  const NationRecord* na = GetNationRecord(a);
  if (!na || !GetNationRecord(b)) return 0;
  return (na->alliance >> (b - 1)) & 1;
}
