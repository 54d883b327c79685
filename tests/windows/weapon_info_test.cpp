// The weapon information window and the weapon details sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/world.h"
#include "info_fixture.h"
#include "model/messages.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/info_window_support.h"
#include "windows/list_items.h"
#include "windows/weapon_details_dialog.h"
#include "windows/weapon_info_window.h"

namespace {

// The weapon table is emptied of categories first, so the types set here are the only ones that
// can be for sale. Prices, categories, names and movements are chosen so that each column gives a
// different order, and three types share the price of 300 to exercise the tie-break.
class WeaponInfo : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    for (int i = 0; i < WEAPON_COUNT; ++i) GetWeaponTable()[i].category = CATEGORY_NONE;
    // Five types for sale, one without a price, one without a category.
    Type(10, "Tank", 20, 300, 6);
    Type(11, "Jet", 5, 900, 12);
    Type(12, "Ship", 44, 300, 4);
    Type(13, "Truck", 22, 100, 8);
    Type(14, "Apc", 18, 300, 7);
    // This type has a category but no price. Type 16 below has a price but no category, so both
    // stay out of the list and five rows remain.
    Type(15, "Free", 20, 0, 6);
    GetWeaponTable()[16].cost = 50;
  }
  static void Type(u16 weapon, const char* name, u16 category, u16 cost, u16 movement) {
    WeaponRecord& w = DefineType(weapon, DOMAIN_GROUND, MOVETYPE_TRACKED);
    std::memcpy(w.name, name, std::strlen(name));
    w.category = category;
    w.cost = cost;
    w.modes[0].movement = movement;
  }
  // The rows are built anew for each call, so a sort starts from the type order and not from the
  // result of the sort before it.
  static std::vector<int> Order(int column, bool descending) {
    WeaponInfoRow rows[WEAPON_COUNT];
    const int n = BuildWeaponInfoRows(rows, 1);
    SortWeaponInfoRows(rows, n, column, descending);
    std::vector<int> weapons;
    for (int i = 0; i < n; ++i) weapons.push_back(rows[i].weapon);
    return weapons;
  }
};

// Party 7 of nation 1 is of type 12, the third row, so that row alone carries the nation's mark.
// Row indices count from 0, but the text shows them from 1: rows[1] begins with "2".
TEST_F(WeaponInfo, TheRowsAreTheTypesForSaleMarkedWhenTheViewerHasOne) {
  SetNation(1, NATION_CTRL_HUMAN, 1);
  PlaceParty(7, 12, 3, 3);
  WeaponInfoRow rows[WEAPON_COUNT];
  ASSERT_EQ(BuildWeaponInfoRows(rows, 1), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].weapon, 10 + i);
    EXPECT_EQ(rows[i].rowIndex, i);
    EXPECT_EQ(rows[i].ownerMark, i == 2 ? 1 : NO_NATION);
  }
  EXPECT_EQ(FormatWeaponInfoRow(rows[1]).substr(0, 2), "2\t");
  // Fields are separated by tabs: field 2 is the name, 3 the movement and 4 the price.
  EXPECT_EQ(GetTabField(FormatWeaponInfoRow(rows[1]), 2), "Jet");
  EXPECT_EQ(GetTabField(FormatWeaponInfoRow(rows[1]), 3), "12");
  EXPECT_EQ(GetTabField(FormatWeaponInfoRow(rows[1]), 4), "900");
}

// The flag does not mean the same for each column: unset, number and category run upwards, while
// price, name and movement start with the largest. Reversing a price sort turns the prices round
// but not the ties: 900, 300, 100 gives 11, then 10, 12, 14, then 13, and the other way 13, then
// 10, 12, 14, then 11.
TEST_F(WeaponInfo, EachColumnSortsStablyWithTheTypeAsTieBreak) {
  struct Case {
    const char* name;
    int column;
    bool descending;
    std::vector<int> order;
  } cases[] = {
      {"by number", WEAPONCOL_NUMBER, false, {10, 11, 12, 13, 14}},
      {"by number, reversed", WEAPONCOL_NUMBER, true, {14, 13, 12, 11, 10}},
      {"the price's first press: the dearest first, equal prices by type", WEAPONCOL_PRICE, false, {11, 10, 12, 14, 13}},
      {"its second press: the cheapest first, equal prices still by type", WEAPONCOL_PRICE, true, {13, 10, 12, 14, 11}},
      {"by category", WEAPONCOL_CATEGORY, false, {11, 14, 10, 13, 12}},
      {"by name, the first press from the end of the alphabet", WEAPONCOL_NAME, false, {13, 10, 12, 11, 14}},
      {"by movement, the fastest first", WEAPONCOL_MOVEMENT, false, {11, 13, 14, 10, 12}},
  };
  for (const Case& c : cases) EXPECT_EQ(Order(c.column, c.descending), c.order) << c.name;
}

// The first press on a column selects it, the second press on the same one reverses it, and the
// message for a changed nation brings back the order by number.
TEST_F(WeaponInfo, TheButtonsSortTheListAndEachTypeKeepsItsRowNumber) {
  DrawWithInstalledFaces();
  HWND window = CreateWeaponInfoWindow(client);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetToolWindow(WIN_WEAPON), window);
  EXPECT_EQ(platform::ReadWindowText(window), "兵　器　性　能");
  HWND list = GetDlgItem(window, WEAPON_LIST_ID);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 5);
  auto row = [&](int i) { return GetListItemText(window, WEAPON_LIST_ID, i); };
  // A sort button's id is the first id plus the column number.
  platform::Click(GetDlgItem(window, WEAPON_SORT_FIRST + WEAPONCOL_PRICE), 30, 10);
  EXPECT_EQ(GetWeaponInfoColumn(), WEAPONCOL_PRICE);
  EXPECT_EQ(GetTabField(row(0), 2), "Jet");
  EXPECT_EQ(GetTabField(row(0), 0), "2") << "the row number stays the type's";
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  platform::AdvanceClock(1000);  // a second press, not a double click
  platform::Click(GetDlgItem(window, WEAPON_SORT_FIRST + WEAPONCOL_PRICE), 30, 10);
  EXPECT_TRUE(IsWeaponInfoDescending());
  EXPECT_EQ(GetTabField(row(0), 2), "Truck");
  EXPECT_EQ(GetTabField(row(4), 2), "Jet");
  KeepScreenshot(window, "weapon_list");
  // The list was sorted by descending price just before, so this shows that both the column and
  // the direction are reset.
  SendMessage(window, UM_NATION_CHANGED, 1, 0);
  EXPECT_EQ(GetWeaponInfoColumn(), WEAPONCOL_NUMBER);
  EXPECT_FALSE(IsWeaponInfoDescending());
  EXPECT_EQ(GetTabField(row(0), 2), "Tank");
}

// Row 1 of the unsorted list is type 11, and the sheet has to show that type.
TEST_F(WeaponInfo, ADoubleClickOpensTheSheetOfTheRowsType) {
  HWND window = CreateWeaponInfoWindow(client);
  HWND list = GetDlgItem(window, WEAPON_LIST_ID);
  RECT r;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  u16 shown = 0;
  // The answer is registered before the clicks, because the sheet is modal and the second click
  // does not return until it has closed.
  platform::AnswerNextDialog([&](HWND dialog) {
    shown = GetDetailsWeaponShown();
    EXPECT_EQ(platform::ReadWindowText(dialog), "兵器詳細情報");
    EndDialog(dialog, 0);
  });
  // The clock does not advance between the two clicks, which makes them a double click.
  platform::Click(list, 100, (r.top + r.bottom) / 2);
  platform::Click(list, 100, (r.top + r.bottom) / 2);
  EXPECT_EQ(shown, 11);
}

// Type 10 transforms into 11 and 11 into 12, where the chain ends. Each round records the type and
// the button's state before pressing, so three rounds see 10 and 11 with the button on and 12 with
// it off.
TEST_F(WeaponInfo, TheTransformButtonFollowsTheChainOneStepAPress) {
  DrawWithInstalledFaces();
  WeaponRecord& a = GetWeaponTable()[10];
  a.abilities = ABILITY_TRANSFORM;
  a.transform = 11;
  GetWeaponTable()[11].abilities = ABILITY_TRANSFORM;
  GetWeaponTable()[11].transform = 12;
  struct Step {
    u16 shown;
    bool enabled;
  };
  std::vector<Step> steps;
  platform::AnswerNextDialog([&](HWND dialog) {
    HWND button = GetDlgItem(dialog, DETAILS_TRANSFORM_BUTTON);
    for (int i = 0; i < 3; ++i) {
      steps.push_back({GetDetailsWeaponShown(), IsWindowEnabled(button) != 0});
      if (IsWindowEnabled(button)) platform::Click(button, 40, 14);
    }
    KeepScreenshot(dialog, "weapon_details");
    EndDialog(dialog, 0);
  });
  // The result is the 0 given to EndDialog.
  EXPECT_EQ(OpenWeaponDetailsDialog(frame, 10), 0);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].shown, 10);
  EXPECT_TRUE(steps[0].enabled);
  EXPECT_EQ(steps[1].shown, 11);
  EXPECT_TRUE(steps[1].enabled);
  EXPECT_EQ(steps[2].shown, 12);
  EXPECT_FALSE(steps[2].enabled) << "the end of the chain";
  // Once the sheet has closed, no type counts as shown.
  EXPECT_EQ(GetDetailsWeaponShown(), NO_INDEX);
}

TEST_F(WeaponInfo, ATypeThatNeitherTransformsNorCarriesHasItsButtonOffAndNoCargoLines) {
  // The starting values are ones that the checks reject, so the test fails if the sheet never
  // opened.
  bool enabled = true;
  int cargoInk = -1, nameInk = -1;
  platform::AnswerNextDialog([&](HWND dialog) {
    enabled = IsWindowEnabled(GetDlgItem(dialog, DETAILS_TRANSFORM_BUTTON)) != 0;
    cargoInk = CountColour(dialog, RECT{12, 218, 600, 250}, RGB(255, 255, 255));
    // Ink in the name band proves that text was drawn, so none in the cargo band means that the
    // lines are absent.
    nameInk = CountColour(dialog, RECT{404, 12, 600, 26}, RGB(255, 255, 255));
    EndDialog(dialog, 0);
  });
  OpenWeaponDetailsDialog(frame, 13);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(cargoInk, 0);
  EXPECT_GT(nameInk, 0);
}

}  // namespace
