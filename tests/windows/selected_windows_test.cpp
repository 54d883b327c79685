// The selected-party and selected-terrain popups, the nation information window and the terrain
// list, each made on the program's frame and read back from its controls and pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "fixtures/world.h"
#include "info_fixture.h"
#include "model/action_state.h"
#include "model/messages.h"
#include "model/selection.h"
#include "model/settings_record.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/settings.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/info_window_support.h"
#include "windows/nation_window.h"
#include "windows/party_info_window.h"
#include "windows/terrain_info_window.h"
#include "windows/terrain_window.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Both nations get a party of the same type, the current nation's at (5, 5) and the enemy's at (9,
// 9), so what a window shows or hides depends on ownership, sight and status and not on the type.
class SelectedWindows : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    TwoNations("Blue", "Red");
    WeaponRecord& tank = DefineType(3, DOMAIN_GROUND, MOVETYPE_TRACKED);
    // Five bytes take in the terminating zero, as do the six of the party names below.
    std::memcpy(tank.name, "Tank", 5);
    tank.category = 20;
    tank.modes[0].movement = 6;
    tank.modes[0].maxFuel = 40;
    PartyRecord& own = PlaceParty(0, 3, 5, 5);
    std::memcpy(own.name, "First", 6);
    own.fuel = 40;
    PartyRecord& enemy = PlaceParty(200, 3, 9, 9);
    std::memcpy(enemy.name, "Enemy", 6);
    enemy.fuel = 40;
  }
  // White pixels of the party name's band: there is text in it.
  int NameInk(HWND window) { return CountColour(window, RECT{8, 6, 200, 20}, kWhite); }
};

// Each case changes the party's status and the cell's detection mask, selects the cell and
// refreshes. Text in the name band tells whether the party was shown.
TEST_F(SelectedWindows, ThePartyWindowShowsWhatTheCurrentNationSees) {
  DrawWithInstalledFaces();
  HWND window = CreatePartyInfoWindow(frame);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetToolWindow(WIN_PARTY_INFO), window);
  EXPECT_EQ(ClientSize(window).cx, PARTY_INFO_WIDTH);
  EXPECT_EQ(ClientSize(window).cy, PARTY_INFO_HEIGHT);
  const SIZE outer = GetPartyInfoWinSize();
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, outer.cx);
  // Taken while nothing is selected. The hidden cases are compared with it, so an emptied band
  // must look the same as one that was never filled.
  const COLORREF background = PixelAt(window, 150, 12);  // a blank stretch of the name band
  EXPECT_EQ(NameInk(window), 0) << "nothing selected";

  // Without fog the detection masks would not matter, and the third case could not hide the enemy.
  GetGameState()->fog = 1;
  struct Case {
    const char* name;
    u16 party;
    u16 detect;  // the ground layer's mask of the party's cell
    u16 status;
    bool shown;
  } cases[] = {
      {"own party", 0, 0x1, 0, true},
      {"an enemy the nation sees", 200, 0x1, 0, true},
      {"an enemy on a cell it does not see", 200, 0x2, 0, false},
      {"a site's weapon for the turn", 0, 0x1, PARTYST_FIELDED, false},
  };
  for (const Case& c : cases) {
    PartyRecord& p = GetPartyTable()[c.party];
    p.status = c.status;
    // The two enemy cases differ in this mask alone: 0x1 lets the current nation see the cell, 0x2
    // does not.
    GetMapCell(p.x, p.y)->detect[DOMAIN_GROUND] = c.detect;
    SelectCell(p.x, p.y, 0);
    // SendMessage returns after the window has handled the refresh, so the pixels can be read at
    // once.
    SendMessage(window, UM_REFRESH, 0, 0);
    EXPECT_EQ(NameInk(window) > 0, c.shown) << c.name;
    if (!c.shown) {
      EXPECT_EQ(PixelAt(window, 150, 12), background) << c.name;
    }
  }
  // While the action state holds a party, that one is shown whatever the cell.
  GetPartyTable()[0].status = 0;
  // No party stands at (20, 20), so whatever appears must come from the action state. The status
  // was cleared first because the last case left party 0 fielded.
  SelectCell(20, 20, 0);
  GetActionState()->moveState = MOVE_STATE_SELECTED;
  GetActionState()->selectedParty = 0;
  EXPECT_EQ(GetShownInfoParty(), 0);
  SendMessage(window, UM_REFRESH, 0, 0);
  EXPECT_GT(NameInk(window), 0);
  KeepScreenshot(window, "party_info");
}

// Closes the next count dialogs as they open, counting them.
void CloseNextDialogs(int count, int& opened) {
  // One answer is registered for each expected dialog, before the dialog opens. The answers hold a
  // reference to opened, so the caller's counter must live until the last of them has run.
  for (int i = 0; i < count; ++i) {
    platform::AnswerNextDialog([&opened](HWND dialog) {
      ++opened;
      EndDialog(dialog, 0);
    });
  }
}

// PartyInfoClick gives the index of the party whose details it opened, or NO_INDEX when the click
// had no effect. Of the five clicks, the first and the fourth are expected to open a dialog, which
// is why two answers are registered.
TEST_F(SelectedWindows, AClickOnThePartysIconOpensItsDetailsUnlessItIsHidden) {
  CreatePartyInfoWindow(frame);
  SelectCell(5, 5, 0);
  int opened = 0;
  CloseNextDialogs(2, opened);
  EXPECT_EQ(PartyInfoClick(POINT{20, 60}), 0);
  EXPECT_EQ(PartyInfoClick(POINT{100, 60}), NO_INDEX) << "beside the icon";
  // PHASE_END counts as the production phase here, and the productionPhase setting decides whether
  // the click works in it: the same point fails with 0 and succeeds with 1.
  GetGameState()->phase = PHASE_END;
  GetGameState()->productionPhase = 0;
  EXPECT_EQ(PartyInfoClick(POINT{20, 60}), NO_INDEX) << "the production phase of a game without one";
  GetGameState()->productionPhase = 1;
  EXPECT_EQ(PartyInfoClick(POINT{20, 60}), 0);
  GetGameState()->fog = 1;
  // The enemy's cell got no detection mask in this test, so under fog the party stays hidden.
  SelectCell(9, 9, 0);
  EXPECT_EQ(PartyInfoClick(POINT{20, 60}), NO_INDEX) << "an enemy nobody here sees";
  EXPECT_EQ(opened, 2) << "the details opened by the two clicks that show them";
}

// The window is read through three bands of white text: the sight value, the durability value and
// the terrain's name. The name must appear in every case, which also shows that a missing value is
// not just a window that failed to draw.
TEST_F(SelectedWindows, TheTerrainWindowShowsTheSiteAndItsOwner) {
  DrawWithInstalledFaces();
  HWND window = CreateTerrainInfoWindow(frame);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(platform::ReadWindowText(window), "選択地形情報");
  EXPECT_EQ(ClientSize(window).cx, TERRAIN_INFO_WIDTH);
  EXPECT_EQ(ClientSize(window).cy, TERRAIN_INFO_HEIGHT);
  // The cell's terrain and the site's record are separate tables, so a site on the map needs both
  // calls.
  SetTerrain(10, 10, SITETYPE_SMALL_CITY);
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 10, 10);
  SetTerrain(12, 10, SITETYPE_BRIDGE);
  PlaceSite(1, SITETYPE_BRIDGE, 1, 12, 10);
  struct Case {
    const char* name;
    u16 x, site;
    u16 durability;
    unsigned owner;
    bool sight, durabilityShown;
  } cases[] = {
      {"a city", 10, 0, 10, 1, true, true},
      {"a destroyed city has nobody's colours and no values", 10, 0, 0, NO_NATION, false, false},
      {"a bridge shows only its durability", 12, 1, 10, 1, false, true},
  };
  for (const Case& c : cases) {
    // Zero durability is what makes the city a destroyed one. Its owner in the site record is
    // still nation 1, yet the window has to report NO_NATION.
    GetSiteTable()[c.site].durability = c.durability;
    SelectCell(c.x, 10, 0);
    SendMessage(window, UM_REFRESH, 0, 0);
    EXPECT_EQ(GetShownTerrainOwner(), c.owner) << c.name;
    EXPECT_EQ(CountColour(window, RECT{83, 47, 100, 60}, kWhite) > 0, c.sight) << c.name;
    EXPECT_EQ(CountColour(window, RECT{51, 67, 70, 80}, kWhite) > 0, c.durabilityShown) << c.name;
    EXPECT_GT(CountColour(window, RECT{56, 26, 150, 40}, kWhite), 0) << c.name << ": the terrain's name";
  }
  GetSiteTable()[0].durability = 10;  // the city whole again, for the screenshot
  SelectCell(10, 10, 0);
  SendMessage(window, UM_REFRESH, 0, 0);
  KeepScreenshot(window, "terrain_info");
}

// A click on the fortress tile gives the weapon's index and opens its sheet. The point beside the
// tile and the city give NO_INDEX.
TEST_F(SelectedWindows, AClickOnAFortressShowsItsWeaponAndOnACityNothing) {
  DefineType(600, DOMAIN_GROUND, MOVETYPE_TRACKED).category = 53;
  GetWeaponTable()[600].cargoCapacity = 2;  // the fortress weapon
  // The rest depends on type 600 being recognised as the fortress weapon, so the test stops here
  // if it is not.
  ASSERT_EQ(GetFortressWeapon(), 600);
  CreateTerrainInfoWindow(frame);
  SetTerrain(10, 10, SITETYPE_FORTRESS);
  PlaceSite(0, SITETYPE_FORTRESS, 1, 10, 10);
  SetTerrain(11, 10, SITETYPE_SMALL_CITY);
  PlaceSite(1, SITETYPE_SMALL_CITY, 1, 11, 10);
  SelectCell(10, 10, 0);
  int opened = 0;
  // One answer for three clicks: the two that miss must open nothing.
  CloseNextDialogs(1, opened);
  EXPECT_EQ(TerrainInfoClick(POINT{20, 40}), 600);
  EXPECT_EQ(opened, 1) << "the fortress weapon's armament";
  EXPECT_EQ(TerrainInfoClick(POINT{60, 40}), NO_INDEX) << "beside the tile";
  SelectCell(11, 10, 0);
  EXPECT_EQ(TerrainInfoClick(POINT{20, 40}), NO_INDEX);
}

// Nation 2's turn comes first and nation 1's second, so the test also shows that popups kept
// hidden once return at the next restore in their own nation's turn.
TEST_F(SelectedWindows, RestoringTheFrameInAnotherNationsTurnLeavesBothHidden) {
  HWND party = CreatePartyInfoWindow(frame);
  HWND terrain = CreateTerrainInfoWindow(frame);
  for (u16 current : {2, 1}) {
    GetGameState()->nation = current;
    ShowWindow(frame, SW_MINIMIZE);
    platform::RunUntilIdle();
    // Minimised, the popup is hidden whoever's turn it is. The difference shows after the restore.
    EXPECT_FALSE(IsWindowVisible(party));
    ShowWindow(frame, SW_RESTORE);
    platform::RunUntilIdle();
    EXPECT_EQ(IsWindowVisible(party) != 0, current == 1) << current;
    EXPECT_EQ(IsWindowVisible(terrain) != 0, current == 1) << current;
  }
}

// The placement has to outlive the window: closing writes it to the settings, and the next window
// created reads it from there.
TEST_F(SelectedWindows, ClosingAPopupForgetsItAndStoresItsPlacement) {
  HWND window = CreatePartyInfoWindow(frame);
  // SWP_NOSIZE makes the call ignore the two zeros for the size, so the window just moves.
  SetWindowPos(window, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The state is set to open first, so that PLACE_CLOSED below must come from the close.
  SetToolWindowState(WIN_PARTY_INFO, PLACE_OPEN);
  SendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetToolWindow(WIN_PARTY_INFO), nullptr);
  EXPECT_EQ(GetToolWindowState(WIN_PARTY_INFO), PLACE_CLOSED);
  EXPECT_EQ(GetSettings()->placements[WIN_PARTY_INFO].x, 300);
  // The next one comes back there.
  window = CreatePartyInfoWindow(frame);
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
}

class NationWindow : public InfoWindowTest {};

// The expected text is put together from the kind bits in the order 1, 2, 4, 8, and the last part
// brings its own leading space. A row with bits 2 and 8 gives "地上 低空", and one with no bits gives
// "なし".
TEST_F(NationWindow, WhatASiteTypeHolds) {
  // Rows of the site-type table: 27 capital, 32 airport, 40 fortress, 41 urban area.
  for (int row = 0; row < 15; ++row) {
    const u16 kinds = GetSiteTypeTable()[row].kinds;
    std::string expected;
    if (kinds & 1) expected += "高空";
    if (kinds & 2) expected += "地上";
    if (kinds & 4) expected += "海上";
    if (kinds & 8) expected += " 低空";
    EXPECT_EQ(MakeLayerText(row), expected.empty() ? "なし" : expected) << row;
  }
  // A row past those of the loop gets the text for no layers as well.
  EXPECT_EQ(MakeLayerText(16), "なし");
}

// The steps build on each other and nothing is reset between them: the third starts with the funds
// of 4000 that the second left. A step that expects no repaint therefore compares with the state
// last drawn.
TEST_F(NationWindow, ARefreshRepaintsOnlyWhenTheSitesOrTheFundsChanged) {
  DrawWithInstalledFaces();
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  GetNationTable()[0].funds = 5000;
  GetNationTable()[0].siteCounts[0] = 1;
  HWND window = CreateNationWindow(client);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetToolWindow(WIN_NATION), window);
  EXPECT_EQ(platform::ReadWindowText(window), "陣　営　情　報");
  // The first painting must be finished, or the window would still count as needing paint in the
  // first step.
  platform::RunUntilIdle();
  struct Step {
    const char* name;
    std::function<void()> change;
    UINT message;
    WPARAM wParam;
    bool repaint;
  } steps[] = {
      {"nothing changed", [] {}, UM_REFRESH, 1, false},
      {"the funds changed", [] { GetNationTable()[0].funds = 4000; }, UM_REFRESH, 1, true},
      {"a site more", [] { GetNationTable()[0].siteCounts[4] = 2; }, UM_REFRESH, 1, true},
      {"a turn with the same funds", [] { ++GetGameState()->turn; }, UM_REFRESH, 1, false},
      {"another nation's turn", [] { GetGameState()->nation = 2; }, UM_NATION_CHANGED, 1, true},
      {"a nation message that changes nothing", [] {}, UM_NATION_CHANGED, 0, false},
  };
  for (const Step& s : steps) {
    s.change();
    SendMessage(window, s.message, s.wParam, 0);
    // Checked before the queue runs, because painting clears the mark that NeedsPaint looks for.
    // The RunUntilIdle that follows gives the next step a clean window.
    EXPECT_EQ(NeedsPaint(window), s.repaint) << s.name;
    platform::RunUntilIdle();
  }
  // Back to nation 1, so that the screenshot shows the nation whose funds and sites were set.
  GetGameState()->nation = 1;
  SendMessage(window, UM_NATION_CHANGED, 1, 0);
  KeepScreenshot(window, "nation_window");
}

class TerrainList : public InfoWindowTest {};

// Each list item carries its terrain kind twice, as item data and as decimal text, and both must
// follow the order of kTerrainColumns.
TEST_F(TerrainList, TheColumnsOfTheKindsInTheirOrder) {
  DrawWithInstalledFaces();
  HWND window = CreateTerrainWindow(client);
  ASSERT_NE(window, nullptr);
  HWND list = GetDlgItem(window, TERRAIN_LIST_ID);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), TERRAIN_COLUMN_COUNT);
  for (int i = 0; i < TERRAIN_COLUMN_COUNT; ++i) {
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, i, 0), kTerrainColumns[i]);
    // LB_GETTEXT copies without a length limit, so the buffer must hold the number and its
    // terminating zero.
    char text[8] = {};
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::string(text), std::to_string(kTerrainColumns[i]));
  }
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // The selection is moved off the first item, so that finding it there again proves the nation
  // message reset it.
  SendMessage(list, LB_SETCURSEL, 5, 0);
  SendMessage(window, UM_NATION_CHANGED, 1, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  KeepScreenshot(window, "terrain_list");
}

// Each movement type has two rows, the cost at 2 × type and the defence right after it. The site
// rows follow: sight at kSight, income one below, durability at +3 and capture durability at +4.
// "×" marks terrain closed to the type, "－" a value that does not exist, and a row past the end
// gives an empty text.
TEST_F(TerrainList, TheCellsOfAColumn) {
  const int kSight = 2 * MOVETYPE_COUNT;  // the first site row
  struct Case {
    const char* name;
    u16 terrain;
    int row;
    const char* text;
  } cases[] = {
      {"sea is closed to tracked units", 9, 2 * MOVETYPE_TRACKED, "×"},
      {"and to infantry", 9, 2 * MOVETYPE_INFANTRY, "×"},
      {"a sea unit enters it at 1", 9, 2 * MOVETYPE_SEA, "  1"},
      {"sea has no site values", 9, kSight, "－"},
      {"nor a capture durability", 9, kSight + 4, "－"},
      {"a road has no defence", TERRAIN_ROAD, 2 * MOVETYPE_INFANTRY + 1, "－"},
      {"defence is shown doubled", 12, 2 * MOVETYPE_INFANTRY + 1, " 90"},
      {"and doubled again", 1, 2 * MOVETYPE_INFANTRY + 1, " 20"},
      {"a capital's sight", SITETYPE_CAPITAL, kSight, "6"},
      {"its income", SITETYPE_CAPITAL, kSight + 1, "500"},
      {"the bridge's durability", SITETYPE_BRIDGE, kSight + 3, "10"},
      {"the bridge's sight", SITETYPE_BRIDGE, kSight, "－"},
      {"the bridge's capture durability", SITETYPE_BRIDGE, kSight + 4, "－"},
      {"beyond the rows", 1, TERRAIN_ROW_COUNT, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TerrainCellText(c.terrain, c.row), c.text) << c.name;
}

}  // namespace
