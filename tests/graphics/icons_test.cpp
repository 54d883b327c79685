/*
 * Checks the icon drawing functions by painting onto a canvas and decoding the pixels left there.
 * SetUp fills the weapon table and installs coded sheets, so a colour read back gives the sheet
 * column or row that was copied. The weapon table, the frame setting and the sheets outlive a
 * single drawing call and are changed by some tests, so TearDown resets the frame and frees the
 * rest.
 */
#include "graphics/icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "bmp_fixture.h"
#include "coded_sheets.h"
#include "fixtures/world.h"
#include "graphics/blit.h"
#include "graphics/draw_host.h"
#include "graphics/map_render.h"
#include "graphics/sheet_layout.h"
#include "model/tables.h"
#include "platform/gdi_fixture.h"

namespace {

constexpr u16 kTank = 20, kMissileBase = 30, kSecondBase = 31, kFortress = 32;

class IconsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    ClearWorld();
    DefineType(kTank, DOMAIN_GROUND, MOVETYPE_TRACKED).icon32 = 3;
    // Category 53 lies just past the categories 0 to 52 that have a column of their own; these
    // three are drawn as sites instead.
    for (u16 w : {kMissileBase, kSecondBase, kFortress}) DefineType(w, DOMAIN_GROUND, MOVETYPE_TRACKED).category = 53;
    GetWeaponTable()[kMissileBase].modes[0].maxAmmo[0] = 4;
    // Cargo is the one setting that differs from kSecondBase, and the site test expects terrain 40
    // for this weapon and 37 for the other.
    GetWeaponTable()[kFortress].cargoCapacity = 2;
    InstallCodedSheets(6);
  }
  void TearDown() override {
    FreeMapGraphics();
    // A test may leave the frame on, and the setting would carry over into the next one.
    SetMapRenderHexFrame(0);
    FreeGameMemory();
    PictureTest::TearDown();
  }
  // The code (1 + column, 1 + row) drawn at (x, y + row) of a canvas, {0, 0} for none.
  static std::pair<int, int> CodeAt(const Dib& dib, int x, int y) {
    // y has to include the code row already. White decodes to 0, so {0, 0} means nothing was drawn
    // there.
    return {CodedIndex(GetPixel(dib.dc(), x, y)), CodedIndex(GetPixel(dib.dc(), x + 1, y))};
  }
  // Whether only the code pixels of a 32 x 32 box changed from white.
  static bool OnlyCodeChanged(const Dib& dib, int x, int y, int row) {
    for (int j = 0; j < 32; ++j) {
      for (int i = 0; i < 32; ++i) {
        // The two code pixels are exempt, so this also holds when nothing was drawn; CodeAt has to
        // be checked as well.
        bool code = j == row && i < 2;
        if (!code && GetPixel(dib.dc(), x + i, y + j) != RGB(255, 255, 255)) return false;
      }
    }
    return true;
  }
  static std::unique_ptr<Dib> White() {
    // At 32 bits a pixel, colours come back exactly as drawn and can be looked up by CodedIndex.
    auto dib = std::make_unique<Dib>(80, 80, 32);
    PatBlt(dib->dc(), 0, 0, 80, 80, WHITENESS);
    return dib;
  }
  const int siteRow = CodeRowsOf(32).site, unitRow = CodeRowsOf(32).unit;
};

TEST_F(IconsTest, AUnitIconComesFromItsNationsColumnAndItsIconRow) {
  struct Case {
    u16 weapon, nation, icon;
    std::pair<int, int> code;
  } cases[] = {
      {kTank, 1, 3, {1, 4}},
      {kTank, 4, 3, {4, 4}},
      {kTank, 9, 3, {9, 4}},     // the civil side in its own neutral column
      {kTank, 2, 6, {2, 1}},     // an icon row beyond the sheet draws row 0
      {kTank, 0, 3, {0, 0}},     // no nation draws nothing
      {kTank, 10, 3, {0, 0}},
      {640, 1, 3, {0, 0}},       // beyond the table
  };
  for (const Case& c : cases) {
    // The guard keeps weapon 640 from writing past the table; the drawing call still gets that
    // number.
    if (c.weapon < WEAPON_COUNT) GetWeaponTable()[c.weapon].icon32 = c.icon;
    auto dib = White();
    DrawWeaponIcon(dib->dc(), 10, 20, c.weapon, c.nation);
    EXPECT_EQ(CodeAt(*dib, 10, 20 + unitRow), c.code) << c.weapon << " " << c.nation << " " << c.icon;
    EXPECT_TRUE(OnlyCodeChanged(*dib, 10, 20, unitRow));
  }
}

TEST_F(IconsTest, AFoldedUnitSheetDrawsEveryIconRowAsTheFileHasIt) {
  // Six icon rows repeating three distinct ones: each stored once.
  const int pattern[] = {0, 1, 0, 2, 0, 1};
  PackedDibPtr distinct = CodedSheet(32, UNIT_SHEET_COLUMNS, 3, unitRow);
  MapSheets s{};
  s.scratch32 = CreatePackedDib8(32, 32, CodedColours());
  s.unit32 = CreatePackedDib8(UNIT_SHEET_COLUMNS * 32, 6 * 32, CodedColours());
  const std::size_t strip = DibRowBytes(s.unit32) * 32;
  for (int r = 0; r < 6; ++r) {
    // Sheets are bottom-up, so icon row r of six starts 5 - r strips into the pixels, and distinct
    // row p of three starts 2 - p strips in.
    std::memcpy(DibPixels(s.unit32) + (5 - r) * strip, DibPixels(distinct.get()) + (2 - pattern[r]) * strip, strip);
  }
  FoldSheetRows(s.unit32, 32, s.unit32Rows);
  EXPECT_EQ(s.unit32->biHeight, 3 * 32);
  // Each file row maps to its stored row, numbered by first appearance: icon 3 leads to stored row
  // 2, drawn with code 3.
  EXPECT_EQ(s.unit32Rows, (std::vector<std::uint16_t>{0, 1, 0, 2, 0, 1}));
  UseMapSheets(s);
  for (int icon = 0; icon < 8; ++icon) {
    GetWeaponTable()[kTank].icon32 = static_cast<u16>(icon);
    auto dib = White();
    DrawWeaponIcon(dib->dc(), 10, 20, kTank, 4);
    const int row = icon < 6 ? pattern[icon] : 0;  // beyond the file's sheet: its top row
    EXPECT_EQ(CodeAt(*dib, 10, 20 + unitRow), std::make_pair(4, 1 + row)) << icon;
  }
  // A sheet whose rows all differ stays as it is.
  PackedDib* same = distinct.get();
  std::vector<std::uint16_t> rows;
  FoldSheetRows(same, 32, rows);
  EXPECT_EQ(same, distinct.get());
  EXPECT_TRUE(rows.empty());
}

TEST_F(IconsTest, SiteWeaponsShowTheirSitesTileInTheNationsRow) {
  auto code = [&](u16 weapon, u16 nation) {
    auto dib = White();
    DrawWeaponIcon(dib->dc(), 0, 0, weapon, nation);
    return CodeAt(*dib, 0, siteRow);
  };
  // Sites start at terrain 27 in column 0, and nation n has row n + 4, counted from 0; codes add
  // 1, so terrain 40 of nation 3 reads (14, 8).
  EXPECT_EQ(code(kFortress, 3), std::make_pair(1 + 40 - 27, 1 + 3 + 4));
  EXPECT_EQ(code(kMissileBase, 2), std::make_pair(1 + 37 - 27, 1 + 2 + 4));
  EXPECT_EQ(code(kSecondBase, 5), std::make_pair(1 + 37 - 27, 1 + 5 + 4));
  EXPECT_EQ(code(kFortress, 9), std::make_pair(1 + 40 - 27, 1 + 0 + 4));  // the civil side as nobody
}

TEST_F(IconsTest, TerrainAndSiteTilesFollowTheSheetLayout) {
  struct Case {
    u16 terrain, owner;
    bool framed;
    std::pair<int, int> plain, ex;
  } cases[] = {
      {0, 0, false, {0, 0}, {0, 0}},
      {5, 3, false, {5, 1}, {5, 1}},
      {20, 0, true, {5, 2}, {5, 2}},       // terrain tiles never framed here
      {28, 3, false, {2, 8}, {2, 8}},
      {28, 0, false, {2, 5}, {2, 5}},
      {28, 10, false, {2, 5}, {2, 5}},     // nobody
      {28, 9, false, {2, 18}, {2, 18}},    // the civil side's neutral row
      {28, 11, false, {0, 0}, {0, 0}},     // an owner beyond the sheet
      {42, 2, false, {15, 2}, {15, 2}},
      {42, 2, true, {15, 2}, {15, 4}},     // the Ex bridge follows the hex frame
      {43, 0, false, {0, 0}, {0, 0}},
      {65535, 0, false, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The frame setting outlasts a drawing call, so each case sets it first. Terrain 20 is tile 19
    // = 15 + 4: second row, fifth column, code {5, 2}. Terrain 28 of nation 3 is column 1, row 7
    // from 0, code {2, 8}.
    SetMapRenderHexFrame(c.framed);
    auto plain = White(), ex = White();
    DrawTerrainIcon(plain->dc(), 4, 4, c.terrain, c.owner);
    DrawTerrainIconEx(ex->dc(), 4, 4, c.terrain, c.owner);
    EXPECT_EQ(CodeAt(*plain, 4, 4 + siteRow), c.plain) << c.terrain << " " << c.owner;
    EXPECT_EQ(CodeAt(*ex, 4, 4 + siteRow), c.ex) << c.terrain << " " << c.owner;
  }
}

TEST_F(IconsTest, TheFramedTerrainTileDrawsItsBoxTileAndUnit) {
  PackedDibPtr sheet = CodedSheet(32, TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, siteRow);
  Put("ter32.bmp", BmpFileBytes(sheet.get()));
  auto dib = White();
  // A black ground lets the white box behind the tile be seen.
  PatBlt(dib->dc(), 0, 0, 80, 80, BLACKNESS);
  SelectObject(dib->dc(), GetStockObject(BLACK_PEN));
  DrawTerrainTile(dib->dc(), 10, 10, 29, 9, 255, 1);  // the civil side in nobody's row
  EXPECT_EQ(CodeAt(*dib, 10, 10 + siteRow), std::make_pair(3, 5));
  EXPECT_EQ(GetPixel(dib->dc(), 9, 9), RGB(0, 0, 0));      // the frame in the pen's colour
  EXPECT_EQ(GetPixel(dib->dc(), 42, 42), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dib->dc(), 10, 11), RGB(255, 255, 255));  // the white box shows through
  EXPECT_EQ(GetPixel(dib->dc(), 43, 43), RGB(0, 0, 0));    // nothing outside it
  DrawTerrainTile(dib->dc(), 10, 10, 42, 4, kTank, 4);     // the bridge always nobody's, a unit over it
  EXPECT_EQ(CodeAt(*dib, 10, 10 + siteRow), std::make_pair(13, 2));
  // Site and unit codes sit on rows 4 and 6 of the same box, so the unit leaves the tile's code
  // readable.
  EXPECT_EQ(CodeAt(*dib, 10, 10 + unitRow), std::make_pair(4, 4));
}

TEST_F(IconsTest, SmallMarksAndTheCategoryColumns) {
  auto dib = White();
  DrawSmallMark(dib->dc(), 5, 6, 7);
  DrawSmallMark(dib->dc(), 30, 6, 11);
  EXPECT_EQ(CodedIndex(GetPixel(dib->dc(), 5, 6)), 7);
  EXPECT_EQ(GetPixel(dib->dc(), 6, 6), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dib->dc(), 30, 6), RGB(255, 255, 255));

  EXPECT_EQ(GetCategoryColumn(32), 28);
  EXPECT_EQ(GetCategoryColumn(45), 49);
  EXPECT_EQ(GetCategoryColumn(33), 36);
  EXPECT_EQ(GetCategoryColumn(27), 29);
  EXPECT_EQ(GetCategoryColumn(53), 0);
  EXPECT_EQ(GetCategoryColumn(-1), 0);
  std::set<int> columns;
  for (int c = 0; c <= 52; ++c) columns.insert(GetCategoryColumn(c));
  EXPECT_EQ(columns.count(11), 0u);
  EXPECT_EQ(columns.size(), 53u);  // no two categories share a column
}

TEST_F(IconsTest, CategoryIconsComeFromTheirThreadsCopy) {
  // Each 16 x 16 icon is filled with 1 + its row.
  PackedDibPtr sheet(CreatePackedDib8(54 * 16, 10 * 16, CodedColours()));
  int stride = (sheet->biWidth + 3) & ~3;
  for (int y = 0; y < 160; ++y) {
    // Column 28 belongs to category 32 and gets 10 more than the others, so a value shows both row
    // and column: nation 4 gives 1 + 4 + 10 = 15, while 5 would mean a wrong column.
    for (int x = 0; x < 54 * 16; ++x) DibPixels(sheet.get())[(159 - y) * stride + x] = static_cast<BYTE>(1 + y / 16 + 10 * (x / 16 == 28));
  }
  Put("category.BMP", BmpFileBytes(sheet.get()));
  auto dib = White();
  DrawCategoryIcon(dib->dc(), 0, 0, 32, 1);  // nothing before the sheet is loaded
  EXPECT_EQ(GetPixel(dib->dc(), 0, 0), RGB(255, 255, 255));
  LoadCategoryIcons();
  LoadCategoryIcons2();
  DrawCategoryIcon(dib->dc(), 0, 0, 32, 4);
  DrawCategoryIcon(dib->dc(), 20, 0, 32, 9);
  DrawCategoryIcon2(dib->dc(), 40, 0, 32, 9);
  DrawCategoryIcon2(dib->dc(), 60, 0, 32, 10);
  EXPECT_EQ(CodedIndex(GetPixel(dib->dc(), 15, 15)), 15);
  EXPECT_EQ(CodedIndex(GetPixel(dib->dc(), 20, 0)), 11);  // row 9 drawn as row 0
  EXPECT_EQ(CodedIndex(GetPixel(dib->dc(), 40, 0)), 20);  // the battle display's copy keeps row 9
  EXPECT_EQ(GetPixel(dib->dc(), 60, 0), RGB(255, 255, 255));
  DibImage image;
  ASSERT_EQ(image.CreateBlankDIB(nullptr, 20, 20, CodedColours()), 1);
  // Filled with 3, a value this icon does not contain (its rows give 11 to 20), so an untouched
  // pixel can be told from a drawn one.
  image.FillDIB(3);
  DrawCategoryIconToImage(&image, 2, 2, 32, 2);
  EXPECT_EQ(*image.GetDIBPixelAddress(2, 2), 13);
  EXPECT_EQ(*image.GetDIBPixelAddress(1, 1), 3);
  FreeCategoryIcons();
  FreeCategoryIcons2();
  DrawCategoryIcon(dib->dc(), 0, 40, 32, 4);
  EXPECT_EQ(GetPixel(dib->dc(), 0, 40), RGB(255, 255, 255));
}

TEST_F(IconsTest, AUnitPictureFallsBackOnTheStandIn) {
  // The fill value identifies the picture: 7 for its own file, 99 for the one numbered 0.
  auto picture = [](int v) { return MakeBmp8(4, 2, [v](int, int) { return v; }); };
  Put("unit/007.bmp", picture(7));
  Put("unit/000.bmp", picture(99));
  auto shown = [&](u16 number) {
    HBITMAP b = LoadUnitPicture(number);
    if (!b) return -1;
    auto dib = White();
    DrawBitmap(dib->dc(), 0, 0, b, 0, 0, 4, 2);
    // The canvas keeps its copy of the pixels, so the bitmap, which the caller has to delete, can
    // go before they are read.
    DeleteObject(b);
    COLORREF c = GetPixel(dib->dc(), 0, 0);
    return static_cast<int>(GetRValue(c));  // colour i of MakeBmp8 has red i
  };
  EXPECT_EQ(shown(7), 7);
  EXPECT_EQ(shown(8), 99);
  EXPECT_EQ(shown(1000), 99);
  // With the file for number 0 gone as well, the result is null, which shown reports as -1.
  std::filesystem::remove(InFolder("unit/000.bmp"));
  EXPECT_EQ(shown(8), -1);
}

}  // namespace
