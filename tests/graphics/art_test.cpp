// The data set's pictures as the program folder and the program's resources hold them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fixtures/recording_host.h"
#include "fixtures/temp_folder.h"
#include "graphics/dib.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "graphics/text_utils.h"
#include "model/map_block.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "support/program_folder.h"
#include "win/resource.h"

namespace {

class ArtTest : public ::testing::Test {
 protected:
  // Some tests move the program folder, which is global, so the old one is kept here and put back
  // in TearDown even when an ASSERT ends the test early.
  void SetUp() override {
    saved_ = GetProgramFolder();
    SetProgramFolder(TVWIN_GAME_DIR);
  }
  void TearDown() override { SetProgramFolder(saved_.c_str()); }
  // Reads straight from the data folder and not through the program folder, so a test still gets
  // the good pictures after it has moved the program folder elsewhere.
  static PackedDibPtr File(const char* name) { return PackedDibPtr(LoadDib((std::string(TVWIN_GAME_DIR) + "/" + name).c_str(), 1)); }
  // The index at (x, y) with y counted from the top, though the rows are stored bottom-up and
  // padded to four bytes. In a picture 5 wide and 4 high the stride is 8, so (2, 0) is at byte 3 *
  // 8 + 2 = 26. It needs an 8-bit picture with a positive height and checks no bounds.
  static BYTE At(const PackedDib* dib, int x, int y) {
    return DibPixels(dib)[static_cast<std::size_t>(dib->biHeight - 1 - y) * ((dib->biWidth + 3) & ~3) + x];
  }
  RecordingHost host_;
  std::string saved_;
};

TEST_F(ArtTest, StartUpLoadsEverySheet) {
  ASSERT_EQ(LoadMapGraphics(), 1);
  const MapSheets& s = GetMapSheets();
  for (const PackedDib* dib : {s.terrain32, s.terrain16, s.unit32, s.unit16, s.marks, s.scratch32, s.scratch16}) {
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biBitCount, 8);
  }
  EXPECT_NE(s.smallMarks, nullptr);
  ASSERT_NE(s.hqTiles, nullptr);
  BITMAP strip{};
  GetObject(s.hqTiles, sizeof strip, &strip);
  // The strip is one row of tiles, each 3 x 3 pixels.
  EXPECT_EQ(strip.bmWidth, 3 * HQ_TILE_COUNT);
  EXPECT_EQ(strip.bmHeight, 3);
  EXPECT_EQ(s.marks->biWidth, MARK_SHEET_WIDTH);
  EXPECT_EQ(s.marks->biHeight, MARK_SHEET_HEIGHT);
  // Lower bounds only: 21 columns and 17 rows of 32 pixels make 672 x 544.
  EXPECT_GE(s.terrain32->biWidth, 21 * 32);
  EXPECT_GE(s.terrain32->biHeight, 17 * 32);
  EXPECT_EQ(s.terrain16->biWidth * 2, s.terrain32->biWidth);
  EXPECT_EQ(s.unit32->biWidth, 9 * 32);
  EXPECT_EQ(s.unit16->biWidth, 9 * 16);
  EXPECT_EQ(s.scratch32->biWidth, 32);
  EXPECT_EQ(s.scratch16->biWidth, 16);
  // A start-up that succeeds must leave no recorded host call behind, such as a message box.
  EXPECT_TRUE(host_.calls.empty());
  FreeMapGraphics();
  // The held pointer has to be null after the release, or GetMapSheets would hand out a freed
  // sheet.
  EXPECT_EQ(GetMapSheets().terrain32, nullptr);
}

TEST_F(ArtTest, TheLoadedUnitSheetsHoldEveryIconOfTheirFiles) {
  ASSERT_EQ(LoadMapGraphics(), 1);
  for (int size : {32, 16}) {
    PackedDibPtr file = File(size == 32 ? "unit32.bmp" : "unit16.bmp");
    const PackedDib* held = size == 32 ? GetMapSheets().unit32 : GetMapSheets().unit16;
    ASSERT_TRUE(file && held);
    EXPECT_LT(held->biHeight, file->biHeight);  // the data set's sheets have blank rows to spare
    for (int icon = 0; icon < file->biHeight / size; ++icon) {
      // The held sheet is shorter than the file, so an icon's top row there has to come from
      // UnitSheetTop. In the file the icons simply follow each other: icon 3 of size 32 starts at
      // row 96. Blank icons are compared too, so their numbers must also lead to rows with equal
      // pixels.
      const int top = UnitSheetTop(size, icon);
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < file->biWidth; ++x) {
          ASSERT_EQ(At(held, x, top + y), At(file.get(), x, icon * size + y)) << size << " " << icon;
        }
      }
    }
  }
  FreeMapGraphics();
}

// A load that returns 0 can leave some sheets in place, so FreeMapGraphics is called after a
// failure just as after a success.
TEST_F(ArtTest, ASheetMissingEndsTheStartUp) {
  SetProgramFolder("/nonexistent/folder");
  EXPECT_EQ(LoadMapGraphics(), 0);
  EXPECT_NE(GetMapSheets().scratch32, nullptr);  // loaded before the failure, freed at shut-down
  FreeMapGraphics();
}

// A sheet of a size its layout cannot be read from ends the start-up, named with its size.
TEST_F(ArtTest, ASheetOfTheWrongSizeEndsTheStartUpWithItsSize) {
  TempFolder folder;
  const char* sheets[] = {"ter32.bmp", "ter16.bmp", "unit32.bmp", "unit16.bmp"};
  for (const char* name : sheets) {
    PackedDibPtr good = File(name);
    ASSERT_TRUE(good);
    std::vector<BYTE> bytes = BmpFileBytes(good.get());
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  SetProgramFolder((folder.path() + "/").c_str());
  // The untouched copies must load first. This shows that the failures below come from the one
  // sheet each case replaces and not from the temporary folder.
  ASSERT_EQ(LoadMapGraphics(), 1);
  FreeMapGraphics();
  struct Case {
    const char* name;
    int width, height;
    const char* needs;
  };
  // The least size is the whole grid for terrain, and nine columns by one row for units (288 x 32
  // at size 32). Some cases fail in both measures and some in height alone: ter16.bmp at 384 x 100
  // is wide enough but lower than 288.
  const Case cases[] = {{"ter32.bmp", 1, 1, "768 x 576"},  {"ter32.bmp", 16, 16, "768 x 576"},
                        {"ter32.bmp", 768, 1, "768 x 576"}, {"ter16.bmp", 384, 100, "384 x 288"},
                        {"unit32.bmp", 32, 32, "288 x 32"},  {"unit16.bmp", 144, 8, "144 x 16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.width) + " x " + std::to_string(c.height));
    PackedDibPtr good = File(c.name);
    // The bad picture takes the good one's colours, so that its size is what differs in kind.
    PackedDibPtr bad(CreatePackedDib8(c.width, c.height, DibColours(good.get())));
    std::vector<BYTE> bytes = BmpFileBytes(bad.get());
    folder.Write(c.name, std::string(bytes.begin(), bytes.end()));
    // The capture spans the load alone. The text is then compared whole, so a second message or a
    // missing line end fails too.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadMapGraphics(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    // Releases the sheets that were loaded before the refused one, so the next case starts from
    // nothing.
    FreeMapGraphics();
    EXPECT_EQ(said, "tvwin: " + folder.File(c.name) + ": a picture of " + std::to_string(c.width) + " x " +
                        std::to_string(c.height) + " pixels; the sheet needs at least " + c.needs + "\n");
    // The good file goes back before the next case, which keeps one bad sheet in the folder at a
    // time; otherwise a later message could name the wrong file.
    bytes = BmpFileBytes(good.get());
    folder.Write(c.name, std::string(bytes.begin(), bytes.end()));
  }
}

TEST_F(ArtTest, OnePaletteHasTheStaticColoursAWhiteAndNoVisibleKey) {
  PackedDibPtr terrain = File("ter32.bmp");
  ASSERT_TRUE(terrain);
  const RGBQUAD* c = DibColours(terrain.get());
  PALETTEENTRY system[256];
  GetSystemPaletteEntries(nullptr, 0, 256, system);
  // Samples from the static colours, the first ten and last ten entries of a Windows system
  // palette. Green stands for the whole colour here.
  for (int i : {0, 5, 9, 246, 250, 255}) EXPECT_EQ(c[i].rgbGreen, system[i].peGreen) << i;
  bool white = false;
  // The white has to lie among entries 10 to 245. The static white does not count, and index 255
  // is also the key of the fog mark.
  for (int i = 10; i < 246; ++i) white |= c[i].rgbRed == 255 && c[i].rgbGreen == 255 && c[i].rgbBlue == 255;
  EXPECT_TRUE(white);
  for (const char* name : {"ter16.bmp", "unit32.bmp", "unit16.bmp", "Road_32.bmp", "Rnmark8.bmp"}) {
    PackedDibPtr other = File(name);
    ASSERT_TRUE(other) << name;
    // 1024 bytes are 256 colours of four bytes. With equal tables a pixel's index means the same
    // colour in every one of these pictures, so indexes can be copied between them without
    // translation.
    EXPECT_EQ(std::memcmp(DibColours(other.get()), c, 1024), 0) << name;
  }
  PackedDibPtr scratch(LoadDibResource(MAKEINTRESOURCE(RES_SCRATCH_HEX_32)));
  ASSERT_TRUE(scratch);
  EXPECT_EQ(std::memcmp(DibColours(scratch.get()), c, 1024), 0);
}

// Every terrain and site tile fills exactly the hex shape of the hit test, and never with the key.
TEST_F(ArtTest, TilesFillTheHexShape) {
  for (const char* name : {"ter32.bmp", "ter16.bmp"}) {
    SCOPED_TRACE(name);
    PackedDibPtr sheet = File(name);
    ASSERT_TRUE(sheet);
    // The cell size follows from the sheet's width, so the same loops serve both scales.
    const int size = sheet->biWidth / TERRAIN_SHEET_COLUMNS;
    std::vector<SheetCell> cells;
    for (unsigned kind = 1; kind <= 26; ++kind) {
      for (bool framed : {false, true}) {
        SheetCell c{};
        TerrainTileCell(kind, framed, c);
        cells.push_back(c);
      }
    }
    // A finder that returns false for an owner or type adds no cell. The ruined sites and ports do
    // not depend on the owner and are therefore listed again on each round, which only repeats
    // their check.
    for (unsigned owner = 0; owner <= 10; ++owner) {
      for (unsigned type = 27; type <= 41; ++type) {
        SheetCell c{};
        if (SiteTileCell(type, owner, c)) cells.push_back(c);
        if (RuinedSiteCell(type, c)) cells.push_back(c);
      }
      for (unsigned piece = 0; piece < 4; ++piece) {
        SheetCell c{};
        if (PortPieceCell(owner, piece, c)) cells.push_back(c);
        if (RuinedPortCell(piece, c)) cells.push_back(c);
      }
      for (bool framed : {false, true}) {
        SheetCell c{};
        if (BridgeTileCell(owner, framed, c)) cells.push_back(c);
        if (RuinedBridgeCell(owner, framed, c)) cells.push_back(c);
      }
    }
    for (const SheetCell& c : cells) {
      for (int ly = 0; ly < size; ++ly) {
        for (int lx = 0; lx < size; ++lx) {
          BYTE v = At(sheet.get(), c.column * size + lx, c.row * size + ly);
          // The test works both ways: a zero inside the hex is a hole through which the map would
          // show, and a drawn pixel outside it would spill into a neighbouring hex.
          ASSERT_EQ(v != 0, IsInsideHex(size, lx, ly)) << c.column << ", " << c.row << " at " << lx << ", " << ly;
        }
      }
    }
  }
}

TEST_F(ArtTest, PiecesOfTheLayoutNeverShareACell) {
  std::set<std::pair<int, int>> used;
  // Records a cell and fails if it lies outside the sheet or is already in the set; insert gives
  // false in second for a pair it holds. Calls with ok false are passed over.
  auto take = [&](bool ok, SheetCell c) {
    if (!ok) return;
    EXPECT_TRUE(c.column < TERRAIN_SHEET_COLUMNS && c.row < TERRAIN_SHEET_ROWS);
    EXPECT_TRUE(used.insert({c.column, c.row}).second) << c.column << ", " << c.row;
  };
  SheetCell c{};
  for (unsigned kind = 1; kind <= 26; ++kind) {
    take(TerrainTileCell(kind, false, c), c);
    take(TerrainTileCell(kind, true, c), c);
  }
  for (unsigned owner = 0; owner < 10; ++owner) {
    for (unsigned type = 27; type <= 41; ++type) take(SiteTileCell(type, owner, c), c);
    for (unsigned piece = 0; piece < 4; ++piece) take(PortPieceCell(owner, piece, c), c);
    take(BridgeTileCell(owner, false, c), c);
    take(BridgeTileCell(owner, true, c), c);
    take(RuinedBridgeCell(owner, false, c), c);
    take(RuinedBridgeCell(owner, true, c), c);
  }
  // Ruined ports and sites have no owner, so they are taken once, outside the owner loop. Inside
  // it they would collide with themselves.
  for (unsigned piece = 0; piece < 4; ++piece) take(RuinedPortCell(piece, c), c);
  for (unsigned type = 27; type <= 41; ++type) take(RuinedSiteCell(type, c), c);
  // Values a map cell could hold beyond the table draw nothing.
  EXPECT_FALSE(SiteTileCell(27, 11, c));
  EXPECT_FALSE(SiteTileCell(43, 1, c));
  // 65535 is the largest 16-bit value, so the finder needs a range check before it works out a
  // cell.
  EXPECT_FALSE(BridgeTileCell(65535, false, c));
  // The terrain kinds end at 26; from 27 on the numbers are site types.
  EXPECT_FALSE(TerrainTileCell(27, false, c));
  // The pieces of a port are numbered 0 to 3, so 4 is the first one refused.
  EXPECT_FALSE(PortPieceCell(3, 4, c));
}

TEST_F(ArtTest, MarksSitWhereTheMapViewReadsThem) {
  PackedDibPtr marks(LoadDibResource(MAKEINTRESOURCE(RES_MARK_SHEET)));
  ASSERT_TRUE(marks);
  PackedDibPtr file = File("Rnmark8.bmp");
  ASSERT_TRUE(file);
  // The mark sheet exists twice, as a resource and as a file in the program folder, and both must
  // hold the same pixels.
  EXPECT_EQ(std::memcmp(DibPixels(marks.get()), DibPixels(file.get()), marks->biSizeImage), 0);
  for (int size : {32, 16}) {
    MarkRect r{};
    ASSERT_TRUE(MarkSource(MARK_HEX_MASK, size, 0, r));
    for (int ly = 0; ly < size; ++ly) {
      for (int lx = 0; lx < size; ++lx) {
        // The mask is two-valued: 255 inside the hex and 0 outside, with no other index allowed.
        ASSERT_EQ(At(marks.get(), r.x + lx, r.y + ly), IsInsideHex(size, lx, ly) ? 255 : 0) << size;
      }
    }
    ASSERT_TRUE(MarkSource(MARK_FOG, size, 0, r));
    EXPECT_EQ(At(marks.get(), r.x, r.y), 255);  // the fog mark's key is 255
    // Adds up over the four kinds: the total must pass 128 pixels at size 32 and 64 at size 16.
    int drawn = 0;
    for (MarkKind kind : {MARK_CANDIDATE, MARK_CENTRE, MARK_MOVE, MARK_RANGE}) {
      ASSERT_TRUE(MarkSource(kind, size, 0, r));
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) drawn += At(marks.get(), x, y) != 0;
      }
    }
    EXPECT_GT(drawn, size * 4);
  }
  MarkRect digit{};
  ASSERT_TRUE(MarkSource(MARK_DIGIT, 32, 9, digit));
  EXPECT_EQ(digit.x, 108);
  // Digits are refused at the 16-pixel size.
  EXPECT_FALSE(MarkSource(MARK_DIGIT, 16, 0, digit));
}

TEST_F(ArtTest, EveryUnitTypeHasAnIconInEveryNationColour) {
  ASSERT_EQ(AllocGameMemory(), 1);
  ASSERT_EQ(LoadWeaponParams(), 1);
  for (const char* name : {"unit32.bmp", "unit16.bmp"}) {
    SCOPED_TRACE(name);
    PackedDibPtr sheet = File(name);
    ASSERT_TRUE(sheet);
    const int size = sheet->biWidth / UNIT_SHEET_COLUMNS;
    int listed = 0;
    for (int w = 0; w < WEAPON_COUNT; ++w) {
      const WeaponRecord& weapon = GetWeaponTable()[w];
      u16 category = weapon.category, icon = size == 32 ? weapon.icon32 : weapon.icon16;
      if (category == CATEGORY_NONE) continue;
      ++listed;
      // Checked before the pixels are read, because At would index past the picture for an icon
      // number that is too high.
      ASSERT_LT(icon * size, std::abs(sheet->biHeight)) << w;
      for (int nation = 1; nation <= 9; ++nation) {
        int drawn = 0;
        std::set<BYTE> colours;
        for (int y = 0; y < size; ++y) {
          for (int x = 0; x < size; ++x) {
            // Each nation has its own column and each icon its own row: nation 3 of icon 2 at size
            // 32 starts at (64, 64).
            BYTE v = At(sheet.get(), (nation - 1) * size + x, icon * size + y);
            drawn += v != 0;
            colours.insert(v);
          }
        }
        // More than a tenth of the cell must be drawn: over 102 pixels at size 32, over 25 at size
        // 16.
        EXPECT_GT(drawn, size * size / 10) << w << " nation " << nation;
        // Index 0 counts as one of the three where the icon has background, which leaves at least
        // two drawn colours.
        EXPECT_GE(colours.size(), 3u) << w;
      }
    }
    // Guards against a nearly empty table, with which the loops above would pass without checking
    // much.
    EXPECT_GT(listed, 50);
  }
  FreeGameMemory();
}

TEST_F(ArtTest, CategoryIconRowsAreTheSidesColours) {
  PackedDibPtr sheet(LoadDibResource("category.BMP"));
  ASSERT_NE(sheet, nullptr);
  const RGBQUAD* colours = DibColours(sheet.get());
  for (int row = 1; row <= 8; ++row) {
    // The rows are 16 pixels high and the probe sits two pixels in from the left and top: row 1 is
    // read at y = 18, row 8 at y = 130.
    const RGBQUAD c = colours[At(sheet.get(), 2, row * 16 + 2)];
    EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), GetSideColor(row)) << "row " << row;
  }
}

TEST_F(ArtTest, EveryPictureNumberOfTheCatalogueHasItsPicture) {
  ASSERT_EQ(AllocGameMemory(), 1);
  ASSERT_EQ(LoadWeaponParams(), 1);
  // Picture 0 is checked even if no weapon names it, and the set drops numbers that several
  // weapons share.
  std::set<u16> numbers = {0};
  for (int w = 0; w < WEAPON_COUNT; ++w) {
    if (GetWeaponTable()[w].category != CATEGORY_NONE) numbers.insert(GetWeaponTable()[w].picture);
  }
  for (u16 n : numbers) {
    char name[16];
    // Padded to three digits: 7 becomes unit/007.bmp. Even the largest 16-bit number, with five
    // digits, fits the 16 bytes with its zero.
    std::snprintf(name, sizeof name, "unit/%03d.bmp", n);
    PackedDibPtr picture = File(name);
    ASSERT_TRUE(picture) << name;
    EXPECT_LE(picture->biWidth, 320) << name;
    EXPECT_LE(picture->biHeight, 160) << name;
    // A silhouette on black: the corners transparent, the middle drawn.
    EXPECT_EQ(At(picture.get(), 0, 0), 0) << name;
    int drawn = 0;
    for (int y = 0; y < picture->biHeight; ++y) {
      for (int x = 0; x < picture->biWidth; ++x) drawn += At(picture.get(), x, y) != 0;
    }
    // At least a twentieth must be drawn; for a picture of 320 x 160 that is more than 2560
    // pixels.
    EXPECT_GT(drawn, picture->biWidth * picture->biHeight / 20) << name;
    HBITMAP loaded = LoadUnitPicture(n);
    EXPECT_NE(loaded, nullptr) << name;
    // The caller owns the bitmap. The check above does not end the test, so a null has to be
    // skipped here.
    if (loaded) DeleteObject(loaded);
  }
  PackedDibPtr news = File("news.bmp");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->biWidth, 640);
  EXPECT_EQ(news->biHeight, 480);
  FreeGameMemory();
}

TEST_F(ArtTest, TheMapBlockKeepsTheMarkSheetOfTheProgramFolder) {
  ASSERT_EQ(AllocMapBlock(), 1);
  std::size_t size = 0;
  EXPECT_NE(GetMapBlockMarkSheet(&size), nullptr);
  // The size of a whole bitmap file: file header, info header, 256 colours and one byte a pixel.
  // No padding is counted, so the rows must already be a multiple of four bytes wide.
  EXPECT_EQ(size, 14u + 40 + 1024 + MARK_SHEET_WIDTH * MARK_SHEET_HEIGHT);
  FreeMapBlock();
  EXPECT_EQ(GetMapBlockMarkSheet(&size), nullptr);
  // The folder is moved before the next allocation, since that is when the mark sheet is looked
  // for.
  SetProgramFolder("/nonexistent/folder");
  ASSERT_EQ(AllocMapBlock(), 1);  // the block does not need it
  EXPECT_EQ(GetMapBlockMarkSheet(&size), nullptr);
  FreeMapBlock();
}

}  // namespace
