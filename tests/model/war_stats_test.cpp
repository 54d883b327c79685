/*
 * Checks the per-turn war statistics: writers that add to a nation's record for the current turn,
 * snapshots counted from the nation and party tables, sums over turns, and the texts derived from
 * nations and numbers. The table tests set the turn and the source tables directly, call the
 * functions and read the records back. A record lies at (nation - 1) * STATS_TURNS + turn, so
 * nations count from 1 while the table counts from 0. The number formatting at the end needs no
 * game tables.
 */
#include "model/war_stats.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "model/tables.h"

namespace {

using WarStats = GameTablesTest;

TEST_F(WarStats, WritersAddToTheCurrentTurnOfNations1To9Only) {
  GetWeaponTable()[60].cost = 120;
  GetGameState()->turn = 4;
  AddBattleFought(2, 1);
  AddBattleFought(2, 2);
  AddMachinesLost(2, 3, 60);
  AddMachinesLost(2, 1, 65535);  // no unit type: counted, without a value
  AddPartyDestroyed(2, 1);
  AddEnemyPartyDestroyed(2, 2);
  AddSitesCaptured(2, 1);
  AddSpending(2, 500);
  SetTurnIncome(2, 900);
  SetTurnIncome(2, 700);
  const WarStatsRecord& r = GetWarStatsTable()[1 * STATS_TURNS + 4];
  EXPECT_EQ(+r.battles, 3);
  EXPECT_EQ(+r.machinesLost, 4);
  // Three machines at a cost of 120 make 360; the fourth, lost without a unit type, raises only
  // the count above.
  EXPECT_EQ(+r.machinesLostValue, 360u);
  EXPECT_EQ(+r.partiesLost, 1);
  EXPECT_EQ(+r.enemiesDestroyed, 2);
  EXPECT_EQ(+r.sitesCaptured, 1);
  EXPECT_EQ(+r.spending, 500u);
  // Income is set, not added: the second call replaces 900 with 700, where spending would have
  // accumulated.
  EXPECT_EQ(+r.income, 700u);

  // Nobody, no nation and turns beyond the table's 101 are ignored.
  std::vector<u8> before(reinterpret_cast<u8*>(GetWarStatsTable()),
                         reinterpret_cast<u8*>(GetWarStatsTable()) + WAR_STATS_TABLE_SIZE);
  for (unsigned nation : {0u, 10u, 11u, 65535u}) {
    AddBattleFought(nation, 1);
    SetTurnIncome(nation, 1);
    SnapshotParties(nation);
  }
  // Turns run from 0 to 100, so 101 is the first one outside. Nation 9 is valid, which leaves the
  // turn as the only reason to ignore these calls.
  GetGameState()->turn = 101;
  AddSpending(9, 1);
  SnapshotSitesOwned(9);
  EXPECT_EQ(std::memcmp(before.data(), GetWarStatsTable(), WAR_STATS_TABLE_SIZE), 0);
}

TEST_F(WarStats, StatisticsBeforeTheFirstTurnGoToRecord0) {
  AddBattleFought(1, 1);
  EXPECT_EQ(+GetWarStatsTable()[0].battles, 1);
}

TEST_F(WarStats, SnapshotsCountSitesAndLivingParties) {
  GetWeaponTable()[60].cost = 100;
  GetWeaponTable()[67].cost = 20;
  GetGameState()->turn = 2;
  NationRecord& n = GetNationTable()[2];
  n.siteCounts[0] = 1;
  n.siteCounts[15] = 4;
  PartyRecord* p = GetPartyTable() + 400;
  // Emptying all of nation 3's parties first leaves just the three set below to be considered.
  for (int i = 0; i < PARTIES_PER_NATION; ++i) p[i].weapon = NO_INDEX;
  p[0].weapon = 60;
  p[0].strength = 10;
  p[7].weapon = 67;
  p[7].strength = 3;
  p[9].weapon = 67;  // a unit type but no strength
  SnapshotSitesOwned(3);
  SnapshotParties(3);
  const WarStatsRecord& r = GetWarStatsTable()[2 * STATS_TURNS + 2];
  EXPECT_EQ(+r.sitesOwned, 5);
  EXPECT_EQ(+r.parties, 2);
  // 10 * 100 for the first party and 3 * 20 for the second make 1060; the one without strength
  // adds neither to the count nor to the value.
  EXPECT_EQ(+r.partyValue, 1060u);
}

TEST_F(WarStats, SumsRunToTheCurrentTurn) {
  for (int t = 0; t <= 100; ++t) {
    WarStatsRecord& r = GetWarStatsTable()[t];
    r.spending = 10;
    r.partiesLost = 1;
    r.enemiesDestroyed = 1000;
    r.sitesCaptured = 2;
  }
  GetGameState()->turn = 3;
  // Both ends count: turns 0 to 3 are four records, giving 4 * 10 spent, 4 * 1 parties and 4 * 2
  // sites, although later turns are filled too.
  EXPECT_EQ(SumSpending(1), 40u);
  EXPECT_EQ(SumSpendingToDate(1), 40u);
  EXPECT_EQ(SumPartiesDestroyed(1), 4);
  EXPECT_EQ(GetPartiesDestroyed(1), 4);
  EXPECT_EQ(SumSitesCapturedToDate(1), 8u);
  EXPECT_EQ(SumSpending(2), 0u);
  GetGameState()->turn = 100;
  // 101 records of 1000 make 101000, which leaves 35464 after taking off 65536.
  EXPECT_EQ(SumEnemyPartiesDestroyed(1), static_cast<u16>(101 * 1000)) << "16 bits wrap";
  EXPECT_EQ(GetEnemyPartiesDestroyed(1), SumEnemyPartiesDestroyed(1));
}

TEST_F(WarStats, FallenEnemiesAndAllies) {
  NationRecord* n = GetNationTable();
  // Bit i stands for nation i + 1, so each nation starts out allied with itself alone.
  for (int i = 0; i < NATION_COUNT; ++i) n[i].alliance = static_cast<u16>(1u << i);
  for (int i = 0; i < PARTY_COUNT; ++i) GetPartyTable()[i].weapon = NO_INDEX;
  EXPECT_EQ(HasNoFallenEnemy(1), 1);
  EXPECT_STREQ(GetAllyStatusText(1), "ユーザー担当国と同盟を結んでいた国はない");

  n[2].alliance |= 1;  // nation 3 counts nation 1 as its ally
  n[2].fallen = 128 + 2;
  EXPECT_EQ(HasNoFallenEnemy(1), 1) << "a fallen ally is no fallen enemy";
  EXPECT_STREQ(GetAllyStatusText(1), "ユーザー担当国と同盟を結んでいた国は全滅");
  n[2].fallen = 0;
  EXPECT_STREQ(GetAllyStatusText(1), "ユーザー担当国と同盟を結んでいた国は全滅") << "standing means parties left";
  GetPartyTable()[400].weapon = 67;
  GetPartyTable()[400].strength = 1;
  EXPECT_STREQ(GetAllyStatusText(1), "ユーザー担当国と同盟を結んでいた国は健在");

  n[1].fallen = 128 + 1;
  // Nation 2 has no alliance bit for nation 1, so its fall counts as that of an enemy.
  EXPECT_EQ(HasNoFallenEnemy(1), 0);
  EXPECT_EQ(HasNoFallenEnemy(2), 1) << "its own fall does not count";
}

TEST(WarStatsText, FullWidthNumbers) {
  struct Case {
    i32 n;
    const char* text;
  };
  // INT_MIN is the edge case: its magnitude does not fit an i32, so negating it before taking the
  // digits would overflow.
  const Case cases[] = {{0, "０"}, {1234, "１２３４"}, {-56, "－５６"}, {INT_MIN, "－２１４７４８３６４８"}};
  for (const Case& c : cases) {
    char out[24];
    FormatFullWidthNumber(c.n, out);
    EXPECT_STREQ(out, c.text) << c.n;
  }
}

}  // namespace
