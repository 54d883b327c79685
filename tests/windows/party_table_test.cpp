// The unit table: its rows collected, sorted and written, and the window with its header, list and
// footer, driven by clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/world.h"
#include "info_fixture.h"
#include "model/messages.h"
#include "model/selection.h"
#include "model/tables.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/controls.h"
#include "windows/info_window_support.h"
#include "windows/list_items.h"
#include "windows/party_table.h"
#include "windows/party_window.h"

namespace {

// Checks the table that shows one nation's 200 party slots as rows, first as plain data and then
// as a window. The row tests collect, sort and format entries in a local array, with no window
// involved. The window tests build on the same fixture, create the real window, find its list,
// header and footer, and drive them with clicks and messages. They place their parties before the
// window opens, or send it a message afterwards so that it takes in the change.
class PartyTable : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    GetGameState()->nation = 2;
    WeaponRecord& tank = DefineType(3, DOMAIN_GROUND, MOVETYPE_TRACKED);
    std::memcpy(tank.name, "Tank", 5);
    tank.category = 20;
    tank.modes[0].maxFuel = 40;
  }
  // A party of nation 2 in a slot, with a name and strength.
  PartyRecord& Party(u16 slot, const char* name, u16 strength, u16 x = 5) {
    // Nation 2's parties start at index 200, so slot 3 is party 203. The slot also gives the
    // second map coordinate, which keeps parties in different slots below 60 in different cells.
    PartyRecord& p = PlaceParty(static_cast<u16>(200 + slot), 3, x, static_cast<u16>(slot % 60));
    // The copy below leaves out the terminating zero, so clearing the whole field first is what
    // ends the name. The name must be shorter than the field.
    std::memset(p.name, 0, sizeof p.name);
    std::memcpy(p.name, name, std::strlen(name));
    p.strength = strength;
    p.fuel = 40;
    return p;
  }
  // The slots of the first n rows after sorting by a column.
  static std::vector<int> Sorted(int column, bool reverse, int n) {
    PartySortEntry rows[PARTY_TABLE_ROWS];
    CollectNationParties(2, rows);
    SortPartyList(2, rows, column, reverse);
    std::vector<int> slots;
    // The extra minus one keeps slot 0 readable: empty it gives -1, used it gives 0, while plain
    // negation would give 0 for both.
    for (int i = 0; i < n; ++i) slots.push_back(rows[i].weapon == NO_INDEX ? -rows[i].slot - 1 : rows[i].slot);
    return slots;
  }
};

// The parties are placed out of slot order, and strengths 9 and 5 occur twice, so that ties show.
// Slots 1 and 9 hold 9, slots 4 and 7 hold 5 and slot 2 holds 2, which gives 1, 9, 4, 7, 2 and,
// reversed, the exact mirror.
TEST_F(PartyTable, SortingByAColumnPutsUsedRowsInItsOrderTiesBySlotAndEmptyRowsLast) {
  Party(4, "delta", 5);
  Party(1, "alpha", 9);
  Party(7, "charlie", 5);
  Party(2, "", 2);
  Party(9, "bravo", 9);
  struct Case {
    const char* name;
    int column;
    bool reverse;
    std::vector<int> first;  // slots; an empty row as -(slot + 1)
  } cases[] = {
      {"strongest first, equal strengths by slot", PARTYCOL_STRENGTH, false, {1, 9, 4, 7, 2}},
      {"a second press: the weakest first, ties in reverse slot order", PARTYCOL_STRENGTH, true, {2, 7, 4, 9, 1}},
      {"by name, the nameless first", PARTYCOL_NAME, false, {2, 1, 9, 7, 4}},
      {"by number the empty rows stay among the parties", PARTYCOL_NUMBER, false, {-1, 1, 2, -4, 4, -6}},
      {"by number reversed", PARTYCOL_NUMBER, true, {-200, -199, -198}},
  };
  for (const Case& c : cases) {
    // The length of the expected list decides how many rows are compared, so a case may name just
    // the head of the table.
    EXPECT_EQ(Sorted(c.column, c.reverse, static_cast<int>(c.first.size())), c.first) << c.name;
    // Every other column puts the empty rows after the five parties.
    if (c.column == PARTYCOL_NUMBER) continue;
    const std::vector<int> all = Sorted(c.column, c.reverse, PARTY_TABLE_ROWS);
    for (int i = 5; i < PARTY_TABLE_ROWS; ++i) EXPECT_LT(all[static_cast<std::size_t>(i)], 0) << c.name << " row " << i;
  }
}

TEST_F(PartyTable, RowsWithoutAPartyOnTheTableAreEmpty) {
  Party(0, "kept", 10);
  // A fielded status or the auto flag alone keeps a party out of the table. Its row stays in place
  // but yields no party, so of these three only slot 0 counts.
  Party(1, "fielded", 10).status = PARTYST_FIELDED;
  Party(2, "flying", 10).flags = PARTYFL_AUTO;
  PartySortEntry rows[PARTY_TABLE_ROWS];
  EXPECT_EQ(CollectNationParties(2, rows), PARTY_TABLE_ROWS);
  EXPECT_EQ(CountPartyEntries(rows), 1);
  EXPECT_EQ(PartyOfEntry(2, rows[0]), 200);
  EXPECT_EQ(PartyOfEntry(2, rows[1]), NO_INDEX);
  // Nobody views the table (no nation played here): every row is empty, and no party is read.
  for (u16 nobody : {u16{0}, u16{NO_NATION}, u16{NO_INDEX}}) {
    // Filling the rows with a junk pattern proves that collecting writes each entry's emptiness
    // itself and does not rely on a cleared array.
    std::memset(rows, 0xAB, sizeof rows);
    CollectNationParties(nobody, rows);
    EXPECT_EQ(CountPartyEntries(rows), 0) << nobody;
    // Even without a viewer the rows keep their slot numbers, so the table can still be sorted and
    // its row numbers printed.
    EXPECT_EQ(rows[199].slot, 199);
    SortPartyList(nobody, rows, PARTYCOL_STRENGTH, false);
    EXPECT_EQ(rows[0].slot, 0);
    EXPECT_EQ(FormatPartyRow(nobody, rows[0]).substr(0, 4), "  1\t");
  }
}

TEST_F(PartyTable, ARowsTextCarriesTheFieldsTheColumnsShow) {
  // Slot 3 shows as number 4, because the table counts from one, and as cell 12, 3, because the
  // helper derives the second coordinate from the slot.
  PartyRecord& p = Party(3, "first", 7, 12);
  p.readiness = 20;
  p.status = PARTYST_ACTED;
  PartyRecord& off = Party(4, "aboard", 4);
  off.x = NO_CELL;
  off.y = NO_CELL;
  PartySortEntry rows[PARTY_TABLE_ROWS];
  CollectNationParties(2, rows);
  const std::string row = FormatPartyRow(2, rows[3]);
  EXPECT_EQ(GetTabField(row, 0), "4");
  EXPECT_EQ(GetTabField(row, 1), "行動済");
  EXPECT_EQ(GetTabField(row, 2), "12  3");
  EXPECT_EQ(GetTabField(row, 3), "first");
  EXPECT_EQ(GetTabField(row, 4), "Tank");
  EXPECT_EQ(GetTabField(row, 5), "7");
  EXPECT_EQ(GetTabField(row, 7), "20");
  EXPECT_EQ(GetTabField(row, 8), "40");
  EXPECT_EQ(GetTabField(FormatPartyRow(2, rows[4]), 2), "-- --") << "a party whose x is 255";
  // An empty row keeps its number, its tabs and blanks in each field, so it has the same fields as
  // a used one.
  EXPECT_EQ(FormatPartyRow(2, rows[5]), "  6\t      \t     \t                \t                \t  \t  \t  \t   \t  \t   ");
}

class PartyWindow : public PartyTable {
 protected:
  HWND Open() {
    HWND window = CreatePartyWindow(client);
    EXPECT_NE(window, nullptr);
    list = GetDlgItem(window, PARTY_LIST_ID);
    header = platform::FindWindowByClass("SortMenuDisp");
    footer = platform::FindWindowByClass("CodeDisp");
    // Pending messages are handled before a test clicks or reads pixels.
    platform::RunUntilIdle();
    return window;
  }
  std::string Row(int i) const { return GetListItemText(GetParent(list), PARTY_LIST_ID, i); }
  // The party name of a row, without the blanks of an empty row.
  std::string Name(int i) const {
    std::string name = GetTabField(Row(i), 3);
    return name.find_first_not_of(' ') == std::string::npos ? "" : name;
  }
  void ClickHeader(int column) {
    const PartyColumn& c = kPartyColumns[column];
    platform::Click(header, c.left + c.width / 2, 10);
  }
  // Clicks a row of the list in its middle.
  void ClickRow(int row, int button = VK_LBUTTON) {
    RECT r;
    // The rectangle is in the list's client coordinates and follows its scrolling, so the row must
    // be in view for the click to land on it.
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    platform::Click(list, 300, (r.top + r.bottom) / 2, button);
  }
  bool ButtonsEnabled() const {
    return IsWindowEnabled(GetDlgItem(footer, PARTY_DETAILS_BUTTON)) &&
           IsWindowEnabled(GetDlgItem(footer, PARTY_RENAME_BUTTON)) &&
           IsWindowEnabled(GetDlgItem(footer, PARTY_SELECT_BUTTON));
  }
  HWND list = nullptr, header = nullptr, footer = nullptr;
};

TEST_F(PartyWindow, TheHeaderSortsByItsColumnsAndASecondPressReverses) {
  DrawWithInstalledFaces();
  Party(4, "delta", 5);
  Party(1, "alpha", 9);
  Party(7, "charlie", 5);
  HWND window = Open();
  EXPECT_EQ(GetToolWindow(WIN_PARTY_TABLE), window);
  EXPECT_EQ(platform::ReadWindowText(window), "部　隊　表");
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), PARTY_TABLE_ROWS);
  EXPECT_EQ(GetPartyTableViewer(), 2);
  EXPECT_EQ(Name(1), "alpha") << "by number first";
  ClickHeader(PARTYCOL_STRENGTH);
  EXPECT_EQ(GetPartyTableColumn(), PARTYCOL_STRENGTH);
  EXPECT_EQ(Name(0), "alpha");
  EXPECT_EQ(Name(1), "delta");
  EXPECT_EQ(Name(2), "charlie");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "a sort selects row 0";
  // Reversing also turns the tie around: delta (slot 4) came before charlie (slot 7), and now
  // charlie leads.
  ClickHeader(PARTYCOL_STRENGTH);
  EXPECT_TRUE(IsPartyTableReversed());
  EXPECT_EQ(Name(0), "charlie");
  EXPECT_EQ(Name(2), "alpha");
  EXPECT_EQ(Name(3), "") << "then the empty rows";
  ClickHeader(PARTYCOL_NAME);
  EXPECT_TRUE(IsPartyTableReversed()) << "another column keeps the order's direction";
  EXPECT_EQ(Name(0), "delta");
  KeepScreenshot(window, "unit_table");
}

TEST_F(PartyWindow, TheFootersCountStaysInsideItsSunkenBox) {
  DrawWithInstalledFaces();
  for (u16 slot = 0; slot < 15; ++slot) Party(slot, "unit", 10);
  Open();
  // The box's right edge is its white column; the text is black.
  const int buttons = static_cast<int>(ClientSize(footer).cx) - 160;
  int edge = -1, ink = -1;
  for (int x = 0; x < buttons; ++x) {
    if (PixelAt(footer, x, 8) == RGB(255, 255, 255)) edge = x;
    if (CountColour(footer, RECT{x, 0, x + 1, 16}, RGB(0, 0, 0)) > 0) ink = x;
  }
  ASSERT_GT(edge, 0);
  // At least one clear column must remain between the text and the edge.
  EXPECT_LT(ink, edge - 1) << "the text runs into the box's right edge at " << edge;
  EXPECT_EQ(CountColour(footer, RECT{edge, 2, edge + 1, 14}, RGB(255, 255, 255)), 12) << "the edge is whole";
}

TEST_F(PartyWindow, AnEmptyRowBeepsAndDisablesTheButtons) {
  Party(0, "first", 10);
  Open();
  EXPECT_TRUE(ButtonsEnabled());
  // Reading the count also resets it, so this drops beeps from opening the window.
  platform::TakeBeepCount();
  ClickRow(1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(ButtonsEnabled());
  EXPECT_GE(platform::TakeBeepCount(), 1);
  ClickRow(0);
  EXPECT_TRUE(ButtonsEnabled());
  EXPECT_EQ(platform::TakeBeepCount(), 0);
}

TEST_F(PartyWindow, TheSelectButtonSelectsThePartyOnTheMapAndBlinksIt) {
  Party(0, "first", 10, 8);
  Party(5, "second", 10, 11);
  Open();
  ClickRow(5);
  platform::Click(GetDlgItem(footer, PARTY_SELECT_BUTTON), 20, 8);
  EXPECT_EQ(GetSelectedCell()->party, 205);
  // Slot 5 was placed at 11, 5, and the host records the call with those coordinates.
  EXPECT_EQ(host.Lines("ScrollToHexAndBlink"), std::vector<std::string>{"ScrollToHexAndBlink(11, 5)"});
  // A double click on a row does the same.
  platform::Click(list, 300, 5);
  platform::Click(list, 300, 5);  // the second click of a double click
  EXPECT_EQ(GetSelectedCell()->party, 200);
}

TEST_F(PartyWindow, ARefreshShowsTheGameAsItIsAndSelectsTheMapsParty) {
  Party(0, "first", 10);
  HWND window = Open();
  EXPECT_EQ(Name(3), "");
  Party(3, "new", 6, 9);
  // Party 203 stands at 9, 3, and its slot is 3, so the refresh must move the list's selection to
  // row 3.
  SelectCellUnit(9, 3, 203, 0);
  SendMessage(window, UM_REFRESH, 1, 0);
  EXPECT_EQ(Name(3), "new");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
  // Another nation's turn with nobody playing here empties the table.
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  SendMessage(window, UM_NATION_CHANGED, 1, 0);
  EXPECT_EQ(GetPartyTableViewer(), NO_NATION);
  EXPECT_EQ(Name(0), "");
  EXPECT_EQ(CountPartyEntries(GetPartyTableRows()), 0);
}

TEST_F(PartyWindow, AnActedPartysStatusIsRedAndAWeakOnesStrengthToo) {
  Party(0, "tired", 2).status = PARTYST_ACTED;
  Party(1, "fresh", 10);
  HWND window = Open();
  // Selecting row 5 keeps the selection's colours off the two rows measured below.
  SendMessage(list, LB_SETCURSEL, 5, 0);
  RECT r0, r1;
  SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
  const PartyColumn& status = kPartyColumns[PARTYCOL_STATUS];
  const PartyColumn& strength = kPartyColumns[PARTYCOL_STRENGTH];
  auto red = [&](const PartyColumn& c, const RECT& row) {
    // Stopping two pixels short of the column's width keeps a neighbour's red out of the count.
    return CountColour(list, RECT{c.left, row.top, c.left + c.width - 2, row.bottom}, RGB(255, 0, 0));
  };
  EXPECT_GT(red(status, r0), 0);
  EXPECT_GT(red(strength, r0), 0);
  EXPECT_EQ(red(strength, r1), 0);
  (void)window;
}

}  // namespace
