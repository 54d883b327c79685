// The status table: its scales, the counts it charts, and the window with its five views.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/world.h"
#include "info_fixture.h"
#include "model/messages.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "windows/info_window_support.h"
#include "windows/progress_window.h"

namespace {

// Checks the figures behind the status table and then the window that draws them. The first tests
// fill the game's tables, call the functions that pick scales or count sites and forces, and
// compare the numbers. The window tests click the view buttons and judge the drawing by its
// pixels. Both kinds read the same global tables, so a test sets its turn and records before it
// picks a scale or opens the window.
class StatusTable : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    TwoNations();
  }
};

TEST_F(StatusTable, TheTurnAxisGrowsOnceByFiftyAndNeverPastAHundred) {
  struct Case {
    u16 turn;
    int axisBefore, axisAfter, label;
  } cases[] = {
      {50, 50, 50, 10},
      {51, 50, 100, 25},
      {100, 100, 100, 10},  // already grown: the label is left as it is
      {101, 100, 100, 10},
  };
  for (const Case& c : cases) {
    GetGameState()->turn = c.turn;
    // A fresh scales object starts with a label step of 10, and only the growth from 50 to 100
    // changes it to 25. Turn 101 finds the axis already at 100 and leaves both alone.
    ProgressScales s;
    s.turnAxis = c.axisBefore;
    PickChartScales(s, PROGRESS_VIEW_BATTLES);
    EXPECT_EQ(s.turnAxis, c.axisAfter) << c.turn;
    EXPECT_EQ(s.turnLabel, c.label) << c.turn;
  }
}

TEST_F(StatusTable, TheVerticalScaleIsTheFirstThatHoldsTheLargestValue) {
  GetGameState()->turn = 5;
  struct Case {
    int view;
    u32 value;
    int scale;
  } cases[] = {
      {PROGRESS_VIEW_BATTLES, 0, 100},        {PROGRESS_VIEW_BATTLES, 100, 100},
      {PROGRESS_VIEW_BATTLES, 101, 200},      {PROGRESS_VIEW_LOSSES, 1600, 2000},
      {PROGRESS_VIEW_INCOME, 250000, 3000},   {PROGRESS_VIEW_INCOME, 600000, 6000},
      {PROGRESS_VIEW_LOSSES, 9000, 1234},     // beyond the largest: kept as it was
  };
  for (const Case& c : cases) {
    ClearWarStats();
    // The record belongs to turn 3, before the current turn 5, so it is charted. All three fields
    // get the value, and the view decides which one is read.
    WarStatsRecord& r = *GetWarStatsRecord(2, 3);
    r.battles = static_cast<u16>(c.value);
    r.machinesLost = static_cast<u16>(c.value);
    // Income is scaled in hundreds: 250,000 becomes 2,500, and the first scale that holds it is
    // 3,000, while 600,000 fits 6,000 exactly.
    r.income = c.value;
    ProgressScales s;
    s.vertical = 1234;
    PickChartScales(s, c.view);
    EXPECT_EQ(s.vertical, c.scale) << c.view << " " << c.value;
  }
  // The current turn's record is not charted yet.
  ClearWarStats();
  GetWarStatsRecord(1, 5)->battles = 500;
  ProgressScales s;
  PickChartScales(s, PROGRESS_VIEW_BATTLES);
  EXPECT_EQ(s.vertical, 100);
}

TEST_F(StatusTable, BuildingClassesAndTheBarScale) {
  NationRecord& n = GetNationTable()[0];
  n.siteCounts[SITETYPE_AIRPORT - SITE_TYPE_FIRST] = 3;
  n.siteCounts[SITETYPE_MISSILE_BASE - SITE_TYPE_FIRST] = 1;
  n.siteCounts[SITETYPE_FORTRESS - SITE_TYPE_FIRST] = 2;
  n.siteCounts[SITETYPE_BRIDGE - SITE_TYPE_FIRST] = 4;
  n.siteCounts[SITETYPE_CAPITAL - SITE_TYPE_FIRST] = 1;
  n.siteCounts[SITETYPE_URBAN_AREA - SITE_TYPE_FIRST] = 5;
  GetGameState()->siteCounts[SITETYPE_PORT - SITE_TYPE_FIRST] = 7;
  EXPECT_EQ(GetProgressValue(1, 0), 3);
  EXPECT_EQ(GetProgressValue(1, 1), 0);
  // Some classes add up two site types: one missile base and two fortresses give 3 here, and one
  // capital and five urban areas give 6 below.
  EXPECT_EQ(GetProgressValue(1, 2), 3);
  EXPECT_EQ(GetProgressValue(1, 3), 4);
  EXPECT_EQ(GetProgressValue(1, 4), 6);
  // Nation -1 reads the counts of the whole game, and nation 10 gives 0.
  EXPECT_EQ(GetProgressValue(-1, 1), 7);
  EXPECT_EQ(GetProgressValue(10, 0), 0);
  struct Case {
    u16 most;
    int scale, label, tick;
  } cases[] = {{100, 100, 10, 5}, {101, 200, 50, 10}, {400, 400, 100, 10}, {401, 500, 100, 10}};
  for (const Case& c : cases) {
    // The other counts are 7 or less, so the airports alone decide the scale. A count equal to a
    // scale still fits it: 400 keeps 400, and 401 moves on to 500.
    n.siteCounts[SITETYPE_AIRPORT - SITE_TYPE_FIRST] = c.most;
    ProgressScales s;
    PickProgressScale(s);
    EXPECT_EQ(s.barScale, c.scale) << c.most;
    EXPECT_EQ(s.barLabel, c.label) << c.most;
    EXPECT_EQ(s.barTick, c.tick) << c.most;
  }
}

TEST_F(StatusTable, ForcesAreCountedByClassAsTheUsersNationSeesThem) {
  struct Type {
    u16 weapon, category, domain;
    int forceClass;  // -1: not counted
  } types[] = {{1, 5, DOMAIN_HIGH_AIR, 0}, {2, 12, DOMAIN_LOW_AIR, 1}, {3, 50, DOMAIN_GROUND, 2},
               {4, 34, DOMAIN_GROUND, 3}, {5, 44, DOMAIN_SEA, 4},      {6, 49, DOMAIN_GROUND, 5},
               {7, 31, DOMAIN_GROUND, -1}, {8, 35, DOMAIN_GROUND, -1}};
  for (const Type& t : types) {
    DefineType(t.weapon, t.domain, MOVETYPE_TRACKED).category = t.category;
    PlaceParty(static_cast<u16>(200 + t.weapon), t.weapon, t.weapon, 3);
    GetMapCell(t.weapon, 3)->detect[t.domain] = 0x1;  // the user's nation (1) sees each one
  }
  // Its type belongs to a class that already has one visible party, so counting it by mistake
  // would turn that 1 into a 2.
  PlaceParty(220, 3, 20, 20);  // one it does not see
  int counts[FORCE_CLASS_COUNT];
  CountVisibleByClass(2, counts);
  EXPECT_EQ(std::vector<int>(counts, counts + FORCE_CLASS_COUNT), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  CountVisibleByClass(3, counts);
  EXPECT_EQ(std::vector<int>(counts, counts + FORCE_CLASS_COUNT), (std::vector<int>(6, 0)));
}

TEST_F(StatusTable, TheButtonsChooseTheViewAndAnEmptyMapHasNoShareStrip) {
  DrawWithInstalledFaces();
  HWND window = CreateProgressWindow(client);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetToolWindow(WIN_PROGRESS), window);
  EXPECT_EQ(platform::ReadWindowText(window), "状　況　表");
  EXPECT_EQ(ClientSize(window).cx, 260);
  EXPECT_EQ(ClientSize(window).cy, 264);
  EXPECT_EQ(GetProgressView(), PROGRESS_VIEW_BUILDINGS);
  const COLORREF background = PixelAt(window, 1, 1);
  EXPECT_EQ(CountColour(window, RECT{3, 4, 246, 20}, background), 243 * 16) << "no buildings: no strip";
  // The window opens on the buildings view, so starting with the last button makes the first click
  // a real change. The loop ends on view 0.
  for (int view = PROGRESS_VIEW_COUNT - 1; view >= 0; --view) {
    platform::Click(GetDlgItem(window, PROGRESS_BUTTON_FIRST + view), 24, 10);
    EXPECT_EQ(GetProgressView(), view);
    // The buildings view is probed lower down because its share strip takes up the top of the
    // window.
    EXPECT_EQ(PixelAt(window, 100, view == PROGRESS_VIEW_BUILDINGS ? 60 : 20), RGB(255, 255, 255))
        << view << ": the chart's panel";
  }
  // With buildings the strip shows their shares.
  GetGameState()->siteCounts[SITETYPE_AIRPORT - SITE_TYPE_FIRST] = 1;
  GetGameState()->siteCounts[SITETYPE_CAPITAL - SITE_TYPE_FIRST] = 3;
  GetNationTable()[0].siteCounts[SITETYPE_CAPITAL - SITE_TYPE_FIRST] = 2;
  SendMessage(window, UM_NATION_CHANGED, 1, 0);
  // The strip's area is 243 by 16 pixels, and with buildings on the map less than half of it may
  // keep the background colour.
  EXPECT_LT(CountColour(window, RECT{3, 4, 246, 20}, background), 243 * 16 / 2);
  KeepScreenshot(window, "status_table");
}

TEST_F(StatusTable, TheIncomeChartDrawsEveryNationAtWar) {
  DrawWithInstalledFaces();
  GetGameState()->turn = 4;
  for (unsigned t = 0; t < 4; ++t) {
    // Turns 0 to 3 lie before the current turn 4. The largest income is 40,000, or 400 in
    // hundreds, which is the scale expected below.
    GetWarStatsRecord(1, t)->income = 10000 * (t + 1);
    GetWarStatsRecord(2, t)->income = 20000;
  }
  HWND window = CreateProgressWindow(client);
  platform::Click(GetDlgItem(window, PROGRESS_BUTTON_FIRST + PROGRESS_VIEW_INCOME), 24, 10);
  EXPECT_EQ(GetProgressScales().vertical, 400);
  EXPECT_GT(CountColour(window, RECT{3, 3, 203, 203}, RGB(0, 0, 255)), 0) << "Blue's line";
  EXPECT_GT(CountColour(window, RECT{3, 3, 203, 203}, RGB(255, 0, 0)), 0) << "Red's line";
  KeepScreenshot(window, "status_income");
}

}  // namespace
