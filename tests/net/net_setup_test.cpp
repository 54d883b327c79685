// The host's collections of the set-up protocol with raw guests: the votes of every occupied slot
// give one result (and the next round starts empty), and the step ends of every occupied slot ask all for their orders once.
#include "model/net_mode.h"
#include "model/tables.h"
#include "net/net_setup.h"
#include "net_fixture.h"

namespace {

using namespace net_test;

class NetSetupTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    dispatch_ = true;
    ResetNetSetupState();
    const WORD port = StartHost();
    for (u32 slot = 1; slot <= 2; ++slot) {
      guests_.push_back(JoinRawClient(port, "guest" + std::to_string(slot)));
      Skip(*guests_.back(), TVCMSG_SETSLOTID);
    }
    ASSERT_TRUE(PumpUntil([&] { return manager_->CountPlayers() == 3; }));
  }
  void TearDown() override {
    guests_.clear();
    NetTest::TearDown();
  }
  // Reads a raw guest's messages up to the first of a type.
  Received Skip(Machine& guest, DWORD type) {
    for (;;) {
      Received r = NextApp(guest);
      if (r.Type() == type || r.bytes.empty()) return r;
    }
  }
  std::vector<std::unique_ptr<Machine>> guests_;
};

TEST_F(NetSetupTest, TheVotesOfEveryOccupiedSlotGiveOneResult) {
  struct Case {
    u32 host, one, two;
    u32 result;
    u32 votes[3];  // of the result 1 the guests receive
  };
  const Case cases[] = {
      {1, 1, 1, 2, {}},         // more than two yes
      {1, 1, 0, 2, {}},         // fewer than two no
      {1, 0, 0, 1, {1, 3, 3}},  // the first yes is kept
      {0, 0, 0, 1, {3, 3, 3}},  // a new round, not decided by the last one's votes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host * 100 + c.one * 10 + c.two);
    const std::size_t before = NotesOf(TVCMSG_VOTE).size();
    ASSERT_EQ(SendRaw(*guests_[0], DPID_SERVERPLAYER, TvcVoteMessage{TVCMSG_VOTE, 1, c.one}), DP_OK);
    ASSERT_EQ(SendRaw(*guests_[1], DPID_SERVERPLAYER, TvcVoteMessage{TVCMSG_VOTE, 2, c.two}), DP_OK);
    ASSERT_TRUE(WaitForNote(TVCMSG_VOTE, before + 2));
    manager_->SendVote(c.host);  // the host's own, the last one in
    for (auto& guest : guests_) {
      const auto result = Decode<TvcVoteResultMessage>(Skip(*guest, TVCMSG_VOTE_RESULT));
      EXPECT_EQ(result.result, c.result);
      if (c.result == 1) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(result.votes[i], c.votes[i]) << i;
      }
    }
  }
}

TEST_F(NetSetupTest, TheStepEndsOfEveryOccupiedSlotAskForTheOrdersOnce) {
  ASSERT_EQ(SendRaw(*guests_[1], DPID_SERVERPLAYER, TvcSlotMessage{TVCMSG_EXECUTE_THINK_END, 2}), DP_OK);
  ASSERT_TRUE(PumpUntil([] { return GetThinkEndRank(2) == 1; }));
  ASSERT_EQ(SendRaw(*guests_[1], DPID_SERVERPLAYER, TvcSlotMessage{TVCMSG_EXECUTE_THINK_END, 2}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_EXECUTE_THINK_END, 2));
  manager_->SendThinkEnd();
  EXPECT_EQ(GetThinkEndRank(0), 2u) << "a second report keeps the first rank";
  EXPECT_TRUE(NotesOf(TVCMSG_REQUEST_SEND_ORDER).empty());
  ASSERT_EQ(SendRaw(*guests_[0], DPID_SERVERPLAYER, TvcSlotMessage{TVCMSG_EXECUTE_THINK_END, 1}), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_REQUEST_SEND_ORDER));
  for (auto& guest : guests_) EXPECT_EQ(Skip(*guest, TVCMSG_REQUEST_SEND_ORDER).Type(), TVCMSG_REQUEST_SEND_ORDER);
  for (u32 slot = 0; slot < 3; ++slot) EXPECT_EQ(GetThinkEndRank(slot), 0u);
  PumpFor(100);
  EXPECT_EQ(NotesOf(TVCMSG_REQUEST_SEND_ORDER).size(), 1u);
}

// "戦場へ" applies the setting while the game here is still off-line; the player here then takes
// its slot's nation all the same, which the windows show and the production dialog sells for.
TEST_F(NetSetupTest, TheStartSettingGivesThePlayerHereItsSlotsNation) {
  ASSERT_EQ(AllocGameMemory(), 1);
  SetOfflineGame(1);
  NetGameSetting setting{};
  for (u32 slot = 0; slot < NET_SLOT_COUNT; ++slot) setting.player[slot].slot = slot;
  setting.player[0].nation = 3;
  ApplyGameStart(setting);
  EXPECT_EQ(GetLocalSessionSlot(), 0u);
  EXPECT_EQ(GetLocalNetPlayerNation(), 2);
  SetLocalNetPlayer(255, 255);
  FreeGameMemory();
}

}  // namespace
