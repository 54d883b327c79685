// Waiting in a network game: a guest waits from its phase end until the host's next phase notice,
// the wait timer runs the host's idle step while the game runs (never inside itself), and a host
// opened without a lobby takes its guests and knows when they are all connected.
#include "fixtures/recording_host.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "net/net_notify.h"
#include "net/net_standins.h"
#include "net/net_sync.h"
#include "net/net_wait.h"
#include "net/peer_busy.h"
#include "net_fixture.h"
#include "support/net_guid.h"
#include "win/automation.h"
#include "win/controls.h"

namespace {

using namespace net_test;

class NetWaitTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    dispatch_ = true;
  }
  void TearDown() override {
    StartOfflineGame();
    SetLocalNetPlayer(255, 255);
    SetThinkingFlag(0);
    SetPhase0Flag(0);
    NetTest::TearDown();
    FreeGameMemory();
  }
  RecordingHost rules_;
};

TEST_F(NetWaitTest, AGuestWaitsFromItsPhaseEndUntilTheHostsNextPhaseNotice) {
  Machine host;
  const DPID me = JoinRawHost(host);
  SetOfflineGame(0);
  GameStateRecord& g = *GetGameState();
  g.nation = 2;
  g.phase = PHASE_END;
  g.turn = 3;
  EXPECT_EQ(IsAnyPeerBusy(), 0);
  ASSERT_EQ(SendTurnState(2, PHASE_OVER), 1);
  EXPECT_EQ(NextApp(host).Type(), TVCMSG_TURN_REQUEST);
  EXPECT_EQ(IsAnyPeerBusy(), 1) << "the host has the phase end and has not answered";
  EXPECT_EQ(IsWaitingForTurnAnswer(), 1);

  // Even a notice equal to the state here, which runs no step, is the host's answer.
  ASSERT_EQ(SendRaw(host, me, TvcTurnNoticeMessage{TVCMSG_TURN_NOTICE, {}, 2u | (PHASE_END << 16) | (3u << 24), 0}),
            DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_TURN_NOTICE));
  EXPECT_EQ(IsAnyPeerBusy(), 0);
}

TEST_F(NetWaitTest, TheWaitTimerRunsTheHostsIdleStepWhileTheGameRunsAndNeverInsideItself) {
  // Its first step runs a message loop of its own, as a battle display does.
  struct SteppingPlayer : ComputerPlayer {
    SteppingPlayer() { SetComputerPlayer(this); }
    ~SteppingPlayer() override { SetComputerPlayer(nullptr); }
    int StartThinkTurn(MoveGridCell*, u8*) override { return 1; }
    i16 GoThink() override {
      if (++steps == 1) {
        platform::RunFor(1000);
        stepsInsideTheFirst = steps;
      }
      return 0;
    }
    void GoThinkProduction() override {}
    int steps = 0;
    int stepsInsideTheFirst = 0;
  } player;
  // The host flies missiles in the missile phase.
  SetOfflineGame(0);
  SetLocalNetPlayer(0, 0);
  GetGameState()->phase = PHASE_MISSILE;
  SetThinkingFlag(1);
  SetPhase0Flag(1);

  StartNetWait();
  StartNetWait();  // once
  platform::RunFor(NET_WAIT_TICK_MS - 1);
  EXPECT_EQ(player.steps, 0);
  platform::RunFor(3000);
  EXPECT_EQ(player.stepsInsideTheFirst, 1) << "the timer's ticks inside a step run no second step";
  EXPECT_GE(player.steps, 3);

  StartOfflineGame();  // the game closed
  EXPECT_EQ(IsNetWaitRunning(), 0);
  const int steps = player.steps;
  platform::RunFor(NET_WAIT_TICK_MS * 5);
  EXPECT_EQ(player.steps, steps);
}

TEST_F(NetWaitTest, AHostWithoutALobbyTakesItsGuestsAndKnowsWhenTheyAreConnected) {
  manager_ = std::make_unique<NetSessionManager>();
  manager_->SetSessionNotify(frame_, UM_NET_NOTIFY);
  ASSERT_EQ(manager_->InitSessionStandalone(), 1);
  manager_->GetGameNetSession()->SetDirectAddress("127.0.0.1", 0);
  ASSERT_EQ(manager_->CreateHostSession(4, "direct"), 1);
  EXPECT_EQ(manager_->GetRole(), NET_ROLE_HOST);
  EXPECT_EQ(manager_->IsAcceptingNewcomers(), 1u);
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_LOBBY);
  EXPECT_EQ(manager_->CreateHostSession(4, "again"), 0) << "one session at a time";
  EXPECT_EQ(manager_->CheckSlotsConnected(nullptr), DP_OK);

  Machine guest;
  ASSERT_EQ(guest.Join(manager_->GetGameNetSession()->playSession()->GetListenPort(), kTvwinApplicationGuid), DP_OK);
  ASSERT_EQ(guest.CreatePlayer("guest"), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  EXPECT_STREQ(GetSlotNameEntry(1), "guest") << "the notifications of a session without a lobby are handled";
  std::string text;
  EXPECT_EQ(manager_->CheckSlotsConnected(&text), E_FAIL);
  EXPECT_EQ(text, "guestさんが接続中です。");
  EXPECT_EQ(manager_->IsSlotPlayerPresent(1), 1);
  EXPECT_EQ(manager_->IsSlotPlayerPresent(2), 0);

  TvcVersionMessage version{TVCMSG_VERSION, 1, "KZ2-V1"};
  ASSERT_EQ(SendRaw(guest, DPID_SERVERPLAYER, version), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA, 2));
  EXPECT_EQ(manager_->CheckSlotsConnected(&text), DP_OK);
}

TEST_F(NetWaitTest, NoSessionIsJoinedFromAListNoBrowserFilled) {
  manager_ = std::make_unique<NetSessionManager>();
  manager_->SetSessionNotify(frame_, UM_NET_NOTIFY);
  HWND list = MakeControl("LISTBOX", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frame_, 1);
  EXPECT_EQ(manager_->JoinListedSession(list), 0) << "nothing chosen";
  EXPECT_EQ(manager_->GetRole(), NET_ROLE_NONE);
}

}  // namespace
