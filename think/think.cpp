/*
 * Runs one nation's think turn in small steps over a single shared context. StartThinkTurn fills
 * the context from the game tables, rates the danger to the capital, picks a goal nation and loads
 * the first script command; it must return 1 before GoThinkStep is called. Each GoThinkStep then
 * hands at most one party to a tactic and moves the cursor on, and a finished pass counts down the
 * command's repeat or loads the next command. Accessors such as CursorParty and IsNotAlly read the
 * same context, so it must be set first.
 */
#include "think/think.h"

#include <algorithm>
#include <cstring>

#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/tactics.h"

namespace {

constexpr std::size_t PRODUCTION_SCRATCH_AT = 4096;  // in the work buffer, before the think scratch

ThinkContext g_context;

constexpr bool IsLetter(u8 c) { return c >= 'A' && c <= 'Z'; }

// ThinkCommand is packed to 6 bytes, so record i starts at byte 768 + 6 * i of the script.
const ThinkCommand* ScriptCommands() {
  return reinterpret_cast<const ThinkCommand*>(GetThinkScript() + THINK_COMMANDS_AT);
}

// Whether a non-allied party shows on a cell within range of the capital.
bool ThreatWithin(int range) {
  const ThinkContext& c = g_context;
  // Without a capital on the map both threat flags come out 0.
  if (!IsOnMap(c.capitalX, c.capitalY)) return false;
  // The box is cut at the map edge: a capital at x = 3 with range 8 is scanned from x = 0, not -5.
  // The distance test below drops the corners of the box that lie beyond the range.
  const int y0 = std::max(0, c.capitalY - range), y1 = std::min(MAP_SIZE - 1, c.capitalY + range);
  const int x0 = std::max(0, c.capitalX - range), x1 = std::min(MAP_SIZE - 1, c.capitalX + range);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (GetHexDistance(c.capitalX, c.capitalY, static_cast<u16>(x), static_cast<u16>(y)) > range) continue;
      const u16 party = GetMapCell(x, y)->party;
      if (party >= PARTY_COUNT) continue;
      if (!IsAllied(c.nation, GetPartyNation(party))) return true;
    }
  }
  return false;
}

// Loads the next command; after the last record of the list the list is used up.
void NextCommand() {
  ThinkContext& c = g_context;
  ++c.commandIndex;
  // A full list has no end record, so a blank command with letter 0 is made here instead of
  // reading past the table.
  if (c.commandIndex >= THINK_COMMAND_COUNT) {
    c.command = ThinkCommand{};
    return;
  }
  ++c.commandAt;
  // This is a copy, so counting repeat down leaves the script unchanged.
  c.command = *c.commandAt;
}

// Whether the interpreter passes over a party slot.
bool SkipSlot(const PartyRecord& p, u16 party) {
  // Passing over slots without a unit type here lets CursorType index the weapon table without a
  // check of its own.
  if (p.weapon >= WEAPON_COUNT || (p.status & PARTYST_ACTED)) return true;
  if (!(p.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR))) return false;
  const MapCell* cell = ThinkCell(p.x, p.y);
  if (!cell || cell->party >= PARTY_COUNT) return false;
  // A carried party waits only while a party of a nation not allied with its own holds the cell.
  return !IsAlliedByRelations(GetPartyNation(party), GetPartyNation(cell->party));
}

}  // namespace

ThinkContext& GetThinkContext() { return g_context; }

MapCell* ThinkCell(int x, int y) { return IsOnMap(x, y) ? GetMapCell(x, y) : nullptr; }

// The grid is stored row by row. The result is also null while the context has no grid.
MoveGridCell* GridCell(int x, int y) {
  return IsOnMap(x, y) && g_context.grid ? &g_context.grid[y * MAP_SIZE + x] : nullptr;
}

void SetThinkContext(MoveGridCell* grid, u8* work) {
  ThinkContext& c = g_context;
  c.state = GetGameState();
  c.sites = GetSiteTable();
  c.nations = GetNationTable();
  c.cells = GetMapCells();
  c.parties = GetPartyTable();
  c.stats = GetWarStatsTable();
  c.weapons = GetWeaponTable();
  c.nation = c.state->nation;
  const NationRecord* n = GetNationRecord(c.nation);
  c.capitalX = n ? n->capitalX : NO_CELL;
  c.capitalY = n ? n->capitalY : NO_CELL;
  c.grid = grid;
  c.work = work;
  c.productionScratch = work + PRODUCTION_SCRATCH_AT;
  c.scratch = work + THINK_SCRATCH_AT;
  // Both calls read the nation, capital and tables from the context, and SetThinkGoal fills the
  // grid, so they must follow the assignments above.
  CheckCapitalThreat();
  SetThinkGoal();
}

void CheckCapitalThreat() {
  // The ranges nest: a non-allied party at distance 5 sets both flags, one at distance 12 only
  // outerThreat.
  g_context.homeThreat = ThreatWithin(HOME_THREAT_RANGE) ? 1 : 0;
  g_context.outerThreat = ThreatWithin(OUTER_THREAT_RANGE) ? 1 : 0;
}

void SetThinkGoal() {
  ThinkContext& c = g_context;
  const bool home = IsOnMap(c.capitalX, c.capitalY);
  if (home) {
    // reached() below reads the grid filled here, so this must come before the choice of a goal.
    MoveRequest r{c.grid, c.capitalX, c.capitalY, &c.weapons[REFERENCE_MOVER], 1000, c.nation, 0, 1};
    ComputeMoveRange(r);
  } else {
    // Without a capital nothing is reached over land.
    for (int i = 0; i < MAP_CELLS; ++i) {
      c.grid[i].mark = MOVE_MARK_NONE;
      c.grid[i].total = MOVE_UNREACHED;
    }
  }
  u16 candidates[NATION_COUNT];
  u16 distance[NATION_COUNT];
  int count = 0;
  for (u16 n = 1; n < NATION_COUNT; ++n) {
    if (!IsNationActive(n) || !IsNotAlly(n)) continue;
    const NationRecord& r = c.nations[n - 1];
    candidates[count] = n;
    // NO_INDEX stands for the distance when either capital is off the map.
    distance[count] = home && IsOnMap(r.capitalX, r.capitalY)
                          ? GetHexDistance(c.capitalX, c.capitalY, r.capitalX, r.capitalY)
                          : NO_INDEX;
    ++count;
  }
  auto reached = [&](u16 n) {
    const NationRecord& r = c.nations[n - 1];
    const MoveGridCell* g = GridCell(r.capitalX, r.capitalY);
    return g && g->total != MOVE_UNREACHED;
  };
  auto nearest = [&](auto accept) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
      // The strict comparison keeps the first of equal distances, which is the lowest nation
      // number.
      if (accept(i) && (best < 0 || distance[i] < distance[best])) best = i;
    }
    return best;
  };
  int chosen = -1;
  // A single candidate is taken whatever its distance, and no random number is drawn.
  if (count == 1) {
    chosen = 0;
  } else if (count > 1) {
    // Three tries, each used only if the one before found nobody: a capital within t cells, one
    // reached over land, then the nearest of the rest. A random 7 gives t = 7 % 4 + 12 = 15, so a
    // capital at distance 15 passes the first try and one at 16 does not.
    const int t = Random100() % 4 + 12;
    chosen = nearest([&](int i) { return distance[i] <= t && distance[i] < 16; });
    if (chosen < 0) chosen = nearest([&](int i) { return reached(candidates[i]); });
    if (chosen < 0) chosen = nearest([](int) { return true; });
  }
  if (chosen < 0) {
    // No candidate: no goal, rather than another nation's.
    c.goalNation = 0;
    c.goalCapitalX = c.goalCapitalY = NO_CELL;
    c.goalReachable = 0;
    return;
  }
  c.goalNation = candidates[chosen];
  const NationRecord& g = c.nations[c.goalNation - 1];
  c.goalCapitalX = g.capitalX;
  c.goalCapitalY = g.capitalY;
  // Stored apart from the choice, because a goal can be picked without a land route to it.
  c.goalReachable = reached(c.goalNation) ? 1 : 0;
}

// Returns 0 when the nation has no units or the list is empty; the slot range and cursor are then
// left as they were.
int InitThinkCommand() {
  ThinkContext& c = g_context;
  if (CountThinkUnits() == 0) return 0;
  c.commandAt = ScriptCommands();
  c.command = *c.commandAt;
  if (c.command.letter == 0) return 0;
  c.commandCount = 0;
  while (c.commandCount < THINK_COMMAND_COUNT && ScriptCommands()[c.commandCount].letter != 0) ++c.commandCount;
  c.commandIndex = 0;
  // Nation 3 gets slots 400 to 599 with 200 parties per nation; endSlot is one past the last.
  c.firstSlot = static_cast<i16>((c.nation - 1) * PARTIES_PER_NATION);
  c.endSlot = static_cast<i16>(c.firstSlot + PARTIES_PER_NATION);
  SetThinkCursor(static_cast<u16>(c.firstSlot));
  return 1;
}

int StartThinkTurn(MoveGridCell* grid, u8* work) {
  SetThinkContext(grid, work);
  if (!GetNationRecord(g_context.nation)) return 0;
  return InitThinkCommand();
}

// Skipped slots cost no step of their own: the search runs on to the next usable party or the end
// of the range.
i16 GoThinkStep() {
  ThinkContext& c = g_context;
  if (c.command.letter == 0) {
    // The end-of-turn order may start the next nation's think turn: nothing here touches the
    // context after it.
    PutEndTurnOrder();
    return 100;
  }
  bool passEnded = false;
  // A command that is not a letter has no tactic, so it is used up in one step whatever its repeat
  // says.
  if (!IsLetter(c.command.letter)) {
    c.command.repeat = 1;
    passEnded = true;
  } else {
    u16 slot = c.party;
    while (slot < c.endSlot && SkipSlot(c.parties[slot], slot)) ++slot;
    if (slot < c.endSlot) {
      // The cursor must be set before the tactic runs, since CursorParty and the think order both
      // depend on it.
      SetThinkCursor(slot);
      const PartyRecord& p = c.parties[slot];
      if (GetPhase0Flag()) {
        if (p.flags & PARTYFL_AUTO) ThinkCmdF();
      } else {
        GetThinkLetterHandler(c.command.letter)();
      }
      ++slot;
    }
    c.party = slot;
    passEnded = slot >= c.endSlot;
  }
  if (passEnded) {
    // Counting down before the test gives repeat 2 two passes, while 0 wraps to 255 and so gives
    // 256.
    c.command.repeat = static_cast<u8>(c.command.repeat - 1);
    if (c.command.repeat == 0) NextCommand();
    c.party = static_cast<u16>(c.firstSlot);
  }
  // With 3 of 8 commands done this is 300 / 8 = 37. It reaches 100 when the last command is used
  // up, one step before the end-of-turn order goes out.
  return static_cast<i16>(c.commandCount ? c.commandIndex * 100 / c.commandCount : 100);
}

i16 GoThink() { return GoThinkStep(); }

// Keeps the context and the think order on the same party.
void SetThinkCursor(u16 party) {
  g_context.party = party;
  GetThinkOrder().party = static_cast<i16>(party);
}

// There is no range check, so the cursor must already be on a real slot.
PartyRecord& CursorParty() { return GetPartyTable()[g_context.party]; }

const WeaponRecord& CursorType() { return GetWeaponTable()[CursorParty().weapon]; }

NationRecord* GetThinkNation() { return GetNationRecord(g_context.nation); }

int IsNationActive(unsigned nation) {
  const NationRecord* n = GetNationRecord(nation);
  return n && n->controller != NATION_CTRL_NONE && n->controller != NATION_CTRL_NOT_AT_WAR;
}

int IsNotAlly(unsigned nation) { return nation != g_context.nation && !IsAllied(g_context.nation, nation); }

int CountNationUnits(unsigned nation) {
  const PartyRecord* p = GetNationUnits(nation);
  if (!p) return 0;
  return static_cast<int>(
      std::count_if(p, p + PARTIES_PER_NATION, [](const PartyRecord& r) { return r.weapon < WEAPON_COUNT; }));
}

int CountThinkUnits() { return CountNationUnits(g_context.nation); }

// The result points at the nation's whole block of slots, empty ones included.
PartyRecord* GetNationUnits(unsigned nation) {
  return GetNationRecord(nation) ? GetPartyTable() + (nation - 1) * PARTIES_PER_NATION : nullptr;
}

PartyRecord* GetThinkUnits() { return GetNationUnits(g_context.nation); }

PartyRecord* GetUnit(u16 party) { return party < PARTY_COUNT ? GetPartyTable() + party : nullptr; }

SiteRecord* GetSite(u16 site) { return site < SITE_COUNT ? GetSiteTable() + site : nullptr; }

const WeaponRecord* GetUnitType(const PartyRecord& party) {
  return party.weapon < WEAPON_COUNT ? GetWeaponTable() + party.weapon : nullptr;
}

// Movement is capped by fuel: fuel 3 with movement 7 gives 3.
u16 GetMovePower(const PartyRecord& party, const WeaponRecord& weapon) {
  const u16 fuel = party.fuel;
  const u16 move = weapon.modes[party.mode % ARMAMENT_MODE_COUNT].movement;
  return std::min(fuel, move);
}

void GetHexNeighbour(u16 x, u16 y, unsigned direction, u16& nx, u16& ny) {
  if (!IsOnMap(x, y)) {
    nx = ny = NO_INDEX;
    return;
  }
  GetNeighbourXY(static_cast<i16>(x), static_cast<i16>(y), direction, nx, ny);
}

int IsUnitFree(const PartyRecord& party) {
  return (party.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR)) == 0;
}

// A party without PARTYST_ABOARD counts as ready, even if it is stowed or in a hangar.
int IsUnitReady(const PartyRecord& party) {
  if (!(party.status & PARTYST_ABOARD)) return 1;
  return CanCarriedPartyDeployAt(party);
}

int IsCellDetected(const MapCell& cell, unsigned layer, unsigned nation, u16 status) {
  if (status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR)) return 0;
  if (layer >= LAYER_COUNT || nation < 1 || nation > NATION_COUNT) return 0;
  // Each nation has one bit, starting with nation 1 at bit 0: a detect value of 5 shows the cell
  // to nations 1 and 3 but not 2.
  return (cell.detect[layer] >> (nation - 1)) & 1;
}
