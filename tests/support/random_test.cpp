/*
 * Pins the random generator to its known values for seed 1, to repeatable runs and to the range 0
 * to 32767; its state is shared, so each test seeds first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/random.h"

namespace {

TEST(Random, SeedOneGivesTheKnownSequence) {
  SeedRandom(1);
  EXPECT_EQ(NextRandom(), 41);
  EXPECT_EQ(NextRandom(), 18467);
  EXPECT_EQ(NextRandom(), 6334);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  SeedRandom(0xDEADBEEF);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(NextRandom());
  SeedRandom(0xDEADBEEF);
  for (int i = 0; i < 100; ++i) {
    int v = NextRandom();
    EXPECT_EQ(v, first[i]);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
}

}  // namespace
