// The rules asking a person through the program's own host: an attack's weapon choice, forecast
// and result come as the real dialogs, answered as a person would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "fixtures/dialog_answers.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/commands.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "shell/shell_host.h"

namespace {

constexpr u16 kTank = 1, kAttacker = 3, kEnemy = 203;

// Sets the scene just before an attack runs: the attacker is selected and in attack mode at
// (10,10), and its target stands beside it at (11,10). The tests then call RunAttackOnTarget
// without going through the map.
class HostPlayTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TwoNations();
    GetGameState()->phase = PHASE_ACTION;
    WeaponRecord& tank = DefineType(kTank, DOMAIN_GROUND, MOVETYPE_TRACKED);
    ArmType(kTank, 0, 1, 1, 60);
    tank.category = 20;
    for (int k = 0; k < LAYER_COUNT; ++k) tank.defence[k] = 30;
    tank.modes[0].maxAmmo[0] = 5;
    PlaceParty(kAttacker, kTank, 10, 10);
    PlaceParty(kEnemy, kTank, 11, 10);
    ActionState& a = *GetActionState();
    a.selectedParty = kAttacker;
    // Start and destination are the same hex, so the party attacks from where it stands and no
    // move comes first.
    a.startX = a.destX = 10;
    a.startY = a.destY = 10;
    a.moveState = MOVE_STATE_SELECTED;
    a.actionMode = ACTION_MODE_ATTACK;
    a.targetParty = kEnemy;
    a.targetX = 11;
    a.targetY = 10;
    MakeFrame();
    // Replaces the fixture's host, so the rules' questions open the real dialogs.
    SetGameHost(&GetShellHost());
  }
  void TearDown() override {
    // The fixture's host goes back before the base takes things down. The option switches are
    // shared tables, so they are cleared for the tests that follow.
    SetGameHost(&host);
    for (int option : {OPT_REALFIGHT, OPT_REALFIGHT_STATUS}) GetOptionSwitches()[option] = 0;
    ResetActionState(1);
    DialogTest::TearDown();
  }
  // Queues the person's answers, each noting the dialog's caption and controls' first one.
  void Answer(int count) {
    // The answers must be queued before the attack starts, because the attack returns after its
    // dialogs have closed.
    for (int i = 0; i < count; ++i) {
      platform::AnswerNextDialog([this](HWND d) {
        shown.push_back(platform::ReadWindowText(d) + (GetDlgItem(d, 20002) ? "+cancel" : ""));
        AnswerGameDialog(d);
      });
    }
  }
  std::vector<std::string> shown;
};

TEST_F(HostPlayTest, CancellingTheForecastCallsTheAttackOff) {
  // The first answer accepts the weapon choice and the second cancels the forecast. No battle may
  // be counted then.
  platform::AnswerNextDialog(AnswerGameDialog);
  platform::AnswerNextDialog([](HWND d) {
    // Lets the forecast handle its waiting messages before the cancel command is posted to it.
    platform::RunUntilIdle();
    PostMessage(d, WM_COMMAND, 20002, 0);
  });
  EXPECT_EQ(RunAttackOnTarget(), 0);
  EXPECT_EQ(GetWarStatsRecord(1, GetGameState()->turn)->battles, 0);
}

TEST_F(HostPlayTest, APersonsAttackAsksForTheWeaponShowsTheForecastAndThenTheResult) {
  GetOptionSwitches()[OPT_REALFIGHT] = 1;
  GetOptionSwitches()[OPT_REALFIGHT_STATUS] = 1;
  Answer(3);
  EXPECT_EQ(RunAttackOnTarget(), 1);
  // The forecast has no caption but can be cancelled; the result has neither, since the battle is
  // over by then.
  EXPECT_EQ(shown, (std::vector<std::string>{"武器選択+cancel", "+cancel", ""}));
  EXPECT_GT(GetWarStatsRecord(1, GetGameState()->turn)->battles, 0);  // the battle was fought
}

}  // namespace
