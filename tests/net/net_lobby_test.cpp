// The start from a lobby, the slot table, the versions and the departures as the manager's tables
// and notifications see them, with raw machines for the peers.
#include "model/net_mode.h"
#include "model/tables.h"
#include "net_fixture.h"
#include "support/app_module.h"
#include "win/automation.h"
#include "win/dialog.h"
#include "win/kernel.h"

namespace {

using namespace net_test;

// Plays the host's side of the lobby with raw clients. WelcomeOf consumes a client's first two
// messages, so that the next one a test reads is the answer to its own action.
class NetLobbyTest : public NetTest {
 protected:
  // Reads the raw client's messages up to its first slot table.
  TvcSlotDataMessage WelcomeOf(Machine& client, u32 slot) {
    // The order is part of the check: a newcomer learns its slot number before it gets the table
    // that shows it there.
    Received id = NextApp(client);
    EXPECT_EQ(id.Type(), TVCMSG_SETSLOTID);
    EXPECT_EQ(Decode<TvcSlotIdMessage>(id).slot, slot);
    Received table = NextApp(client);
    EXPECT_EQ(table.Type(), TVCMSG_SETSLOTDATA);
    return Decode<TvcSlotDataMessage>(table);
  }
  // Needs at least one noted table. The result refers to a single static copy that the next call
  // overwrites, so a test that compares two tables must copy the first.
  const TvcSlotDataMessage& LastTable() {
    auto tables = NotesOf(TVCMSG_SETSLOTDATA);
    EXPECT_FALSE(tables.empty());
    static TvcSlotDataMessage table;
    std::memcpy(&table, tables.back().data.data(), sizeof table);
    return table;
  }
  // Waits until the host's slot has been freed (its table shows it).
  bool WaitForFreeSlot(u32 slot) {
    // The manager's slot can be free before this thread has recorded the notification, so both are
    // awaited. The test for an empty list must stay ahead of LastTable, which reads the last
    // entry.
    return PumpUntil([&] { return manager_->GetSlot(slot).state == 0 && !NotesOf(TVCMSG_SETSLOTDATA).empty() &&
                                  LastTable().state[slot] == 0; });
  }
};

TEST_F(NetLobbyTest, WithoutALobbyTheGamePlaysOffLineAndSaysNothing) {
  unsetenv("TVWIN_LOBBY");
  // This answer is bait: a message box would use it up, so finding it still waiting at the end
  // shows that none appeared.
  platform::AnswerNextMessageBox(IDOK);
  manager_ = std::make_unique<NetSessionManager>();
  manager_->SetSessionNotify(frame_, UM_NET_NOTIFY);
  // Playing off-line counts as a successful start and returns 1; 0 is kept for a lobby connection
  // that failed, as the next test shows.
  EXPECT_EQ(manager_->StartFromLobby(), 1);
  EXPECT_EQ(manager_->IsLobbyLaunched(), 0);
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_NONE);
  EXPECT_EQ(manager_->GetRole(), NET_ROLE_NONE);
  EXPECT_EQ(IsSessionStarted(), 0);
  int answer;
  EXPECT_TRUE(platform::TakeMessageBoxAnswer(&answer)) << "no message box was shown";
  EXPECT_EQ(manager_->SendChat(1, "x", 0), E_FAIL);
}

TEST_F(NetLobbyTest, AFailedLobbyConnectionEndsTheProgram) {
  UseSettings("bad.ini", "mode=join\nport=seven\n");
  platform::AnswerNextMessageBox(IDOK);  // the lobby's own error box
  manager_ = std::make_unique<NetSessionManager>();
  EXPECT_EQ(manager_->StartFromLobby(), 0);

  WORD port;
  {
    // The listener obtains a port that is free on this machine, and leaving the block closes it
    // again, so the connection below finds nobody there.
    session_test::LoopbackListener closed;  // a port nobody listens on once it is gone
    port = closed.port();
  }
  // These settings are complete and readable, unlike the first ones, so it is the connection
  // itself that fails.
  UseSettings("join.ini", "mode=join\naddress=127.0.0.1\nport=" + std::to_string(port) +
                              "\nplayer=guest\nmaxplayers=4\napplication=" + platform::FormatGuid(kTestApplication) + "\n");
  manager_ = std::make_unique<NetSessionManager>();
  EXPECT_EQ(manager_->StartFromLobby(), 0);
}

TEST_F(NetLobbyTest, TheVersionTextIsThePrefixAndTheProgramsFileVersion) {
  StartHost();
  EXPECT_STREQ(manager_->GetVersionText(), "KZ2-V") << "a program without a version block";
  // The start is repeated with a new manager once the application module exists, so the two texts
  // differ only by the numbers from the version block.
  manager_.reset();
  CreateAppModule(GetModuleHandle(nullptr), frame_);  // this program carries the game's version block
  StartHost();
  EXPECT_STREQ(manager_->GetVersionText(), "KZ2-V1.0.0.2");
  EXPECT_STREQ(manager_->GetSlot(0).version, "KZ2-V1.0.0.2") << "the host keeps its own";
  DestroyAppModule();
}

TEST_F(NetLobbyTest, ANewcomerGetsASlotConnectingAndThenItsVersion) {
  WORD port = StartHost("host");
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_LOBBY);
  EXPECT_EQ(manager_->IsAcceptingNewcomers(), 1u);
  EXPECT_EQ(manager_->GetOwnSlot(), 0u);
  // A 20-byte name whose 16th byte leads a double-byte character keeps 15 bytes.
  auto guest = JoinRawClient(port, std::string(15, 'n') + "\x82\xA0" + "xyz");
  TvcSlotDataMessage table = WelcomeOf(*guest, 1);
  EXPECT_EQ(table.state[0], 1u);
  EXPECT_EQ(table.state[1], 1u);
  EXPECT_STREQ(table.name[0], "host");
  // A cut at 16 bytes would leave the lead byte 0x82 without its second half, so the cut moves
  // back to 15.
  EXPECT_EQ(std::string(table.name[1]), std::string(15, 'n'));
  // The version column holds this placeholder until the client's own version message arrives.
  EXPECT_STREQ(table.version[1], "接続中");
  EXPECT_STREQ(table.version[0], manager_->GetVersionText());
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  EXPECT_EQ(std::memcmp(&LastTable(), &table, sizeof table), 0) << "the host's own frame got the same table";

  TvcVersionMessage version{TVCMSG_VERSION, 1, "KZ2-V9.9"};
  ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, version), DP_OK);
  // A version received from one client makes the host send the whole table again, to the guests
  // and to its own frame.
  table = Decode<TvcSlotDataMessage>(NextApp(*guest));
  EXPECT_STREQ(table.version[1], "KZ2-V9.9");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA, 2));
  EXPECT_STREQ(LastTable().version[1], "KZ2-V9.9");
  EXPECT_EQ(manager_->CountPlayers(), 2);
  EXPECT_EQ(manager_->NextOccupiedSlot(0), 1u);
  // The search looks only at higher slots and does not wrap round to the host in slot 0.
  EXPECT_EQ(manager_->NextOccupiedSlot(1), NET_NO_SLOT);
}

TEST_F(NetLobbyTest, TheSlotsFillAndTheSixthPlayerIsRejected) {
  WORD port = StartHost();
  // With the limit of four from the settings the session would take only three guests beside the
  // host. Raising it lets the table fill up and brings the sixth player as far as the manager,
  // which is what rejects it.
  manager_->GetGameNetSession()->SetSessionJoinable(true, 0);  // the lobby's four players raised
  std::vector<std::unique_ptr<Machine>> guests;
  for (u32 slot = 1; slot <= 4; ++slot) {
    guests.push_back(JoinRawClient(port, "guest" + std::to_string(slot)));
    // Reading each welcome before the next guest joins keeps the slots in the order 1 to 4.
    WelcomeOf(*guests.back(), slot);
  }
  EXPECT_EQ(manager_->FindFreeSlot(), NET_NO_SLOT);
  auto sixth = JoinRawClient(port, "sixth");
  // The rejection is the first application message the sixth player gets, so it was given neither
  // a slot number nor a table.
  EXPECT_EQ(NextApp(*sixth).Type(), TVCMSG_REJECTPLAYER);
  EXPECT_EQ(manager_->CountPlayers(), 5);
}

TEST_F(NetLobbyTest, WithoutANotifyWindowTheSlotTableIsStillKept) {
  WORD port = StartHost();
  // StartHost has registered the frame, so the notifications are switched off again before the
  // guest joins.
  manager_->SetSessionNotify(nullptr, 0);
  auto guest = JoinRawClient(port, "guest");
  WelcomeOf(*guest, 1);
  EXPECT_EQ(manager_->GetSlot(1).state, 1u);
  EXPECT_TRUE(notes_.empty());
}

TEST_F(NetLobbyTest, DeparturesOnTheHostGiveTheirNotices) {
  WORD port = StartHost();
  // Announced in the lobby: the slot is freed when the player is gone, with no notice.
  auto first = JoinRawClient(port, "first");
  WelcomeOf(*first, 1);
  ASSERT_EQ(SendRaw(*first, DPID_SERVERPLAYER, TvcSlotMessage{TVCMSG_DISCCONECT, 1}), DP_OK);
  first.reset();
  ASSERT_TRUE(WaitForFreeSlot(1));
  // An absent notice can only be shown by waiting: this gives a late one time to arrive before the
  // list is checked.
  PumpFor(50);
  EXPECT_TRUE(NotesOf(TVCMSG_DISCCONECT).empty());

  // A player in the same slot again who crashes gives one notice: its slot forgot the last
  // player's departure.
  auto second = JoinRawClient(port, "second");
  WelcomeOf(*second, 1);
  // Dropping the machine without an announcement stands for the crash.
  second.reset();
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  // The notice carries the slot in extra. Its lParam is 0 for a departed peer and 1 when this
  // machine has lost the host, as the client tests show.
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT)[0].extra, 1);
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT)[0].lParam, 0);
  EXPECT_EQ(manager_->GetSlot(1).state, 0u);

  // Once newcomers are no longer taken, an announced departure frees the slot at once and gives
  // one notice; the player's vanishing afterwards gives none.
  auto third = JoinRawClient(port, "third");
  WelcomeOf(*third, 1);
  auto fourth = JoinRawClient(port, "fourth");
  WelcomeOf(*fourth, 2);
  // This moves the game on from the lobby and ends the taking of newcomers, which changes how the
  // departures below are handled.
  ASSERT_EQ(manager_->SendNextMapSelect(), DP_OK);
  EXPECT_EQ(NextApp(*fourth).Type(), TVCMSG_NEXTMAPSELECT);
  ASSERT_EQ(SendRaw(*third, DPID_ALLPLAYERS, TvcSlotMessage{TVCMSG_DISCCONECT, 1}), DP_OK);
  EXPECT_EQ(NextApp(*fourth).Type(), TVCMSG_DISCCONECT);  // from the third, relayed
  // The fresh table follows the relayed departure while the third machine still exists, so the
  // announcement alone freed the slot.
  TvcSlotDataMessage table = Decode<TvcSlotDataMessage>(NextApp(*fourth));
  EXPECT_EQ(table.state[1], 0u);
  third.reset();
  // The second player's crash gave the first of these two notices.
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT, 2));
  EXPECT_EQ(manager_->GetPeerLeftInGame(), 1u);
  PumpFor(200);
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT).size(), 2u) << "exactly one notice for the third";
}

TEST_F(NetLobbyTest, ClosingTheMapViewLeavesOnlyANetworkGame) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  WelcomeOf(*guest, 1);
  ASSERT_EQ(AllocGameMemory(), 1);
  // Marked as off-line, the game leaves the session alone when it closes; the same call ends it
  // once the mark is cleared.
  SetOfflineGame(1);
  manager_->CloseNetworkSession();
  EXPECT_EQ(manager_->IsLobbyLaunched(), 1) << "off-line nothing is left";
  SetOfflineGame(0);
  manager_->CloseNetworkSession();
  EXPECT_EQ(manager_->IsLobbyLaunched(), 0);
  Received left = NextApp(*guest);
  EXPECT_EQ(left.Type(), TVCMSG_DISCCONECT);
  // The host announces its own departure, so the slot in the message is 0.
  EXPECT_EQ(Decode<TvcSlotMessage>(left).slot, 0u);
  FreeGameMemory();
}

// Turns the roles round: the manager under test is the client, and a raw machine plays the host,
// which lets a test choose the exact messages the client receives.
class NetClientTest : public NetLobbyTest {
 protected:
  // A raw host with the manager joined in slot 1 (and its first table), the manager's player id.
  void Join() {
    // A test may join twice. A listen port that is already set shows that the raw host is running,
    // so only the manager is started anew.
    if (!host_.session->GetListenPort()) {
      ASSERT_EQ(host_.Host(), DP_OK);
      ASSERT_EQ(host_.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
    }
    StartClient(host_.session->GetListenPort());
    Received created;  // the manager's player, named "guest"
    // Creations of other players may be queued here as well, such as the extra client of the last
    // test, so the name picks out the manager's player.
    do created = NextSystem(host_);
    while (!created.bytes.empty() && (created.Type() != DPSYS_CREATEPLAYERORGROUP ||
                                      std::strcmp(Decode<DPMSG_CREATEPLAYERORGROUP>(created).shortName, "guest")));
    me_ = Decode<DPMSG_CREATEPLAYERORGROUP>(created).dpId;
    EXPECT_EQ(manager_->GetOwnSlot(), NET_NO_SLOT);
    EXPECT_EQ(manager_->GetSessionSlotValue(), 0u) << "before the slot is known";
    // The manager answers its first slot number with its version. That message stays in the raw
    // host's queue, and a test that reads on has to take it first.
    ASSERT_EQ(SendRaw(host_, me_, TvcSlotIdMessage{TVCMSG_SETSLOTID, 1}), DP_OK);
    ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTID));
  }
  // A smaller size sends only the start of the table, as a peer with another table length would.
  void SendTable(DWORD size = sizeof(TvcSlotDataMessage)) {
    TvcSlotDataMessage table{};
    table.id = TVCMSG_SETSLOTDATA;
    table.state[0] = table.state[1] = 1;
    std::strcpy(table.name[0], "host");
    // The terminator comes from the zeroed table; 17 bytes are one more than the client keeps.
    std::memset(table.name[1], 'g', 17);  // 17 bytes and the terminator
    std::strcpy(table.version[0], "KZ2-V1");
    std::strcpy(table.version[1], "KZ2-V2");
    ASSERT_EQ(SendRaw(host_, me_, table, size), DP_OK);
  }
  Machine host_;
  DPID me_ = 0;
};

TEST_F(NetClientTest, AClientTakesItsSlotAnnouncesItsVersionOnceAndReadsTables) {
  Join();
  EXPECT_EQ(manager_->GetOwnSlot(), 1u);
  Received version = NextApp(host_);
  ASSERT_EQ(version.Type(), TVCMSG_VERSION);
  EXPECT_EQ(Decode<TvcVersionMessage>(version).slot, 1u);
  EXPECT_STREQ(Decode<TvcVersionMessage>(version).text, manager_->GetVersionText());
  ASSERT_EQ(SendRaw(host_, me_, TvcSlotIdMessage{TVCMSG_SETSLOTID, 1}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTID, 2));
  Received none;
  // A system message may still come in these 200 ms; only an application message would count as a
  // second version.
  EXPECT_FALSE(NextOf(host_, none, 200) && none.from != DPID_SYSMSG) << "the version goes once";

  SendTable();
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  EXPECT_EQ(std::string(LastTable().name[1]), std::string(16, 'g')) << "cut to 16 bytes";
  EXPECT_STREQ(LastTable().version[1], "KZ2-V2");
  // A table of another length keeps its names and states but no version.
  SendTable(190);
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA, 2));
  EXPECT_EQ(LastTable().state[1], 1u);
  EXPECT_STREQ(LastTable().name[0], "host");
  // The short table did carry some version bytes, yet all slots show the placeholder, also those
  // that had a version from the table before.
  for (int i = 0; i < NET_SLOT_COUNT; ++i) EXPECT_STREQ(LastTable().version[i], "----");

  // The own slot's value of the game setting.
  TvcGameSettingGameMessage setting{};
  setting.id = TVCMSG_GAMESETTING_GAME;
  // Slot 1 is the manager's own, so the value 3 must come back below, where 0 was given before the
  // slot was known.
  setting.setting.player[1].nation = 3;
  ASSERT_EQ(SendRaw(host_, me_, setting), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_GAMESETTING_GAME));
  EXPECT_EQ(manager_->GetSessionSlotValue(), 3u);
}

TEST_F(NetClientTest, TheHostVanishingGivesOneNoticeOfTheLostHost) {
  Join();
  host_.session.reset();
  ASSERT_TRUE(WaitForNote(TVCMSG_SESSION_LOST));
  PumpFor(50);
  ASSERT_EQ(NotesOf(TVCMSG_DISCCONECT).size(), 1u);
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT)[0].extra, 0);
  // Nobody announced this departure, so the lParam tells it apart from the announced one in the
  // next test, where it is 0.
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT)[0].lParam, 1) << "this machine lost the host";
}

TEST_F(NetClientTest, TheHostsAnnouncedDepartureAndItsVanishingGiveOneNotice) {
  Join();
  ASSERT_EQ(SendRaw(host_, DPID_ALLPLAYERS, TvcSlotMessage{TVCMSG_DISCCONECT, 0}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_DISCCONECT));
  host_.session.reset();
  // The lost session is still reported, but the departure already noted for the host keeps a
  // second notice from following.
  ASSERT_TRUE(WaitForNote(TVCMSG_SESSION_LOST));
  ASSERT_EQ(NotesOf(TVCMSG_DISCCONECT).size(), 1u);
  EXPECT_EQ(NotesOf(TVCMSG_DISCCONECT)[0].lParam, 0);
}

TEST_F(NetClientTest, AClientAnnouncesItsDepartureToTheHostInTheLobbyAndToAllLater) {
  Join();
  NextApp(host_);  // its version
  // This second client joins the raw host directly and only listens, to show whether a departure
  // reaches players other than the host.
  Machine other;
  ASSERT_EQ(other.Join(host_.session->GetListenPort()), DP_OK);
  ASSERT_EQ(other.CreatePlayer("other"), DP_OK);
  ASSERT_EQ(manager_->SendDisconnect(), DP_OK);
  Received left = NextApp(host_);
  EXPECT_EQ(left.Type(), TVCMSG_DISCCONECT);
  EXPECT_EQ(Decode<TvcSlotMessage>(left).slot, 1u);
  EXPECT_EQ(manager_->IsLobbyLaunched(), 0) << "the session closed";
  Received r;
  bool heard = false;
  while (NextOf(other, r, 300)) heard |= r.from != DPID_SYSMSG;
  EXPECT_FALSE(heard) << "in the lobby only the host hears it";

  manager_.reset();
  // Join waits for the note of a slot number. One left from the first round would satisfy that
  // wait before the new manager had its slot.
  notes_.clear();
  Join();
  NextApp(host_);
  // The host's message takes the client out of the lobby phase, and with that its departure goes
  // to all players instead of the host alone.
  ASSERT_EQ(SendRaw(host_, me_, TvcIdMessage{TVCMSG_NEXTMAPSELECT}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_NEXTMAPSELECT));
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_MAP_SELECT);
  ASSERT_EQ(manager_->SendDisconnect(), DP_OK);
  EXPECT_EQ(NextApp(host_).Type(), TVCMSG_DISCCONECT);
  EXPECT_EQ(NextApp(other).Type(), TVCMSG_DISCCONECT) << "after the lobby every player hears it";
}

}  // namespace
