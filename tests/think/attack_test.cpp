/*
 * Checks the attack letters: who may use them, whether the party moves first, which target and
 * weapon slot it takes, and how a missile in flight behaves. A case places a party and an enemy,
 * runs one letter and compares the orders that were recorded. SetUp gives the armament, and some
 * tests arm a type again before they run a letter. In TargetsAndSlots, and after the loop in
 * MissileFlight, each step builds on the world the previous one left, so their order matters.
 */
#include <gtest/gtest.h>

#include "model/driver_flags.h"
#include "model/hex.h"
#include "think/tactics.h"
#include "think_fixture.h"

namespace {

// Party numbers run in blocks of 200 for each nation: 0 and 5 belong to nation 1, 200 to nation 2.
constexpr u16 SELF = 0, ENEMY = 200, MISSILE = 5;
constexpr u16 ROCKET = 11;  // class 4 with a slot of range 1, which reaches any distance

class Attack : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    // A tank (class 1) that fights at range 1, a gun (class 4) that fires at range 3, a fighter
    // (class 0, high air).
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1);
    ArmType(TANK, 0, 0, 1, 60);
    Mover(GUN, DOMAIN_GROUND, MOVETYPE_TRACKED, 2, 4);
    ArmType(GUN, 0, 3, 3, 60);
    Mover(ROCKET, DOMAIN_GROUND, MOVETYPE_TRACKED, 2, 4);
    ArmType(ROCKET, 0, 1, 1, 60);
    Mover(FIGHTER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR, 8, 0);
    ArmType(FIGHTER, 0, 0, 1, 60);
    // Only slot 0 gets ammunition. A test that arms slot 1 has to give that slot its own maximum
    // as well.
    for (u16 t : {TANK, GUN, ROCKET, FIGHTER}) GetWeaponTable()[t].modes[0].maxAmmo[0] = 5;
  }
  // The party comes last here, unlike in RunLetter, so that it can default to SELF and a case
  // gives just the three parameters.
  std::vector<OrderRecord> Run(ThinkHandler letter, u8 p1, u8 p2, u8 p3, u16 party = SELF) {
    return RunLetter(letter, party, p1, p2, p3);
  }
};

TEST_F(Attack, LettersActOrNot) {
  struct Case {
    const char* name;
    ThinkHandler letter;
    u16 type;
    u16 enemyX, enemyY;
    // For E, p1 is the lowest score and p2 the lowest strength it accepts: at range 2, where zeros
    // let the gun fire, 250 or 11 stops it.
    u8 p1, p2, p3;
    int orders;
    i16 action;
    i16 moveFirst;
  };
  const Case cases[] = {
      {"E fires at range 2", ThinkCmdE, GUN, 12, 20, 0, 0, 0, 1, ORDER_BATTLE, 0},
      {"E below its minimum score", ThinkCmdE, GUN, 12, 20, 250, 0, 0, 0, 0, 0},
      {"E below its minimum strength", ThinkCmdE, GUN, 12, 20, 0, 11, 0, 0, 0, 0},
      {"E out of range", ThinkCmdE, GUN, 20, 20, 0, 0, 0, 0, 0, 0},
      {"E is no tank's letter", ThinkCmdE, TANK, 11, 20, 0, 0, 0, 0, 0, 0},
      {"F moves next to the enemy and attacks", ThinkCmdF, TANK, 13, 20, 0, 0, 0, 1, ORDER_BATTLE, 1},
      {"F attacks an adjacent enemy from its cell", ThinkCmdF, TANK, 11, 20, 0, 0, 0, 1, ORDER_BATTLE, 0},
      {"F beyond its reach", ThinkCmdF, TANK, 20, 20, 0, 0, 0, 0, 0, 0},
      {"G already next to its target", ThinkCmdG, TANK, 10, 19, 0, 0, 2, 0, 0, 0},
      {"G closes in", ThinkCmdG, TANK, 18, 20, 0, 0, 2, 1, ORDER_MOVE, 1},
      {"G is no fighter's letter", ThinkCmdG, FIGHTER, 18, 20, 0, 0, 2, 0, 0, 0},
      {"X closes in by air", ThinkCmdX, FIGHTER, 26, 20, 0, 0, 3, 1, ORDER_MOVE, 1},
      {"H approaches from afar", ThinkCmdH, ROCKET, 24, 20, 0, 0, 4, 1, ORDER_MOVE, 1},
      {"H with a target out of its weapons' range", ThinkCmdH, GUN, 24, 20, 0, 0, 4, 0, 0, 0},
      {"W is for high air only", ThinkCmdW, ROCKET, 24, 20, 0, 0, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FreshWorld();
    Unit(SELF, c.type, 10, 20);
    Unit(ENEMY, TANK, c.enemyX, c.enemyY);
    const std::vector<OrderRecord> got = Run(c.letter, c.p1, c.p2, c.p3);
    // This has to end the test on a mismatch, because the checks below read got[0].
    ASSERT_EQ(static_cast<int>(got.size()), c.orders) << c.name;
    if (!c.orders) continue;
    EXPECT_EQ(got[0].action, c.action) << c.name;
    EXPECT_EQ(got[0].moveFirst, c.moveFirst) << c.name;
    if (c.action == ORDER_BATTLE) {
      EXPECT_EQ(got[0].targetX, c.enemyX) << c.name;
      EXPECT_EQ(got[0].weaponSlot, 0) << c.name;
    }
    // An attack after a move must start from a cell next to the enemy: for 13,20 that is at least
    // two cells from 10,20, within the tank's movement of 4. A plain move only has to end nearer
    // than 10,20 was.
    if (c.moveFirst && c.action == ORDER_BATTLE) {
      EXPECT_EQ(GetHexDistance(got[0].destX, got[0].destY, c.enemyX, c.enemyY), 1) << c.name;
    } else if (c.moveFirst) {
      EXPECT_LT(GetHexDistance(got[0].destX, got[0].destY, c.enemyX, c.enemyY),
                GetHexDistance(10, 20, c.enemyX, c.enemyY))
          << c.name;
    }
  }
}

TEST_F(Attack, TargetsAndSlots) {
  // A close slot must be of a close-range kind to be scored at distance 1.
  ArmType(GUN, 0, 3, 1, 60);
  Unit(SELF, GUN, 10, 20);
  Unit(ENEMY, TANK, 11, 20);
  EXPECT_TRUE(Run(ThinkCmdE, 0, 0, 0).empty());
  // Range and score value stay the same as in the run before. Kind 1 in place of 3 is the only
  // change, and it turns no order into one.
  ArmType(GUN, 0, 1, 1, 60);
  EXPECT_EQ(Run(ThinkCmdE, 0, 0, 0).size(), 1u);

  // An enemy already targeted by an own missile in flight is left to it.
  PartyRecord& m = Unit(MISSILE, FIGHTER, 40, 40);
  m.flags = PARTYFL_AUTO;
  m.transportMark = ENEMY;
  EXPECT_TRUE(Run(ThinkCmdE, 0, 0, 0).empty());
  // Party 201 is not the gun's target, so the missile no longer holds party 200 back.
  m.transportMark = 201;
  EXPECT_EQ(Run(ThinkCmdE, 0, 0, 0).size(), 1u);

  // The later of two slots wins only by scoring more.
  ArmType(GUN, 1, 1, 1, 200);
  // Both slots now have kind 1 and range 1. Slot 0 was armed with 60 and slot 1 with 200, so the
  // score decides for slot 1.
  GetWeaponTable()[GUN].modes[0].maxAmmo[1] = 5;
  EXPECT_EQ(Run(ThinkCmdE, 0, 0, 0).at(0).weaponSlot, 1);
}

// A shot from the party's cell goes on to the next best target, though the order executor clears
// the shared grid after every order.
TEST_F(Attack, RangedFireGoesOnAfterTheExecutorClearsTheGrid) {
  // Range 3 covers both enemies from 10,20: 13,20 and 10,23 are each three cells away, so neither
  // shot needs a move.
  ArmType(TANK, 0, 3, 3, 60);
  GetWeaponTable()[TANK].modes[0].movement = 2;
  Unit(SELF, TANK, 10, 20);
  Unit(ENEMY, TANK, 13, 20);
  Unit(ENEMY + 1, TANK, 10, 23);
  // The callback runs while the letter is still at work. If the letter looked up its second target
  // in the grid after the first order, it would find every cell unmarked and stop at one shot.
  onOrder = [](OrderRecord&) {
    MoveGridCell* grid = GetMoveGrid();
    for (int i = 0; i < MAP_CELLS; ++i) grid[i] = MoveGridCell{0, 0, MOVE_MARK_NONE, MOVE_UNREACHED};
  };
  const std::vector<OrderRecord> got = Run(ThinkCmdF, 0, 0, 0);
  ASSERT_EQ(got.size(), 2u);
  // The enemies stand in rows 20 and 23, so different rows mean different targets.
  EXPECT_NE(got[0].targetY, got[1].targetY) << "each target once";
  for (const OrderRecord& o : got) {
    EXPECT_EQ(o.action, ORDER_BATTLE);
    EXPECT_EQ(o.moveFirst, 0);
  }
}

TEST_F(Attack, MissileFlight) {
  // Missiles fly only in phase 0, so both flags are on before the first run and stay on for all
  // three cases.
  SetThinkingFlag(1);
  SetPhase0Flag(1);
  struct Case {
    const char* name;
    bool targetMoved, detected;
    i16 action;
    u16 destX, destY;
  };
  for (const Case c : {Case{"hits the target on its cell", false, true, ORDER_BATTLE, 0, 0},
                       Case{"follows a seen target", true, true, ORDER_BATTLE, 0, 0},
                       Case{"stays when the target is lost", true, false, ORDER_MOVE, 10, 20}}) {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    // With fog on, the detect values filled in below decide whether the missile still sees its
    // target.
    GetGameState()->fog = 1;
    PartyRecord& m = Unit(MISSILE, FIGHTER, 10, 20);
    m.flags = PARTYFL_AUTO;
    m.transportMark = ENEMY;
    // This is the cell the missile remembers, 14,20. The enemy's real cell may differ, and the
    // cases are about which of the two the missile goes by.
    m.targetX = 14;
    m.targetY = 20;
    const u16 ex = c.targetMoved ? 15 : 14;
    Unit(ENEMY, TANK, ex, 21);
    if (!c.targetMoved) GetMapCell(15, 21)->party = NO_INDEX, Unit(ENEMY, TANK, 14, 20);
    for (int y = 0; y < MAP_SIZE; ++y) {
      for (int x = 0; x < MAP_SIZE; ++x) {
        // 0x1 is the bit of nation 1, the missile's owner. It is set in every domain of every
        // cell, so sight does not depend on where the target stands.
        for (u16& d : GetMapCell(x, y)->detect) d = c.detected ? 0x1 : 0;
      }
    }
    const std::vector<OrderRecord> got = Run(ThinkCmdF, 0, 0, 0, MISSILE);
    ASSERT_EQ(got.size(), 1u) << c.name;
    EXPECT_EQ(got[0].action, c.action) << c.name;
    if (c.action == ORDER_BATTLE) {
      const PartyRecord& e = GetPartyTable()[ENEMY];
      EXPECT_EQ(got[0].targetX, e.x) << c.name;
      EXPECT_EQ(got[0].targetY, e.y) << c.name;
      EXPECT_EQ(GetHexDistance(got[0].destX, got[0].destY, e.x, e.y), 1) << c.name;
      // The new cell must be written back to the record, or a later run would start from the old
      // one. The unary plus hands EXPECT_EQ a plain value instead of a reference to the field.
      EXPECT_EQ(+GetPartyTable()[MISSILE].targetX, e.x) << "the missile keeps the target's new cell";
    } else {
      // Without sight of the target the order is a move to 10,20, the cell the missile is already
      // on.
      EXPECT_EQ(got[0].destX, c.destX) << c.name;
      EXPECT_EQ(got[0].destY, c.destY) << c.name;
    }
  }
  // A missile aimed at a site destroys it from a free neighbour.
  GetPartyTable()[MISSILE].transportMark = NO_INDEX;
  // With no party to follow, the target cell alone gives the aim. The world is that of the last
  // case, with the missile at 10,20.
  GetPartyTable()[MISSILE].targetX = 13;
  GetPartyTable()[MISSILE].targetY = 24;
  const std::vector<OrderRecord> site = Run(ThinkCmdF, 0, 0, 0, MISSILE);
  ASSERT_EQ(site.size(), 1u);
  EXPECT_EQ(site[0].action, ORDER_DESTROY);
  EXPECT_EQ(site[0].targetX, 13);
  EXPECT_EQ(GetHexDistance(site[0].destX, site[0].destY, 13, 24), 1);
  EXPECT_EQ(site[0].weaponSlot, 0);

  // Outside phase 0 a missile does nothing, and in phase 0 nothing else acts.
  SetPhase0Flag(0);
  EXPECT_TRUE(Run(ThinkCmdF, 0, 0, 0, MISSILE).empty());
  // With this both flags are off again, so a later test does not begin in phase 0.
  SetThinkingFlag(0);
}

}  // namespace
