/*
 * Checks the hex grid: distances, neighbours by direction and the list of a cell's surroundings.
 * GetNeighbourXY is the base of it. Its edge results are pinned by a table, a breadth-first search
 * over it yields the step counts that GetHexDistance must match, and GetNeighbourCell must agree
 * with it in reversed order. The neighbour list also reads parties, sites and weapons, so its
 * tests need a cleared world.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/hex.h"

namespace {

// Breadth-first step counts from one cell over the map's neighbour relation.
std::vector<int> StepsFrom(int sx, int sy) {
  // Cells are numbered y * MAP_SIZE + x. A count of -1 means not reached yet and doubles as the
  // visited mark.
  std::vector<int> steps(MAP_CELLS, -1);
  std::deque<int> queue{sy * MAP_SIZE + sx};
  steps[queue.front()] = 0;
  while (!queue.empty()) {
    int c = queue.front();
    queue.pop_front();
    for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
      u16 nx, ny;
      GetNeighbourXY(static_cast<i16>(c % MAP_SIZE), static_cast<i16>(c / MAP_SIZE), d, nx, ny);
      // Off the map both coordinates are NO_INDEX, so this test must come before they are turned
      // into a cell number.
      if (nx == NO_INDEX) continue;
      int n = ny * MAP_SIZE + nx;
      // The queue yields cells in rising step order, so the first count a cell receives is its
      // shortest and is not overwritten.
      if (steps[n] < 0) {
        steps[n] = steps[c] + 1;
        queue.push_back(n);
      }
    }
  }
  return steps;
}

TEST(HexDistance, EqualsTheStepCountOverTheWholeMapAndIsSymmetric) {
  // The four corners, the middle and starts in both even and odd rows, because the neighbour
  // offsets depend on the row's parity.
  const int sources[][2] = {{0, 0}, {63, 63}, {63, 0}, {0, 63}, {31, 31}, {32, 32}, {5, 2}, {6, 9}, {40, 17}, {1, 62}};
  for (auto [sx, sy] : sources) {
    std::vector<int> steps = StepsFrom(sx, sy);
    for (int c = 0; c < MAP_CELLS; ++c) {
      u16 x = static_cast<u16>(c % MAP_SIZE), y = static_cast<u16>(c / MAP_SIZE);
      ASSERT_EQ(GetHexDistance(sx, sy, x, y), steps[c]) << "from " << sx << "," << sy << " to " << x << "," << y;
      ASSERT_EQ(GetHexDistance(x, y, sx, sy), steps[c]) << "from " << x << "," << y << " to " << sx << "," << sy;
    }
  }
}

TEST(HexNeighbours, MapOrderAtTheEdges) {
  struct Case {
    i16 x, y;
    u16 direction, nx, ny;
  };
  // Odd rows lie half a cell further right. From 5,4 northwest is 4,3, but from 5,5 it is 5,4. For
  // the same reason 0,1 still has a southwest neighbour, 0,2, although it stands in the first
  // column.
  const Case cases[] = {
      {0, 0, HEXDIR_SW, 65535, 65535}, {0, 1, HEXDIR_SW, 0, 2},   {63, 1, HEXDIR_E, 65535, 65535},
      {5, 4, HEXDIR_NW, 4, 3},         {5, 5, HEXDIR_NW, 5, 4},   {5, 5, HEXDIR_SE, 6, 6},
      {63, 63, HEXDIR_SE, 65535, 65535}, {0, 2, HEXDIR_W, 65535, 65535},
  };
  for (const Case& c : cases) {
    u16 nx, ny;
    GetNeighbourXY(c.x, c.y, c.direction, nx, ny);
    EXPECT_EQ(nx, c.nx) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(ny, c.ny) << c.x << "," << c.y << " dir " << c.direction;
  }
}

TEST(HexNeighbours, TheNeighbourListRunsTheMapOrderBackwards) {
  for (int c = 0; c < MAP_CELLS; ++c) {
    for (unsigned i = 0; i < HEXDIR_COUNT; ++i) {
      u16 x = static_cast<u16>(c % MAP_SIZE), y = static_cast<u16>(c / MAP_SIZE);
      u16 nx, ny;
      // List entry i is map direction HEXDIR_COUNT - 1 - i. This call must come first, because
      // GetNeighbourCell below overwrites x and y with the neighbour's position.
      GetNeighbourXY(static_cast<i16>(x), static_cast<i16>(y), HEXDIR_COUNT - 1 - i, nx, ny);
      int moved = GetNeighbourCell(x, y, i);
      ASSERT_EQ(moved, nx != NO_INDEX ? 1 : 0);
      // When there is no neighbour, x and y must keep their old values.
      ASSERT_EQ(x, moved ? nx : c % MAP_SIZE);
      ASSERT_EQ(y, moved ? ny : c / MAP_SIZE);
    }
  }
}

class NeighbourList : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
  }
};

TEST_F(NeighbourList, CornerCellsKeepTheirOffMapEntriesInPlace) {
  struct Case {
    u16 x, y;
    std::array<bool, HEXDIR_COUNT> onMap;  // SE, E, NE, NW, W, SW
  };
  // In the first column an even row such as 30 loses three neighbours, SW, W and NW, while odd row
  // 31 loses just W.
  const Case cases[] = {
      {0, 0, {true, true, false, false, false, false}},
      {63, 0, {true, false, false, false, true, true}},
      {0, 63, {false, true, true, true, false, false}},
      {63, 63, {false, false, false, true, true, false}},
      {0, 30, {true, true, true, false, false, false}},
      {0, 31, {true, true, true, true, false, true}},
  };
  for (const Case& c : cases) {
    CellInfo list[HEXDIR_COUNT];
    GetNeighbourCells(c.x, c.y, list);
    for (int i = 0; i < HEXDIR_COUNT; ++i) {
      const CellInfo& n = list[i];
      // The list is not packed: an entry off the map keeps its place and is filled with NO_INDEX
      // and null records, so an index means the same direction for each cell.
      if (c.onMap[i]) {
        EXPECT_LT(n.x, MAP_SIZE) << c.x << "," << c.y << " entry " << i;
        EXPECT_EQ(n.terrain, TERRAIN_PLAIN);
        continue;
      }
      EXPECT_EQ(n.x, NO_INDEX) << c.x << "," << c.y << " entry " << i;
      EXPECT_EQ(n.y, NO_INDEX);
      EXPECT_EQ(n.terrain, NO_INDEX);
      EXPECT_EQ(n.party, NO_INDEX);
      EXPECT_EQ(n.site, NO_INDEX);
      EXPECT_EQ(n.layerMasks[5], NO_INDEX);
      EXPECT_EQ(n.partyRecord, nullptr);
      EXPECT_EQ(n.weaponRecord, nullptr);
      EXPECT_EQ(n.siteRecord, nullptr);
    }
  }
}

TEST_F(NeighbourList, EntriesCarryTheirCellsRecords) {
  DefineType(7, DOMAIN_GROUND, MOVETYPE_TRACKED);
  PlaceParty(205, 7, 4, 5);                        // SE of (4, 4) is (4, 5)
  SiteRecord& site = PlaceSite(3, SITETYPE_PORT, 2, 5, 4);  // E
  GetMapCell(3, 4)->party = 17;                    // W: a word naming an empty slot
  GetMapCell(4, 5)->detect[3] = 0x12;

  CellInfo list[HEXDIR_COUNT];
  GetNeighbourCells(4, 4, list);
  EXPECT_EQ(list[0].x, 4);
  EXPECT_EQ(list[0].y, 5);
  EXPECT_EQ(list[0].party, 205);
  EXPECT_EQ(list[0].partyRecord, GetPartyTable() + 205);
  EXPECT_EQ(list[0].weaponRecord, GetWeaponTable() + 7);
  // The cell's detect values appear in the entry as layerMasks, at the same index.
  EXPECT_EQ(list[0].layerMasks[3], 0x12);
  EXPECT_EQ(list[1].site, 3);
  EXPECT_EQ(list[1].siteRecord, &site);
  EXPECT_EQ(list[1].terrain, SITETYPE_PORT);
  EXPECT_EQ(list[4].party, 17);
  EXPECT_EQ(list[4].partyRecord, nullptr) << "an emptied slot has no records";
  EXPECT_EQ(list[4].weaponRecord, nullptr);
}

}  // namespace
