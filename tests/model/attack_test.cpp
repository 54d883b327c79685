/*
 * Runs attacks on a small world, from the person's clicks down to the losses of a single party.
 * ExecuteAttack picks the target actually hit, works out the battle, applies the losses and asks
 * the host for a display; ApplyAttackLosses is also called directly with fixed rolls. Party
 * indices come in blocks of 200 per nation: 0 for nation 1, 200 for nation 2, 400 for nation 3.
 * Results depend on a shared random sequence, so the number of draws made before an attack
 * matters.
 */
#include <gtest/gtest.h>

#include "fixtures/headless_person.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/attack.h"
#include "model/command_availability.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/war_stats.h"

namespace {

using Attack = ActionWorldTest;

TEST_F(Attack, ACancelledForecastChangesNothingAndTheCommandStillWaits) {
  Unit(0, T_TANK, 10, 10);
  Unit(200, T_TANK, 11, 10);
  person.Click(10, 10);
  ASSERT_EQ(person.Press(CMDBTN_ATTACK), 1);
  // Taken after the button press, so that only the cancelled forecast is measured.
  const std::vector<u8> before = SnapshotTables();
  // A single refusal is queued; it answers the first click, and the second click goes through.
  host.forecastAnswers = {0};
  person.Click(11, 10);
  EXPECT_EQ(host.Lines("OpenTempBattleDialog"), std::vector<std::string>{"OpenTempBattleDialog(0, 200)"});
  EXPECT_TRUE(TablesMatch(before));
  EXPECT_EQ(GetActionState()->actionMode, ACTION_MODE_ATTACK);
  EXPECT_EQ(GetActionState()->selectedParty, 0);

  person.Click(11, 10);  // this time the person goes on
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  // The unary plus passes a promoted copy, so the check compares and prints a number and binds no
  // reference to the field.
  EXPECT_LT(+GetPartyTable()[200].strength, 10);
  EXPECT_TRUE(GetPartyTable()[0].status & PARTYST_ACTED);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(Attack, TheFourthLongRangeShotDeviatesToTheNeighbourTheSequenceGives) {
  Unit(0, T_ARTILLERY, 10, 10);
  Unit(200, T_TANK, 13, 10);
  Unit(201, T_TANK, 12, 10);  // west of the target: neighbour 4
  // The deviation comes from a fixed sequence, so the sequence must start from its beginning for
  // shot 4 to be the one that strays.
  ResetSyncRandom();
  for (int shot = 1; shot <= 4; ++shot) {
    SCOPED_TRACE(shot);
    // Readiness and strength are restored before each shot, so that fatigue or a destroyed target
    // cannot change the outcome.
    GetPartyTable()[0].readiness = 30;
    GetPartyTable()[200].strength = 10;
    // Clearing here leaves only the calls of the last shot for the check after the loop.
    host.calls.clear();
    EXPECT_EQ(ExecuteAttack(0, 200, 0), 1);
    const BattleForecastRecord& r = *GetBattleForecastRecord();
    EXPECT_EQ(r.deviated, shot == 4 ? 1 : 0);
    EXPECT_EQ(r.defender, shot == 4 ? 201 : 200);
  }
  EXPECT_EQ(host.Lines("CentreAndBlink"), std::vector<std::string>{"CentreAndBlink(12, 10)"});
  EXPECT_LT(+GetPartyTable()[201].strength, 10);
}

TEST_F(Attack, AStrayShotAimedAtTheGroundPassesUnderAnAircraft) {
  Unit(0, T_ARTILLERY, 10, 10);
  Unit(200, T_TANK, 13, 10);
  Unit(201, T_FIGHTER, 12, 10);
  // Three draws stand in for the three straight shots of the test before, so one shot there uses
  // one draw.
  for (int i = 0; i < 3; ++i) NextSyncRandom();  // the next shot deviates
  EXPECT_EQ(ExecuteAttack(0, 200, 0), 1);
  EXPECT_EQ(GetBattleForecastRecord()->defender, NO_INDEX);
  EXPECT_EQ(+GetPartyTable()[201].strength, 10);
  EXPECT_EQ(+GetPartyTable()[0].ammo[0], 4) << "the round is spent all the same";
}

TEST_F(Attack, AnAreaBlastHitsOwnNeighboursAndIsCounted) {
  Unit(0, T_ROCKETS, 10, 10);
  Unit(200, T_TANK, 13, 10);
  Unit(1, T_TANK, 12, 10);    // own party beside the target
  Unit(201, T_TANK, 14, 10);  // enemy beside it
  // The answer is 2 for an area blast, where the single shots above give 1.
  EXPECT_EQ(ExecuteAttack(0, 200, 0), 2);
  const u16 hitTarget = 10 - GetPartyTable()[200].strength;
  const u16 hitOwn = 10 - GetPartyTable()[1].strength;
  const u16 hitEnemy = 10 - GetPartyTable()[201].strength;
  EXPECT_GT(hitTarget, 0);
  EXPECT_GT(hitOwn, 0);
  EXPECT_GT(hitEnemy, 0);
  // Both counters grow by the machines lost in the whole blast, the own party's included, and not
  // by one for the battle.
  EXPECT_EQ(+GetWarStatsRecord(1, 2)->battles, hitTarget + hitOwn + hitEnemy);
  EXPECT_EQ(+GetWarStatsRecord(2, 2)->machinesLost, hitTarget + hitOwn + hitEnemy);
  EXPECT_EQ(+GetPartyTable()[1].experience, 1) << "a neighbour hit by a blast";
}

TEST_F(Attack, TheBattleDisplayFollowsTheOptions) {
  struct Case {
    const char* what;
    int realFight, status, others;
    u16 attackerNation;
    const char* shown;
  };
  const Case cases[] = {
      {"display off: only blinks", 0, 0, 0, 1, "BlinkCell"},
      {"the scene for a battle of a person here", 1, 0, 0, 1, "ShowRealFight"},
      {"the result dialog instead", 1, 1, 0, 1, "OpenBattleResultDialog"},
      {"other nations' battle, not shown", 1, 0, 0, 2, ""},
      {"other nations' battle, shown", 1, 0, 1, 2, "ShowRealFight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    SetNation(3, NATION_CTRL_COMPUTER, 0x4);
    // Nation 2 attacking nation 3 is a battle without a person here, the case that the option for
    // other nations decides.
    const u16 a = c.attackerNation == 1 ? 0 : 200;
    Unit(a, T_TANK, 10, 10);
    Unit(400, T_TANK, 11, 10);
    host.options[OPT_REALFIGHT] = c.realFight;
    host.options[OPT_REALFIGHT_STATUS] = c.status;
    host.options[OPT_OTHER_REALFIGHT] = c.others;
    host.calls.clear();
    ExecuteAttack(a, 400, 0);
    // Counts the four possible displays together, so that the row expecting nothing rules out each
    // of them.
    int shown = 0;
    for (const char* what : {"BlinkCell", "ShowRealFight", "OpenBattleResultDialog", "ScrollToHexAndBlink"}) {
      shown += static_cast<int>(host.Lines(what).size());
    }
    if (*c.shown) {
      EXPECT_FALSE(host.Lines(c.shown).empty());
    } else {
      EXPECT_EQ(shown, 0);
    }
  }
}

TEST_F(Attack, LossesExperienceAndReadinessByRole) {
  struct Case {
    const char* what;
    int role, ownRank, enemyRank;
    u16 inflicted, taken, experience, readiness;
    int enemySurvives;
    // The readiness rows fit a fall of 6 plus the losses taken: 30 - 6 - 1 = 23, and 4 - 8 stops
    // at 0. The blast source keeps its 30. Experience stops at 250.
    u16 strength, experienceAfter, readinessAfter;
  };
  const Case cases[] = {
      {"destroys a defender three ranks up", ROLE_BATTLE, 0, 3, 4, 1, 0, 30, 0, 9, 26, 23},
      {"survives an ambush", ROLE_BATTLE, 0, 0, 0, 2, 10, 30, 1, 8, 15, 22},
      {"blast source, neighbour destroyed", ROLE_BLAST_SOURCE, 1, 1, 3, 0, 0, 30, 0, 10, 8, 30},
      {"hit by a blast", ROLE_BLAST_VICTIM, 0, 5, 0, 3, 0, 30, 1, 7, 1, 21},
      {"readiness floor", ROLE_BATTLE, 0, 0, 0, 2, 0, 4, 1, 8, 5, 0},
      {"experience ceiling", ROLE_BATTLE, 5, 5, 2, 0, 249, 30, 1, 10, 250, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartyRecord& p = Unit(0, T_TANK, 10, 10);
    p.experience = c.experience;
    p.readiness = c.readiness;
    Unit(200, T_TANK, 11, 10);
    AttackResult own{}, enemy{};
    // The roll in a side's own result is the damage it deals; the losses it takes come from the
    // enemy's result.
    own.rolledLosses = c.inflicted;
    own.slot = 0;
    enemy.rolledLosses = c.taken;
    ApplyAttackLosses(0, c.ownRank, c.enemyRank, own, enemy, c.enemySurvives, c.role, 1, 200);
    EXPECT_EQ(+p.strength, c.strength);
    EXPECT_EQ(+p.experience, c.experienceAfter);
    EXPECT_EQ(+p.readiness, c.readinessAfter);
    // A round is gone from slot 0 in every row, whatever the role.
    EXPECT_EQ(+p.ammo[0], 4);
  }
}

TEST_F(Attack, ACarrierSharesItsLossesWithItsCargoInProportion) {
  GetWeaponTable()[T_HELI].cargoCapacity = 3;
  // Tanks get room for one passenger, so that the losses can be followed through two levels of
  // cargo.
  GetWeaponTable()[T_TANK].cargoCapacity = 1;
  PartyRecord& c = Unit(0, T_HELI, 10, 10);
  // Strength is set before boarding. A carrier has to be loaded before its own passenger, so the
  // calls below run from the outside in.
  const auto load = [this](u16 carrier, u16 party, u16 strength) {
    Unit(party, T_TANK, 30, 30).strength = strength;
    PutAboard(party, carrier);
  };
  load(0, 1, 3);  // loses 3 x 5 / 10 = 1
  load(0, 2, 0);  // a loss that reaches its strength: deleted with what it carries
  load(2, 3, 4);
  load(0, 4, 4);  // loses 2, and its own passenger loses 2 x 5 / 10 = 1
  load(4, 5, 2);
  AttackResult own{}, enemy{};
  own.slot = NO_SLOT;
  // The helicopter loses 5 of its 10, the ratio that its cargo then shares, rounded down.
  enemy.rolledLosses = 5;
  ApplyAttackLosses(0, 0, 0, own, enemy, 1, ROLE_BATTLE, 0, 200);
  EXPECT_EQ(+c.strength, 5);
  EXPECT_EQ(+GetPartyTable()[1].strength, 2);
  // A deleted party is known by its weapon being NO_INDEX; party 3 goes too, although its own
  // share would be only 4 x 5 / 10 = 2.
  EXPECT_EQ(GetPartyTable()[2].weapon, NO_INDEX);
  EXPECT_EQ(GetPartyTable()[3].weapon, NO_INDEX);
  EXPECT_EQ(+GetPartyTable()[4].strength, 2);
  EXPECT_EQ(+GetPartyTable()[5].strength, 1);
  EXPECT_EQ(+c.cargoCount, 2);
  EXPECT_EQ(+c.cargo[0], 1);
  // Party 2 sat between 1 and 4; removing it closes the gap, so the list has no hole and its free
  // end reads NO_INDEX.
  EXPECT_EQ(+c.cargo[1], 4);
  EXPECT_EQ(+c.cargo[2], NO_INDEX);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

}  // namespace
