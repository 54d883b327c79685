/*
 * Checks the small helpers that read names, counts and the turn from the game tables, and those
 * that turn pictures into bitmaps with palettes. The first test writes known values straight into
 * the tables and reads them back, also with indexes outside the tables. The second loads a
 * picture, draws it on a memory canvas and reads a pixel. Both end by requiring that no host call
 * was recorded, so failures must stay silent.
 */
#include "graphics/bitmap_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/game_tables.h"
#include "model/tables.h"
#include "win/resource.h"

namespace {

using BitmapHelpers = GameTablesTest;

TEST_F(BitmapHelpers, NamesAndCountsTakeZeroBasedNationIndexes) {
  std::memcpy(GetNationTable()[0].name, "ＢＬＵＥ", 8);
  std::memset(GetNationTable()[8].name, 'x', 16);  // a full name without its zero
  GetNationTable()[2].siteCounts[3] = 7;
  GetGameState()->siteCounts[3] = 11;
  GetGameState()->turn = 42;
  // Sixteen bytes of name and a zero, which the helper has to add when the table's field is full.
  char name[17];
  GetNationName(0, name);
  EXPECT_STREQ(name, "ＢＬＵＥ");
  GetNationName(8, name);
  EXPECT_EQ(std::strlen(name), 16u);
  GetNationName(9, name);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(GetSiteCount(2, 3), 7);
  // Index -1 reads the counts of the game state instead of a nation's; 9 is past the last nation
  // and 16 past the last count, and both give 0.
  EXPECT_EQ(GetSiteCount(-1, 3), 11);
  EXPECT_EQ(GetSiteCount(9, 3), 0);
  EXPECT_EQ(GetSiteCount(2, 16), 0);
  u16 turn = 0;
  GetCurrentTurn(&turn);
  EXPECT_EQ(turn, 42);
  EXPECT_EQ(LoadControlLibrary(), nullptr) << "no library to load";
  FreeControlLibrary(nullptr);
  EXPECT_TRUE(host.calls.empty()) << "and nothing said";
}

TEST_F(BitmapHelpers, PicturesBecomeBitmapsWithTheirPalettes) {
  HPALETTE palette = nullptr;
  HBITMAP bitmap = LoadBitmapResource(9001, &palette);
  ASSERT_TRUE(bitmap);
  EXPECT_TRUE(palette);
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateBitmap(8, 8, 1, 32, nullptr);
  SelectObject(target, canvas);
  EXPECT_EQ(BlitBitmap(target, bitmap, palette, 1, 1, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(target, 1, 1), RGB(0, 0, 255));  // top-left pixel: colour 3
  EXPECT_EQ(DrawBackPicture(target, bitmap, 0, 0, 0, 8, 8), 1);
  EXPECT_EQ(BlitBitmap(nullptr, bitmap, palette, 0, 0, SRCCOPY), 0);
  DeleteBitmapPair(bitmap, palette);
  EXPECT_EQ(LoadBitmapResource(9099, &palette), nullptr);
  // A failed load must also clear the palette, which still held the deleted handle.
  EXPECT_EQ(palette, nullptr);
  EXPECT_EQ(LoadBitmapFile("/no/such/file.bmp", &palette), nullptr);
  ShowWaitCursor(0);  // off without on puts back no cursor
  // The context goes first: a bitmap cannot be deleted while it is selected into one.
  DeleteDC(target);
  DeleteObject(canvas);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
