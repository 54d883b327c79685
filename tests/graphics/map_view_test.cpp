/*
 * Checks what the map view paints, by giving it coded sheets and an even ground colour and reading
 * the back buffer pixel by pixel. Tests set up the world in the shared game tables, Zoom fixes the
 * cell size, the origin and the buffer, and Render builds the map image and then draws the view
 * from it. Look decodes one visible cell into the pieces that drew there. Later changes are drawn
 * either by repainting a cell of the map image and rendering again, or by DrawMapCell straight
 * into the back buffer.
 */
#include "graphics/map_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "bmp_fixture.h"
#include "coded_sheets.h"
#include "fixtures/world.h"
#include "graphics/draw_host.h"
#include "graphics/map_image.h"
#include "graphics/map_render.h"
#include "graphics/sheet_layout.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

constexpr u16 kTank = 20, kSub = 21, kJammer = 22;
constexpr BYTE kGround = 200;  // every pixel of the test map images

// What the back buffer shows of one cell: each piece's code, 0 where it drew nothing.
struct Shown {
  std::pair<int, int> site, unit;
  int digit, carry, acted, candidate, centre, move, fog, range;
  // Black is index 0, which Code could not tell from nothing drawn, so it has a field of its own.
  bool fogBlack;
};

class MapViewTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    GameStateRecord& g = *GetGameState();
    g.turn = 2;
    g.viewNation = 1;
    g.phase = PHASE_ACTION;
    // The two icon rows differ so that a test can see which size's field was used: row 3 shows as
    // code 4, row 5 as code 6.
    DefineType(kTank, DOMAIN_GROUND, MOVETYPE_TRACKED).icon32 = 3;
    GetWeaponTable()[kTank].icon16 = 5;
    DefineType(kSub, DOMAIN_UNDERWATER, MOVETYPE_UNDERWATER).icon32 = 2;
    DefineType(kJammer, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR).category = CATEGORY_EW_AIRCRAFT;
    SeeEverything(1);
    InstallCodedSheets(8);
    for (int size : {32, 16}) {
      PackedDibPtr image(CreatePackedDib8(64 * size + size / 2, 64 * (size - size / 4) + size / 4, CodedColours()));
      std::memset(DibPixels(image.get()), kGround, image->biSizeImage);
      Put(MAP_IMAGE_FILES[size == 32 ? 0 : 1], BmpFileBytes(image.get()));
    }
    Zoom(32);
  }
  void TearDown() override {
    DestroyMapBackBuffer();
    FreeMapGraphics();
    // The row order and the mark switch outlive a test, so both are put back to off.
    SetRecommendedRowOrder(0);
    SetCandidateMarksShown(0);
    FreeGameMemory();
    PictureTest::TearDown();
  }
  static void SeeEverything(unsigned nation) {
    for (int i = 0; i < MAP_CELLS; ++i) {
      // Bit nation - 1 of a layer's mask means that the nation sees that layer. The assignment
      // also clears the bits of the other nations.
      for (u16& d : GetMapCells()[i].detect) d = static_cast<u16>(1u << (nation - 1));
    }
  }
  // The view at a cell size, 8 x 8 cells visible from (column, row).
  void Zoom(int size, u16 column = 0, u16 row = 0) {
    // The counts and limits below replace what SetViewGeometry put there. The limit 56 is 64 - 8,
    // the last origin that still fills the view. At 32 the back buffer is 8 * 32 + 16 = 272 by 8 *
    // 24 + 8 = 200 pixels.
    SetViewGeometry(64, static_cast<u32>(size));
    MapViewGeometry& g = *GetViewGeometry();
    g.visibleColumns = g.visibleRows = 8;
    g.maxScrollColumn = g.maxScrollRow = 56;
    SetViewScrollOrigin(column, row);
    ASSERT_TRUE(CreateMapBackBuffer(8 * size + size / 2, 8 * (size - size / 4) + size / 4));
  }
  void Render() {
    BuildMapImage();
    RenderMapView();
  }
  static BYTE At(int vx, int vy) {
    const BITMAPINFOHEADER& h = *GetBackBufferHeader();
    // A negative height means rows stored from the top down. In the other order, with a height of
    // 200, view row 0 is stored as row 199. Rows are padded to four bytes.
    int height = std::abs(h.biHeight), stride = (h.biWidth + 3) & ~3;
    int row = h.biHeight < 0 ? vy : height - 1 - vy;
    return GetBackBufferPixels()[row * stride + vx];
  }
  static int Code(int vx, int vy) {
    BYTE v = At(vx, vy);
    return v == kGround ? 0 : v;
  }
  Shown Look(int x, int y) const {
    int vx, vy;
    CellToView(x, y, &vx, &vy);
    int s = static_cast<int>(GetViewGeometry()->cellSize);
    CodeRows r = CodeRowsOf(s);
    Shown out{};
    out.site = {Code(vx, vy + r.site), Code(vx + 1, vy + r.site)};
    out.unit = {Code(vx, vy + r.unit), Code(vx + 1, vy + r.unit)};
    if (s == 32) {
      out.digit = Code(vx + 20, vy + 16);
      out.carry = Code(vx + 8, vy);
      out.acted = Code(vx + 2, vy + 16);
    }
    out.candidate = Code(vx, vy + r.candidate);
    out.centre = Code(vx, vy + r.centre);
    out.move = Code(vx, vy + r.move);
    out.fog = Code(vx, vy + r.fog);
    out.fogBlack = At(vx + 4, vy + r.fog) == 0;
    out.range = Code(vx, vy + r.range);
    return out;
  }
  PartyRecord& Party(u16 index, u16 weapon, u16 x, u16 y, u16 strength = 10) {
    PartyRecord& p = PlaceParty(index, weapon, x, y);
    p.strength = strength;
    return p;
  }
};

TEST_F(MapViewTest, APartyShowsItsIconInItsNationsColumnAndItsStrength) {
  // Each nation has 200 party numbers. Number 200 is nation 2's first, so its icon comes from
  // column 200 / 200 = 1, code 2, while number 1 shows column code 1.
  Party(200, kTank, 3, 2, 7);
  Party(1, kTank, 4, 2, 10).status = PARTYST_ACTED | PARTYST_CARRYING;
  Party(2, kTank, 5, 2, 4).status = PARTYST_FIELDED | PARTYST_ACTED;  // produced this turn
  Render();
  Shown enemy = Look(3, 2);
  EXPECT_EQ(enemy.unit, std::make_pair(2, 4));
  EXPECT_EQ(enemy.digit, CODE_DIGIT + 7);
  EXPECT_EQ(enemy.carry, 0);
  EXPECT_EQ(enemy.acted, 0);
  EXPECT_EQ(enemy.fog, 0);
  Shown own = Look(4, 2);
  EXPECT_EQ(own.unit, std::make_pair(1, 4));
  EXPECT_EQ(own.digit, CODE_DIGIT + 10);
  EXPECT_EQ(own.carry, CODE_CARRY);
  EXPECT_EQ(own.acted, CODE_ACTED);
  Shown fresh = Look(5, 2);
  // A party fielded this turn shows neither icon nor strength, yet its acted mark is still drawn.
  EXPECT_EQ(fresh.unit, std::make_pair(0, 0));
  EXPECT_EQ(fresh.digit, 0);
  EXPECT_EQ(fresh.acted, CODE_ACTED);
  EXPECT_EQ(Look(6, 2).unit, std::make_pair(0, 0));
}

TEST_F(MapViewTest, TheCountOptionHidesTheDigitsAndTheSmallZoomAllThreeMarks) {
  struct Host : DrawHost {
    int OptionSwitch(int option) override { return option == OPT_COUNT ? 0 : DrawHost::OptionSwitch(option); }
  } noCount;
  Party(200, kTank, 3, 2, 7).status = PARTYST_ACTED | PARTYST_CARRYING;
  SetDrawHost(&noCount);
  Render();
  // The host is a local object and must not stay installed. Taking it out also restores the count
  // option, so below only the small size can hide the digit.
  SetDrawHost(nullptr);
  EXPECT_EQ(Look(3, 2).digit, 0);
  EXPECT_EQ(Look(3, 2).acted, CODE_ACTED);
  Zoom(16);
  Render();
  Shown small = Look(3, 2);
  EXPECT_EQ(small.unit, std::make_pair(2, 6));  // the 16-pixel icon row
  int vx, vy;
  CellToView(3, 2, &vx, &vy);
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      BYTE v = At(vx + i, vy + j);
      EXPECT_TRUE(v == kGround || (j == CodeRowsOf(16).unit && i < 2)) << i << "," << j << ": " << int(v);
    }
  }
}

TEST_F(MapViewTest, FogCoversUnseenCellsAndHidesWhatStandsThere) {
  MapCell& hidden = *GetMapCell(3, 3);
  // With all its layers cleared the cell is seen by no nation and lies in fog. The submarine's
  // cell loses just the underwater layer: it stays free of fog and only the party is hidden.
  for (u16& d : hidden.detect) d = 0;
  Party(201, kTank, 3, 3);
  Party(202, kSub, 4, 3);  // a seen cell, but not on the submarine's layer
  GetMapCell(4, 3)->detect[DOMAIN_UNDERWATER] = 0;
  Render();
  Shown fogged = Look(3, 3);
  EXPECT_EQ(fogged.fog, CODE_FOG);
  EXPECT_TRUE(fogged.fogBlack);  // the fog mark's black is drawn, its white is not
  EXPECT_EQ(fogged.unit, std::make_pair(0, 0));
  EXPECT_EQ(fogged.move, 0);
  Shown sea = Look(4, 3);
  EXPECT_EQ(sea.unit, std::make_pair(0, 0));
  EXPECT_EQ(sea.fog, 0);
  EXPECT_FALSE(sea.fogBlack);
  EXPECT_EQ(Look(5, 3).fog, 0);
}

TEST_F(MapViewTest, MoveRangeAndCandidateMarksFollowThePhaseAndTheSwitch) {
  GetMoveGrid()[2 * MAP_SIZE + 2].mark = 1;
  PlaceParty(3, kJammer, 5, 5);
  // Range marks belong to the selected party, here a jammer at (5, 5). Cell (5, 1) lies 4 hexes
  // away and is marked, while (0, 1) is farther off and is not.
  GetActionState()->selectedParty = 3;
  GetCellViewRecord(2, 2)->flags = CELLVIEW_CANDIDATE;
  Render();
  EXPECT_EQ(Look(2, 2).move, CODE_MOVE);
  EXPECT_EQ(Look(2, 2).candidate, 0);  // the switch is off
  EXPECT_EQ(Look(5, 1).range, CODE_RANGE);
  ASSERT_GT(GetHexDistance(5, 5, 0, 1), 4);
  EXPECT_EQ(Look(0, 1).range, 0);
  SetCandidateMarksShown(1);
  Render();
  EXPECT_EQ(Look(2, 2).candidate, CODE_CANDIDATE);
  // Leaving the action phase takes away the move and range marks; the candidate mark stays.
  GetGameState()->phase = PHASE_END;
  Render();
  EXPECT_EQ(Look(2, 2).move, 0);
  EXPECT_EQ(Look(5, 1).range, 0);
  EXPECT_EQ(Look(2, 2).candidate, CODE_CANDIDATE);
}

TEST_F(MapViewTest, SitesShowTheirOwnersTilesPortsTurnToTheWaterAndRuinsLieOver) {
  PlaceSite(0, SITETYPE_MEDIUM_CITY, 3, 1, 1);
  PlaceSite(1, SITETYPE_MEDIUM_CITY, 9, 2, 1);   // the civil side's neutral row
  PlaceSite(2, SITETYPE_AIRPORT, 0, 3, 1);
  PlaceSite(3, SITETYPE_BRIDGE, 4, 4, 1);
  PlaceSite(4, SITETYPE_FACTORY, 2, 5, 1).durability = 0;
  // This port has sea to the E, so the shallow sea to the W is left out and the mask is 1 << 1,
  // not both bits. The ruined port further on has only a lake to the W, which gives 1 << 4.
  PlaceSite(5, SITETYPE_PORT, 1, 3, 4);
  SetTerrain(4, 4, 9);  // east of the port: sea, direction 1
  SetTerrain(2, 4, 6);  // west: shallow sea comes after sea
  PlaceSite(6, SITETYPE_PORT, 6, 6, 4).durability = 0;
  SetTerrain(5, 4, 4);  // a lake to the west: mask 16, piece 0
  PlaceSite(7, SITETYPE_BRIDGE, NO_NATION, 7, 1);  // nobody's bridge is no hole in the map
  Render();
  SheetCell c{};
  auto code = [](const SheetCell& s) { return std::make_pair(1 + s.column, 1 + s.row); };
  // The expected cells come from the layout functions, so the test checks which tile is chosen and
  // not where it lies in the sheet.
  SiteTileCell(SITETYPE_MEDIUM_CITY, 3, c);
  EXPECT_EQ(Look(1, 1).site, code(c));
  SiteTileCell(SITETYPE_MEDIUM_CITY, 9, c);
  EXPECT_EQ(Look(2, 1).site, code(c));
  SiteTileCell(SITETYPE_AIRPORT, 0, c);
  EXPECT_EQ(Look(3, 1).site, code(c));
  BridgeTileCell(4, false, c);
  EXPECT_EQ(Look(4, 1).site, code(c));
  RuinedSiteCell(SITETYPE_FACTORY, c);
  EXPECT_EQ(Look(5, 1).site, code(c));
  EXPECT_EQ(GetLinkNeighbourMask(3, 4), 1 << 1);
  PortPieceCell(1, 1, c);
  EXPECT_EQ(Look(3, 4).site, code(c));
  EXPECT_EQ(GetLinkNeighbourMask(6, 4), 1 << 4);
  RuinedPortCell(0, c);
  EXPECT_EQ(Look(6, 4).site, code(c));
  EXPECT_EQ(Look(7, 4).site, std::make_pair(0, 0));
  BridgeTileCell(0, false, c);
  EXPECT_EQ(Look(7, 1).site, code(c));
}

TEST_F(MapViewTest, ASiteRepaintedAfterItChangedHandsOrFell) {
  PlaceSite(0, SITETYPE_CAPITAL, 2, 3, 3);
  Render();
  SheetCell c{};
  auto code = [](const SheetCell& s) { return std::make_pair(1 + s.column, 1 + s.row); };
  SiteTileCell(SITETYPE_CAPITAL, 2, c);
  EXPECT_EQ(Look(3, 3).site, code(c));
  GetSiteTable()[0].owner = 1;
  GetMapCell(3, 3)->owner = 1;
  // BuildMapImage is not run again: one cell of the image is repainted, and RenderMapView brings
  // it to the back buffer.
  DrawTerrainCell(3, 3);
  RenderMapView();
  SiteTileCell(SITETYPE_CAPITAL, 1, c);
  EXPECT_EQ(Look(3, 3).site, code(c));
  // The capital is painted as a large city of owner 0 although nation 1 holds it. Once its
  // durability is 0, the same call paints a large city's ruin.
  DrawCapitalAsCity(3, 3);
  RenderMapView();
  SiteTileCell(SITETYPE_LARGE_CITY, 0, c);
  EXPECT_EQ(Look(3, 3).site, code(c));
  GetSiteTable()[0].durability = 0;
  DrawCapitalAsCity(3, 3);
  RenderMapView();
  RuinedSiteCell(SITETYPE_LARGE_CITY, c);
  EXPECT_EQ(Look(3, 3).site, code(c));
  DrawTerrainCell(64, 3);  // off the map: nothing
}

TEST_F(MapViewTest, PortPiecesByMask) {
  // Some of these masks have a single bit and some lack a single one: 55 lacks bit 3, 62 lacks bit
  // 0 and 31 lacks bit 5. A mask of -1, no bits, all six bits, or bits 0 and 2 together give piece
  // 0.
  struct Case {
    int mask, piece;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {55, 1}, {8, 2}, {62, 2}, {4, 3}, {31, 3}, {5, 0}, {63, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetLinkTileOrigin(c.mask), c.piece) << c.mask;
}

// Every cell of a random world, drawn from the coded sheets, shows the pieces the rules choose.
TEST_F(MapViewTest, EveryCellDrawsThePiecesTheRulesChoose) {
  std::mt19937 random(7);
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      MapCell& cell = *GetMapCell(x, y);
      cell.terrain = static_cast<u16>(random() % 48);
      cell.owner = static_cast<u16>(random() % 13);
      // About one cell in four names a site, and the number may belong to no record in use.
      // Detection stays as SetUp left it, so fog hides none of the units.
      cell.site = random() % 4 == 0 ? static_cast<u16>(random() % 1200) : NO_INDEX;
    }
  }
  for (int i = 0; i < SITE_COUNT; ++i) {
    GetSiteTable()[i].type = random() % 3 ? u16{SITETYPE_CAPITAL} : NO_INDEX;
    GetSiteTable()[i].durability = static_cast<u16>(random() % 2);
  }
  for (int i = 0; i < 300; ++i) {
    u16 party = static_cast<u16>(random() % PARTY_COUNT), x = random() % 64, y = random() % 64;
    // Only a free cell and an unused party number are taken, so two parties never share a cell and
    // no party stands in two places.
    if (GetMapCell(x, y)->party != NO_INDEX || GetPartyTable()[party].weapon != NO_INDEX) continue;
    PartyRecord& p = Party(party, random() % 2 ? kTank : static_cast<u16>(random() % 700), x, y, random() % 13);
    p.status = static_cast<u16>(random() & 0x1005);
  }
  for (u16 size : {32, 16}) {
    for (u16 origin : {0, 20, 56}) {
      Zoom(size, origin, origin);
      Render();
      const MapViewGeometry& g = *GetViewGeometry();
      for (int y = g.scrollRow; y < g.scrollRow + 8; ++y) {
        for (int x = g.scrollColumn; x < g.scrollColumn + 8; ++x) {
          const MapCell& cell = *GetMapCell(x, y);
          Shown shown = Look(x, y);
          // The site tile as PaintOwnedTiles chooses it, by the layout's own functions.
          SheetCell tile{};
          bool found = false;
          // The terrain kind chooses the tile, and the site record only decides between whole and
          // ruined. Site terrain without a valid record counts as whole.
          const SiteRecord* site = cell.site < SITE_COUNT && GetSiteTable()[cell.site].type != NO_INDEX
                                       ? GetSiteTable() + cell.site : nullptr;
          bool ruined = site && site->durability == 0;
          if (cell.terrain >= 27 && cell.terrain <= 42) {
            unsigned piece = static_cast<unsigned>(GetLinkTileOrigin(GetLinkNeighbourMask(x, y)));
            if (cell.terrain == SITETYPE_PORT) {
              found = ruined ? RuinedPortCell(piece, tile) : PortPieceCell(cell.owner, piece, tile);
            } else if (cell.terrain == SITETYPE_BRIDGE) {
              found = ruined ? RuinedBridgeCell(cell.owner, false, tile) : BridgeTileCell(cell.owner, false, tile);
            } else {
              found = ruined ? RuinedSiteCell(cell.terrain, tile) : SiteTileCell(cell.terrain, cell.owner, tile);
            }
          }
          auto want = found ? std::make_pair(1 + tile.column, 1 + tile.row) : std::make_pair(0, 0);
          EXPECT_EQ(shown.site, want) << size << " " << x << "," << y;
          // The unit: a valid type of nation 1..9 not produced this turn.
          std::pair<int, int> unit{0, 0};
          if (cell.party < PARTY_COUNT) {
            const PartyRecord& p = GetPartyTable()[cell.party];
            if (p.weapon < WEAPON_COUNT && !(p.status & PARTYST_FIELDED)) {
              int row = size == 32 ? GetWeaponTable()[p.weapon].icon32 : GetWeaponTable()[p.weapon].icon16;
              if (row >= 8) row = 0;
              unit = {1 + cell.party / 200, 1 + row};
            }
          }
          EXPECT_EQ(shown.unit, unit) << size << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(MapViewTest, BothRowOrdersOfTheBackBufferShowTheSamePicture) {
  Party(200, kTank, 3, 2, 7);
  PlaceSite(0, SITETYPE_CAPITAL, 2, 1, 1);
  Render();
  std::vector<BYTE> bottomUp;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 272; ++x) bottomUp.push_back(At(x, y));
  }
  // The row order matters when a buffer is created, so the old buffer goes first and Zoom makes
  // the new one after the switch.
  DestroyMapBackBuffer();
  SetRecommendedRowOrder(1);
  Zoom(32);
  Render();
  EXPECT_LT(GetBackBufferHeader()->biHeight, 0);
  std::vector<BYTE> topDown;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 272; ++x) topDown.push_back(At(x, y));
  }
  EXPECT_EQ(topDown, bottomUp);
}

TEST_F(MapViewTest, ACellRedrawnFromTheImageKeepsItsNeighboursCorners) {
  Party(200, kTank, 3, 2, 7);
  Render();
  int vx, vy;
  CellToView(3, 2, &vx, &vy);
  // The value 77 marks pixels that DrawMapCell leaves alone. The strength changes with no new
  // BuildMapImage, since units are drawn from the party table and are not part of the map image.
  std::memset(GetBackBufferPixels(), 77, GetBackBufferHeader()->biSizeImage);
  GetPartyTable()[200].strength = 3;
  DrawMapCell(3, 2);
  EXPECT_EQ(Look(3, 2).unit, std::make_pair(2, 4));
  EXPECT_EQ(Look(3, 2).digit, CODE_DIGIT + 3);
  for (int j = 0; j < 32; ++j) {
    for (int i = 0; i < 32; ++i) {
      BYTE v = At(vx + i, vy + j);
      bool code = (j == CodeRowsOf(32).unit && i < 2) || (i == 20 && j == 16);  // the unit and its digit
      if (code) continue;
      // The corners of the 32 x 32 box belong to neighbouring hexes, so they must still hold 77
      // after the redraw.
      EXPECT_EQ(v, IsInsideHex(32, i, j) ? kGround : 77) << i << "," << j;
    }
  }
}

TEST_F(MapViewTest, MarksOfCellsBeyondTheViewStayInsideTheBackBuffer) {
  // Every cell carries every mark: the border cells' marks are clipped to the buffer.
  for (int i = 0; i < MAP_CELLS; ++i) {
    GetMoveGrid()[i].mark = 1;
    GetCellViewTable()[i].flags = CELLVIEW_CANDIDATE;
  }
  SetCandidateMarksShown(1);
  for (int i = 0; i < 64; ++i) Party(static_cast<u16>(i), kTank, static_cast<u16>(i), static_cast<u16>(63 - i)).status = PARTYST_ACTED | PARTYST_CARRYING;
  for (u16 origin : {0, 30, 56}) {
    Zoom(32, origin, origin);
    Render();
    // Cells outside the view are redrawn too. From origin 30 only (30, 33) to (33, 30) of this
    // diagonal are visible, and from 0 and 56 none are.
    for (int x = 0; x < 64; ++x) DrawMapCell(x, 63 - x);
  }
}

TEST_F(MapViewTest, AMissingMapImageEndsTheProgram) {
  struct Host : DrawHost {
    int quits = 0;
    void QuitWithoutSaving() override { ++quits; }
    std::string ProgramTitle() override { return "TITLE"; }
  } host;
  SetDrawHost(&host);
  // Only the small image is taken away, so the large one still loads and the failure comes at size
  // 16. The host counts the quit, which lets the test go on afterwards.
  std::filesystem::remove(InFolder(MAP_IMAGE_FILES[1]));
  PackedDibPtr big(LoadMapImageFile(32));
  EXPECT_TRUE(big);
  Zoom(16);
  BuildMapImage();
  SetDrawHost(nullptr);
  EXPECT_EQ(GetMapImage(), nullptr);
  EXPECT_EQ(host.quits, 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"TITLE: テンポラリーファイル作成に失敗しました。強制終了します。"});
  RenderMapView();  // nothing to draw from
  DrawMapCell(1, 1);
}

}  // namespace
