/*
 * Checks how parties capture enemy sites and repair destroyed ones. Each case puts one site on the
 * map, places a party at 10,10, runs a letter and compares the action, the moveFirst field and the
 * destination exactly. The last test covers a side effect of capturing: the goal nation in the
 * think context is chosen anew.
 */
#include <gtest/gtest.h>

#include "model/hex.h"
#include "think/tactics.h"
#include "think_fixture.h"

namespace {

constexpr u16 SELF = 0, ENEMY = 200;

class Capture : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    // Both types can capture, but only this one can repair, so the ruin cases use it. The
    // movements, 3 here and 4 for the tank, give the cells expected on a long way: from 10,10 the
    // engineer gets to 13,10 and the tank to 14,10.
    Mover(ENGINEER, DOMAIN_GROUND, MOVETYPE_INFANTRY, 3, 9).abilities = ABILITY_CAPTURE | ABILITY_ENGINEER;
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1).abilities = ABILITY_CAPTURE;
  }
};

TEST_F(Capture, LettersTakeAndMendSites) {
  enum Set {
    ENEMY_CITY,
    DEFENDED_CITY,
    ENEMY_BRIDGE,
    DESTROYED_BRIDGE,
    OWN_RUIN,
    FAR_RUIN,
    FAR_CITY,
    ON_CITY,
    ON_OWN_CITY
  };
  struct Case {
    const char* name;
    ThinkHandler letter;
    u16 type;
    Set set;
    // For M this limits how far away a site may be: the city ten cells off is approached with 3
    // and ignored with 1.
    u8 p1;
    int orders;
    i16 action;
    i16 moveFirst;
    u16 x, y;
  };
  const Case cases[] = {
      {"A takes an undefended city", ThinkCmdA, TANK, ENEMY_CITY, 0, 1, ORDER_CAPTURE, 1, 12, 10},
      {"A leaves a defended city", ThinkCmdA, TANK, DEFENDED_CITY, 0, 0, 0, 0, 0, 0},
      {"an enemy bridge is no capture target", ThinkCmdA, TANK, ENEMY_BRIDGE, 0, 0, 0, 0, 0, 0},
      {"a destroyed enemy bridge is repaired", ThinkCmdA, ENGINEER, DESTROYED_BRIDGE, 0, 1, ORDER_REPAIR, 1, 12, 10},
      {"an own ruin is repaired", ThinkCmdA, ENGINEER, OWN_RUIN, 0, 1, ORDER_REPAIR, 1, 12, 10},
      {"a far ruin is approached", ThinkCmdA, ENGINEER, FAR_RUIN, 0, 1, ORDER_MOVE, 1, 13, 10},
      {"M moves toward a city beyond this turn", ThinkCmdM, TANK, FAR_CITY, 3, 1, ORDER_MOVE, 1, 14, 10},
      {"M with too small a range", ThinkCmdM, TANK, FAR_CITY, 1, 0, 0, 0, 0, 0},
      {"M takes a city in reach", ThinkCmdM, TANK, ENEMY_CITY, 2, 1, ORDER_CAPTURE, 1, 12, 10},
      {"S takes the city it stands on", ThinkCmdS, TANK, ON_CITY, 0, 1, ORDER_CAPTURE, 0, 10, 10},
      {"S on an own city", ThinkCmdS, TANK, ON_OWN_CITY, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FreshWorld();
    switch (c.set) {
      case ENEMY_CITY: PlaceSite(0, SITETYPE_SMALL_CITY, 2, 12, 10); break;
      case DEFENDED_CITY:
        PlaceSite(0, SITETYPE_SMALL_CITY, 2, 12, 10);
        // The defender on the site's own cell is the only difference from ENEMY_CITY, and it turns
        // a capture into no order.
        Unit(ENEMY, TANK, 12, 10);
        break;
      case ENEMY_BRIDGE: PlaceSite(0, SITETYPE_BRIDGE, 2, 12, 10); break;
      case DESTROYED_BRIDGE: PlaceSite(0, SITETYPE_BRIDGE, 2, 12, 10).durability = 0; break;
      // A durability of 0 is what makes a site a ruin. Nation 1 owns this one, so there is nothing
      // to capture and repair is the only action left.
      case OWN_RUIN: PlaceSite(0, SITETYPE_FACTORY, 1, 12, 10).durability = 0; break;
      case FAR_RUIN: PlaceSite(0, SITETYPE_FACTORY, 1, 30, 10).durability = 0; break;
      case FAR_CITY: PlaceSite(0, SITETYPE_SMALL_CITY, 2, 20, 10); break;
      case ON_CITY: PlaceSite(0, SITETYPE_SMALL_CITY, 2, 10, 10); break;
      case ON_OWN_CITY: PlaceSite(0, SITETYPE_SMALL_CITY, 1, 10, 10); break;
    }
    Unit(SELF, c.type, 10, 10);
    const std::vector<OrderRecord> got = RunLetter(c.letter, SELF, c.p1);
    ASSERT_EQ(static_cast<int>(got.size()), c.orders) << c.name;
    if (!c.orders) continue;
    EXPECT_EQ(got[0].action, c.action) << c.name;
    EXPECT_EQ(got[0].moveFirst, c.moveFirst) << c.name;
    // The destination is filled in even without a move: S on the city gives the party's own cell,
    // 10,10.
    EXPECT_EQ(got[0].destX, c.x) << c.name;
    EXPECT_EQ(got[0].destY, c.y) << c.name;
  }
}

// Taking a capital may change the best goal: the goal is chosen again before the order.
TEST_F(Capture, CapitalRefreshesTheGoal) {
  FreshWorld();
  PlaceSite(0, SITETYPE_CAPITAL, 2, 10, 10);
  Unit(SELF, TANK, 10, 10);
  Start();
  // Start chooses a goal too, so the wrong value 7 goes in after it. Finding 2 afterwards shows
  // that the choice was made again.
  GetThinkContext().goalNation = 7;
  RunLetter(ThinkCmdS, SELF);
  EXPECT_EQ(GetThinkContext().goalNation, 2);
  ASSERT_EQ(orders.size(), 1u);
}

}  // namespace
