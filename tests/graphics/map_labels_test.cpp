#include "graphics/map_labels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "graphics/draw_host.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/tables.h"
#include "platform/gdi_fixture.h"

namespace {

constexpr COLORREF kBackground = RGB(50, 100, 150);
constexpr u16 kTank = 20;

// The ink of a label of n bytes at 12 pixels: the text's box, less the built-in face's inset of
// one pixel, plus the shadow three pixels further right.
int Wide(int bytes) { return bytes * 6 + 1; }

// What a drawing left on the canvas: its colours and the box around them.
struct Ink {
  std::set<COLORREF> colours;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return colours.empty(); }
  int width() const { return right - left; }
};

class MapLabelsTest : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    SetNation(3, NATION_CTRL_COMPUTER, 0x4);
    GetGameState()->viewNation = 1;
    GetGameState()->turn = 2;
    DefineType(kTank, DOMAIN_GROUND, MOVETYPE_TRACKED);
    SetViewGeometry(64, 32);
    MapViewGeometry& g = *GetViewGeometry();
    g.visibleColumns = g.visibleRows = 8;
    g.maxScrollColumn = g.maxScrollRow = 56;
    ClearMapLabels();
  }
  void TearDown() override {
    SetDrawHost(nullptr);
    GameTablesTest::TearDown();
  }
  void Name(int index, const char* name, u16 x, u16 y) {
    PlaceNameRecord& r = GetPlaceNameTable()[index];
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, name, std::min(std::strlen(name), sizeof r.name));
    r.x = x;
    r.y = y;
    ClearMapLabels();
  }
  Ink Scan() const {
    Ink ink;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        COLORREF c = GetPixel(dib_.dc(), x, y);
        if (c == kBackground) continue;
        ink.colours.insert(c);
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
    }
    return ink;
  }
  void Clear() const {
    HBRUSH b = CreateSolidBrush(kBackground);
    RECT r{0, 0, 300, 200};
    FillRect(dib_.dc(), &r, b);
    DeleteObject(b);
  }
  Ink Label(int x, int y, int kind = LABEL_KIND_ALL, int size = 12) const {
    Clear();
    BuildCellLabel(dib_.dc(), x, y, size, kind);
    return Scan();
  }
  Ink Rebuild() const {
    Clear();
    RebuildMapLabels(dib_.dc());
    return Scan();
  }
  Dib dib_{300, 200, 32};
};

struct Switches : DrawHost {
  int party = 1, build = 1, win = 1, large = 0, shift = 0;
  int OptionSwitch(int option) override {
    switch (option) {
      case OPT_PARTY_LABEL: return party;
      case OPT_BUILD_LABEL: return build;
      case OPT_WIN_LABEL: return win;
      case OPT_FONT_STATUS: return large;
      default: return DrawHost::OptionSwitch(option);
    }
  }
  int IsShiftHeld() override { return shift; }
};

TEST_F(MapLabelsTest, LabelsArePlacedBesideTheirCellAndPushedInAtTheEdges) {
  // 8 visible columns of 32: the view is 256 wide.
  struct Case {
    int x, y, width, left, top;
  } cases[] = {
      {3, 2, 48, 96 - 24 + 16, 48 + 10},
      {3, 3, 48, 96 + 16 - 24 + 16, 72 + 10},
      {0, 2, 48, 0, 48 + 10},             // pushed in at the left
      {0, 3, 80, 16, 72 + 10},            // on an odd row half a cell in
      {7, 2, 48, 256 - 48 - 4, 48 + 10},  // at the right edge
      {7, 3, 48, 256 - 48 - 4 + 16, 82},  // an odd row stays S / 2 - 4 beyond the view
  };
  for (const Case& c : cases) {
    int left, top;
    PositionLabelText(c.x, c.y, c.width, 12, &left, &top);
    EXPECT_EQ(left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(top, c.top) << c.x << "," << c.y;
  }
  int left, top;
  PositionLabelText(3, 2, 48, 14, &left, &top);
  EXPECT_EQ(top, 48 + 9);
}

TEST_F(MapLabelsTest, ALabelIsItsTextOverAShadowOnePixelDownAndRight) {
  Clear();
  PlaceLabel(dib_.dc(), 3, 2, "AB", 12, 1);  // red on white
  Ink ink = Scan();
  EXPECT_EQ(ink.colours, (std::set<COLORREF>{RGB(255, 0, 0), RGB(255, 255, 255)}));
  int left = 96 - 6 + 16, top = 58;
  EXPECT_GE(ink.left, left);
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.right, left + 12 + 3);
  EXPECT_LE(ink.bottom, top + 12 + 1);
  for (int colour : {-1, 19}) {
    Clear();
    PlaceLabel(dib_.dc(), 3, 2, "AB", 12, colour);
    EXPECT_TRUE(Scan().empty());
  }
  Clear();
  PlaceLabel(dib_.dc(), 3, 2, "", 12, 1);
  EXPECT_TRUE(Scan().empty());
  COLORREF text, shadow;
  ASSERT_EQ(GetLabelColours(13, &text, &shadow), 1);
  EXPECT_EQ(shadow, 0x008080u);
  ASSERT_EQ(GetLabelColours(9, &text, &shadow), 1);
  EXPECT_EQ(text, 0xffffffu);
  EXPECT_EQ(shadow, 0xbfbfbfu);
}

TEST_F(MapLabelsTest, PlaceNamesShowUnlessAVictoryLabelStandsThere) {
  Name(0, "ABCD", 3, 2);
  Name(1, "WXYZ", 3, 2);  // the first record of a cell wins
  Name(2, "FAR", 200, 2);  // off the map
  Name(3, "NONE", 255, 7);
  EXPECT_EQ(GetNameLayer(3, 2), 0);
  EXPECT_EQ(GetNameLayer(7, 7), 255);
  Ink place = Label(3, 2);
  EXPECT_EQ(place.width(), Wide(4));  // white text, black shadow
  EXPECT_EQ(place.colours.count(RGB(0, 0, 0)), 1u);
  EXPECT_TRUE(Label(3, 2, LABEL_KIND_VICTORY).empty());
  // A site of the user's victory targets takes the cell's label instead.
  GetNationTable()[0].victory = VICTORY_SITES;
  PlaceSite(0, SITETYPE_FACTORY, 2, 3, 2).victoryMark = 1;
  Ink target = Label(3, 2);
  EXPECT_EQ(target.width(), Wide(4 + 4));
  EXPECT_EQ(target.colours.count(RGB(255, 0, 0)), 1u);  // the owner's colour, nation 2's red
  EXPECT_EQ(GetVictoryLabelLayer(3, 2), 1);
  GetSiteTable()[0].durability = 0;
  EXPECT_EQ(Label(3, 2).colours.count(RGB(0xbf, 0xbf, 0xbf)), 1u);  // destroyed: grey
  // Without a place name the site's kind is named, cut to 16 bytes.
  std::memset(GetPlaceNameTable(), 0, sizeof(PlaceNameRecord));
  GetPlaceNameTable()[0].x = 255;
  ClearMapLabels();
  std::size_t kind = strnlen(GetTerrainTable()[SITETYPE_FACTORY].name, 16);
  EXPECT_EQ(Label(3, 2).width(), Wide(static_cast<int>(kind) + 4));
}

TEST_F(MapLabelsTest, EnemyCapitalsAreLabelledWhileTheyAreEnemies) {
  GetNationTable()[0].victory = VICTORY_CAPITALS;
  PlaceSite(0, SITETYPE_CAPITAL, 3, 4, 4);
  EXPECT_EQ(Label(4, 4).width(), Wide(4 + 4));  // ☆首都☆
  EXPECT_EQ(Label(4, 4).colours.count(RGB(0, 255, 0)), 1u);
  GetNationTable()[2].alliance |= 0x1;  // the capital's owner became the user's ally
  GetNationTable()[0].alliance |= 0x4;
  EXPECT_TRUE(Label(4, 4).empty());
  GetNationTable()[0].alliance = 0x1;
  GetNationTable()[2].alliance = 0x4;
  GetGameState()->fog = 1;  // not visible to the view nation
  EXPECT_TRUE(Label(4, 4).empty());
}

TEST_F(MapLabelsTest, MarkedPartiesAreLabelledUnlessTheyMustNotBe) {
  GetNationTable()[0].victory = VICTORY_PARTIES;
  PartyRecord& p = PlaceParty(200, kTank, 5, 5);
  std::memcpy(p.name, "TANK", 5);
  EXPECT_TRUE(Label(5, 5).empty());  // no mark
  p.victoryMark = 1;
  Ink ink = Label(5, 5);
  EXPECT_EQ(ink.width(), Wide(4 + 4));
  EXPECT_EQ(ink.colours.count(RGB(255, 0, 0)), 1u);
  GetActionState()->selectedParty = 200;
  GetActionState()->moveState = MOVE_STATE_SELECTED;
  EXPECT_TRUE(Label(5, 5).empty());
  GetActionState()->moveState = MOVE_STATE_IDLE;
  p.status = PARTYST_FIELDED;
  EXPECT_TRUE(Label(5, 5).empty());
  p.status = 0;
  p.flags = PARTYFL_AUTO;
  EXPECT_TRUE(Label(5, 5).empty());
  p.flags = 0;
  // A long name is cut at 32 bytes, never within a double-byte character.
  std::memset(p.name, 'N', 31);
  p.name[31] = static_cast<char>(0x82);
  EXPECT_EQ(Label(5, 5).width(), Wide(31 + 4));
}

TEST_F(MapLabelsTest, TheOptionsAndShiftDecideWhetherLabelsShow) {
  Switches host;
  SetDrawHost(&host);
  Name(0, "ABCD", 3, 2);
  GetNationTable()[0].victory = VICTORY_CAPITALS;
  PlaceSite(0, SITETYPE_CAPITAL, 2, 5, 3);
  EXPECT_FALSE(Rebuild().empty());
  EXPECT_EQ(GetVictoryLabelLayer(5, 3), 1);
  host.party = host.build = host.win = 0;
  EXPECT_TRUE(Rebuild().empty());
  EXPECT_EQ(GetVictoryLabelLayer(5, 3), 1);  // the layers are not touched
  host.shift = 1;
  Ink shown = Rebuild();
  EXPECT_EQ(shown.colours.count(RGB(0, 0, 0)), 1u);      // the place name
  EXPECT_EQ(shown.colours.count(RGB(255, 0, 0)), 1u);    // the capital of nation 2
  host.shift = 0;
  host.party = 1;  // the party option lets the others decide
  EXPECT_TRUE(Rebuild().empty());
  host.build = 1;
  Ink small = Rebuild();
  host.large = 1;
  Ink large = Rebuild();
  EXPECT_EQ(large.bottom - large.top, small.bottom - small.top + 2);  // 14 pixels high, not 12
  EXPECT_EQ(GetVictoryLabelLayer(5, 3), 0);
  // Only the visible cells are labelled.
  GetViewGeometry()->scrollRow = 4;
  EXPECT_TRUE(Rebuild().empty());
}

}  // namespace
