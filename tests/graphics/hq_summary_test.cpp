/*
 * Checks the 192 x 192 summary of the 64 x 64 map, 3 x 3 pixels a cell, by drawing it from a coded
 * tile strip and reading back which tile a cell got. SetUp writes the strip before a picture is
 * created; one test follows the redrawing by mode, the other the choice of tile.
 */
#include "graphics/hq_summary.h"

#include <gtest/gtest.h>

#include <set>

#include "bmp_fixture.h"
#include "coded_sheets.h"
#include "fixtures/world.h"
#include "model/tables.h"

namespace {

class HQSummaryTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    ClearWorld();
    Put("Hqtera.bmp", BmpFileBytes(CodedStrip(76).get()));
  }
  void TearDown() override {
    FreeHQSummaryImage();
    FreeGameMemory();
    PictureTest::TearDown();
  }
  // The strip tile shown at a cell, -1 where the picture is white.
  static int TileAt(DibImage* image, int x, int y) {
    // The centre pixel speaks for its 3 x 3 tile; the strip stores 1 + tile, so 0 is left to mean
    // white.
    BYTE v = *image->GetDIBPixelAddress(3 * x + 1, 3 * y + 1);
    return v == 0 ? -1 : v - 1;
  }
  static std::set<int> Tiles(DibImage* image) {
    std::set<int> out;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) out.insert(TileAt(image, x, y));
    }
    return out;
  }
};

TEST_F(HQSummaryTest, EachModeDrawsItsTilesAndIsDrawnOnlyWhenItChanges) {
  EXPECT_EQ(GetHQSummaryImage(0), nullptr);
  CreateHQSummaryImage();
  DibImage* image = GetHQSummaryImage(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetDIBWidth(), 192);
  EXPECT_EQ(Tiles(image), std::set<int>{0});  // all plains: strip cell 0
  SetTerrain(5, 5, 0);
  EXPECT_EQ(TileAt(GetHQSummaryImage(0), 5, 5), 0);  // the same mode again is not drawn anew
  // Asking for the other mode forces a redraw, which now picks up the changed terrain; going back
  // to mode 0 draws once more.
  EXPECT_EQ(Tiles(GetHQSummaryImage(1)), (std::set<int>{-1, 35}));  // terrain 0 stays white
  EXPECT_EQ(TileAt(GetHQSummaryImage(0), 5, 5), -1);
  FreeHQSummaryImage();
  EXPECT_EQ(GetHQSummaryImage(0), nullptr);
}

TEST_F(HQSummaryTest, SitesShowTheirOwnersInModeZeroAndOneColourInModeOne) {
  struct Case {
    u16 terrain, owner;
    int mode0, mode1;
  } cases[] = {
      {9, NO_NATION, 8, 43},           {26, NO_NATION, 25, 60}, {SITETYPE_BRIDGE, 3, 26, 35},
      {SITETYPE_CAPITAL, 1, 27, 35},   {SITETYPE_PORT, 9, 35, 35}, {SITETYPE_AIRPORT, NO_NATION, 36, 35},
      {SITETYPE_FACTORY, 11, -1, 35},  {0, NO_NATION, -1, -1},     {43, NO_NATION, -1, -1},
  };
  // Terrain 9 gives tile 8 in mode 0 and 8 + 35 = 43 in mode 1. A capital adds its owner to 26, so
  // nation 2 gets 28; in mode 1 the sites share tile 35.
  for (const Case& c : cases) {
    MapCell cell{c.terrain, c.owner, NO_INDEX, NO_INDEX, 0, {}};
    EXPECT_EQ(HQSummaryTile(cell, 0), c.mode0) << c.terrain << " " << c.owner;
    EXPECT_EQ(HQSummaryTile(cell, 1), c.mode1) << c.terrain << " " << c.owner;
  }
  GetMapCell(3, 4)->terrain = SITETYPE_CAPITAL;
  GetMapCell(3, 4)->owner = 2;
  CreateHQSummaryImage();
  EXPECT_EQ(TileAt(GetHQSummaryImage(0), 3, 4), 28);
  EXPECT_EQ(TileAt(GetHQSummaryImage(1), 3, 4), 35);
}

}  // namespace
