// The battle forecast and the battle result: their gates, answers, timers and the machines they
// mark.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "model/driver_flags.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "windows/battle_dialogs.h"
#include "windows/battle_drawing.h"
#include "windows/dialog_support.h"
#include "windows/party_dialogs.h"

namespace {

// The markers are told from the machines by this exact colour at the middle of a machine's 16 by
// 16 square, and an empty square by white all over it.
constexpr COLORREF kMarkerRed = RGB(255, 0, 0);  // the middle of both loss markers
constexpr COLORREF kBoxWhite = RGB(255, 255, 255);
// Indices into the party table. The same two values place the parties and fill the record, so the
// dialogs find the parties that the set-up made.
constexpr u16 kAttacker = 3, kDefender = 205;

// Sets up one party on each side and a record that names them. The tests change the record's
// losses or its defender, open a dialog from it and read the painted boxes back as text.
class BattleTest : public DialogTest {
 protected:
  // The base set-up clears the world, so it has to run before the nations, the unit type and the
  // parties are made. The tests then start from two parties and a main frame.
  void SetUp() override {
    DialogTest::SetUp();
    TwoNations();
    std::strcpy(DefineType(1, DOMAIN_GROUND, MOVETYPE_TRACKED).name, "戦車");
    GetWeaponTable()[1].category = 20;
    std::strcpy(PlaceParty(kAttacker, 1, 3, 3).name, "第一戦車隊");
    std::strcpy(PlaceParty(kDefender, 1, 4, 3).name, "敵戦車隊");
    record.attacker = kAttacker;
    record.defender = kDefender;
    MakeFrame();
  }
  // Auto play is entered with a toggle, so a test that left it on would make the next toggle turn
  // it off. It is cleared here even when a check failed on the way.
  void TearDown() override {
    ClearAutoPlay();
    DialogTest::TearDown();
  }

  // Which machines of a side's box show a loss marker, a machine or nothing (white).
  static std::string Machines(HWND dialog, int boxX) {
    // Reading pixels before the waiting paint messages have run would give the picture of an
    // earlier moment.
    platform::RunUntilIdle();
    std::string out;
    for (int k = 0; k < FULL_STRENGTH; ++k) {
      const POINT p = BattleMachinePosition(boxX, BATTLE_MACHINE_BOXES_Y, k);
      bool drawn = false;
      // One pixel that is not white is enough to call the square drawn, and both loops stop at it.
      for (int y = 0; y < 16 && !drawn; ++y) {
        for (int x = 0; x < 16 && !drawn; ++x) drawn = PixelAt(dialog, p.x + x, p.y + y) != kBoxWhite;
      }
      // The marker is tested first because a marked machine is drawn as well. Three marked
      // machines out of ten read "xxxooooooo", and a side of seven without losses reads
      // "ooooooo...".
      out += PixelAt(dialog, p.x + 8, p.y + 8) == kMarkerRed ? 'x' : drawn ? 'o' : '.';
    }
    return out;
  }
  // Calls the dialog function directly, without an owner window, while the first test goes through
  // the shell host with the whole record.
  int Forecast() {
    return OpenTempBattleDialog(nullptr, record.attacker, record.defender, record.attackerResult,
                                record.defenderResult);
  }

  BattleForecastRecord record{};
};

TEST_F(BattleTest, TheForecastMarksTheExpectedLossesAndOkGoesOnWhileCancelCallsTheAttackOff) {
  // Seven machines instead of ten leave the last three squares white.
  GetPartyTable()[kDefender].strength = 7;
  // The losses are crossed: the defender's result holds what the attacker loses, so this 3 shows
  // up in the attacker's box.
  record.defenderResult.forecastLosses = 3;  // what the attacker loses
  record.attackerResult.forecastLosses = 0;
  struct Case {
    int button;
    int result;
  } cases[] = {{ID_DIALOG_OK, 1}, {ID_DIALOG_CANCEL, 0}, {IDCANCEL, 0}};
  for (const Case& c : cases) {
    std::string attacker, defender;
    bool blocked = false;
    int result = -1;
    WithDialog([&] { result = GetShellHost().OpenTempBattleDialog(record); },
               [&](HWND d) {
                 attacker = Machines(d, BATTLE_ATTACKER_BOX_X);
                 defender = Machines(d, BATTLE_DEFENDER_BOX_X);
                 // The party details count as open while the forecast is up and must be released
                 // when it closes, which the check after the dialog covers.
                 blocked = IsPartyDetailsOpen();
                 RECT r;
                 GetClientRect(d, &r);
                 EXPECT_GE(r.right, BATTLE_CLIENT_WIDTH);
                 EXPECT_GE(r.bottom, BATTLE_CLIENT_HEIGHT);
                 if (c.button == IDCANCEL) {
                   // Posted, not sent, so the dialog's own loop takes the message after this
                   // answer has returned.
                   PostMessage(d, WM_CLOSE, 0, 0);
                 } else {
                   ClickItem(d, c.button);
                 }
               });
    EXPECT_EQ(attacker, "xxxooooooo");
    EXPECT_EQ(defender, "ooooooo...");
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(IsPartyDetailsOpen());
    EXPECT_EQ(result, c.result) << c.button;
  }
}

TEST_F(BattleTest, TheForecastOfATargetThatIsNoPartyLeavesTheRightSideEmpty) {
  record.defender = NO_INDEX;
  record.defenderResult.forecastLosses = 12;
  std::string attacker, defender;
  WithDialog([&] { Forecast(); },
             [&](HWND d) {
               attacker = Machines(d, BATTLE_ATTACKER_BOX_X);
               defender = Machines(d, BATTLE_DEFENDER_BOX_X);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_EQ(attacker, "xxxxxxxxxx");  // at most one marker a machine
  EXPECT_EQ(defender, "..........");
}

TEST_F(BattleTest, TheForecastGoesOnByItselfInAutoPlayAndAtOnceWhenTheProgramIsNotActive) {
  ToggleAutoPlay();
  const DWORD before = Now();
  // The answer does nothing, so the timer alone can close the dialog. The clock is virtual, which
  // lets the elapsed time be compared exactly.
  WithDialog([&] { EXPECT_EQ(Forecast(), 1); }, [](HWND) {});
  EXPECT_TRUE(opened);
  EXPECT_EQ(Now() - before, TEMP_BATTLE_AUTO_MS);
  // Without this the answer 1 in the second half could come from auto play and would prove nothing
  // about the inactive program.
  ClearAutoPlay();
  host.inactiveAnswers = 1;
  EXPECT_TRUE(ShowsNoDialog([&] { EXPECT_EQ(Forecast(), 1); }));
}

TEST_F(BattleTest, TheResultMarksOneLossEveryTenthOfASecondFromSixHundredMillisecondsAndEndsAtTwoPointOne) {
  record.defenderResult.rolledLosses = 12;  // the attacker's
  record.attackerResult.rolledLosses = 2;
  std::vector<std::string> attacker, defender;
  const DWORD before = Now();
  WithDialog([&] { GetShellHost().OpenBattleResultDialog(record); },
             [&](HWND d) {
               for (DWORD at : {590u, 600u, 700u, 1500u, 2050u}) {
                 // Waits for the rest of the way to an absolute time: after the reading at 590 the
                 // next wait is 10 ms. The times must rise, because the subtraction is unsigned
                 // and a time already past would wrap to a huge wait.
                 platform::RunFor(at - (Now() - before));
                 attacker.push_back(Machines(d, BATTLE_ATTACKER_BOX_X));
                 defender.push_back(Machines(d, BATTLE_DEFENDER_BOX_X));
               }
             });
  EXPECT_EQ(attacker, (std::vector<std::string>{"oooooooooo", "xooooooooo", "xxoooooooo", "xxxxxxxxxx",
                                                "xxxxxxxxxx"}));
  EXPECT_EQ(defender, (std::vector<std::string>{"oooooooooo", "xooooooooo", "xxoooooooo", "xxoooooooo",
                                                "xxoooooooo"}));
  // No button was pressed, so the dialog has closed itself.
  EXPECT_EQ(Now() - before, 2100u);
}

TEST_F(BattleTest, TheResultWithoutLossesMarksNothingAndOkEndsItAtOnce) {
  record.defender = NO_INDEX;
  std::string attacker, defender;
  const DWORD before = Now();
  WithDialog([&] { EXPECT_EQ(OpenBattleResultDialog(nullptr, &record), 1); },
             [&](HWND d) {
               platform::RunFor(1600 - (Now() - before));
               attacker = Machines(d, BATTLE_ATTACKER_BOX_X);
               defender = Machines(d, BATTLE_DEFENDER_BOX_X);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_EQ(attacker, "oooooooooo");
  EXPECT_EQ(defender, "..........");
  EXPECT_EQ(Now() - before, 1600u);
}

TEST_F(BattleTest, TheResultIsNotShownWhenTheProgramIsNotActive) {
  host.inactiveAnswers = 1;
  EXPECT_TRUE(ShowsNoDialog([&] { EXPECT_EQ(OpenBattleResultDialog(nullptr, &record), 1); }));
  // With no main frame the result answers 0 instead of 1, while the forecast still answers 1 and
  // so lets the attack go on.
  DestroyFrameWithoutSaving();
  EXPECT_TRUE(ShowsNoDialog([&] { EXPECT_EQ(OpenBattleResultDialog(nullptr, &record), 0); }));
  EXPECT_TRUE(ShowsNoDialog([&] { EXPECT_EQ(Forecast(), 1); }));
}

}  // namespace
