// The HQ map: its tile table in the three modes, the view rectangle's clamps and even origins,
// the scroll of the map view by a click or a drag, and the parties the user's nation does not see.
#include <gtest/gtest.h>

#include "fixtures/headless_person.h"
#include "graphics/sheet_layout.h"
#include "graphics/view_geometry.h"
#include "map_windows_fixture.h"
#include "model/tables.h"
#include "shell/hq_window.h"
#include "shell/window_table.h"
#include "win/automation.h"

namespace {

MapCell Cell(u16 terrain, u16 owner, u16 party = NO_INDEX) {
  MapCell c{};
  c.terrain = terrain;
  c.owner = owner;
  c.party = party;
  c.site = NO_INDEX;
  return c;
}

class HQTiles : public MapWindowsTest {};

TEST_F(HQTiles, EachModeTakesItsTileAndEveryTileLiesInTheStrip) {
  ASSERT_EQ(StartActionWorld(), 1);
  PlaceUnit(0, T_TANK, 5, 5);
  PlaceUnit(200, T_TANK, 6, 5);
  MapCell* cells = GetMapCells();
  struct Case {
    MapCell cell;
    int terrain, owner, units;
  } cases[] = {
      {Cell(5, NO_NATION), 4, 39, 39},      // unowned land
      {Cell(28, 3), 29, 29, 26},            // a city of nation 3
      {Cell(28, 0), 26, 26, 26},            // a site of nobody
      {Cell(42, NO_NATION), 26, 26, 26},    // a bridge
      {Cell(42, 2), 26, 26, 26},
      {Cell(5, NO_NATION, 0), 4, 39, 27},   // the user's own party
      {Cell(5, NO_NATION, 200), 4, 39, 28}, // an enemy in sight
      {Cell(42, NO_NATION, 200), 26, 26, 28},
  };
  for (const Case& c : cases) {
    MapCell cell = c.cell;
    for (u16& d : cell.detect) d = 0x1;  // nation 1 sees every layer
    EXPECT_EQ(HQTileForCell(cell, HQ_MODE_TERRAIN), c.terrain) << cell.terrain << "/" << cell.owner;
    EXPECT_EQ(HQTileForCell(cell, HQ_MODE_OWNER), c.owner) << cell.terrain << "/" << cell.owner;
    EXPECT_EQ(HQTileForCell(cell, HQ_MODE_UNITS), c.units) << cell.terrain << "/" << cell.owner << "/" << cell.party;
  }
  // Every terrain kind and owner a cell may hold, and some it should not.
  for (u16 terrain : {0, 1, 26, 27, 41, 42, 43, 255, 65535}) {
    for (u16 owner : {0, 1, 8, 9, 10, 11, 65535}) {
      for (int mode = HQ_MODE_TERRAIN; mode <= HQ_MODE_UNITS; ++mode) {
        const int tile = HQTileForCell(Cell(terrain, owner), mode);
        EXPECT_GE(tile, 0);
        EXPECT_LT(tile, HQ_TILE_COUNT) << terrain << "/" << owner << " mode " << mode;
      }
    }
  }
  (void)cells;
}

TEST_F(HQTiles, TheUnitsModeNeverShowsAPartyTheUserDoesNotSee) {
  ASSERT_EQ(StartActionWorld(), 1);
  PlaceUnit(200, T_TANK, 6, 5);
  MapCell cell = Cell(5, NO_NATION, 200);
  for (u16& d : cell.detect) d = 0x2;  // seen by nation 2 only
  EXPECT_EQ(HQTileForCell(cell, HQ_MODE_UNITS), 39);
  cell.detect[DOMAIN_GROUND] = 0x1 | 0x2;
  EXPECT_EQ(HQTileForCell(cell, HQ_MODE_UNITS), 28);
  cell.detect[DOMAIN_GROUND] = 0x2;
  cell.detect[DOMAIN_SEA] = 0x1;  // seen, but on another layer than the party's
  EXPECT_EQ(HQTileForCell(cell, HQ_MODE_UNITS), 39);
}

class HQMap : public MapWindowsTest {
 protected:
  void SetUp() override {
    MapWindowsTest::SetUp();
    ASSERT_EQ(StartActionWorld(), 1);
    hq = GetToolWindow(WIN_HQ);
    ASSERT_NE(hq, nullptr);
  }
  static MapViewGeometry& G() { return *GetViewGeometry(); }
  HWND hq = nullptr;
};

TEST_F(HQMap, AClickScrollsTheMapViewToAnEvenOriginWithinRange) {
  // Near the bottom-right corner: the largest origin, not beyond.
  platform::Click(hq, 193, 193);
  Pump();
  EXPECT_EQ(G().scrollColumn, G().maxScrollColumn);
  EXPECT_EQ(G().scrollRow, G().maxScrollRow);
  // The top-left corner: the origin.
  platform::Click(hq, 4, 4);
  Pump();
  EXPECT_EQ(G().scrollColumn, 0);
  EXPECT_EQ(G().scrollRow, 0);
  // A cell whose centring would give odd numbers.
  const int cx = 21 + static_cast<int>(G().visibleColumns / 2), cy = 23 + static_cast<int>(G().visibleRows / 2);
  platform::Click(hq, 3 + 3 * cx + 1, 3 + 3 * cy + 1);
  Pump();
  EXPECT_EQ(G().scrollColumn, 20);
  EXPECT_EQ(G().scrollRow, 22);
  EXPECT_EQ(HQViewRect().left, 3 + 3 * 20);
  EXPECT_EQ(HQViewRect().top, 3 + 3 * 22);
}

TEST_F(HQMap, ADragMovesTheFrameAndTheViewFollowsOnRelease) {
  const MapViewGeometry before = G();
  platform::Drag(hq, POINT{40, 40}, POINT{120, 100}, VK_LBUTTON, 4);
  Pump();
  EXPECT_NE(G().scrollColumn, before.scrollColumn);
  EXPECT_EQ(G().scrollColumn % 2, 0);
  EXPECT_EQ(G().scrollRow % 2, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  // The white frame is drawn where the view now is.
  POINT corner{HQViewRect().left, HQViewRect().top};
  ClientToScreen(hq, &corner);
  EXPECT_EQ(platform::DesktopPixel(corner.x, corner.y + 2), RGB(255, 255, 255));
}

TEST_F(HQMap, TheModeButtonsChangeTheMode) {
  for (int id : {HQ_BUTTON_OWNER, HQ_BUTTON_UNITS, HQ_BUTTON_TERRAIN}) {
    platform::AdvanceClock(1000);
    ClickControl(hq, id);
    EXPECT_EQ(GetHQMode(), id - HQ_BUTTON_TERRAIN + HQ_MODE_TERRAIN);
  }
}

}  // namespace
