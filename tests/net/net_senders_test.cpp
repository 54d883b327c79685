// The senders: which role each is for, the chat text and the turn word they build, and the
// exchanges the manager answers itself (the set-up's current slot, echoes, its own notices).
#include "net_fixture.h"

namespace {

using namespace net_test;

// Exercises the manager's send methods from both ends of a session and checks what raw machines
// receive. Each Sender row pairs a call with the role it is meant for, so one list can be run as
// host, as guest and without a session. The remaining tests host a session with one raw guest,
// send through the manager or from the guest, and decode the answer after skipping other messages.
// Messages are consumed in the order they arrive, so expectations have to follow the order of the
// sends. What the manager reports to its own side is read from the notes.
struct Sender {
  const char* name;
  NET_ROLE role;  // the role it is for; NET_ROLE_NONE: both
  std::function<HRESULT(NetSessionManager&)> send;
};

const std::vector<Sender>& Senders() {
  // These records are static so that the lambdas can use them without a capture and they live as
  // long as the list.
  static const NetActionRecord action{};
  static const OrderRecord order{};
  static const NetLabelRecord label{};
  static const NetGameSetting setting{};
  static const std::vector<Sender> senders = {
      {"SendNextMapSelect", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendNextMapSelect(); }},
      {"SendGameSettingGame", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendGameSettingGame(); }},
      {"SetGameSettingAndSend", NET_ROLE_HOST,
       [](NetSessionManager& m) { return m.SetGameSettingAndSend(setting.player[0], setting.game); }},
      {"SendGameSettingNext", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendGameSettingNext(setting, 1); }},
      {"SendGameStart", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendGameStart(); }},
      {"SendMapRedraw", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendMapRedraw(); }},
      {"SendGameFromServer", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendGameFromServer(2, 100, "ab"); }},
      {"SendYourTurn", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendYourTurn(1, 0, 0); }},
      {"SendVoteResult", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendVoteResult(2); }},
      {"SendHostValue", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendHostValue(5); }},
      {"SendTurnNotice", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendTurnNotice(1, 5, 1, 0); }},
      {"SendActionSync", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendActionSync(action); }},
      {"SendProduction", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendProduction(1, 2, 3); }},
      {"BroadcastUnitAction", NET_ROLE_HOST, [](NetSessionManager& m) { return m.BroadcastUnitAction(order); }},
      {"SendMapLabel", NET_ROLE_HOST, [](NetSessionManager& m) { return m.SendMapLabel(label); }},
      {"SendGameSettingDone", NET_ROLE_CLIENT,
       [](NetSessionManager& m) { return m.SendGameSettingDone(setting.player[1]); }},
      {"SendArrangeEnd", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendArrangeEnd(); }},
      {"SendReceiveOk", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendReceiveOk(0, 0, 1); }},
      {"SendGameFromClient", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendGameFromClient(2, 1, "ab"); }},
      {"SendItsMine", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendItsMine(1, 2); }},
      {"SendBusyFlag", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendBusyFlag(0, 1); }},
      {"SendTurnRequest", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendTurnRequest(1, 6); }},
      {"SendActionSyncRequest", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendActionSyncRequest(action); }},
      {"SendProductionRequest", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendProductionRequest(1, 2, 3); }},
      {"SendMapLabelRequest", NET_ROLE_CLIENT, [](NetSessionManager& m) { return m.SendMapLabelRequest(label); }},
      {"SendChat", NET_ROLE_NONE, [](NetSessionManager& m) { return m.SendChat(1, "hi", 1); }},
      {"SendThinkEnd", NET_ROLE_NONE, [](NetSessionManager& m) { return m.SendThinkEnd(); }},
      {"SendVote", NET_ROLE_NONE, [](NetSessionManager& m) { return m.SendVote(1); }},
      {"SendEcho", NET_ROLE_NONE, [](NetSessionManager& m) { return m.SendEcho(5, 1, 2); }},
      {"SendEchoReply", NET_ROLE_NONE, [](NetSessionManager& m) { return m.SendEchoReply(1, 2); }},
  };
  return senders;
}

class NetSendersTest : public NetTest {
 protected:
  // Needs a manager with an open session. A row for the other role must give E_FAIL, and a row
  // marked NET_ROLE_NONE must succeed in either role.
  void ExpectRoles() {
    const NET_ROLE role = manager_->GetRole();
    for (const Sender& s : Senders()) {
      HRESULT hr = s.send(*manager_);
      if (s.role == NET_ROLE_NONE || s.role == role)
        EXPECT_EQ(hr, DP_OK) << s.name;
      else
        EXPECT_EQ(hr, E_FAIL) << s.name << " on the wrong role";
    }
  }
};

TEST_F(NetSendersTest, EachSenderRefusesTheRoleItIsNotFor) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  ExpectRoles();
  // The host session ends here, before the raw host opens its own and StartClient makes the
  // manager a guest.
  manager_.reset();

  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  StartClient(host.session->GetListenPort());
  ExpectRoles();
  manager_.reset();

  // Without a session nothing is sent, and a departure has nothing to announce.
  manager_ = std::make_unique<NetSessionManager>();
  // Off-line the rows that suit both roles must fail too.
  for (const Sender& s : Senders()) EXPECT_EQ(s.send(*manager_), E_FAIL) << s.name << " off-line";
  EXPECT_EQ(manager_->SendDisconnect(), DP_OK);
}

TEST_F(NetSendersTest, TheChatTextIsTheSlotTheNameAndTheTextCutOnACharacter) {
  WORD port = StartHost("host");
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  auto chatOf = [&](const std::string& text, int withName) {
    EXPECT_EQ(manager_->SendChat(0x3, text.c_str(), withName), DP_OK);
    Received r;
    // Earlier messages such as the player list may still be queued at the guest and are skipped.
    // An empty result ends the loop, so a chat that does not come fails the decoding instead of
    // repeating the read.
    do r = NextApp(*guest);
    while (!r.bytes.empty() && r.Type() != TVCMSG_CHATDATA);
    auto chat = Decode<TvcChatMessage>(r);
    EXPECT_EQ(chat.recipients, 0x3);
    EXPECT_EQ(chat.slot, 0);
    EXPECT_EQ(chat.text[CHAT_TEXT_SIZE - 1], 0);
    return std::string(chat.text);
  };
  // The text begins with the sender's slot as a digit, here 0; the name and the '>' come only when
  // asked for.
  EXPECT_EQ(chatOf("hello", 1), "0host>hello");
  EXPECT_EQ(chatOf("hello", 0), "0hello");
  EXPECT_EQ(chatOf(std::string(60, 'x'), 1), "0host>" + std::string(60, 'x'));
  // After the 7 bytes of "0host>a", 38 whole double-byte characters fit before the terminator.
  std::string kana;
  for (int i = 0; i < 60; ++i) kana += "\x82\xA0";
  // The 60 characters take 120 bytes. 38 of them are 76 bytes, which with the first 7 makes 83;
  // the rest is dropped whole, without a lone lead byte at the end.
  EXPECT_EQ(chatOf("a" + kana, 1), "0host>a" + kana.substr(0, 76));
}

TEST_F(NetSendersTest, TheTurnNoticeCarriesTheTurnModulo256) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  ASSERT_EQ(manager_->SendTurnNotice(0x23, PHASE_ACTION, 300, 0x12345), DP_OK);
  Received r;
  do r = NextApp(*guest);
  while (!r.bytes.empty() && r.Type() != TVCMSG_TURN_NOTICE);
  auto notice = Decode<TvcTurnNoticeMessage>(r);
  // The first argument fills the low bits, the phase begins at bit 16 and the turn takes the top 8
  // bits: 300 - 256 = 44.
  EXPECT_EQ(notice.turnWord, 0x23u | (PHASE_ACTION << 16) | (44u << 24));
  // The value travels in a field of its own and is not cut to 16 bits, which 0x12345 would not
  // fit.
  EXPECT_EQ(notice.value, 0x12345u);
}

TEST_F(NetSendersTest, TheHostAdvancesTheChoosingSlotAndAnswersEchoes) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  auto next = [&](u32 id) {
    Received r;
    do r = NextApp(*guest);
    while (!r.bytes.empty() && r.Type() != id);
    return r;
  };
  NetPlayerSetting own{};
  own.nation = 1;
  ASSERT_EQ(manager_->SetGameSettingAndSend(own, NetGamePart{}), DP_OK);
  // The host in slot 0 has chosen, so the choice passes to the next occupied slot, 1.
  EXPECT_EQ(Decode<TvcGameSettingGameMessage>(next(TVCMSG_GAMESETTING_GAME)).setting.currentSlot, 1u);
  TvcGameSettingDoneMessage done{};
  done.id = TVCMSG_GAMESETTING_DONE;
  done.player.slot = 1;
  done.player.nation = 4;
  ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, done), DP_OK);
  auto game = Decode<TvcGameSettingGameMessage>(next(TVCMSG_GAMESETTING_GAME));
  EXPECT_EQ(game.setting.currentSlot, NO_INDEX) << "everyone has chosen";
  EXPECT_EQ(game.setting.player[1].nation, 4u);
  EXPECT_EQ(game.setting.player[0].nation, 1u);
  ASSERT_TRUE(WaitForNote(TVCMSG_GAMESETTING_DONE));
  // The note's extra holds the choosing slot after this choice, NO_INDEX since slot 1 was the last
  // to choose.
  EXPECT_EQ(NotesOf(TVCMSG_GAMESETTING_DONE)[0].extra, NO_INDEX);

  ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, TvcSlotValuesMessage{TVCMSG_ECHO, 1, 7, 8}), DP_OK);
  // The reply carries the host's own slot 0 instead of the asker's 1 and hands back the second
  // value, 8.
  auto reply = Decode<TvcSlotValuesMessage>(next(TVCMSG_ECHO_REPLY));
  EXPECT_EQ(reply.slot, 0u);
  EXPECT_EQ(reply.second, 8u);
  // A reply that comes in is kept under the sender's slot: GetEchoValue(1) becomes 9, the second
  // value.
  ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, TvcSlotValuesMessage{TVCMSG_ECHO_REPLY, 1, 7, 9}), DP_OK);
  EXPECT_TRUE(PumpUntil([&] { return manager_->GetEchoValue(1) == 9; }));

  // The host's own step end and vote result reach its own frame.
  ASSERT_EQ(manager_->SendThinkEnd(), DP_OK);
  ASSERT_EQ(manager_->SendVoteResult(1), DP_OK);
  // Checked without pumping in between: both notes must be there when the sends return.
  EXPECT_EQ(NotesOf(TVCMSG_EXECUTE_THINK_END).size(), 1u);
  ASSERT_EQ(NotesOf(TVCMSG_VOTE_RESULT).size(), 1u);
  EXPECT_EQ(NotesOf(TVCMSG_VOTE_RESULT)[0].extra, 1);

  // The manager object lives on after the close, so the stored 9 has to be cleared and does not
  // just vanish with it.
  manager_->CloseSessionManager();
  EXPECT_EQ(manager_->GetEchoValue(1), 0u) << "the echoes go with the session";
}

// A guest's choice counts only in its own turn of the country choice and for a nation nobody else
// took: out of turn or for the host's nation it is dropped and the choosing slot does not move.
TEST_F(NetSendersTest, TheHostTakesAChoiceOnlyInTheGuestsTurnAndForAFreeNation) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  auto choose = [&](u32 nation) {
    TvcGameSettingDoneMessage done{};
    done.id = TVCMSG_GAMESETTING_DONE;
    done.player.slot = 1;
    done.player.nation = nation;
    ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, done), DP_OK);
  };
  const u32 dropped = manager_->GetDroppedMessageCount();
  choose(2);  // before the host chose
  // The count must rise before the host chooses. Nation 2 is free, so this choice would be taken
  // if it were handled after the host's.
  ASSERT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() == dropped + 1; }));
  NetPlayerSetting own{};
  own.nation = 1;
  ASSERT_EQ(manager_->SetGameSettingAndSend(own, NetGamePart{}), DP_OK);
  choose(1);  // the host's nation
  ASSERT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() == dropped + 2; }));
  // The refused nation leaves the turn with slot 1, which is why the choice of 4 below still
  // counts.
  EXPECT_EQ(manager_->GetGameSettingBlock()->currentSlot, 1u);
  EXPECT_TRUE(NotesOf(TVCMSG_GAMESETTING_DONE).empty());
  choose(4);
  ASSERT_TRUE(WaitForNote(TVCMSG_GAMESETTING_DONE));
  // Nation 3 is free, so it is the turn alone that refuses it: the choosing slot is NO_INDEX by
  // now.
  choose(3);  // once more, after everyone chose
  ASSERT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() == dropped + 3; }));
  // Leaves time for a late note, so that the count of 1 also shows that none came from the refused
  // choice.
  PumpFor(100);
  EXPECT_EQ(NotesOf(TVCMSG_GAMESETTING_DONE).size(), 1u);
  EXPECT_EQ(manager_->GetGameSettingBlock()->player[1].nation, 4u);
  EXPECT_EQ(manager_->GetGameSettingBlock()->player[0].nation, 1u);
  EXPECT_EQ(manager_->GetGameSettingBlock()->currentSlot, NO_INDEX);
}

}  // namespace
