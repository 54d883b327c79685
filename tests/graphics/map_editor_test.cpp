/*
 * Drives the map editor by its painting calls and by clicks and releases at pixel positions, then
 * checks the map block's records and the picture the renderer made of them. The terrain and road
 * sheets carry their tile's number in different pixel rows, so one hex can show which tile of each
 * was drawn. The fixture sets up the memory and the map block first, then the sheets and the
 * target image, and resets the editor last. Tests also write some cells directly to prepare a
 * state.
 */
#include "graphics/map_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "bmp_fixture.h"
#include "coded_sheets.h"
#include "graphics/map_render.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "model/files.h"
#include "model/map_block.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

constexpr int kSiteRow = 4;  // the terrain tiles' code row of the coded sheets
// Kept apart from the terrain's code row so that a road drawn over a tile leaves the tile's own
// code readable.
constexpr int kRoadRow = 8;

class MapEditorTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    UseFixedTerrainTable();
    ASSERT_EQ(AllocMapBlock(), 1);
    // All cells start as plain ground without owner, site or roads, so whatever a test finds there
    // later comes from its own edits.
    for (int i = 0; i < MAP_CELLS; ++i) Cells()[i] = MapCell{TERRAIN_PLAIN, NO_NATION, NO_INDEX, NO_INDEX, 0, {}};
    SiteRecord* sites = reinterpret_cast<SiteRecord*>(GetMapBlock() + IMAGE_SITES_AT);
    for (int i = 0; i < SITE_COUNT; ++i) sites[i].type = NO_INDEX;
    for (int i = 0; i < PLACE_NAME_COUNT; ++i) ClearPlaceName(i);
    terrain_ = std::make_unique<DibImage>();
    road_ = std::make_unique<DibImage>();
    PackedDibPtr t = CodedSheet(32, TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, kSiteRow);
    PackedDibPtr r = CodedSheet(32, ROAD_SHEET_COLUMNS, ROAD_SHEET_ROWS, kRoadRow);
    // OpenDIB takes a path, so the coded sheets are written to the test's folder and read back
    // from there.
    Put("t.bmp", BmpFileBytes(t.get()));
    Put("r.bmp", BmpFileBytes(r.get()));
    terrain_->OpenDIB(InFolder("t.bmp").c_str());
    road_->OpenDIB(InFolder("r.bmp").c_str());
    target_ = std::make_unique<DibImage>();
    // The size holds the whole map at 32 pixels: 64 * 32 + 16 = 2064 across, as odd rows sit half
    // a cell to the right, and 64 * 24 + 8 = 1544 down, as rows overlap by 8.
    ASSERT_EQ(target_->CreateBlankDIB(nullptr, 2064, 1544, CodedColours()), 1);
    // The value 77 marks pixels that no drawing has touched.
    target_->FillDIB(77);
    SetHexSize(32);
    SetRenderSheets(target_.get(), terrain_.get(), nullptr, road_.get(), road_.get());
    ResetMapEditor();
  }
  void TearDown() override {
    // The renderer was given bare pointers to images the fixture owns, so they are taken back
    // before the fixture frees them.
    SetRenderSheets(nullptr, nullptr, nullptr, nullptr, nullptr);
    FreeMapBlock();
    FreeGameMemory();
    PictureTest::TearDown();
  }
  static MapCell* Cells() { return reinterpret_cast<MapCell*>(GetMapBlock() + IMAGE_CELLS_AT); }
  // Cells lie row by row: (3, 2) is entry 2 * 64 + 3 = 131.
  static MapCell& Cell(int x, int y) { return Cells()[y * MAP_SIZE + x]; }
  static SiteRecord& Site(u16 i) { return reinterpret_cast<SiteRecord*>(GetMapBlock() + IMAGE_SITES_AT)[i]; }
  // The centre pixel of a cell in the renderer's image.
  static void Centre(int x, int y, int* px, int* py) {
    HexToPixel(x, y, px, py);
    *px += 16;
    *py += 16;
  }
  // Reads the target at an offset within the cell's box. An offset of (0, kSiteRow) or (0,
  // kRoadRow) gives a tile's code, which is its sheet column plus 1.
  BYTE At(int x, int y, int lx, int ly) const {
    int px, py;
    HexToPixel(x, y, &px, &py);
    return *target_->GetDIBPixelAddress(px + lx, py + ly);
  }
  std::unique_ptr<DibImage> terrain_, road_, target_;
};

TEST_F(MapEditorTest, ARoadJoinsBothCellsByTheDirectionTable) {
  // Directions W, SW, SE, E, NE, NW from a cell of an even and of an odd row.
  const u16 towards[6] = {ROAD_W, ROAD_SW, ROAD_SE, ROAD_E, ROAD_NE, ROAD_NW};
  // Each entry is the opposite of the one above it, three steps round the hex: W at 0 pairs with E
  // at 3.
  const u16 back[6] = {ROAD_E, ROAD_NE, ROAD_NW, ROAD_W, ROAD_SW, ROAD_SE};
  for (int row : {10, 11}) {
    for (int d = 0; d < 6; ++d) {
      // Roads are wiped for each direction, so the comparisons below see the bits of this one
      // join.
      for (int i = 0; i < MAP_CELLS; ++i) Cells()[i].roads = 0;
      // The step in x depends on the row's parity because odd rows are shifted by half a cell; the
      // step in y depends on the direction alone.
      int bx = 10 + kEditorDx[row & 1][d], by = row + kEditorDy[d];
      ASSERT_EQ(ConnectRoad(10, row, bx, by), 1) << row << " " << d;
      EXPECT_EQ(Cell(10, row).roads, towards[d]) << row << " " << d;
      EXPECT_EQ(Cell(bx, by).roads, back[d]) << row << " " << d;
      EXPECT_TRUE(IsHexDirty(10, row));
      EXPECT_TRUE(IsHexDirty(bx, by));
    }
  }
  EXPECT_EQ(ConnectRoad(10, 10, 12, 10), 0);  // not neighbours
  EXPECT_EQ(ConnectRoad(0, 0, -1, 0), 0);
}

TEST_F(MapEditorTest, TheLineToolLaysARoadThatTheRendererDraws) {
  SetEditorTool(EDITTOOL_LINE);
  SetEditorPaint(TERRAIN_PLAIN, NO_NATION, ROAD_E);
  int px, py, qx, qy;
  Centre(3, 5, &px, &py);
  Centre(6, 5, &qx, &qy);
  EditorClick(px, py);
  // The drag from (3, 5) to (6, 5) makes three joins, so the two inner cells get a bit from each
  // side and the ends one each.
  EditorRelease(qx, qy);
  EXPECT_EQ(Cell(3, 5).roads, ROAD_E);
  EXPECT_EQ(Cell(4, 5).roads, ROAD_E | ROAD_W);
  EXPECT_EQ(Cell(5, 5).roads, ROAD_E | ROAD_W);
  EXPECT_EQ(Cell(6, 5).roads, ROAD_W);
  EXPECT_EQ(Cell(7, 5).roads, 0);
  EXPECT_EQ(Cell(4, 5).terrain, TERRAIN_PLAIN);
  // Road bits E and W are the join mask's edges E (8) and W (1): road sheet column 9.
  EXPECT_EQ(At(4, 5, 0, kRoadRow), 1 + 9);
  EXPECT_EQ(At(4, 5, 0, kSiteRow), 1);  // the plain tile under it
}

TEST_F(MapEditorTest, PaintingASiteMakesItsRecordAndPaintingOverRemovesIt) {
  PaintCell(8, 8, SITETYPE_FACTORY, 3, 0);
  const u16 site = Cell(8, 8).site;
  // The index must be valid before it is used to reach into the site table.
  ASSERT_LT(site, SITE_COUNT);
  const SiteTypeRecord* row = GetSiteTypeRow(SITETYPE_FACTORY);
  EXPECT_EQ(Site(site).type, SITETYPE_FACTORY);
  EXPECT_EQ(Site(site).owner, 3);
  EXPECT_EQ(Site(site).x, 8);
  EXPECT_EQ(Site(site).durability, row->durability);
  EXPECT_EQ(Site(site).income, row->income);
  EXPECT_EQ(Site(site).stock[0], NO_INDEX);
  CountEditorSites();
  // Nations count from 1, so owner 3 is at index 2. The table is filled by CountEditorSites, hence
  // the call before each reading.
  EXPECT_EQ(GetEditorSiteCounts()[2][SITETYPE_FACTORY - 27], 1);
  // The road is set by hand and the paint below passes 0 for roads, so a surviving bit shows that
  // plain painting leaves roads alone.
  Cell(8, 8).roads = ROAD_NE;
  PaintCell(8, 8, 11, 2, 0);  // forest keeps the cell's roads
  EXPECT_EQ(Cell(8, 8).site, NO_INDEX);
  EXPECT_EQ(Site(site).type, NO_INDEX);
  EXPECT_EQ(Cell(8, 8).roads, ROAD_NE);
  EXPECT_EQ(Cell(8, 8).owner, 2);
  CountEditorSites();
  EXPECT_EQ(GetEditorSiteCounts()[2][SITETYPE_FACTORY - 27], 0);
  SetEditorTool(EDITTOOL_ERASE);
  PaintCell(8, 8, TERRAIN_PLAIN, NO_NATION, 0);  // erasing takes the chosen roads: none
  EXPECT_EQ(Cell(8, 8).roads, 0);
  PaintCell(8, 8, TERRAIN_COUNT, NO_NATION, 0);  // beyond the table: nothing
  PaintCell(8, 8, TERRAIN_PLAIN, 11, 0);
  PaintCell(64, 8, TERRAIN_PLAIN, 1, 0);
  EXPECT_EQ(Cell(8, 8).terrain, TERRAIN_PLAIN);
}

TEST_F(MapEditorTest, PaintedWaterTakesItsShoresAndRedrawsTheHexAndItsNeighbours) {
  PaintCell(20, 20, 9, NO_NATION, 0);
  const u16* coast = GetCoastLayer() + (20 * MAP_SIZE + 20) * MAP_LAYER_ENTRIES;
  // A lone sea cell has land on all six sides, so all six entries are filled, numbered from 1 and
  // turned by two: d = 0 gives 3, d = 3 gives 6 and d = 4 gives 1.
  for (int d = 0; d < 6; ++d) EXPECT_EQ(coast[d], (d + 2) % 6 + 1) << d;
  EXPECT_EQ(At(20, 20, 0, kSiteRow), 9);  // sea: terrain sheet column 8
  const BYTE white = NearestWhite(CodedColours());
  EXPECT_EQ(At(20, 20, 16, 16), white);  // the hex cleared to the image's white first
  for (auto [x, y] : {std::pair{19, 20}, {21, 20}, {20, 19}, {20, 21}}) EXPECT_TRUE(IsHexDirty(x, y)) << x << "," << y;
  // This also clears the marks of the neighbours. (21, 20) touches both painted cells, so it must
  // be clean here for the later check to say anything about the second paint.
  RedrawDirtyHexes();
  EXPECT_FALSE(IsHexDirty(20, 20));
  // Without joining only the cell changes, and land clears its pieces.
  SetEditorAutoJoin(0);
  PaintCell(22, 20, 9, NO_NATION, 0);
  EXPECT_EQ(GetCoastLayer()[(22 * 1 + 20 * MAP_SIZE) * MAP_LAYER_ENTRIES], 0);
  EXPECT_FALSE(IsHexDirty(21, 20));
  EXPECT_EQ(At(22, 20, 16, 16), white);
  EXPECT_EQ(At(22, 20, 0, 0), 77);  // the box's corner belongs to the untouched neighbour
}

TEST_F(MapEditorTest, RectanglesCopiesPastesAndThePicker) {
  int px, py, qx, qy;
  SetEditorTool(EDITTOOL_RECTANGLE);
  SetEditorPaint(13, 4, 0);
  Centre(2, 2, &px, &py);
  Centre(4, 3, &qx, &qy);
  // The drag starts at the lower right corner, so the tool has to put the corners in order itself.
  EditorClick(qx, qy);
  EditorRelease(px, py);
  // The loop goes one cell beyond the rectangle on every side to catch painting past its edges.
  for (int y = 1; y <= 4; ++y) {
    for (int x = 1; x <= 5; ++x) {
      bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 3;
      EXPECT_EQ(Cell(x, y).terrain, inside ? 13 : TERRAIN_PLAIN) << x << "," << y;
    }
  }
  // This cell is one to the right of the copy's corner (2, 2), so after the paste at (40, 40) its
  // road must turn up at (41, 40).
  Cell(3, 2).roads = ROAD_SE;
  SetEditorTool(EDITTOOL_COPY);
  EditorClick(px, py);
  // The copied block is 3 cells wide and 2 high, so the paste fills (40, 40) to (42, 41) and (43,
  // 41) stays plain.
  EditorRelease(qx, qy);  // a drag copies
  int rx, ry;
  Centre(40, 40, &rx, &ry);
  EditorClick(rx, ry);
  EditorRelease(rx, ry);  // a click pastes
  EXPECT_EQ(Cell(40, 40).terrain, 13);
  EXPECT_EQ(Cell(42, 41).terrain, 13);
  EXPECT_EQ(Cell(43, 41).terrain, TERRAIN_PLAIN);
  EXPECT_EQ(Cell(41, 40).roads, ROAD_SE);
  EXPECT_EQ(Cell(41, 40).owner, 4);
  SetEditorTool(EDITTOOL_PICK);
  Cell(7, 7).terrain = 22;
  Cell(7, 7).owner = 6;
  Centre(7, 7, &px, &py);
  // Picking takes effect on the press; no release follows.
  EditorClick(px, py);
  u16 terrain, owner, roads;
  GetEditorPaint(&terrain, &owner, &roads);
  EXPECT_EQ(terrain, 22);
  EXPECT_EQ(owner, 6);
  // Terrain is in the low byte and owner in the next: 22 + 6 * 256 = 1558.
  EXPECT_EQ(InspectCell(7, 7), 22u | 6u << 8);
  EXPECT_EQ(InspectCell(-1, 7), NO_INDEX);
  EXPECT_EQ(EditorCellAt(2064 + 5, 5, &px, &py), 0);
}

TEST_F(MapEditorTest, PlaceNamesOfTheBlock) {
  EXPECT_EQ(FindFreePlaceName(), 0);
  SetPlaceName(0, "港町");
  SetPlaceNamePosition(0, 5, 6);
  SetPlaceNameWords(0, 7, 8);
  EXPECT_EQ(FindPlaceNameAt(5, 6), 0);
  EXPECT_EQ(FindFreePlaceName(), 1);
  char name[33];
  GetPlaceName(0, name);
  EXPECT_STREQ(name, "港町");
  u16 a, b;
  GetPlaceNameWords(0, &a, &b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  // A long name keeps its zero and is never cut within a double-byte character.
  SetPlaceName(1, "あいうえおかきくけこさしすせそたち");
  GetPlaceName(1, name);
  // At two bytes each, 30 bytes are fifteen whole characters; a 31st byte would be half of the
  // next one.
  EXPECT_EQ(std::strlen(name), 30u);
  ClearPlaceName(0);
  EXPECT_EQ(FindPlaceNameAt(5, 6), -1);
  GetPlaceNamePosition(0, &a, &b);
  EXPECT_EQ(a, NO_CELL);
  // The buffer still holds the long name, so the empty result shows that the call wrote to it.
  GetPlaceName(200, name);
  EXPECT_STREQ(name, "");
}

}  // namespace
