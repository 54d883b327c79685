/*
 * Checks where parties that advance are sent. The table test builds a new world for every case,
 * runs one command letter for one party and reads the orders it gave. A move has to end nearer to
 * the expected goal and within four cells of the start, so the exact cell is left open. The second
 * test skips the letters and asks FindVictoryTarget directly.
 */
#include <gtest/gtest.h>

#include "model/hex.h"
#include "think/tactics.h"
#include "think_fixture.h"

namespace {

constexpr u16 SELF = 0, INFANTRY = 12, CIVILIANS = 13;

// The last argument of Mover is the class the letters look at: INFANTRY has 9 and obeys Q, TANK
// has 1 and does not. The one before it is the movement; the largest here, 4, is the bound on one
// turn's move.
class Advance : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1);
    Mover(INFANTRY, DOMAIN_GROUND, MOVETYPE_INFANTRY, 3, 9);
    Mover(CIVILIANS, DOMAIN_GROUND, MOVETYPE_INFANTRY, 3, 7).category = 35;
  }
};

// Where an advancing party heads: every case gives one move order toward the goal, or none.
TEST_F(Advance, LettersHeadForTheirGoal) {
  enum Set { PLAIN, VICTORY_SITE, DESTROYED_CAPITAL, HOME_THREAT, ON_GOAL, NO_GOAL_NATION, CIVIL };
  struct Case {
    const char* name;
    ThinkHandler letter;
    u16 type;
    Set set;
    bool order;
    u16 goalX, goalY;
  };
  const Case cases[] = {
      {"R advances on the goal capital", ThinkCmdR, TANK, PLAIN, true, 50, 20},
      {"Q is for class 9", ThinkCmdQ, TANK, PLAIN, false, 0, 0},
      {"Q moves infantry", ThinkCmdQ, INFANTRY, PLAIN, true, 50, 20},
      {"B is for class 10", ThinkCmdB, TANK, PLAIN, false, 0, 0},
      {"a victory site before the capital", ThinkCmdR, TANK, VICTORY_SITE, true, 20, 30},
      {"a destroyed capital is no victory target", ThinkCmdR, TANK, DESTROYED_CAPITAL, true, 50, 20},
      {"N defends the capital it stands on", ThinkCmdN, TANK, HOME_THREAT, false, 0, 0},
      {"N without a threat advances like R", ThinkCmdN, TANK, PLAIN, true, 50, 20},
      {"O is for class 3..5", ThinkCmdO, TANK, PLAIN, false, 0, 0},
      {"the goal capital occupied already", ThinkCmdR, TANK, ON_GOAL, false, 0, 0},
      {"no goal nation: the nearest enemy seen", ThinkCmdR, TANK, NO_GOAL_NATION, true, 30, 5},
      {"civilians head for the civil cell whatever their supply", ThinkCmdR, CIVILIANS, CIVIL, true, 12, 28},
  };
  for (const Case& c : cases) {
    FreshWorld();
    Capital(1, 10, 20);
    Capital(2, 50, 20);
    u16 party = SELF, x = 10, y = 30;
    GetNationTable()[0].victory = VICTORY_CAPITALS;
    // The capital of nation 2 is also a site on the same cell. In the plain cases the victory
    // target and the goal capital are therefore both 50,20, and the result is the same whichever
    // is followed.
    PlaceSite(0, SITETYPE_CAPITAL, 2, 50, 20);
    switch (c.set) {
      case VICTORY_SITE: PlaceSite(1, SITETYPE_MEDIUM_CITY, 2, 20, 30).victoryMark = 1; break;
      // This capital is much nearer to 10,30 than the one at 50,20, so only its durability of 0
      // keeps the party from heading there.
      case DESTROYED_CAPITAL: PlaceSite(1, SITETYPE_CAPITAL, 2, 20, 30).durability = 0; break;
      case HOME_THREAT:
        x = 10, y = 20;
        Unit(200, TANK, 14, 20);
        GetNationTable()[0].victory = 0;  // a victory target would come before the capital
        break;
      case ON_GOAL: x = 50, y = 20; break;
      case NO_GOAL_NATION:
        // With the same alliance bits 0x3 in both records nation 2 is an ally, and nation 3 has no
        // controller, so no nation is left to be the goal.
        GetNationTable()[0].alliance = 0x3;
        SetNation(2, NATION_CTRL_HUMAN, 0x3);
        SetNation(3, NATION_CTRL_NONE, 0);
        Unit(400, TANK, 30, 5);  // nation 3 at war but out of play
        Unit(401, TANK, 60, 60);
        break;
      case CIVIL:
        GetGameState()->nation = 9;
        SetNation(9, NATION_CTRL_COMPUTER, 0x100);
        GetGameState()->cellX = 12;
        GetGameState()->cellY = 28;
        // Each nation has 200 party slots, so nation 9 starts at (9 - 1) * 200 = 1600.
        party = 1600;
        break;
      default: break;
    }
    PartyRecord& p = Unit(party, c.type, x, y);
    if (c.set == CIVIL) p.strength = 3;
    const std::vector<OrderRecord> got = RunLetter(c.letter, party);
    ASSERT_EQ(got.size(), c.order ? 1u : 0u) << c.name;
    if (!c.order) continue;
    EXPECT_EQ(got[0].action, ORDER_MOVE) << c.name;
    EXPECT_LT(GetHexDistance(got[0].destX, got[0].destY, c.goalX, c.goalY), GetHexDistance(x, y, c.goalX, c.goalY))
        << c.name;
    EXPECT_LE(GetHexDistance(got[0].destX, got[0].destY, x, y), 4) << c.name << ": one turn's move";
  }
}

TEST_F(Advance, VictoryTargets) {
  FreshWorld();
  Unit(SELF, TANK, 10, 10);
  SetThinkCursor(SELF);
  Start();
  GetNationTable()[0].victory = VICTORY_PARTIES;
  PartyRecord& marked = Unit(205, TANK, 20, 10);
  marked.victoryMark = 1;
  u16 x = 0, y = 0;
  ASSERT_EQ(FindVictoryTarget(GetPartyTable()[SELF], x, y), 1);
  EXPECT_EQ(x, 20);
  GetMapCell(20, 10)->detect[DOMAIN_GROUND] = 0;
  GetGameState()->fog = 1;
  EXPECT_EQ(FindVictoryTarget(GetPartyTable()[SELF], x, y), 0) << "a marked party not seen";
  GetGameState()->fog = 0;
  PlaceSite(3, SITETYPE_CAPITAL, 2, 70, 70);  // off the map
  // With the fog off the marked party would count again. Asking for sites takes it out, so the 0
  // is about the site.
  GetNationTable()[0].victory = VICTORY_SITES;
  EXPECT_EQ(FindVictoryTarget(GetPartyTable()[SELF], x, y), 0);
}

}  // namespace
