/*
 * Checks the search for the cells a party can reach, the paths built from its result, and the
 * rules for leaving a carrier. Hand-made corridors pin down one terrain or enemy rule at a time
 * with exact costs and marks, and random worlds then compare the whole grid with an independent
 * reference search. A search fills a move grid, and the path and range queries read that grid, so
 * they must follow the search they refer to. Worlds live in global tables, and cases that share a
 * test rebuild them before each run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/reference_move_search.h"
#include "fixtures/world.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/tables.h"

namespace {

// The total of a cell that the search did not reach.
constexpr u16 X = 65535;
// Numbers of weapon types, not of parties: MOVER and SHIP are passed to the search without any
// party on the map.
constexpr u16 MOVER = 1, SHIP = 2, ENEMY = 3;
constexpr u16 WALL = 14;  // 山岳: closed to every mover here
constexpr u16 ROW = 4;    // the corridor row

class MoveRange : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    Reset();
  }

  // Separate from SetUp because the table-driven tests need a fresh world for each case and not
  // just for each test.
  void Reset() {
    ClearWorld();
    // A case may have switched this on, and it would carry over into the cases after it.
    ignoreZones = 0;
    // Bit n - 1 of the last argument stands for nation n, so 0x5 below names nations 1 and 3.
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    SetNation(3, NATION_CTRL_COMPUTER, 0x5);  // allied with nation 1
    DefineType(MOVER, DOMAIN_GROUND, MOVETYPE_TRACKED);
    DefineType(SHIP, DOMAIN_SEA, MOVETYPE_SEA);
    DefineType(ENEMY, DOMAIN_GROUND, MOVETYPE_TRACKED);
    // Only a party that can fire makes a zone, so the enemy type needs a weapon. The zone cases
    // depend on this one and take parts of it away.
    ArmType(ENEMY, 0, 0, 1, 10);
  }

  // Row 4 from the text, every other cell a wall: '.' plain, 'f' forest, 'R' forest with a road,
  // 'b' a bridge, 'B' a destroyed bridge with a road, '~' river, '=' deep river, 'w' sea, '0' the
  // no-entry terrain.
  void Corridor(const std::string& row) {
    // With every other cell closed there is no way round, so each total follows from the row
    // alone. Cells past the end of the text are walls too.
    for (int i = 0; i < MAP_CELLS; ++i) GetMapCells()[i].terrain = WALL;
    for (u16 x = 0; x < row.size(); ++x) {
      MapCell* c = GetMapCell(x, ROW);
      switch (row[x]) {
        case '.': c->terrain = TERRAIN_PLAIN; break;
        case 'f': c->terrain = 11; break;
        case 'R': c->terrain = 11; c->roads = ROAD_E | ROAD_W; break;
        // The column doubles as the site number, so several bridges in one row do not share a
        // record.
        case 'b': PlaceSite(x, SITETYPE_BRIDGE, 0, x, ROW); break;
        case 'B':
          // A bridge with durability 0 counts as destroyed.
          PlaceSite(x, SITETYPE_BRIDGE, 0, x, ROW).durability = 0;
          c->roads = ROAD_E | ROAD_W;
          break;
        case '~': c->terrain = TERRAIN_RIVER; break;
        case '=': c->terrain = TERRAIN_DEEP_RIVER; break;
        case 'w': c->terrain = 9; break;
        case '0': c->terrain = TERRAIN_NO_ENTRY; break;
      }
    }
  }

  void Search(u16 weapon, u16 x, u16 y, u16 allowance, u16 border = 0) {
    // The fixed 1 is the moving nation: enemies, alliances and detection are judged from its side.
    MoveRequest r{GetMoveGrid(), x, y, GetWeaponTable() + weapon, allowance, 1, border, ignoreZones};
    ComputeMoveRange(r);
  }

  u32 ignoreZones = 0;

  // Reads the shared grid, so it shows the result of the latest search into it.
  const MoveGridCell& Cell(int x, int y) { return GetMoveGrid()[y * MAP_SIZE + x]; }
};

// Expected total and mark of one cell. Mark 1 is reached, 2 is reached but inside an enemy zone, 3
// is a border cell beside the reach, and 0 is none of these.
struct Probe {
  u16 x, y, total, mark;
};

// One corridor with its start, allowance and expected cells. The setup runs after the corridor is
// built, so it can change the terrain, sites and types; null means nothing to change.
struct Case {
  const char* what;
  const char* corridor;
  std::function<void()> setup;
  u16 weapon, startX, allowance, border;
  std::vector<Probe> probes;
};

TEST_F(MoveRange, CorridorCases) {
  // The inner lambda must capture by copy, because x and y are gone when the setup is called
  // later. Slot 200 belongs to nation 2.
  auto enemyAt = [](u16 x, u16 y) { return [=] { PlaceParty(200, ENEMY, x, y); }; };
  // Example: the enemy on (4, 3) touches cells 4 and 5 of row 4. From cell 1 the mover pays 1 for
  // each plain cell and enters cell 4 with total 3 and mark 2, but a zone cell is not expanded, so
  // cell 5 stays unreached. Starting on cell 4 instead, it may leave the zone it stands in and
  // gets cell 5 for 1.
  const Case cases[] = {
      {"allowance 0 reaches only the start", "......", nullptr, MOVER, 2, 0, 0,
       {{2, ROW, 0, 1}, {1, ROW, X, 0}, {3, ROW, X, 0}}},
      {"a zone cell is reachable, the cell beyond it is not", "........", enemyAt(4, 3), MOVER, 1, 10, 0,
       {{3, ROW, 2, 1}, {4, ROW, 3, 2}, {5, ROW, X, 0}, {6, ROW, X, 0}, {4, 3, X, 0}}},
      {"a start inside a zone still expands", "........", enemyAt(4, 3), MOVER, 4, 10, 0,
       {{4, ROW, 0, 1}, {3, ROW, 1, 1}, {1, ROW, 3, 1}, {5, ROW, 1, 2}, {6, ROW, X, 0}}},
      {"an enemy on the way blocks its cell", "........", enemyAt(4, ROW), MOVER, 1, 10, 0,
       {{3, ROW, 2, 2}, {4, ROW, X, 0}, {5, ROW, X, 0}}},
      {"an enemy without ammunition blocks but makes no zone", "........",
       [] {
         PartyRecord& e = PlaceParty(200, ENEMY, 4, ROW);
         // All slots are emptied, since a single loaded one could still make a zone. The enemy
         // goes on blocking its own cell.
         for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) e.ammo[s] = 0;
       },
       MOVER, 1, 10, 0, {{3, ROW, 2, 1}, {4, ROW, X, 0}}},
      {"an enemy without readiness makes no zone", "........",
       [] { PlaceParty(200, ENEMY, 4, ROW).readiness = 0; }, MOVER, 1, 10, 0, {{3, ROW, 2, 1}, {4, ROW, X, 0}}},
      {"an enemy whose weapons cannot reach the mover's domain makes no zone", "........",
       [] {
         PlaceParty(200, ENEMY, 4, ROW);
         // The weapon stays loaded and in range, so the missing attack value against ground is the
         // one thing that removes the zone.
         GetWeaponTable()[ENEMY].slots[0].attack[DOMAIN_GROUND] = 0;
       },
       MOVER, 1, 10, 0, {{3, ROW, 2, 1}}},
      {"ignoring zones ignores the enemy", "........", [this] {
         PlaceParty(200, ENEMY, 4, ROW);
         // Search reads this member after the setup has run, so the case can change the request
         // through it.
         ignoreZones = 1;
       },
       MOVER, 1, 10, 0, {{3, ROW, 2, 1}, {4, ROW, 3, 1}}},
      {"with fog, an undetected enemy neither blocks nor zones", "........",
       [] {
         PlaceParty(200, ENEMY, 4, ROW);
         GetMapCell(4, ROW)->detect[DOMAIN_SEA] = 0x1;  // another layer
         GetGameState()->fog = 1;
       },
       MOVER, 1, 10, 0, {{3, ROW, 2, 1}, {4, ROW, 3, 1}, {5, ROW, 4, 1}}},
      {"with fog, a detected enemy blocks and zones", "........",
       [] {
         PlaceParty(200, ENEMY, 4, ROW);
         // Bit 0 is nation 1's, in the layer of the enemy's own domain, which is what makes this
         // enemy known to the mover.
         GetMapCell(4, ROW)->detect[DOMAIN_GROUND] = 0x1;
         GetGameState()->fog = 1;
       },
       MOVER, 1, 10, 0, {{3, ROW, 2, 2}, {4, ROW, X, 0}}},
      {"an allied nation's party is no enemy", "........", [] { PlaceParty(400, ENEMY, 4, ROW); }, MOVER, 1, 10, 0,
       {{3, ROW, 2, 1}, {4, ROW, 3, 1}, {5, ROW, 4, 1}}},
      {"a nation not at war has no enemies", "........",
       [] {
         PlaceParty(200, ENEMY, 4, ROW);
         SetNation(2, NATION_CTRL_NOT_AT_WAR, 0x2);
       },
       MOVER, 1, 10, 0, {{4, ROW, 3, 1}}},
      {"a party aboard a carrier is not met", "........",
       [] { PlaceParty(200, ENEMY, 4, ROW).status = PARTYST_ABOARD; }, MOVER, 1, 10, 0, {{4, ROW, 3, 1}}},
      {"forest costs 3, a road across it 1", ".fR.", nullptr, MOVER, 0, 20, 0,
       {{1, ROW, 3, 1}, {2, ROW, 4, 1}, {3, ROW, 5, 1}}},
      {"the allowance ends the flood", ".ff.", nullptr, MOVER, 0, 5, 0, {{1, ROW, 3, 1}, {2, ROW, X, 0}}},
      {"a road on a bridge pays the bridge row, closed when destroyed", ".RB.", nullptr, MOVER, 0, 20, 0,
       {{1, ROW, 1, 1}, {2, ROW, X, 0}, {3, ROW, X, 0}}},
      {"an intact bridge is open", "..b.", nullptr, MOVER, 0, 20, 0, {{2, ROW, 2, 1}, {3, ROW, 3, 1}}},
      {"a shallow-sea crosser passes a destroyed bridge at the normal cost", "..B.",
       [] { GetWeaponTable()[MOVER].abilities = ABILITY_CROSS_SHALLOW_SEA; }, MOVER, 0, 20, 0,
       {{2, ROW, 2, 1}, {3, ROW, 3, 1}}},
      {"an infantry engineer passes a destroyed bridge", "..B.",
       [] {
         GetWeaponTable()[MOVER].moveType = MOVETYPE_INFANTRY;
         GetWeaponTable()[MOVER].abilities = ABILITY_ENGINEER;
       },
       MOVER, 0, 20, 0, {{2, ROW, 2, 1}}},
      {"a ship enters a destroyed bridge at the shallow-sea cost", "wwBww", nullptr, SHIP, 0, 20, 0,
       {{1, ROW, 1, 1}, {2, ROW, 3, 1}, {3, ROW, 4, 1}}},
      {"an intact bridge stops a ship", "wwbww", nullptr, SHIP, 0, 20, 0, {{2, ROW, X, 0}}},
      {"a river needs the river crossing", ".~.", nullptr, MOVER, 0, 20, 0, {{1, ROW, X, 0}}},
      {"river crossing", ".~.", [] { GetWeaponTable()[MOVER].abilities = ABILITY_CROSS_RIVER; }, MOVER, 0, 20, 0,
       {{1, ROW, 2, 1}, {2, ROW, 3, 1}}},
      {"a deep river needs the deep-river crossing", ".=.",
       [] { GetWeaponTable()[MOVER].abilities = ABILITY_CROSS_RIVER; }, MOVER, 0, 20, 0, {{1, ROW, X, 0}}},
      {"deep-river crossing", ".=.", [] { GetWeaponTable()[MOVER].abilities = ABILITY_CROSS_DEEP_RIVER; }, MOVER,
       0, 20, 0, {{1, ROW, 3, 1}}},
      {"the no-entry terrain is closed, although it costs nothing", ".00..", nullptr, MOVER, 0, 20, 0,
       {{1, ROW, X, 0}, {2, ROW, X, 0}, {3, ROW, X, 0}}},
      {"border cells beside the reach", "......", nullptr, MOVER, 0, 2, 1,
       {{2, ROW, 2, 1}, {3, ROW, X, 3}, {4, ROW, X, 0}, {1, 3, X, 3}, {1, 2, X, 0}}},
      {"with fog, a border cell must be seen", "......",
       [] {
         GetGameState()->fog = 1;
         // Of the two border candidates probed, just this one is seen, so it gets mark 3 and (3,
         // 4) gets none.
         GetMapCell(1, 3)->detect[5] = 0x1;
       },
       MOVER, 0, 2, 1, {{3, ROW, X, 0}, {1, 3, X, 3}}},
      {"the border option overwrites zone marks", "........", enemyAt(4, 3), MOVER, 1, 10, 1,
       {{4, ROW, 3, 1}, {5, ROW, X, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Corridor(c.corridor);
    if (c.setup) c.setup();
    // Fills the grid with leftovers that the search has to replace. The score gets a different
    // value in each cell, so a stray write to it cannot go unnoticed.
    for (int i = 0; i < MAP_CELLS; ++i) GetMoveGrid()[i] = MoveGridCell{static_cast<u16>(i), 7, 7, 7};
    Search(c.weapon, c.startX, ROW, c.allowance, c.border);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(+Cell(p.x, p.y).total, p.total) << "total at " << p.x << "," << p.y;
      EXPECT_EQ(+Cell(p.x, p.y).mark, p.mark) << "mark at " << p.x << "," << p.y;
    }
    int reached = 0;
    for (int i = 0; i < MAP_CELLS; ++i) {
      const MoveGridCell& g = GetMoveGrid()[i];
      ASSERT_EQ(+g.entryCost, 0) << "entry costs are cleared";
      ASSERT_EQ(+g.score, i) << "the score words are the computer player's";
      reached += g.total != X;
    }
    // Covers the whole map: the probes alone would miss a reached cell that no case names.
    if (c.allowance == 0) {
      EXPECT_EQ(reached, 1);
    }
  }
}

TEST_F(MoveRange, PathReplaysToTheTargetTakingTheEarlierDirectionOnTies) {
  Search(MOVER, 10, 10, 20);
  MoveStep steps[MAX_PATH_STEPS + 1];
  // Garbage in the buffer shows whether the path really writes its closing zero step.
  std::memset(steps, 0x55, sizeof steps);
  // From (10, 10) the steps lead to (10, 11), (11, 12), (12, 12) and (13, 12). Rows are offset, so
  // the first two go in the same direction although dx is 0 from the even row and 1 from the odd
  // one. The fifth step is the terminator, which the returned 4 does not count.
  ASSERT_EQ(BuildMovePath(GetMoveGrid(), steps, 13, 12), 4u);
  // Traced back from (13, 12): W before NW at (13, 12) and (12, 12), then NW twice.
  const MoveStep expected[] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(steps[i].dx, expected[i].dx) << i;
    EXPECT_EQ(steps[i].dy, expected[i].dy) << i;
  }
  // Reuses the buffer, so the zeros checked next must overwrite the first step of the longer path.
  EXPECT_EQ(BuildMovePath(GetMoveGrid(), steps, 10, 10), 0u) << "the start itself";
  EXPECT_EQ(steps[0].dx, 0);
  EXPECT_EQ(steps[0].dy, 0);
}

TEST_F(MoveRange, PathToACellTheSearchDidNotReachIsEmpty) {
  Search(MOVER, 10, 10, 3);
  MoveStep steps[MAX_PATH_STEPS + 1];
  EXPECT_EQ(BuildMovePath(GetMoveGrid(), steps, 20, 10), 0u);
  // Column 64 is off the map and must be refused, not read from the next row of the grid.
  EXPECT_EQ(BuildMovePath(GetMoveGrid(), steps, 64, 10), 0u);
  EXPECT_EQ(steps[0].dx, 0);
  EXPECT_FALSE(IsCellInMoveRange(20, 10));
  EXPECT_TRUE(IsCellInMoveRange(12, 10));
  // With allowance 3 the search ends at (13, 10). That is a neighbour of (14, 10), while (15, 10)
  // has no reached cell beside it.
  EXPECT_TRUE(HasReachableNeighbour(14, 10));
  EXPECT_FALSE(HasReachableNeighbour(15, 10));
}

TEST_F(MoveRange, AlliesByNationAndByRelations) {
  // Nation 2 has an empty mask, without even its own bit. That separates the two functions:
  // IsAllied(2, 2) is 1 because the nations are equal, while the variant by relations looks at the
  // mask and answers 0.
  SetNation(1, NATION_CTRL_HUMAN, 0x1 | 0x4);
  SetNation(2, NATION_CTRL_COMPUTER, 0);
  SetNation(3, NATION_CTRL_COMPUTER, 0x1);
  struct Case {
    unsigned a, b;
    int allied, byRelations;
  };
  const Case cases[] = {
      {1, 1, 1, 1}, {1, 3, 1, 1}, {3, 1, 1, 1}, {1, 2, 0, 0}, {2, 2, 1, 0}, {2, 1, 0, 0},
      // Site owners 0 and 10, and the nation of no party, are nobody's allies.
      {1, 0, 0, 0}, {0, 0, 0, 0}, {10, 10, 0, 0}, {1, 10, 0, 0}, {65535, 65535, 0, 0}, {65535, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAllied(c.a, c.b), c.allied) << c.a << " " << c.b;
    EXPECT_EQ(IsAlliedByRelations(c.a, c.b), c.byRelations) << c.a << " " << c.b;
  }
}

// Adds a cargo party inside a carrier to the fixture, with an optional ship around the carrier.
// Upper-case names are weapon types and lower-case names are party slots.
class CarriedParty : public MoveRange {
 protected:
  static constexpr u16 CARGO = 10, CARRIER = 11, OUTER = 12;
  static constexpr u16 cargo = 0, carrier = 1, outer = 2;

  // An infantry party aboard a carrier of the category on (10, 10).
  void Build(u16 category, u16 carrierDomain) {
    // Called for every case, so what the previous setup did to types, terrain and parties has to
    // go first.
    Reset();
    DefineType(CARGO, DOMAIN_GROUND, MOVETYPE_INFANTRY);
    DefineType(CARRIER, carrierDomain, MOVETYPE_WHEELED).category = category;
    // The outer ship's type is defined for every case, but its party is placed just by the cases
    // that nest carriers.
    DefineType(OUTER, DOMAIN_SEA, MOVETYPE_SEA).category = 46;
    PlaceParty(carrier, CARRIER, 10, 10);
    PlaceParty(cargo, CARGO, 10, 10).status = PARTYST_ABOARD;
    // Both parties were placed on this cell. The map must name the carrier, since a party aboard
    // is found through its carrier and not through the cell.
    GetMapCell(10, 10)->party = carrier;
    GetPartyTable()[cargo].carrier = carrier;
  }
  // Every neighbour of (10, 10) sea: no landing place for infantry.
  static void AtSea() {
    for (unsigned i = 0; i < HEXDIR_COUNT; ++i) {
      // Set anew for each direction, because GetNeighbourCell replaces them with the neighbour's
      // position.
      u16 x = 10, y = 10;
      GetNeighbourCell(x, y, i);
      GetMapCell(x, y)->terrain = 9;
    }
  }
};

TEST_F(CarriedParty, LeavingACarrier) {
  struct Case {
    const char* what;
    u16 category, carrierDomain;
    std::function<void()> setup;
    // Expected results of CanCarriedPartyDeploy and of CanCarriedPartyDeployAt, the computer
    // player's variant. Where the two numbers differ, the difference between the functions is
    // itself what is being tested.
    int deploy, deployAt;
  };
  // Looks the record up when the setup runs, which is after Build has filled the slot.
  auto cargoParty = [] { return &GetPartyTable()[cargo]; };
  auto carrierParty = [] { return &GetPartyTable()[carrier]; };
  const Case cases[] = {
      {"a party on its own is free", 19, DOMAIN_GROUND, [=] { cargoParty()->status = 0; }, 1, 1},
      {"a personnel carrier unloads beside it", 19, DOMAIN_GROUND, nullptr, 1, 1},
      {"not at sea", 19, DOMAIN_GROUND, AtSea, 0, 0},
      {"an infantry fighting vehicle", 18, DOMAIN_GROUND, nullptr, 1, 1},
      {"a transport helicopter", 12, DOMAIN_LOW_AIR, nullptr, 1, 1},
      {"a cargo without a movement type stays", 19, DOMAIN_GROUND,
       [] { GetWeaponTable()[CARGO].moveType = 0; }, 0, 0},
      {"a carrier aboard a ship at sea does not unload", 19, DOMAIN_GROUND,
       [=] {
         PlaceParty(outer, OUTER, 10, 10);
         carrierParty()->status = PARTYST_ABOARD;
         // Builds a chain of two: the cargo sits in the carrier and the carrier in the ship, so
         // the state of the outermost party matters as well.
         carrierParty()->carrier = outer;
       },
       0, 0},
      {"a carrier aboard a stowed ship unloads, but not for the computer player", 19, DOMAIN_GROUND,
       [=] {
         // The stowed status is the one difference from the case before, and it changes the answer
         // for the first function alone.
         PlaceParty(outer, OUTER, 10, 10).status = PARTYST_STOWED;
         carrierParty()->status = PARTYST_ABOARD;
         carrierParty()->carrier = outer;
       },
       1, 0},
      {"a carrier stowed in a port", 46, DOMAIN_SEA,
       [=] {
         // The sea around leaves no landing place, so the permission must come from being stowed
         // in the port.
         AtSea();
         SetTerrain(10, 10, SITETYPE_PORT);
         carrierParty()->status = PARTYST_STOWED;
       },
       1, 1},
      {"a landing ship on a shoal", 44, DOMAIN_SEA, [] { SetTerrain(10, 10, TERRAIN_SHOAL); AtSea(); }, 1, 1},
      {"a midget submarine on a shoal, not for the computer player", 52, DOMAIN_UNDERWATER,
       [] { SetTerrain(10, 10, TERRAIN_SHOAL); AtSea(); }, 1, 0},
      {"a hovercraft at sea must stand where the cargo could", 45, DOMAIN_SEA,
       [] {
         // The carrier's cell is sea but a neighbour is plain. The first function asks about the
         // carrier's own cell and refuses; the second accepts.
         SetTerrain(10, 10, 9);
         SetTerrain(11, 10, TERRAIN_PLAIN);
       },
       0, 1},
      {"a carrier always launches", 42, DOMAIN_SEA, AtSea, 1, 1},
      {"a headquarters always releases", 49, DOMAIN_GROUND, AtSea, 1, 1},
      {"an assault ship launches aircraft", 51, DOMAIN_SEA,
       [] {
         AtSea();
         // An aircraft needs no landing place beside the ship; the next case keeps the ground
         // cargo and is refused.
         GetWeaponTable()[CARGO].domain = DOMAIN_LOW_AIR;
       },
       1, 1},
      {"an assault ship off a shoal keeps its ground troops", 51, DOMAIN_SEA, AtSea, 0, 0},
      {"an airborne drop from a transport aircraft", 9, DOMAIN_HIGH_AIR,
       [] { GetWeaponTable()[CARGO].abilities = ABILITY_AIRBORNE; }, 1, 1},
      {"no drop without the airborne ability", 9, DOMAIN_HIGH_AIR, nullptr, 0, 0},
      {"no drop over the sea", 9, DOMAIN_HIGH_AIR,
       [] {
         // The ability is granted so that the sea is the only reason left to refuse. AtSea changes
         // the neighbours and not the cell below the aircraft, so it is the neighbours that matter
         // for a drop.
         GetWeaponTable()[CARGO].abilities = ABILITY_AIRBORNE;
         AtSea();
       },
       0, 0},
      {"a carrier slot that was emptied", 19, DOMAIN_GROUND, [=] { carrierParty()->weapon = NO_INDEX; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.category, c.carrierDomain);
    if (c.setup) c.setup();
    EXPECT_EQ(CanCarriedPartyDeploy(cargo), c.deploy);
    EXPECT_EQ(CanCarriedPartyDeployAt(GetPartyTable()[cargo]), c.deployAt);
  }
}

TEST_F(CarriedParty, NotOntoACellHeldByAnotherSide) {
  Build(19, DOMAIN_GROUND);
  // Off its carrier the cargo is free to go, which leaves the holder of the cell as the only
  // reason to refuse.
  GetPartyTable()[cargo].status = 0;
  GetMapCell(10, 10)->party = 200;
  PlaceParty(200, CARGO, 10, 10);
  EXPECT_EQ(CanCarriedPartyDeploy(cargo), 0);
  EXPECT_EQ(CanCarriedPartyDeployAt(GetPartyTable()[cargo]), 1) << "the computer player's variant does not ask";
  // Bits 0 and 1 ally nation 1 with nation 2, so the party in the cell is no longer another
  // side's.
  GetNationTable()[0].alliance = 0x3;
  EXPECT_EQ(CanCarriedPartyDeploy(cargo), 1);
  EXPECT_EQ(CanCarriedPartyDeploy(NO_INDEX), 0);
  EXPECT_EQ(CanCarriedPartyDeploy(5), 0) << "an empty slot";
}

// A random world for the search: terrain of every kind with roads, bridges (some destroyed) and
// other sites, a mover of any type and abilities, enemies of every standing, fog with scattered
// detection, any of the options.
MoveRequest RandomWorld(std::mt19937& rng, std::vector<MoveGridCell>& grid) {
  // Gives 0 to n - 1 straight from the engine, so the seed passed in decides the whole world.
  auto below = [&](unsigned n) { return static_cast<u16>(rng() % n); };
  ClearWorld();
  const bool fog = below(2);
  GetGameState()->fog = fog;
  u16 site = 0;
  for (int i = 0; i < MAP_CELLS; ++i) {
    MapCell& c = GetMapCells()[i];
    // Two cells in three come from the low terrain numbers, with extra plain among them so that
    // movers get somewhere; the rest may be any kind, site terrains included.
    c.terrain = below(3) ? (below(4) == 0 ? u16{TERRAIN_PLAIN} : below(27)) : below(TERRAIN_COUNT);
    if (below(5) == 0) c.roads = below(64);
    // Nine bits, one for each nation, in a single random layer; other layers stay undetected.
    if (fog) c.detect[below(LAYER_COUNT)] = below(512);
    // Site terrain gets a site while there are any left, and about one other cell in fifty gets
    // one too, so terrain and site may disagree.
    if ((c.terrain >= SITE_TYPE_FIRST || below(50) == 0) && site < SITE_COUNT) {
      SiteRecord& s = GetSiteTable()[site];
      s.type = below(3) ? u16{SITETYPE_BRIDGE} : static_cast<u16>(SITE_TYPE_FIRST + below(SITE_TYPE_COUNT));
      // Half of the sites get durability 0, which makes destroyed bridges common.
      s.durability = below(2) * 10;
      c.site = site++;
    }
  }
  // Each nation keeps its own bit, but the others are drawn separately, so an alliance may be held
  // by one side alone.
  for (unsigned n = 1; n <= NATION_COUNT; ++n) SetNation(n, below(4), static_cast<u16>((1u << (n - 1)) | below(512)));
  WeaponRecord& mover = DefineType(1, below(5), below(MOVETYPE_COUNT));
  // Keeps the upper four ability bits; the engineer ability is drawn separately so that it turns
  // up in about a quarter of the worlds.
  mover.abilities = below(256) & 0xF0;
  if (below(4) == 0) mover.abilities |= ABILITY_ENGINEER;
  for (u16 t = 2; t < 6; ++t) {
    DefineType(t, below(5), MOVETYPE_TRACKED);
    ArmType(t, below(WEAPON_SLOT_COUNT), below(12), below(3), below(3) * 10);
  }
  for (int e = below(40); e > 0; --e) {
    PartyRecord& p = PlaceParty(below(PARTY_COUNT), static_cast<u16>(2 + below(4)), below(MAP_SIZE), below(MAP_SIZE));
    // A single random bit, so each status can be met alone.
    if (below(6) == 0) p.status = static_cast<u16>(1u << below(8));
    if (below(6) == 0) p.readiness = 0;
  }
  // Leftovers in the grid, as a previous search would leave them.
  for (MoveGridCell& g : grid) g = MoveGridCell{below(100), below(5), below(4), below(9)};
  const u16 allowances[] = {0, 1, 2, 5, 8, 13, 20, 30, 1000, 32767};
  // The request points into the caller's vector and at the global weapon record, so the vector
  // must not be resized while the request is in use.
  return MoveRequest{grid.data(), below(MAP_SIZE), below(MAP_SIZE), &mover, allowances[below(10)],
                     static_cast<u16>(1 + below(NATION_COUNT)), below(2), below(5) == 0};
}

// The path must lead from the start through cells the party may pass to the target, and its
// entry costs must add up to the target's cost.
void ExpectCheapestPath(const MoveRequest& r, const std::vector<u16>& entry, u16 tx, u16 ty) {
  const MoveGridCell* grid = r.grid;
  MoveStep steps[MAX_PATH_STEPS + 1];
  u32 n = BuildMovePath(grid, steps, tx, ty);
  // The caller picks a reached cell with a cost above 0, so an empty path is an error here.
  ASSERT_GT(n, 0u);
  EXPECT_EQ(steps[n].dx, 0);
  EXPECT_EQ(steps[n].dy, 0);
  int x = r.startX, y = r.startY, cost = 0;
  for (u32 i = 0; i < n; ++i) {
    bool neighbour = false;
    for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
      // The x offset of a direction depends on whether the row is odd or even; the y offset does
      // not.
      neighbour = neighbour || (kHexDirDx[y & 1][d] == steps[i].dx && kHexDirDy[d] == steps[i].dy);
    }
    ASSERT_TRUE(neighbour) << "step " << i;
    // Checks the cell being left. The start is exempt because a party may leave a zone it begins
    // in, and the target is not checked because a move may end in one.
    if (i > 0) {
      ASSERT_NE(+grid[y * MAP_SIZE + x].mark, MOVE_MARK_ZONE) << "passed through a zone";
    }
    x += steps[i].dx;
    y += steps[i].dy;
    // Must hold before the index below is formed from the new position.
    ASSERT_TRUE(IsOnMap(x, y));
    // The costs come from the reference search, because ComputeMoveRange clears the entry costs in
    // its own grid.
    cost += entry[y * MAP_SIZE + x];
  }
  EXPECT_EQ(x, tx);
  EXPECT_EQ(y, ty);
  EXPECT_EQ(cost, +grid[ty * MAP_SIZE + tx].total);
}

TEST_F(MoveRange, EqualsAReferenceShortestPathSearchOnRandomWorlds) {
  std::mt19937 rng(20240611);
  std::vector<MoveGridCell> ours(MAP_CELLS), reference(MAP_CELLS);
  int paths = 0;
  for (int world = 0; world < 1000; ++world) {
    SCOPED_TRACE("world " + std::to_string(world));
    MoveRequest request = RandomWorld(rng, ours);
    // Copied before the search, so that both grids begin with the same leftovers and the
    // comparison can cover every byte, including the scores neither search may touch.
    reference = ours;
    ComputeMoveRange(request);
    MoveRequest second = request;
    // The copied request still points at the first grid; without this both searches would write to
    // the same one.
    second.grid = reference.data();
    std::vector<u16> entry;
    ReferenceMoveSearch(second, &entry);
    ASSERT_EQ(std::memcmp(ours.data(), reference.data(), MAP_CELLS * sizeof(MoveGridCell)), 0);

    // Path checks stop after 100. Worlds with the border option are left out because that option
    // overwrites the zone marks the path check relies on.
    if (paths == 100 || request.borderOption) continue;
    std::vector<int> reached;
    for (int i = 0; i < MAP_CELLS; ++i) {
      // A total of 0 is the start, whose path is empty.
      if (ours[i].total != X && ours[i].total != 0) reached.push_back(i);
    }
    if (reached.empty()) continue;
    // Draws from the same engine as the worlds, so changing when a path is checked also changes
    // every world after it.
    int target = reached[rng() % reached.size()];
    ExpectCheapestPath(request, entry, static_cast<u16>(target % MAP_SIZE), static_cast<u16>(target / MAP_SIZE));
    ++paths;
  }
  // Without this the test would still pass if hardly any world had a reachable target.
  EXPECT_EQ(paths, 100);
}

}  // namespace
