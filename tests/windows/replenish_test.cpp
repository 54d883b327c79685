// The replenishment question as the phase asks it: what it shows, OK, Cancel and auto-play.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "graphics/text_utils.h"
#include "model/driver_flags.h"
#include "model/replenishment.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "shell/shell_host.h"
#include "windows/dialog_support.h"
#include "windows/replenish_dialog.h"

namespace {

constexpr u16 kParty = 12;

// The set-up gives nation 1 funds of 10000 and a party of strength 7 whose type replenishes up to
// 5 machines at 300 each. The tests derive their expected numbers from these values or overwrite
// them first.
class ReplenishTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetNation(1, NATION_CTRL_HUMAN, 0);
    GetNationTable()[0].funds = 10000;
    WeaponRecord& t = DefineType(1, DOMAIN_GROUND, MOVETYPE_TRACKED);
    std::strcpy(t.name, "主力戦車");
    t.category = 20;
    t.replenish = 5;
    t.cost = 300;
    std::strcpy(PlaceParty(kParty, 1, 5, 5).name, "第三戦車中隊");
    GetPartyTable()[kParty].strength = 7;
    MakeFrame();
    // The rules ask through the program's own host.
    SetGameHost(&GetShellHost());
  }
  // The host goes back to the fixture's own before the base class takes its things down. Auto-play
  // is cleared because it outlives a test: left on, it would answer the dialogs of the next one.
  void TearDown() override {
    SetGameHost(&host);
    ClearAutoPlay();
    DialogTest::TearDown();
  }
};

// The party needs three machines to go from 7 to 10, fewer than the 5 its type allows, so the
// price is 3 × 300 = 900 and 10000 − 900 = 9100 remains. The dialog's texts and the tables
// afterwards must agree on these numbers.
TEST_F(ReplenishTest, OkBuysTheMachinesThatTheDialogShowed) {
  std::string machines, cost, balance, party, weapon;
  RECT strip{}, window{};
  int ownColour = 0, addedColour = 0;
  int result = -1;
  // The controls are read into locals while the dialog is open and checked after it has closed,
  // when its windows are gone.
  WithDialog([&] { result = ReplenishParty(kParty); },
             [&](HWND d) {
               machines = Text(d, ID_REPLENISH_MACHINES);
               cost = Text(d, ID_REPLENISH_COST);
               balance = Text(d, ID_REPLENISH_BALANCE);
               party = Text(d, ID_REPLENISH_PARTY);
               weapon = Text(d, ID_REPLENISH_WEAPON);
               HWND s = GetDlgItem(d, ID_REPLENISH_STRIP);
               GetClientRect(s, &strip);
               GetWindowRect(d, &window);
               // The strip has to be painted before its pixels are read.
               platform::RunUntilIdle();
               // Seven machines in the nation's colour, three added in the neutral row.
               for (int i = 0; i < 10; ++i) {
                 // Machines stand 18 pixels apart from x = 2, and the sample lies two pixels
                 // inside each: machine 3 is read at x = 2 + 54 + 2 = 58, y = 3.
                 const COLORREF c = PixelAt(s, 2 + 18 * i + 2, 1 + 2);
                 ownColour += c == GetSideColor(1);
                 // A black pixel counts for neither colour, so a machine that was not drawn makes
                 // the sums fall short of ten.
                 addedColour += c != GetSideColor(1) && c != RGB(0, 0, 0);
               }
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(machines, " 7→10");
  EXPECT_EQ(cost, "   900");
  EXPECT_EQ(balance, "      9100");
  EXPECT_EQ(party, "第三戦車中隊");
  EXPECT_EQ(weapon, "主力戦車");
  EXPECT_EQ(strip.right, REPLENISH_STRIP_WIDTH);
  EXPECT_EQ(strip.bottom, REPLENISH_STRIP_HEIGHT);
  EXPECT_EQ(ownColour, 7);
  EXPECT_EQ(addedColour, 3);
  EXPECT_GE(window.left, 0);
  EXPECT_GE(window.top, 0);
  EXPECT_LE(window.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(window.bottom, GetSystemMetrics(SM_CYSCREEN));
  // The unary plus passes a plain value, since the macro takes its arguments by reference.
  EXPECT_EQ(+GetNationTable()[0].funds, 9100u);
  EXPECT_EQ(+GetPartyTable()[kParty].strength, 10);
  EXPECT_EQ(GetWarStatsRecord(1, GetGameState()->turn)->spending, 900u);
}

// The second round can start from the same numbers because the first must leave them untouched.
TEST_F(ReplenishTest, CancelAndTheCloseBoxBuyNothing) {
  for (bool close : {false, true}) {
    int result = -1;
    WithDialog([&] { result = ReplenishParty(kParty); },
               [&](HWND d) {
                 if (close) {
                   // Posted rather than sent, so the dialog's own message loop handles it after
                   // this callback has returned.
                   PostMessage(d, WM_CLOSE, 0, 0);
                 } else {
                   ClickItem(d, ID_DIALOG_CANCEL);
                 }
               });
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(+GetNationTable()[0].funds, 10000u);
    EXPECT_EQ(+GetPartyTable()[kParty].strength, 7);
    EXPECT_EQ(GetWarStatsRecord(1, GetGameState()->turn)->spending, 0u);
  }
}

// Here the funds are the limit: the type allows 4 machines, but 2500 pays for two at 1000 each, so
// the strength goes from 2 to 4 and 500 is left.
TEST_F(ReplenishTest, AutoPlayAcceptsByItselfAfterHalfASecond) {
  ToggleAutoPlay();
  GetPartyTable()[kParty].strength = 2;
  GetWeaponTable()[1].replenish = 4;
  GetWeaponTable()[1].cost = 1000;
  GetNationTable()[0].funds = 2500;
  std::string machines;
  const DWORD before = Now();
  // The callback reads one text and presses nothing, so the acceptance must come from the dialog
  // itself.
  WithDialog([&] { EXPECT_EQ(ReplenishParty(kParty), 1); }, [&](HWND d) { machines = Text(d, ID_REPLENISH_MACHINES); });
  EXPECT_EQ(machines, " 2→ 4");
  EXPECT_EQ(Now() - before, REPLENISH_AUTO_MS);
  EXPECT_EQ(+GetPartyTable()[kParty].strength, 4);
  EXPECT_EQ(+GetNationTable()[0].funds, 500u);
}

}  // namespace
