// The pick menu of a crowded hex, driven by clicks on the map view and keys in the menu.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "backend/backend.h"
#include "fixtures/headless_person.h"
#include "fixtures/world.h"
#include "map_windows_fixture.h"
#include "model/action_state.h"
#include "model/move_range.h"
#include "model/selection.h"
#include "model/tables.h"
#include "shell/map_view.h"
#include "shell/pick_menu.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/menu.h"

namespace {

void Key(int vk) {
  platform::DeliverKey(vk, true);
  platform::DeliverKey(vk, false);
}

// Each test starts in the action world and sets up a crowded or plain hex by hand. What concerns
// the open menus is checked through inMenu, because they are destroyed once the pick ends.
class PickMenu : public MapWindowsTest {
 protected:
  void SetUp() override {
    MapWindowsTest::SetUp();
    ASSERT_EQ(StartActionWorld(), 1);
  }
  // Clicks the cell with a script for the menu that opens; whether one opened. A click that is
  // to open none goes through ClickCell.
  bool ClickWithMenu(int x, int y, std::function<void()> script) {
    // Shared with the callback and not captured by reference: if no menu opens, the callback stays
    // queued after this function has returned.
    auto opened = std::make_shared<bool>(false);
    auto check = inMenu;
    platform::AnswerNextMenu([opened, check, script](HWND popup) {
      *opened = popup != nullptr;
      check();
      script();
    });
    // The menu's loop runs inside this click, so checks and keys are queued before it. The script
    // has to end with a key that closes the menu, Return or Escape.
    ClickCell(x, y);
    return *opened;
  }
  // Copied when ClickWithMenu is called, so a test assigns it before the click.
  std::function<void()> inMenu = [] {};
  static const ActionState& A() { return *GetActionState(); }
};

TEST_F(PickMenu, AHexWithOneOwnPartyGivesNoMenuAndSelectsIt) {
  PlaceUnit(0, T_TANK, 5, 5);
  ClickCell(5, 5);
  EXPECT_EQ(GetPickItemCount(), 1) << "one item, never shown";
  EXPECT_EQ(GetSelectedParty(), 0);
  // The selection and the action state each keep the party, and the click has to set both.
  EXPECT_EQ(A().selectedParty, 0);
  EXPECT_EQ(A().moveState, MOVE_STATE_SELECTED);
}

TEST_F(PickMenu, ACarrierInACarrierGivesASubmenuInASubmenuAndItsCargoCanBePicked) {
  GetWeaponTable()[T_HELI].carrierKinds = 0x40;  // the ship takes the helicopter
  PlaceUnit(1, T_SHIP, 5, 5);
  PlaceUnit(2, T_HELI, 5, 5);
  PlaceUnit(3, T_TANK, 5, 5);
  // Only the outermost carrier stands on the map, so the cell names the ship while the other two
  // are reached through it.
  GetMapCell(5, 5)->party = 1;
  PutPartyAboard(2, 1);
  PutPartyAboard(3, 2);
  inMenu = [] {
    // Record 0 has the single entry that leads to record 1. Each submenu lists its carrier first
    // and the cargo after it.
    EXPECT_EQ(GetPickMenuItemCount(0), 1);
    EXPECT_EQ(GetPickMenuItemCount(1), 2) << "the ship and the helicopter";
    EXPECT_EQ(GetPickMenuItemCount(2), 2) << "the helicopter and the tank";
    EXPECT_EQ(GetMenuItemCount(GetPickMenu(0)), 1);
    EXPECT_NE(GetSubMenu(GetPickMenu(1), 1), nullptr);
  };
  // The ship's submenu, its helicopter's submenu, the tank.
  EXPECT_TRUE(ClickWithMenu(5, 5, [] {
    // The first Down highlights the ship's entry. Each Right opens a submenu on its first row, the
    // carrier itself, so the Down after it moves on to the cargo.
    Key(VK_DOWN);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_RETURN);
  }));
  EXPECT_EQ(GetSelectedParty(), 3);
  EXPECT_EQ(GetSelectedCell()->party, 3) << "the chosen party is the selected cell's";
  // Cargo that cannot deploy may be picked too, but it must not enter the selected state; the
  // comparison covers both outcomes.
  EXPECT_EQ(A().moveState == MOVE_STATE_SELECTED, CanCarriedPartyDeploy(3) != 0);
  EXPECT_EQ(GetPickMenu(0), nullptr) << "the menus went with the pick";
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(PickMenu, AHexOfAnEnemyGivesNoMenuAndClearsTheSelection) {
  PlaceUnit(0, T_TANK, 5, 5);
  ClickCell(5, 5);
  ClickControl(GetToolWindow(WIN_COMMAND), 20052);
  // Party 0 is still selected after the button, which gives the click on the enemy something to
  // clear.
  ASSERT_EQ(GetSelectedParty(), 0);
  PlaceUnit(200, T_SHIP, 8, 8);
  PlaceUnit(201, T_TANK, 8, 8);
  GetMapCell(8, 8)->party = 200;
  // A loaded ship would open a menu on an own hex, so its absence here comes from the owner and
  // not from a lack of items.
  PutPartyAboard(201, 200);
  ClickCell(8, 8);
  EXPECT_EQ(GetSelectedParty(), NO_INDEX);
  EXPECT_EQ(A().moveState, MOVE_STATE_IDLE);
}

TEST_F(PickMenu, ClosingTheMenuWithoutAChoiceSelectsNothing) {
  PlaceUnit(1, T_SHIP, 5, 5);
  PlaceUnit(3, T_TANK, 5, 5);
  GetMapCell(5, 5)->party = 1;
  PutPartyAboard(3, 1);
  // The result proves that a menu did open, so the empty selection below comes from Escape.
  EXPECT_TRUE(ClickWithMenu(5, 5, [] { Key(VK_ESCAPE); }));
  EXPECT_EQ(GetSelectedParty(), NO_INDEX);
  EXPECT_EQ(A().moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(GetPickMenu(0), nullptr);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(PickMenu, AnOwnSiteListsTheCellsPartyThenItsStoredPartiesAfterASeparator) {
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 5, 5);
  PlaceUnit(0, T_TANK, 5, 5);
  // Seven bytes take in the terminating zero.
  std::memcpy(GetPartyTable()[0].name, "Tank A", 7);
  for (u16 p : {1, 2}) {
    PlaceUnit(p, T_TANK, 5, 5);
    GetPartyTable()[p].status = PARTYST_STOWED;
    // Parties 1 and 2 go to stock slots 0 and 1.
    GetSiteTable()[0].stock[p - 1] = p;
  }
  // The later units were placed on the same cell, so it is given back to party 0.
  GetMapCell(5, 5)->party = 0;
  // A strength of its own for the stored party, though its item must leave the count blank.
  GetPartyTable()[2].strength = 7;
  inMenu = [] {
    HMENU top = GetPickMenu(0);
    EXPECT_EQ(GetMenuItemCount(top), 4) << "three parties and a separator";
    EXPECT_EQ(GetMenuState(top, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    ASSERT_EQ(GetPickItemCount(), 3);
    EXPECT_STREQ(GetPickItem(0)->text, "Tank A                          \t10\t未\t");
    // The name is padded to 32 characters, so the columns after it begin at offset 32.
    EXPECT_EQ(std::strncmp(GetPickItem(2)->text + 32, "\t \t未\t", 7), 0) << "a stored party shows no count";
    EXPECT_EQ(GetPickItem(2)->party, 2u);
  };
  // The third item: the second stored party.
  EXPECT_TRUE(ClickWithMenu(5, 5, [] {
    // Down passes over the separator: the three presses land on menu positions 0, 2 and 3, and
    // position 3 is pick item 2.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
  }));
  EXPECT_EQ(GetSelectedParty(), 2);
  EXPECT_EQ(A().selectedParty, 2);
  // It leaves the town; the party standing there stays.
  ClickCell(7, 5);
  // The second click on the destination confirms the walk that the first one made.
  ClickCell(7, 5);
  EXPECT_EQ(GetMapCell(7, 5)->party, 2);
  EXPECT_EQ(GetMapCell(5, 5)->party, 0);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(PickMenu, ASiteStoringOnePartyWithoutCargoSelectsItDirectly) {
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 5, 5);
  PlaceUnit(1, T_TANK, 5, 5);
  // With the cell emptied, the site's stock is the one place that leads to the party.
  GetMapCell(5, 5)->party = NO_INDEX;
  GetPartyTable()[1].status = PARTYST_STOWED;
  GetSiteTable()[0].stock[0] = 1;
  ClickCell(5, 5);
  EXPECT_EQ(GetSelectedParty(), 1);
  EXPECT_EQ(A().selectedParty, 1);
}

}  // namespace
