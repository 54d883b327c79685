/*
 * Pins the sequences behind the game's random draws: a fixed cycle of thirty values, a shared
 * seeded generator for network games and a separate one for off-line play that a test can replace.
 * Each test resets, seeds or replaces a generator before drawing, because the expected values
 * depend on the position in the sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/game_tables.h"
#include "model/net_mode.h"
#include "model/random100.h"
#include "support/random.h"

namespace {

using Random100Test = GameTablesTest;

TEST(SyncRandom, WalksTheThirtyValuesAndWraps) {
  ResetSyncRandom();
  const int expected[] = {86, 40, 26, 12, 16, 98};
  for (int v : expected) EXPECT_EQ(NextSyncRandom(), v);
  // Six values are already drawn, so 24 more complete the cycle.
  for (int i = 6; i < 30; ++i) NextSyncRandom();
  EXPECT_EQ(NextSyncRandom(), 86) << "the 31st call";
  ResetSyncRandom();
  EXPECT_EQ(NextSyncRandom(), 86);
}

TEST_F(Random100Test, NetworkGamesDrawFromTheSharedGenerator) {
  SetOfflineGame(0);
  SeedRandom(1);
  EXPECT_EQ(Random100(), 41);
  EXPECT_EQ(Random100(), 67);  // 18467
  EXPECT_EQ(Random100(), 34);  // 6334
}

TEST_F(Random100Test, OffLineDrawsFromItsOwnSeededGenerator) {
  SeedOfflineRandom(1);
  SeedRandom(99);
  EXPECT_EQ(Random100(), 41) << "the off-line generator, not the shared one";
  EXPECT_EQ(Random100(), 67);
  // The source's value is reduced to its remainder by 100, so 12345 gives 45.
  SetOfflineRandomSource([] { return 12345; });
  EXPECT_EQ(Random100(), 45);
  SetOfflineRandomSource(nullptr);
  SeedOfflineRandom(5);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random100());
  SeedOfflineRandom(5);
  for (int i = 0; i < 50; ++i) {
    int v = Random100();
    EXPECT_EQ(v, first[i]);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 100);
  }
}

}  // namespace
