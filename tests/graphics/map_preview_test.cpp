/*
 * Checks map previews by writing a small world's map and game files to the test folder, loading
 * them and decoding the pictures back into tile numbers. The tile strip is coded, so the middle
 * pixel of a 3 x 3 pixel cell tells which tile drew it. PreviewTile supplies the expected tile of
 * a cell and is itself pinned by a table of cases. The last test draws from the shared map block,
 * which has to be allocated and read first.
 */
#include "graphics/map_preview.h"

#include <gtest/gtest.h>

#include <cstring>

#include "bmp_fixture.h"
#include "coded_sheets.h"
#include "fixtures/small_world.h"
#include "model/files.h"
#include "model/map_block.h"
#include "model/tables.h"

namespace {

class MapPreviewTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    BuildSmallWorld();
    Put("Hqtera.bmp", BmpFileBytes(CodedStrip(76).get()));
    Put("small.wfm", SmallWorldMapImage());
    Put("small.wfg", SmallWorldGameImage());
  }
  void TearDown() override {
    // TheTilesOfEachMode loads neither a preview nor a map block, so both frees also run with
    // nothing held.
    FreeMapPreview();
    FreeMapBlock();
    FreeGameMemory();
    PictureTest::TearDown();
  }
  // The tile of each cell of a picture, -1 where it is white.
  static std::vector<int> Tiles(HBITMAP picture) {
    std::vector<int> out;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Cell (28, 30) is read at pixel (85, 91). Index 0 is white and tile n is index n + 1,
        // hence the shift by one.
        int index = CodedIndex(GetPixel(memory, 3 * x + 1, 3 * y + 1));
        out.push_back(index == 0 ? -1 : index - 1);
      }
    }
    // The bitmap has to leave the device context before the context is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    return out;
  }
};

TEST_F(MapPreviewTest, AMapsPreviewCountsItsSitesAndDrawsItsThreePictures) {
  ASSERT_EQ(LoadMapPreview(nullptr, InFolder("small.wfm").c_str(), 0), 1);
  const MapPreviewRecord* p = GetMapPreview();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(IsPreviewOf(InFolder("small.wfm").c_str()));
  EXPECT_FALSE(IsPreviewOf(InFolder("small.wfg").c_str()));
  EXPECT_EQ(p->nations, 0x3);  // nation 9 is not at war
  EXPECT_EQ(p->nationCount, 2);
  EXPECT_EQ(p->sites[0][0], 1);  // nation 1's capital
  EXPECT_EQ(p->sites[1][0], 1);
  // Columns start at site kind 27, so a kind's column is its number less 27.
  EXPECT_EQ(p->sites[0][SITETYPE_AIRPORT - 27], 1);
  int total = 0;
  for (const auto& owner : p->sites) {
    for (u16 n : owner) total += n;
  }
  EXPECT_EQ(total, 3);  // the bridge is nobody's
  // The name may fill all 32 bytes with no ending zero, so its length is bounded.
  EXPECT_EQ(std::string(p->scenarioName), std::string(GetGameState()->scenarioName, strnlen(GetGameState()->scenarioName, 32)));
  EXPECT_EQ(std::memcmp(p->texts[3], GetMapTextBlock() + 3 * MAP_TEXT_SIZE, MAP_TEXT_SIZE), 0);
  std::vector<u8> image = SmallWorldMapImage();
  for (int mode = 0; mode < 3; ++mode) {
    ASSERT_NE(p->pictures[mode], nullptr) << mode;
    std::vector<int> tiles = Tiles(p->pictures[mode]);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        MapCell cell;
        std::memcpy(&cell, image.data() + IMAGE_CELLS_AT + (y * 64 + x) * sizeof cell, sizeof cell);
        ASSERT_EQ(tiles[y * 64 + x], PreviewTile(cell, mode)) << mode << " " << x << "," << y;
      }
    }
  }
  // Parties show in mode 2 in their nation's tile.
  EXPECT_EQ(Tiles(p->pictures[2])[30 * 64 + 28], 28);
}

TEST_F(MapPreviewTest, TheTilesOfEachMode) {
  // In these rows kinds 1 and 5 give the kind less 1 in mode 0 and the kind plus 14 in mode 1. The
  // owned cells take 26 + owner in both, so nation 3's capital is 29. Party 450 belongs to nation
  // 1 + 450 / 200 = 3 and changes mode 2 only, to 26 + 3 = 29.
  struct Case {
    u16 terrain, owner, party;
    int mode0, mode1, mode2;
  } cases[] = {
      {1, NO_NATION, NO_INDEX, 0, 15, 15},      {5, NO_NATION, NO_INDEX, 4, 19, 19},
      {9, NO_NATION, NO_INDEX, 36, 36, 27},     {9, 0, NO_INDEX, 26, 26, 27},
      {SITETYPE_CAPITAL, 3, NO_INDEX, 29, 29, 27}, {1, NO_NATION, 450, 0, 15, 29},
      {0, NO_NATION, NO_INDEX, -1, 14, 14},     {50, NO_NATION, NO_INDEX, -1, -1, -1},
  };
  for (const Case& c : cases) {
    MapCell cell{c.terrain, c.owner, c.party, NO_INDEX, 0, {}};
    EXPECT_EQ(PreviewTile(cell, 0), c.mode0) << c.terrain;
    EXPECT_EQ(PreviewTile(cell, 1), c.mode1) << c.terrain;
    EXPECT_EQ(PreviewTile(cell, 2), c.mode2) << c.terrain;
  }
}

TEST_F(MapPreviewTest, AGameFilePreviewsItsMapAndOtherFilesAreRefused) {
  ASSERT_EQ(LoadMapPreview(nullptr, InFolder("small.wfg").c_str(), 1), 1);
  EXPECT_EQ(GetMapPreview()->pictures[0], nullptr);  // none asked for
  EXPECT_EQ(GetMapPreview()->fog, GetGameState()->fog);
  EXPECT_EQ(GetMapPreview()->word90, GetGameState()->reserved90);
  std::vector<u8> temp = SmallWorldMapImage();
  FileHeader h = MakeFileHeader(FILEMAGIC_TEMP_MAP, FILEKIND_MAP, 0);
  // The cells stay those of the good map, so the refusal has to come from the header alone.
  std::memcpy(temp.data(), &h, sizeof h);
  Put("temp.wfm", temp);
  std::vector<u8> shortMap = SmallWorldMapImage();
  shortMap.resize(1000);
  Put("short.wfm", shortMap);
  // The first load left a valid preview, so a null pointer here shows that a failed load also
  // drops the earlier one.
  for (const char* name : {"temp.wfm", "short.wfm", "missing.wfm"}) {
    EXPECT_EQ(LoadMapPreview(nullptr, InFolder(name).c_str(), 0), 0) << name;
    EXPECT_EQ(GetMapPreview(), nullptr) << name;
  }
}

TEST_F(MapPreviewTest, TheMapBlocksPictureWholeOrOneCell) {
  ASSERT_EQ(AllocMapBlock(), 1);
  ASSERT_EQ(ReadMapBlock(GetMapBlock(), InFolder("small.wfm").c_str(), 0), 1);
  DibImage image;
  ASSERT_EQ(image.CreateBlankDIB(nullptr, 192, 192, CodedColours()), 1);
  DrawPreviewCellToImage(&image, 30, 30, 0);
  // Pixel 91 is 3 * 30 + 1, the middle of cell 30. The value is 1 + tile 28, and 28 is 26 + owner
  // 2.
  EXPECT_EQ(*image.GetDIBPixelAddress(91, 91), 1 + 27 + 2 - 1);  // nation 2's capital
  EXPECT_EQ(*image.GetDIBPixelAddress(1, 1), 0);                 // nothing else
  DrawPreviewMapToImage(&image, 1);
  EXPECT_EQ(*image.GetDIBPixelAddress(1, 1), 1 + 15);
  EXPECT_EQ(*image.GetDIBPixelAddress(3 * 20 + 1, 1), 1 + 36);  // the river is no water here: nobody's tile
}

}  // namespace
