/*
 * Builds palettes from a terrain sheet written by the test and follows the colours from the master
 * table into the GDI palette and the map view's colour table. The palettes are state shared by the
 * whole module: InitPalettes makes them, the getters read them, and DeleteGamePalette has to end a
 * test that opened them.
 */
#include "graphics/palette.h"

#include <gtest/gtest.h>

#include "bmp_fixture.h"

namespace {

TEST_F(PictureTest, MasterPaletteComesFromTheTerrainSheetWithEntry255Black) {
  Put("ter32.bmp", MakeBmp8(2, 2, [](int, int) { return 0; }));
  InitPalettes(nullptr);
  const RGBQUAD* master = GetMasterPalette();
  EXPECT_EQ(master[200].rgbRed, 200);
  EXPECT_EQ(master[200].rgbGreen, 55);
  EXPECT_EQ(master[254].rgbRed, 254);
  EXPECT_EQ(master[255].rgbRed, 0);  // the picture's 255 is (255, 0, 127)
  EXPECT_EQ(master[255].rgbBlue, 0);
  EXPECT_EQ(GetNewsPalette()[3].rgbRed, 0);  // no news.bmp

  HPALETTE palette = GetGamePalette();
  ASSERT_TRUE(palette);
  PALETTEENTRY e[256];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, e), 256u);
  PALETTEENTRY system[256];
  GetSystemPaletteEntries(nullptr, 0, 256, system);
  // Entries 0 to 9 and 246 to 255 are the static colours of Windows, so these samples must match
  // the system palette and carry no flags.
  for (int i : {0, 7, 9, 246, 255}) {
    EXPECT_EQ(e[i].peRed, system[i].peRed) << i;
    EXPECT_EQ(e[i].peFlags, 0) << i;
  }
  EXPECT_EQ(e[100].peRed, 100);
  EXPECT_EQ(e[100].peFlags, PC_NOCOLLAPSE);
  // Entry 64 is also PC_RESERVED, which lets it be animated; entry 100 is not.
  EXPECT_EQ(e[64].peFlags, PC_NOCOLLAPSE | PC_RESERVED);
  DeleteGamePalette();
}

TEST_F(PictureTest, AMissingSheetLeavesTheMasterPaletteBlackAndEachOpeningKeepsOnePalette) {
  InitPalettes(nullptr);
  EXPECT_EQ(GetMasterPalette()[100].rgbGreen, 0);
  HPALETTE first = GetGamePalette();
  ASSERT_TRUE(first);
  InitPalettes(nullptr);
  EXPECT_NE(GetGamePalette(), first);
  EXPECT_EQ(GetObjectType(first), 0u);  // deleted
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectGamePalette(memory), 1);
  // The stock palette goes back in first, because a palette should not be deleted while a device
  // context holds it.
  SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteGamePalette();
  EXPECT_EQ(GetGamePalette(), nullptr);
  EXPECT_EQ(SelectGamePalette(memory), 0);
  DeleteDC(memory);
}

TEST_F(PictureTest, MapViewColoursTakeTheScratchHexBetweenTheStaticColours) {
  PackedDibPtr scratch(CreatePackedDib8(4, 4, nullptr));
  // RGBQUAD is ordered blue, green, red, so the index lands in red and entry 10 must read 10.
  for (int i = 0; i < 256; ++i) DibColours(scratch.get())[i] = {1, 2, static_cast<BYTE>(i), 0};
  BuildMapLogPalette(scratch.get());
  PALETTEENTRY system[256];
  GetSystemPaletteEntries(nullptr, 0, 256, system);
  EXPECT_EQ(GetMapViewColourTable()[10].rgbRed, 10);
  EXPECT_EQ(GetMapViewColourTable()[245].rgbRed, 245);
  EXPECT_EQ(GetMapViewColourTable()[246].rgbRed, system[246].peRed);
  EXPECT_EQ(GetMapViewColourTable()[9].rgbBlue, system[9].peBlue);
}

}  // namespace
