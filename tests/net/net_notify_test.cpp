// The user-interface side of the notifications: the player-name table, the departure notices in
// each phase with the close of the session and of the game they bring, the busy state, and the
// local slot the rules see.
#include "fixtures/recording_host.h"
#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "net/net_notify.h"
#include "net/peer_busy.h"
#include "net_fixture.h"
#include "support/timed_popup.h"
#include "win/automation.h"

namespace {

using namespace net_test;

// Causes departures between the manager and raw machines, then reads what the user would see.
// Table() builds the player list that supplies the names: a null entry leaves its slot free but
// still uses up its index. NetNotifyTest runs the manager as host; NetClientNotifyTest runs it as
// the guest in slot 1 of a raw host and leads it to a phase by messages. A departure test waits
// for the note, checks the notice text and the count of closed games, and lets NET_NOTICE_MS pass
// before it looks whether the session is closed.
TvcSlotDataMessage Table(std::initializer_list<const char*> names) {
  TvcSlotDataMessage table{};
  table.id = TVCMSG_SETSLOTDATA;
  int i = 0;
  for (const char* name : names) {
    if (name) {
      table.state[i] = 1;
      std::strcpy(table.name[i], name);
    }
    ++i;
  }
  return table;
}

TEST(OnPlayerList, FreeSlotsKeepTheLastNameTheyHeld) {
  ClearSlotNames();
  OnPlayerList(Table({"host", "one", "two", "three", "four"}));
  // Slots 1, 3 and 4 come in free with an empty name, which must not overwrite the old one; slot 2
  // is taken and so gets its new name.
  OnPlayerList(Table({"host", nullptr, "second", nullptr, nullptr}));
  EXPECT_STREQ(GetSlotNameEntry(0), "host");
  EXPECT_STREQ(GetSlotNameEntry(1), "one");
  EXPECT_STREQ(GetSlotNameEntry(2), "second");
  EXPECT_STREQ(GetSlotNameEntry(4), "four") << "the fifth slot is named too";
  EXPECT_STREQ(GetSlotNameEntry(5), "");
}

class NetNotifyTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    dispatch_ = true;
    // The names and the thinking flag are kept outside the fixture, and free slots keep old names,
    // so what an earlier test left would show up in this one.
    ClearSlotNames();
    SetThinkingFlag(0);
    SetNetNoticeTitle("トルヴェイン");
  }
  void TearDown() override {
    SetNetNoticeTitle(nullptr);
    NetTest::TearDown();
  }
  std::string Notice() const {
    const char* text = GetTimedMessageText();
    return text ? text : "";
  }
  bool Closed() const { return manager_->IsLobbyLaunched() == 0; }
  // A host with a guest in slot 1.
  std::unique_ptr<Machine> HostWithGuest() {
    WORD port = StartHost();
    auto guest = JoinRawClient(port, "guest");
    // The player list must have arrived before a test drops the guest, since the notice takes the
    // name from it.
    EXPECT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
    return guest;
  }
  RecordingHost rules_;
};

TEST_F(NetNotifyTest, AHostShowsACrashInTheLobbyAndClosesItsSessionWithTheNotice) {
  auto guest = HostWithGuest();
  EXPECT_EQ(GetLocalSessionSlot(), 0u);
  guest.reset();
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  EXPECT_EQ(Notice(), "guestさんが終了または切断しました。");
  EXPECT_EQ(platform::ReadWindowText(GetTimedMessageWindow()), "トルヴェイン");
  // The notice comes first and the session stays open under it; closing is due only when the
  // notice's time has run out.
  EXPECT_FALSE(Closed());
  platform::RunFor(NET_NOTICE_MS);
  EXPECT_TRUE(Closed()) << "the session closes with the notice";
  EXPECT_EQ(GetLocalSessionSlot(), 255u);
  EXPECT_EQ(closeGames_, 0);
}

TEST_F(NetNotifyTest, AHostInTheGameShowsTheDepartureKeepsTheSessionAndClosesTheGame) {
  auto guest = HostWithGuest();
  // Slot 1 gets a nation other than 0, so that the clearing of its side can be seen after the
  // departure.
  NetGameSetting setting{};
  setting.player[1].slot = 1;
  setting.player[1].nation = 3;
  ASSERT_EQ(manager_->SendNextMapSelect(), DP_OK);
  ASSERT_EQ(manager_->SendGameSettingNext(setting, 0), DP_OK);
  ASSERT_EQ(manager_->SendGameStart(), DP_OK);
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_GAME_STARTED);
  EXPECT_EQ(IsAnyPeerBusy(), 0) << "a network game starts with nobody busy";
  ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, TvcBusyMessage{TVCMSG_BUSY, 1, 0, 1}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_BUSY));
  EXPECT_EQ(IsPeerBusy(1), 1);
  SetThinkingFlag(1);

  guest.reset();
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  EXPECT_EQ(Notice(), "guestさんが終了または切断しました。");
  EXPECT_EQ(closeGames_, 1);
  EXPECT_EQ(manager_->GetGameSettingBlock()->player[1].nation, 0u) << "the departed player's side is cleared";
  EXPECT_EQ(GetThinkingFlag(), 0u);
  EXPECT_EQ(IsAnyPeerBusy(), 0) << "a departed slot holds nobody up";
  bool actingClosed = false;
  for (const HostCall& call : rules_.calls) actingClosed |= call.what == "SetActingProgress" && call.text == "65535";
  EXPECT_TRUE(actingClosed);
  platform::RunFor(NET_NOTICE_MS);
  EXPECT_FALSE(Closed()) << "the others play on";
}

class NetClientNotifyTest : public NetNotifyTest {
 protected:
  // The manager in slot 1 of a raw host with another guest in slot 2, in the phase the ids lead
  // to.
  void Join(std::initializer_list<u32> phases) {
    ASSERT_EQ(host_.Host(), DP_OK);
    ASSERT_EQ(host_.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
    StartClient(host_.session->GetListenPort());
    Received created = NextSystem(host_);
    // The raw host learns the manager's player id from the system message about the new player;
    // the messages below are addressed to that id.
    std::memcpy(&me_, created.bytes.data() + offsetof(DPMSG_CREATEPLAYERORGROUP, dpId), sizeof me_);
    ASSERT_EQ(SendRaw(host_, me_, TvcSlotIdMessage{TVCMSG_SETSLOTID, 1}), DP_OK);
    ASSERT_EQ(SendRaw(host_, me_, Table({"host", "guest", "other"})), DP_OK);
    for (u32 id : phases) {
      if (id == TVCMSG_GAMESETTING_NEXT)
        ASSERT_EQ(SendRaw(host_, me_, TvcGameSettingNextMessage{id, 0, {}, 0}), DP_OK);
      else
        ASSERT_EQ(SendRaw(host_, me_, TvcIdMessage{id}), DP_OK);
    }
    // One note each for the slot id, the player list and every phase id: with three phases that
    // makes 5.
    ASSERT_TRUE(PumpUntil([&] { return notes_.size() == 2 + phases.size(); }));
    EXPECT_EQ(GetLocalSessionSlot(), 1u);
  }
  Machine host_;
  DPID me_ = 0;
};

TEST_F(NetClientNotifyTest, LosingTheHostInTheGameEndsTheGameAndTheSession) {
  Join({TVCMSG_NEXTMAPSELECT, TVCMSG_GAMESETTING_NEXT, TVCMSG_GAME_START});
  // No departure message precedes this, so the notice names nobody.
  host_.session.reset();
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  EXPECT_EQ(Notice(), "ネットワークから切断されました。終了します。");
  EXPECT_EQ(closeGames_, 1);
  platform::RunFor(NET_NOTICE_MS);
  EXPECT_TRUE(Closed());
}

TEST_F(NetClientNotifyTest, TheHostLeavingTheGameIsNamedAndEndsTheGameAndTheSession) {
  Join({TVCMSG_NEXTMAPSELECT, TVCMSG_GAMESETTING_NEXT, TVCMSG_GAME_START});
  ASSERT_EQ(SendRaw(host_, DPID_ALLPLAYERS, TvcSlotMessage{TVCMSG_DISCCONECT, 0}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  EXPECT_EQ(Notice(), "hostさんが終了または切断しました。");
  EXPECT_EQ(closeGames_, 1);
  // The departure was already announced, so the loss of the connection comes as a note of its own
  // and not as a second departure.
  host_.session.reset();
  ASSERT_TRUE(WaitForNote(TVCMSG_SESSION_LOST));
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT).size(), 1u);
  platform::RunFor(NET_NOTICE_MS);
  EXPECT_TRUE(Closed());
}

TEST_F(NetClientNotifyTest, AGuestLeavingWhileTheMapIsChosenCancelsTheSetUp) {
  Join({TVCMSG_NEXTMAPSELECT});
  // Join() only put the name of slot 2 into the player list; a second raw machine is needed to
  // send that slot's departure.
  Machine other;
  ASSERT_EQ(other.Join(host_.session->GetListenPort()), DP_OK);
  ASSERT_EQ(other.CreatePlayer("other"), DP_OK);
  ASSERT_EQ(SendRaw(other, DPID_ALLPLAYERS, TvcSlotMessage{TVCMSG_DISCCONECT, 2}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  EXPECT_EQ(Notice(), "otherさんが終了または切断しました。");
  EXPECT_EQ(closeGames_, 0);
  platform::RunFor(NET_NOTICE_MS);
  EXPECT_TRUE(Closed());
}

TEST_F(NetClientNotifyTest, AfterTheGameIsOverADepartureIsOnlyShown) {
  // The map redraw message takes the guest past the end of the game. The same departure of slot 0
  // that closes game and session before it closes neither here.
  Join({TVCMSG_NEXTMAPSELECT, TVCMSG_GAMESETTING_NEXT, TVCMSG_GAME_START, TVCMSG_MAP_REDRAW});
  ASSERT_EQ(SendRaw(host_, DPID_ALLPLAYERS, TvcSlotMessage{TVCMSG_DISCCONECT, 0}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  EXPECT_EQ(Notice(), "hostさんが終了または切断しました。");
  platform::RunFor(NET_NOTICE_MS);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(closeGames_, 0);
}

}  // namespace
