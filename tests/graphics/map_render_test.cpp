/*
 * Checks the hex map renderer with sheets whose pixels name the sheet cell they came from, so the
 * target image tells which pieces drew on a hex. Tests write the shared map block through Cells,
 * Render loads the sheets and draws the block at one size, and Read then decodes single hexes at
 * that same size. Expected restates the joining rules and is compared with every cell of a random
 * map. The last tests run the whole path from a map file to the two image files, including its
 * failures.
 */
#include "graphics/map_render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "bmp_fixture.h"
#include "graphics/sheet_layout.h"
#include "model/files.h"
#include "model/hex.h"
#include "model/map_block.h"

namespace {

// Coded sheets: each sheet cell draws only one band of rows of its box, and there the first two
// pixels carry 1 + its column and 1 + its row. Terrain tiles use band 0, coast pieces band 2 + the
// piece's column, roads band 8, rivers band 10; every band lies where no later hex overlaps.
constexpr int kTerrainBand = 0, kCoastBand = 2, kRoadBand = 8, kRiverBand = 10;

// Rows come in threes, plain and then framed: rows 0 and 3 hold roads, rows 1, 2, 4 and 5 rivers.
int BandOfRoadRow(int row) { return row % 3 == 0 ? kRoadBand : kRiverBand; }

// Codes are one up, so that 0 can stand for a pixel nothing drew. Sheet column 3, row 1 writes 4
// and then 2 at the start of its band; the 250 after them is not read back. The band is a plain
// function pointer, so the lambdas passed in cannot capture anything.
std::vector<BYTE> CodedSheet(int size, int columns, int rows, int (*band)(int column, int row)) {
  return MakeBmp8(columns * size, rows * size, [&](int x, int y) {
    int column = x / size, row = y / size, lx = x % size, ly = y % size;
    if (ly != band(column, row)) return 0;
    return lx == 0 ? 1 + column : lx == 1 ? 1 + row : 250;
  });
}

// Each pair holds 1 + column and 1 + row of a sheet cell, or two zeros where nothing drew. The
// members are all ints with no padding between them, which lets whole records be compared with
// memcmp.
struct Pieces {
  int terrain[2] = {0, 0};
  int coast[6][2] = {};
  int road[2] = {0, 0};
  int river[2] = {0, 0};
};

class MapRenderTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(AllocMapBlock(), 1);
    for (int size : {32, 16}) {
      const std::string suffix = size == 32 ? "32" : "16";
      Put("ter" + suffix + ".bmp", CodedSheet(size, TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, [](int, int) { return kTerrainBand; }));
      Put("Beach_" + suffix + ".bmp", CodedSheet(size, COAST_SHEET_COLUMNS, COAST_SHEET_ROWS, [](int c, int) { return kCoastBand + c; }));
      Put("Road_" + suffix + ".bmp", CodedSheet(size, ROAD_SHEET_COLUMNS, ROAD_SHEET_ROWS, [](int, int r) { return BandOfRoadRow(r); }));
    }
    Fill(1, 0);
  }
  void TearDown() override {
    SetMapRenderHexFrame(0);
    FreeMapBlock();
    PictureTest::TearDown();
  }
  MapCell* Cells() { return reinterpret_cast<MapCell*>(GetMapBlock() + IMAGE_CELLS_AT); }
  void Fill(u16 terrain, u16 roads) {
    for (int i = 0; i < MAP_CELLS; ++i) Cells()[i] = MapCell{terrain, NO_NATION, NO_INDEX, NO_INDEX, roads, {}};
  }
  void SetCell(int x, int y, u16 terrain, u16 roads = 0) {
    Cells()[y * MAP_SIZE + x].terrain = terrain;
    Cells()[y * MAP_SIZE + x].roads = roads;
  }
  // Renders the block at one size from the coded sheets into a target filled with 0.
  void Render(int size) {
    std::string suffix = size == 32 ? "32" : "16";
    terrain_ = std::make_unique<DibImage>(InFolder("ter" + suffix + ".bmp").c_str());
    coast_ = std::make_unique<DibImage>(InFolder("Beach_" + suffix + ".bmp").c_str());
    road32_ = std::make_unique<DibImage>(InFolder("Road_32.bmp").c_str());
    road16_ = std::make_unique<DibImage>(InFolder("Road_16.bmp").c_str());
    target_ = std::make_unique<DibImage>();
    RGBQUAD colours[256] = {};
    // Odd rows are shifted by half a hex and rows step by three quarters of one, hence the extra
    // size / 2 and size / 4. At 32 the target is 2064 x 1544 pixels.
    ASSERT_EQ(target_->CreateBlankDIB(nullptr, 64 * size + size / 2, 64 * (size - size / 4) + size / 4, colours), 1);
    SetHexSize(size);
    SetRenderSheets(target_.get(), terrain_.get(), coast_.get(), road32_.get(), road16_.get());
    // Coast pieces depend on the terrain of the neighbours, so they are worked out again after the
    // cells have changed and before anything is drawn.
    ComputeCoastPieces();
    RenderAllHexes();
    // The fixture owns the sheets and the next Render replaces them, so the renderer is left with
    // no pointers to them.
    SetRenderSheets(nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // The sheet cells that drew on a hex, read from its bands.
  Pieces Read(int column, int row) {
    // The position depends on the hex size that Render set last. At 16 the next row starts 12
    // pixels lower, which is still below the lowest band, 10.
    int x, y;
    HexToPixel(column, row, &x, &y);
    auto at = [&](int band, int (&out)[2]) {
      out[0] = *target_->GetDIBPixelAddress(x, y + band);
      out[1] = *target_->GetDIBPixelAddress(x + 1, y + band);
    };
    Pieces p;
    at(kTerrainBand, p.terrain);
    for (int k = 0; k < 6; ++k) at(kCoastBand + k, p.coast[k]);
    at(kRoadBand, p.road);
    at(kRiverBand, p.river);
    return p;
  }
  std::unique_ptr<DibImage> terrain_, coast_, road32_, road16_, target_;
};

u16* CoastOf(int x, int y) { return GetCoastLayer() + (y * MAP_SIZE + x) * MAP_LAYER_ENTRIES; }

TEST_F(MapRenderTest, CoastPiecesFaceTheLandButNotAPort) {
  Fill(1, 0);
  SetCell(10, 10, 9);  // a sea cell amid land
  SetCell(20, 10, 9);
  SetCell(21, 10, 31);  // a port to the east of it, water elsewhere on its row
  SetCell(19, 10, 6);
  SetCell(0, 0, 4);  // a lake in the corner: four neighbours are off the map
  ComputeCoastPieces();
  // Direction d holds 1 + (d + 2) % 6: direction 0 gives 3 and direction 4 gives 1. With land all
  // round the first six entries are set and the other six stay 0.
  EXPECT_EQ(std::vector<u16>(CoastOf(10, 10), CoastOf(10, 10) + 12),
            (std::vector<u16>{3, 4, 5, 6, 1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(CoastOf(20, 10)[1], 0);  // E: the port
  EXPECT_EQ(CoastOf(20, 10)[4], 0);  // W: shallow sea
  EXPECT_EQ(CoastOf(20, 10)[0], 3);
  EXPECT_EQ(std::vector<u16>(CoastOf(0, 0), CoastOf(0, 0) + 6), (std::vector<u16>{3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(CoastOf(5, 5)[0], 0);  // land has none
}

TEST_F(MapRenderTest, RiversJoinTheirNeighboursAndRunIntoWater) {
  // A river's column is a sum with one weight for each side it joins: W 1, SW 2, SE 4, E 8, NE 16,
  // NW 32. E and W together give 9, NE and SW give 18, and a river that joins nothing still draws
  // from column 0.
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, u16>> cells;  // around a river at (30, 20)
    int column;
  } cases[] = {
      {"one river neighbour to the E, no water: straight on to the W", {{31, 20, 7}}, 9},
      {"one river neighbour to the W, sea to the E: into the sea", {{29, 20, 7}, {31, 20, 9}}, 9},
      {"one river neighbour to the E, two waters: straight on", {{31, 20, 8}, {29, 20, 9}, {30, 19, 4}}, 9},
      {"river neighbours NE and SW", {{30, 19, 7}, {29, 21, 7}}, 16 + 2},
      {"alone", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(1, 0);
    SetCell(30, 20, 7);
    for (auto [x, y, t] : c.cells) SetCell(x, y, t);
    Render(32);
    Pieces p = Read(30, 20);
    EXPECT_EQ(p.river[0], 1 + c.column);
    EXPECT_EQ(p.river[1], 1 + ROADROW_RIVER);
    EXPECT_EQ(p.terrain[0], 1);  // the plain tile under the river
    EXPECT_EQ(p.terrain[1], 1);
  }
}

TEST_F(MapRenderTest, RoadsTakeTheirColumnFromTheRoadBitsEvenWithoutTerrain) {
  SetCell(5, 6, 0, ROAD_NE | ROAD_W);
  SetCell(6, 6, 2, ROAD_SE | 0x40);  // a bit beyond the six joins is ignored
  SetCell(7, 6, 2, 0x80);
  SetMapRenderHexFrame(1);
  Render(16);
  Pieces p = Read(5, 6);
  // NE adds 16 and W adds 1, which makes column 17; SE alone gives 4 in the next cell. The bit
  // 0x80 joins nothing, so the sum stays 0 and no road is drawn there.
  EXPECT_EQ(p.road[0], 1 + 17);
  EXPECT_EQ(p.road[1], 1 + ROADROW_ROAD + ROADROW_FRAMED);
  EXPECT_EQ(p.terrain[0], 0);  // terrain 0: no tile
  EXPECT_EQ(Read(6, 6).road[0], 1 + 4);
  EXPECT_EQ(Read(6, 6).terrain[1], 1 + 2);  // the framed row
  EXPECT_EQ(Read(7, 6).road[0], 0);
}

// The pieces the rules choose for a cell.
Pieces Expected(const MapCell* cells, int x, int y, bool framed) {
  // Apart from the tile table and the neighbour lookup, the rules are written out here
  // independently, which gives the renderer's choice of joins something to be checked against.
  auto terrain = [&](int cx, int cy) { return static_cast<unsigned>(cells[cy * MAP_SIZE + cx].terrain); };
  auto water = [](unsigned t) { return t == 4 || t == 5 || t == 6 || t == 9; };
  auto river = [](unsigned t) { return t == 7 || t == 8; };
  Pieces p;
  unsigned t = terrain(x, y);
  SheetCell cell{};
  if (TerrainTileCell(t, framed, cell)) p.terrain[0] = 1 + cell.column, p.terrain[1] = 1 + cell.row;
  if (t != 0 && water(t)) {
    for (unsigned d = 0; d < 6; ++d) {
      // GetNeighbourCell moves the coordinates it is given, so each direction starts from fresh
      // copies. A false result means the neighbour is off the map.
      u16 nx = static_cast<u16>(x), ny = static_cast<u16>(y);
      if (!GetNeighbourCell(nx, ny, d) || water(terrain(nx, ny)) || terrain(nx, ny) == 31) continue;
      int piece = static_cast<int>((d + 2) % 6);
      p.coast[piece][0] = 1 + piece, p.coast[piece][1] = 1 + (framed ? 1 : 0);
    }
  }
  if (river(t)) {
    int mask = 0, rivers = 0, waters = 0, lastRiver = 0, lastWater = 0;
    for (unsigned d = 0; d < 6; ++d) {
      u16 nx = static_cast<u16>(x), ny = static_cast<u16>(y);
      if (!GetNeighbourCell(nx, ny, d)) continue;
      if (river(terrain(nx, ny))) mask |= 1 << ((d + 2) % 6), ++rivers, lastRiver = static_cast<int>(d);
      else if (water(terrain(nx, ny))) ++waters, lastWater = static_cast<int>(d);
    }
    // One river neighbour leaves the other end open. With exactly one water neighbour the river
    // runs there, otherwise it goes straight on to the opposite side. A river to the E has d = 1
    // and sets bit 3; (1 + 5) % 6 = 0 then adds bit 0, W, for column 9.
    if (rivers == 1) mask |= 1 << (waters == 1 ? (lastWater + 2) % 6 : (lastRiver + 5) % 6);
    p.terrain[0] = 1, p.terrain[1] = 1 + (framed ? 2 : 0);
    p.river[0] = 1 + mask, p.river[1] = 1 + (t == 8 ? 2 : 1) + (framed ? 3 : 0);
  }
  // The road bits run NE, E, SE, NW, W, SW, while the sheet orders its columns by the same weights
  // as rivers, so each bit has to be translated.
  const int weights[6] = {16, 8, 4, 32, 1, 2};
  int column = 0;
  for (int bit = 0; bit < 6; ++bit) column += (cells[y * MAP_SIZE + x].roads >> bit & 1) * weights[bit];
  if (column) p.road[0] = 1 + column, p.road[1] = 1 + (framed ? 3 : 0);
  return p;
}

TEST_F(MapRenderTest, EveryCellDrawsThePiecesTheRulesChoose) {
  std::mt19937 random(13);
  // Mostly the kinds that join, with sites and kinds beyond the table among them.
  const u16 kinds[] = {0, 1, 4, 5, 6, 7, 7, 7, 8, 9, 9, 9, 12, 26, 27, 31, 31, 42, 43, 99, 65535};
  for (int i = 0; i < MAP_CELLS; ++i) {
    Cells()[i].terrain = kinds[random() % std::size(kinds)];
    // About a third of the cells get 16 random road bits, so bits beyond the six joins occur too.
    Cells()[i].roads = random() % 3 ? 0 : static_cast<u16>(random());
  }
  for (int framed : {0, 1}) {
    for (int size : {32, 16}) {
      SCOPED_TRACE(testing::Message() << size << (framed ? " framed" : ""));
      SetMapRenderHexFrame(framed);
      Render(size);
      for (int y = 0; y < MAP_SIZE; ++y) {
        for (int x = 0; x < MAP_SIZE; ++x) {
          Pieces got = Read(x, y), want = Expected(Cells(), x, y, framed);
          ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "cell " << x << ", " << y << " terrain "
                                                             << Cells()[y * MAP_SIZE + x].terrain;
        }
      }
    }
  }
}

// A scenario of the data set.
class MapFileRenderTest : public MapRenderTest {
 protected:
  std::string WriteMap() { return std::string(TVWIN_GAME_DIR) + "/map/QTV2002_1-2.wfm"; }
};

TEST_F(MapFileRenderTest, BothImagesHaveTheirSizesAndAgreeAtHexCentres) {
  // Sheets whose cells are one colour each: terrain kind k is 1 + k.
  for (int size : {32, 16}) {
    Put(size == 32 ? "ter32.bmp" : "ter16.bmp",
        MakeBmp8(TERRAIN_SHEET_COLUMNS * size, TERRAIN_SHEET_ROWS * size, [size](int x, int y) {
          int column = x / size, row = y / size;
          return row == 0 ? 1 + column + 1 : row == 1 ? 1 + column + 16 : 0;
        }));
    const std::string suffix = size == 32 ? "32" : "16";
    Put("Beach_" + suffix + ".bmp", MakeBmp8(COAST_SHEET_COLUMNS * size, COAST_SHEET_ROWS * size, [](int, int) { return 0; }));
    Put("Road_" + suffix + ".bmp", MakeBmp8(ROAD_SHEET_COLUMNS * size, ROAD_SHEET_ROWS * size, [](int, int) { return 0; }));
  }
  std::string path = WriteMap();
  ASSERT_EQ(LoadMapAndRender(nullptr, path.c_str(), 0), 1);
  // A file is 14 + 40 bytes of headers, 256 * 4 bytes of palette and the pixels: 2064 * 1544 +
  // 1078 = 3187894 and 1032 * 772 + 1078 = 797782.
  EXPECT_EQ(folder_.Read("temp.bml").size(), 3187894u);
  EXPECT_EQ(folder_.Read("temp.bms").size(), 797782u);
  PackedDibPtr large(LoadDibFile(InFolder("temp.bml").c_str())), small(LoadDibFile(InFolder("temp.bms").c_str()));
  ASSERT_TRUE(large && small);
  auto pixel = [](const PackedDib* dib, int x, int y) {
    return DibPixels(dib)[(dib->biHeight - 1 - y) * ((dib->biWidth + 3) & ~3) + x];
  };
  EXPECT_EQ(GetMapBlock(), nullptr);  // freed after the pass
  AllocMapBlock();
  ReadMapBlock(GetMapBlock(), path.c_str(), 0);
  // Row 0 is not shifted and ends at x = 2047, so the last 16 pixels of its line belong to no hex.
  const BYTE white = pixel(large.get(), 2063, 0);  // outside every hex
  int kinds = 0;
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      // The centre of cell (2, 3) is 2 * 32 + 16 + 16 = 96 across and 3 * 24 + 16 = 88 down, and
      // half of both in the small image.
      int lx = x * 32 + (y & 1) * 16 + 16, ly = y * 24 + 16;
      unsigned t = Cells()[y * MAP_SIZE + x].terrain;
      kinds += t >= 1 && t <= 26 && t != 7 && t != 8;
      int want = t == 7 || t == 8 ? 2 : t >= 1 && t <= 26 ? static_cast<int>(1 + t) : white;
      ASSERT_EQ(pixel(large.get(), lx, ly), want) << x << ", " << y << ": " << t;
      ASSERT_EQ(pixel(small.get(), lx / 2, ly / 2), want) << x << ", " << y;
    }
  }
  EXPECT_GT(kinds, 2000);
  EXPECT_EQ(pixel(small.get(), 1031, 0), white);
  auto fromWhite = [&](int i) {
    const RGBQUAD& c = DibColours(large.get())[i];
    return (255 - c.rgbRed) * (255 - c.rgbRed) + (255 - c.rgbGreen) * (255 - c.rgbGreen) + (255 - c.rgbBlue) * (255 - c.rgbBlue);
  };
  for (int i = 0; i < 256; ++i) EXPECT_LE(fromWhite(white), fromWhite(i)) << i;
  EXPECT_EQ(DibColours(large.get())[255].rgbRed, 0);
}

TEST_F(MapFileRenderTest, AnImageThatCannotBeWrittenIsAFailureAndLeavesNoEarlierImage) {
  Put("temp.bml", {1, 2, 3});  // an earlier map's image
  std::filesystem::create_directory(InFolder("temp.bms"));
  // A folder that is not empty can be neither opened as a file nor simply removed, so writing the
  // small image has to fail.
  Put("temp.bms/x", {1});  // a folder where the image should go
  std::string path = WriteMap();
  EXPECT_EQ(LoadMapAndRender(nullptr, path.c_str(), 0), 0);
  // The large image must be gone as well, or an earlier map's picture could be taken for this
  // one's.
  EXPECT_FALSE(std::filesystem::exists(InFolder("temp.bml")));
  EXPECT_EQ(GetMapBlock(), nullptr);
}

TEST_F(MapFileRenderTest, AFileThatCannotBeReadWritesNoImage) {
  Put("temp.bml", {1, 2, 3});
  Put("short.wfm", std::vector<BYTE>(100, 0));
  EXPECT_EQ(LoadMapAndRender(nullptr, InFolder("short.wfm").c_str(), 0), 0);
  EXPECT_EQ(LoadMapAndRender(nullptr, InFolder("missing.wfm").c_str(), 1), 0);
  EXPECT_FALSE(std::filesystem::exists(InFolder("temp.bml")));
  EXPECT_FALSE(std::filesystem::exists(InFolder("temp.bms")));
}

}  // namespace
