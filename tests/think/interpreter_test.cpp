#include <gtest/gtest.h>

#include "model/driver_flags.h"
#include "model/move_range.h"
#include "think/tactics.h"
#include "think_fixture.h"

namespace {

constexpr u16 LAST_SLOT = 199;  // one party in the last slot: every step ends a pass

class Interpreter : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 7);
  }
  int Begin() { return StartThinkTurn(GetMoveGrid(), GetWorkArea() + 2048); }
};

TEST_F(Interpreter, RepeatCountsPasses) {
  struct Case {
    u8 repeat;
    int passes;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 256}}) {
    Unit(LAST_SLOT, TANK, 5, 5);
    Script({{'J', c.repeat, 0, 0, 0, 0}});
    ASSERT_EQ(Begin(), 1);
    int steps = 0;
    while (GoThinkStep() < 100) ++steps;
    EXPECT_EQ(steps + 1, c.passes) << "repeat " << int{c.repeat};
    EXPECT_TRUE(orders.empty()) << "the list is used up, the end-turn order comes with the next step";
  }
}

TEST_F(Interpreter, ProgressByCommandsThenEndTurn) {
  Unit(LAST_SLOT, TANK, 5, 5);
  // A letter outside A..Z between them is finished at once.
  Script({{'J', 1, 0, 0, 0, 0}, {'[', 5, 0, 0, 0, 0}, {'P', 1, 0, 0, 0, 0}});
  ASSERT_EQ(Begin(), 1);
  EXPECT_EQ(GoThinkStep(), 33);
  EXPECT_EQ(GoThinkStep(), 66);
  EXPECT_EQ(GoThinkStep(), 100);
  EXPECT_TRUE(orders.empty());
  EXPECT_EQ(GoThinkStep(), 100);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(Last().action, ORDER_END_TURN);
}

TEST_F(Interpreter, NoThinkTurnWithoutScriptOrParties) {
  Script({{'R', 1, 0, 0, 0, 0}});
  EXPECT_EQ(Begin(), 0) << "no parties";
  Unit(0, TANK, 5, 5);
  EXPECT_EQ(Begin(), 1);
  Script({{0, 1, 0, 0, 0, 0}});
  EXPECT_EQ(Begin(), 0) << "a script whose first letter is 0";
}

TEST_F(Interpreter, FullListEndsAfterTheLastRecord) {
  Unit(LAST_SLOT, TANK, 5, 5);
  for (int i = 0; i < THINK_COMMAND_COUNT; ++i) {
    const ThinkCommand c{'J', 1, 0, 0, 0, 0};
    std::memcpy(GetThinkScript() + THINK_COMMANDS_AT + 6 * i, &c, sizeof c);
  }
  ASSERT_EQ(Begin(), 1);
  for (int i = 0; i < THINK_COMMAND_COUNT; ++i) GoThinkStep();
  EXPECT_TRUE(orders.empty());
  EXPECT_EQ(GoThinkStep(), 100);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(Last().action, ORDER_END_TURN);
}

// A stowed party is passed over only while an unallied party shows on its cell.
TEST_F(Interpreter, StowedPartyUnderShownParty) {
  struct Case {
    const char* name;
    u16 shown;  // party shown on the cell of the stowed one
    bool taken;
  };
  for (const Case c : {Case{"empty cell", NO_INDEX, true}, Case{"own party", 7, true}, Case{"enemy", 200, false}}) {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    Unit(5, TANK, 20, 20).status = PARTYST_HANGAR;
    Unit(9, TANK, 30, 30);
    GetMapCell(20, 20)->party = NO_INDEX;
    if (c.shown != NO_INDEX) Unit(c.shown, TANK, 20, 20);
    Script({{'J', 1, 0, 0, 0, 0}});
    ASSERT_EQ(Begin(), 1);
    GoThinkStep();
    EXPECT_EQ(GetThinkContext().party, c.taken ? 6 : 10) << c.name;
  }
}

TEST_F(Interpreter, PhaseZeroFliesOnlyMissiles) {
  Unit(3, TANK, 5, 5);
  Script({{'R', 1, 0, 0, 0, 0}});
  SetThinkingFlag(1);
  SetPhase0Flag(1);
  ASSERT_EQ(Begin(), 1) << "a think turn starts even without missiles";
  while (GoThinkStep() < 100) {
  }
  SetThinkingFlag(0);
  EXPECT_TRUE(orders.empty()) << "the tank does not advance in phase 0";
}

// The end-turn order may start the next nation's think turn inside the step; the step must not
// touch the context afterwards.
TEST_F(Interpreter, EndTurnOrderLeavesTheNextContextAlone) {
  Unit(LAST_SLOT, TANK, 5, 5);
  Unit(200 + LAST_SLOT, TANK, 45, 45);
  Script({{'J', 1, 0, 0, 0, 0}});
  ASSERT_EQ(Begin(), 1);
  EXPECT_EQ(GoThinkStep(), 100);
  onOrder = [this](OrderRecord& o) {
    if (o.action != ORDER_END_TURN) return;
    onOrder = nullptr;
    GetGameState()->nation = 2;
    ASSERT_EQ(Begin(), 1);
  };
  EXPECT_EQ(GoThinkStep(), 100);
  const ThinkContext& c = GetThinkContext();
  EXPECT_EQ(c.nation, 2);
  EXPECT_EQ(c.command.letter, 'J');
  EXPECT_EQ(c.command.repeat, 1);
  EXPECT_EQ(c.commandIndex, 0);
  EXPECT_EQ(c.party, 200);
}

class Goal : public ThinkTest {};

TEST_F(Goal, ThreatsAroundTheCapital) {
  Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1);
  struct Case {
    u16 x, y;
    int home, outer;
  };
  for (const Case c : {Case{18, 10, 1, 1}, Case{24, 10, 0, 1}, Case{30, 10, 0, 0}}) {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    Capital(1, 10, 10);
    Capital(2, 40, 40);
    Unit(200, TANK, c.x, c.y);
    Unit(1, TANK, 11, 10);  // an own party counts for nothing
    Start();
    EXPECT_EQ(GetThinkContext().homeThreat, c.home) << c.x;
    EXPECT_EQ(GetThinkContext().outerThreat, c.outer) << c.x;
  }
}

TEST_F(Goal, ChoosesAmongCandidates) {
  SetNation(3, NATION_CTRL_COMPUTER, 0x4);
  // Nation 2 is the nearer, behind impassable land; nation 3 is far but reachable.
  for (int y = 0; y < MAP_SIZE; ++y) SetTerrain(18, static_cast<u16>(y), TERRAIN_NO_ENTRY);
  Capital(3, 10, 50);
  Start();
  EXPECT_EQ(GetThinkContext().goalNation, 3) << "beyond the threshold the reachable capital wins";
  EXPECT_EQ(GetThinkContext().goalReachable, 1);
  EXPECT_EQ(draws, 1) << "one draw for the threshold";

  Capital(2, 23, 10);  // 13 cells: within the threshold only when it draws 1 or more
  randomValues = {0};
  Start();
  EXPECT_EQ(GetThinkContext().goalNation, 3);
  randomValues = {1};
  Start();
  EXPECT_EQ(GetThinkContext().goalNation, 2);
  EXPECT_EQ(GetThinkContext().goalCapitalX, 23);
  EXPECT_EQ(GetThinkContext().goalReachable, 0);

  SetNation(3, NATION_CTRL_NONE, 0x4);
  draws = 0;
  Start();
  EXPECT_EQ(GetThinkContext().goalNation, 2) << "one candidate is the goal";
  EXPECT_EQ(draws, 0);
}

// A nation without a capital searches from nowhere; with no candidate there is no goal, not the
// previous nation's.
TEST_F(Goal, NoCapitalAndNoCandidate) {
  Start();
  ASSERT_EQ(GetThinkContext().goalNation, 2);
  Capital(1, NO_CELL, NO_CELL);
  Start();
  EXPECT_EQ(GetThinkContext().goalNation, 2);
  EXPECT_EQ(GetThinkContext().goalReachable, 0);
  EXPECT_EQ(GetThinkContext().homeThreat, 0);
  GetNationTable()[0].alliance = 0x3;
  Start();
  EXPECT_EQ(GetThinkContext().goalNation, 0);
  EXPECT_EQ(GetThinkContext().goalCapitalX, NO_CELL);
}

}  // namespace
