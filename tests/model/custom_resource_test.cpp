/*
 * Checks that the loaded rank titles stay at one address until freed, then can be loaded afresh.
 */
#include <gtest/gtest.h>

#include "model/unit_types.h"

namespace {

TEST(CustomResource, TheRankTitlesAreLoadedOnceAndLetGo) {
  const u8* titles = LoadCustomResource();
  ASSERT_NE(titles, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(titles), "二等兵") << "the first of eleven titles";
  // Titles sit in eleven equal slots, so ten steps reach the last.
  EXPECT_STREQ(reinterpret_cast<const char*>(titles + 10 * CUSTOM_RESOURCE_SIZE / 11), "少佐");
  EXPECT_EQ(LoadCustomResource(), titles) << "locked once";
  FreeCustomResource();
  EXPECT_EQ(LoadCustomResource(), titles) << "loaded again after it was let go";
  FreeCustomResource();
}

}  // namespace
