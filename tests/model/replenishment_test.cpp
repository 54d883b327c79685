/*
 * Checks how a party buys back lost machines, first as plain arithmetic and then through the
 * tables. The quote test gives ComputeReplenishment bare numbers, while the fixture tests call
 * ReplenishParty on one damaged tank and then read funds, strength, the turn's spending and the
 * recorded host calls. The fixture's rate, cost, strength and funds belong together: a change to
 * one of them can move the 3 machines, 900 cost and 9100 left that the tests expect.
 */
#include "model/replenishment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/war_stats.h"

namespace {

// The names differ only in case: TANK indexes the weapon table, tank the party table.
constexpr u16 TANK = 1;
constexpr u16 tank = 0;

class Replenishment : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    WeaponRecord& w = DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    w.replenish = 5;
    w.cost = 300;
    PlaceParty(tank, TANK, 4, 5).strength = 7;
    N().funds = 10000;
  }
  void TearDown() override {
    SetThinkingFlag(0);
    GameTablesTest::TearDown();
  }

  static NationRecord& N() { return GetNationTable()[0]; }
  static PartyRecord& P() { return GetPartyTable()[tank]; }
};

TEST(ReplenishmentQuote, AsManyAsTheRateAndTheFundsAllow) {
  struct Case {
    u16 strength, rate, cost;
    u32 funds;
    u16 machines;
    u32 total;
  };
  const Case cases[] = {
      {7, 5, 300, 10000, 3, 900},  // up to full strength
      {2, 4, 1000, 2500, 2, 2000}, // the rate, then the funds
      {2, 4, 1000, 999, 0, 0},     // not even one machine
      {10, 5, 300, 10000, 0, 0},   // at full strength
      {3, 0, 300, 10000, 0, 0},    // a type that regains nothing
      {3, 9, 0, 0, 7, 0},          // free machines
  };
  // The machines are the least of three limits: 10 - strength, the rate, and funds / cost rounded
  // down. Row 2 has 8 missing, a rate of 4 and 2500 / 1000 = 2, so it buys 2 for 2000. At cost 0
  // the funds set no limit.
  for (const Case& c : cases) {
    const ReplenishQuote q = ComputeReplenishment(c.strength, c.rate, c.cost, c.funds);
    EXPECT_EQ(q.machines, c.machines) << c.strength << " " << c.rate << " " << c.cost << " " << c.funds;
    EXPECT_EQ(q.cost, c.total) << c.strength << " " << c.rate << " " << c.cost << " " << c.funds;
  }
}

TEST_F(Replenishment, APersonHereIsAskedAndPaysOnOK) {
  EXPECT_EQ(ReplenishParty(tank), 1);
  EXPECT_EQ(host.Lines(), (std::vector<std::string>{"BlinkCell(4, 5)", "OpenReplenishDialog(0, 9100, 7, 3, 900)"}));
  EXPECT_EQ(+N().funds, 9100u);
  EXPECT_EQ(+P().strength, 10);
  EXPECT_EQ(+GetWarStatsRecord(1, GetGameState()->turn)->spending, 900u);
}

TEST_F(Replenishment, NothingChangesWhenThePersonCannotOrWillNotBuy) {
  host.dialogAnswers = {0};
  EXPECT_EQ(ReplenishParty(tank), 0);  // Cancel
  SetThinkingFlag(1);                  // input blocked: no question
  EXPECT_EQ(ReplenishParty(tank), 0);
  // One dialog for both calls: the first was cancelled, the second was not opened at all.
  EXPECT_EQ(host.Lines("OpenReplenishDialog").size(), 1u);
  EXPECT_EQ(+N().funds, 10000u);
  EXPECT_EQ(+P().strength, 7);
  EXPECT_EQ(+GetWarStatsRecord(1, GetGameState()->turn)->spending, 0u);
}

TEST_F(Replenishment, AComputerNationBuysWithoutAQuestionAndAPoorOneNothing) {
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  EXPECT_EQ(ReplenishParty(tank), 1);
  EXPECT_EQ(+P().strength, 10);
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  P().strength = 7;
  // One short of a single machine's price, 300, so there is nothing to offer and even a person is
  // not asked.
  N().funds = 299;
  EXPECT_EQ(ReplenishParty(tank), 0);
  EXPECT_TRUE(host.calls.empty());
}

// In a network game every machine replenishes the party alike: the person here is not asked, so
// neither a Cancel nor blocked input can leave this machine's tables unlike the others'.
TEST_F(Replenishment, ANetworkGameReplenishesWithoutAQuestionAsEveryMachineDoes) {
  SetOfflineGame(0);
  host.dialogAnswers = {0};
  SetThinkingFlag(1);
  EXPECT_EQ(ReplenishParty(tank), 1);
  SetOfflineGame(1);
  EXPECT_TRUE(host.Lines("OpenReplenishDialog").empty());
  EXPECT_EQ(+N().funds, 9100u);
  EXPECT_EQ(+P().strength, 10);
}

}  // namespace
