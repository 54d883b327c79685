// The waiting box: shown on the host while a guest is busy and on a guest while the host has not
// answered its phase end, once, and closed by its timer when the wait is over.
#include <gtest/gtest.h>

#include "model/net_mode.h"
#include "model/tables.h"
#include "net/net_session_manager.h"
#include "net/net_sync.h"
#include "net/peer_busy.h"
#include "shell/wait_dialog.h"
#include "shell_fixture.h"
#include "win/automation.h"

namespace {

class WaitDialog : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    manager_ = std::make_unique<NetSessionManager>();
    manager_->InitSessionStandalone();  // a session object, not yet open
    SetOfflineGame(0);
    owner_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
  }
  void TearDown() override {
    if (HWND box = GetWaitOtherMachineDialog()) DestroyWindow(box);
    ResetPeerBusy();
    ResetNetSyncState();
    SetOfflineGame(1);
    SetLocalNetPlayer(255, 255);
    manager_.reset();
    FreeGameMemory();
    ShellTest::TearDown();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (HWND c = GetWindow(GetWaitOtherMachineDialog(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      texts.push_back(platform::ReadWindowText(c));
    return texts;
  }
  std::unique_ptr<NetSessionManager> manager_;
  HWND owner_ = nullptr;
};

TEST_F(WaitDialog, TheHostWaitsForABusyGuestAndTheBoxClosesWhenItIsDone) {
  SetLocalNetPlayer(0, 0);
  EXPECT_EQ(ShowWaitOtherMachine(owner_), 0) << "nobody is busy";
  OnPeerBusy(1, 0, 1);
  ASSERT_EQ(ShowWaitOtherMachine(owner_), 1);
  HWND box = GetWaitOtherMachineDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"他のマシンで動作中です。", "しばらくお待ちください。"}));
  ASSERT_EQ(ShowWaitOtherMachine(owner_), 1);
  EXPECT_EQ(GetWaitOtherMachineDialog(), box) << "one box at a time";
  platform::RunFor(WAIT_DIALOG_TICK_MS * 2);
  EXPECT_EQ(GetWaitOtherMachineDialog(), box) << "the guest is still busy";
  OnPeerBusy(1, 0, 0);
  platform::RunFor(WAIT_DIALOG_TICK_MS);
  EXPECT_EQ(GetWaitOtherMachineDialog(), nullptr);
  EXPECT_FALSE(IsWindow(box));
}

TEST_F(WaitDialog, AGuestWaitsOnlyWhileTheGameStandsWhereItToldTheHostOfItsPhaseEnd) {
  SetLocalNetPlayer(1, 1);
  GameStateRecord& g = *GetGameState();
  g.nation = 2;
  g.phase = PHASE_END;
  g.turn = 4;
  SetPeerBusyWord(1);
  EXPECT_EQ(ShowWaitOtherMachine(owner_), 0) << "this guest told the host nothing";
  SendTurnState(2, PHASE_OVER);  // remembered, though this manager has no session to send it on
  ASSERT_EQ(ShowWaitOtherMachine(owner_), 1);
  HWND box = GetWaitOtherMachineDialog();
  // The session is gone: the box closes at its next tick.
  manager_.reset();
  platform::RunFor(WAIT_DIALOG_TICK_MS);
  EXPECT_FALSE(IsWindow(box));
  manager_ = std::make_unique<NetSessionManager>();
  g.phase = PHASE_ACTION;
  EXPECT_EQ(ShowWaitOtherMachine(owner_), 0) << "the game moved on";
}

}  // namespace
