/*
 * Checks the planner's view of the map by regions, the production queue it derives from
 * shortfalls, and its verdict on whether the thinking nation is strong. The fixture allocates the
 * region summary before each case and frees it afterwards. A case places parties and sites, fills
 * the summary where it needs one, and calls Start again after moving a capital or adding a party,
 * so that the context matches the tables before the planner is asked.
 */
#include "think/region.h"

#include <gtest/gtest.h>

#include <vector>

#include "think_fixture.h"

namespace {

class Region : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    ASSERT_EQ(AllocRegionSummary(), 1);
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1);
    Mover(FIGHTER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR, 10, 0);
  }
  void TearDown() override {
    FreeRegionSummary();
    ThinkTest::TearDown();
  }
};

TEST_F(Region, SummaryAndTargetRegion) {
  // The cells fit regions of 8 by 8 numbered eight to a row: (9, 1) gives 0 * 8 + 1 = 1 and (1,
  // 17) gives 2 * 8 + 0 = 16.
  Unit(0, TANK, 9, 1).strength = 4;  // region 1
  Unit(1, FIGHTER, 10, 2);           // region 1
  Unit(2, TANK, 1, 17);              // region 16
  Unit(3, TANK, 2, 18);              // region 16
  Unit(200, TANK, 12, 3).strength = 7;
  Unit(4, TANK, 3, 3).strength = 0;  // counts for nothing
  PlaceSite(0, SITETYPE_PORT, 2, 14, 4);
  PlaceSite(1, SITETYPE_BRIDGE, 0, 15, 4);
  BuildRegionSummary();
  const RegionRecord& r = GetRegionSummary()[1];
  // The tank's 4 and the fighter's full 10. Index 0 is nation 1, index 1 nation 2, whose parties
  // start at slot 200.
  EXPECT_EQ(+r.strength[0], 14);
  EXPECT_EQ(r.parties[0], 2);
  EXPECT_EQ(r.domainRows[0 * REGION_ROW_SIZE + DOMAIN_GROUND], 1);
  EXPECT_EQ(r.domainRows[0 * REGION_ROW_SIZE + DOMAIN_HIGH_AIR], 1);
  EXPECT_EQ(+r.strength[1], 7);
  EXPECT_EQ(r.sites[2], 1);
  // Sites are counted by owner number, not by nation index, so place 0 holds the bridge nobody
  // owns.
  EXPECT_EQ(r.sites[0], 1);
  EXPECT_EQ(GetRegionSummary()[0].parties[0], 0);

  // Regions 1 and 16 hold two parties each: the one nearer to the goal capital wins.
  Capital(2, 5, 40);
  Start();
  TargetCell t = PickTargetRegion();
  // The target is the middle of the region: region 16 starts at (0, 16), which gives (4, 20), and
  // region 1 at (8, 0), which gives (12, 4).
  EXPECT_EQ(t.x, 4);
  EXPECT_EQ(t.y, 20);
  Capital(2, 40, 2);
  Start();
  t = PickTargetRegion();
  EXPECT_EQ(t.x, 12);
  EXPECT_EQ(t.y, 4);

  ClearRegionSummary();
  EXPECT_EQ(GetRegionTarget(1).x, 255);
}

TEST_F(Region, SecondPlannerQueuesButBuysNothing) {
  PlaceSite(0, SITETYPE_CAPITAL, 1, 10, 10);
  GetNationTable()[0].funds = 100000;
  for (u16 i = 0; i < 5; ++i) Unit(i, TANK, static_cast<u16>(30 + i), 40);
  Unit(200, TANK, 50, 50);
  GetGameState()->turn = 4;
  Start();
  // The expected queue holds only without a threat near the capital, so the case ends here if the
  // setup does not give that.
  ASSERT_EQ(GetThinkContext().outerThreat, 0);
  EXPECT_EQ(BuildProductionSiteList(), 1);
  EXPECT_EQ(GetPlanSites()[0].site, 0);
  EXPECT_EQ(GetPlanSites()[0].freePlaces, 6);
  // NO_INDEX in the entry after the last site ends the list.
  EXPECT_EQ(GetPlanSites()[1].site, NO_INDEX);
  int length = 0;
  BuildProductionQueue();
  const u8* queue = GetProductionQueue(length);
  // 9 three times; five shortfall codes from 0 (the empty air group first, the ground, which has
  // the tanks, last), four from 3; 8, 6 and from turn 3 code 7.
  const std::vector<u8> expected{9, 9, 9, 0, 0, 0, 2, 3, 3, 3, 5, 6, 8, 6, 7};
  EXPECT_EQ(std::vector<u8>(queue, queue + length), expected);
  GoThinkBuy();
  EXPECT_EQ(CountThinkUnits(), 5) << "the chooser picks no unit type";
  EXPECT_EQ(GetNationTable()[0].funds, 100000u);

  Unit(201, TANK, 12, 12);  // an enemy near the capital
  // The new enemy counts only once the context is built again; the queue then shrinks from 15
  // codes to 11 and opens with codes 0 or 1.
  Start();
  BuildProductionQueue();
  queue = GetProductionQueue(length);
  EXPECT_EQ(length, 11);
  for (int i = 0; i < 5; ++i) EXPECT_LE(queue[i], 1);
  EXPECT_EQ(queue[10], 9);
}

TEST_F(Region, StrongNation) {
  SetNation(3, NATION_CTRL_COMPUTER, 0x4);
  Capital(2, 50, 50);
  Capital(3, 50, 10);
  auto units = [](unsigned nation, int n) {
    // Empties all the nation's slots first, since a smaller count would otherwise leave tanks of
    // the row before.
    for (int i = 0; i < PARTIES_PER_NATION; ++i) GetPartyTable()[(nation - 1) * 200 + i].weapon = NO_INDEX;
    for (int i = 0; i < n; ++i)
      Unit(static_cast<u16>((nation - 1) * 200 + i), TANK, static_cast<u16>(i % 60), static_cast<u16>(30 + i / 60));
  };
  struct Case {
    int own, second, third, strong;
  };
  // Against two nations of 20 parties, 31 count as strong and 30 do not. Against two of 19 even
  // 100 do not, so the size of the others matters and not just the lead.
  for (const Case c : {Case{31, 20, 20, 1}, Case{30, 20, 20, 0}, Case{100, 19, 19, 0}}) {
    units(1, c.own);
    units(2, c.second);
    units(3, c.third);
    Start();
    EXPECT_EQ(IsThinkNationStrong(), c.strong) << c.own;
  }
}

}  // namespace
