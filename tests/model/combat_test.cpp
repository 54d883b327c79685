/*
 * Checks the combat arithmetic with the random numbers replaced by a script, so that results can
 * be worked out by hand. The first tests take the parts singly: ranks, attack value, spread,
 * damage roll, defence, support and choice of slot. The later ones run EvaluateAttack, which joins
 * these parts and fills one result for the attacker and one for the counter-fire. The number and
 * order of the draws is part of what is checked, since one draw more or less would shift the
 * values that follow.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/combat.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

// The rules' generator replaced by a script: every draw is counted, and the scripted raw values
// (0..32767) come out in order, 0 once the script is used up.
class ScriptedRandom {
 public:
  ScriptedRandom() {
    SetOfflineRandomSource([this] {
      ++drawn;
      if (values.empty()) return 0;
      int v = values.front();
      values.pop_front();
      return v;
    });
  }
  // The installed source points to this object and must be removed before the object goes. Two of
  // them must not overlap: the first to be destroyed removes the source for both.
  ~ScriptedRandom() { SetOfflineRandomSource(nullptr); }
  std::deque<int> values;
  int drawn = 0;
};

constexpr u16 ATTACKER_TYPE = 1, DEFENDER_TYPE = 2, EW_TYPE = 3;
constexpr u16 attacker = 0, defender = 200;

class Combat : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    // Both types get defence 10 and a slot of range 1 and attack 5. At strength 10 the forecast is
    // therefore 10 x 5 = 50, and the losses 50 / 10 = 5.
    for (u16 t : {ATTACKER_TYPE, DEFENDER_TYPE}) {
      WeaponRecord& w = DefineType(t, DOMAIN_GROUND, MOVETYPE_TRACKED);
      for (int k = 0; k < LAYER_COUNT; ++k) w.defence[k] = 10;
      ArmType(t, 0, 0, 1, 5);
    }
    DefineType(EW_TYPE, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR).category = CATEGORY_EW_AIRCRAFT;
    PlaceParty(attacker, ATTACKER_TYPE, 10, 10);
    PlaceParty(defender, DEFENDER_TYPE, 11, 10);
  }
  void TearDown() override {
    // The flags outlive the test that sets them and would change the evaluations of the next one.
    SetCombatPlanningFlag(0);
    SetCombatUncappedFlag(0);
    GameTablesTest::TearDown();
  }

  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  static WeaponRecord& W(u16 t) { return GetWeaponTable()[t]; }

  int Evaluate(AttackResult& A, AttackResult& B, u8 slot = 0, u16 mode = 0, int indirect = 0) {
    // The results are cleared so that values of an earlier call cannot pass for new ones. The slot
    // goes in through A and has to be set after the clearing.
    A = AttackResult{};
    B = AttackResult{};
    A.slot = slot;
    return EvaluateAttack(mode, attacker, defender, A, B, indirect);
  }
};

TEST(Ranks, ByExperience) {
  struct Case {
    unsigned experience;
    int rank;
    const char* mark;
    int progress;
  };
  // The progress is in tenths of the way to the next rank, rounded down: 135 is 35 of the 70
  // points between 100 and 170, which gives 5. The top rank has no next one and stays at 10.
  const Case cases[] = {
      {0, 0, "Ｅ", 0},   {19, 0, "Ｅ", 9},   {20, 1, "Ｄ", 0},   {49, 1, "Ｄ", 9},   {50, 2, "Ｃ", 0},
      {99, 2, "Ｃ", 9},  {100, 3, "Ｂ", 0},  {135, 3, "Ｂ", 5},  {169, 3, "Ｂ", 9},  {170, 4, "Ａ", 0},
      {249, 4, "Ａ", 9}, {250, 5, "★", 10}, {300, 5, "★", 10},
  };
  for (const Case& c : cases) {
    // Room for one double-byte character and its terminator.
    char mark[3] = {};
    EXPECT_EQ(GetExperienceRankByValue(c.experience, mark), c.rank) << c.experience;
    EXPECT_STREQ(mark, c.mark) << c.experience;
    EXPECT_EQ(GetRankProgressByValue(c.experience), c.progress) << c.experience;
  }
}

TEST_F(Combat, AttackValueFromStrengthRankSupportAndSpread) {
  struct Case {
    u16 strength, attack, experience, bonus, spread;
    int draw1, draw2;
    u16 value;
  };
  // The value is strength x attack x percent / 100. A quarter of the two reduced draws is added to
  // the bottom of the spread: at close range 80 + (20 + 20) / 4 = 90 %, so 200 becomes 180. A draw
  // of 81 is 40 mod 41 and gives the same as 40. The support bonus adds its points to the
  // percentage: 125 % of 200 is 250.
  const Case cases[] = {
      {10, 20, 0, 0, 1, 99, 99, 200},     // the forecast: 100 % whatever is drawn
      {10, 20, 100, 0, 1, 0, 0, 240},     // rank 3: 120 %
      {10, 20, 250, 0, 1, 0, 0, 300},     // rank 5: 150 %
      {10, 20, 0, 25, 1, 0, 0, 250},      // full support
      {5, 20, 0, 0, 1, 0, 0, 100},
      {10, 20, 0, 0, 80, 0, 0, 120},      // 60 % at the low end of the far spread
      {10, 20, 0, 0, 80, 40, 40, 160},    // 80 % at the top: draws mod 41
      {10, 20, 0, 0, 80, 81, 81, 160},
      {10, 20, 0, 0, 80, 10, 30, 140},    // (10 + 30) / 4 = 10 points above the bottom
      {10, 20, 0, 0, 40, 0, 0, 160},      // close range: 80..90 %
      {10, 20, 0, 0, 40, 20, 20, 180},
      {10, 20, 0, 0, 0, 0, 0, 200},       // a spread of 0 counts as 1
      {10, 200, 0, 0, 1, 0, 0, 999},      // capped
  };
  for (const Case& c : cases) {
    ScriptedRandom random;
    random.values = {c.draw1, c.draw2};
    P(attacker).strength = c.strength;
    P(attacker).experience = c.experience;
    ArmType(ATTACKER_TYPE, 0, 0, 1, c.attack);
    EXPECT_EQ(CalcAttackValue(attacker, defender, c.bonus, c.spread, 0), c.value)
        << c.strength << " x " << c.attack << " exp " << c.experience << " spread " << c.spread;
    EXPECT_EQ(random.drawn, 2) << "two draws, even at 100 %";
  }
  ScriptedRandom random;
  // Slot 5 does not exist; the function returns before it draws, so the random sequence does not
  // move on.
  EXPECT_EQ(CalcAttackValue(attacker, defender, 0, 80, 5), 0) << "no slot";
  EXPECT_EQ(random.drawn, 0);
}

TEST_F(Combat, CloseRangeSpreadAndDamageRoll) {
  ScriptedRandom random;
  // Of these draws the even ones give the far spread of 80 and the odd ones the close spread of
  // 40.
  random.values = {6, 7, 0, 103};
  EXPECT_EQ(RollCloseRangeSpread(), 80);
  EXPECT_EQ(RollCloseRangeSpread(), 40);
  EXPECT_EQ(RollCloseRangeSpread(), 80);
  EXPECT_EQ(RollCloseRangeSpread(), 40) << "from 0..99: 103 is 3";

  struct Case {
    u16 value, defence;
    int draw;
    u16 rolled, losses;
  };
  // The draw mod 40 is added to 80 %: 39 gives 119 %, while 40 and 1000 both give 80 %. The losses
  // are the rolled value divided by the defence, rounded down and capped by the defender's
  // strength: 119 / 10 = 11 becomes 10, and 119 / 30 = 3. The rolled value itself stops at 999.
  const Case cases[] = {
      {100, 10, 40, 80, 8}, {100, 10, 39, 119, 10}, {100, 30, 39, 119, 3}, {100, 10, 1000, 80, 8},
      {999, 1, 39, 999, 10}, {0, 10, 39, 0, 0},
  };
  for (const Case& c : cases) {
    random.values = {c.draw};
    u16 rolled = 0;
    EXPECT_EQ(RollDamage(c.value, c.defence, defender, rolled), c.losses) << c.value << " / " << c.defence;
    EXPECT_EQ(rolled, c.rolled) << c.value << " with " << c.draw;
  }
}

TEST_F(Combat, DefenceWithTerrainByTheAttackersMovementType) {
  // A rank-5 tracked defender of type defence 30 in a wood, worth 20 % to tracked units.
  for (int k = 0; k < LAYER_COUNT; ++k) W(DEFENDER_TYPE).defence[k] = 30;
  P(defender).experience = 250;
  SetTerrain(11, 10, 10);
  struct Case {
    u16 attackerMoveType, defenderMoveType, mode, defence, terrainBonus;
  };
  // Where the terrain counts twice, (30 + 40) x 125 / 100 = 87.5 is cut to 87. For infantry it is
  // (30 + 70) x 125 / 100 = 125, and without terrain 30 x 125 / 100 is cut to 37.
  const Case cases[] = {
      {MOVETYPE_SEA, MOVETYPE_TRACKED, 1, 62, 20},        // (30 + 20) x 125 / 100
      {MOVETYPE_UNDERWATER, MOVETYPE_TRACKED, 1, 62, 20},
      {MOVETYPE_HIGH_AIR, MOVETYPE_TRACKED, 1, 62, 20},
      {MOVETYPE_LOW_AIR, MOVETYPE_TRACKED, 1, 87, 40},    // the terrain counts twice
      {MOVETYPE_TRACKED, MOVETYPE_TRACKED, 1, 87, 40},
      {MOVETYPE_AMPHIBIOUS, MOVETYPE_TRACKED, 1, 87, 40},
      {MOVETYPE_TRACKED, MOVETYPE_INFANTRY, 1, 125, 70},  // the wood is worth 35 % to infantry
      {MOVETYPE_TRACKED, MOVETYPE_HIGH_AIR, 1, 37, 0},    // high air never takes cover
      {MOVETYPE_TRACKED, MOVETYPE_TRACKED, 0, 37, 0},     // mode 0: no terrain
  };
  for (const Case& c : cases) {
    W(ATTACKER_TYPE).moveType = c.attackerMoveType;
    W(DEFENDER_TYPE).moveType = c.defenderMoveType;
    // A start value that no case expects, so a bonus left unset does not pass for 0.
    u16 bonus = 99;
    EXPECT_EQ(CalcDefenceValue(c.mode, W(ATTACKER_TYPE), defender, 2, NO_INDEX, bonus), c.defence)
        << c.attackerMoveType << " against " << c.defenderMoveType;
    EXPECT_EQ(bonus, c.terrainBonus);
  }
  W(DEFENDER_TYPE).defence[DOMAIN_GROUND] = 0;
  W(DEFENDER_TYPE).moveType = MOVETYPE_HIGH_AIR;
  u16 bonus;
  // The damage roll divides by the defence, so a type with defence 0 still has to yield 1.
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, NO_INDEX, bonus), 1) << "never 0";
  W(DEFENDER_TYPE).defence[DOMAIN_GROUND] = 900;
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, NO_INDEX, bonus), 999);
}

TEST_F(Combat, ElectronicWarfareCoverOfTheNearestAlliedAircraft) {
  // With a defence of 100 the result reads as a percentage: the cover adds 60 at distance 0 and 1,
  // then 55, 40 and 20, and nothing at distance 5.
  for (int k = 0; k < LAYER_COUNT; ++k) W(DEFENDER_TYPE).defence[k] = 100;
  W(ATTACKER_TYPE).slots[0].kind = 5;
  struct Case {
    u16 ewX, ewY;  // the defender stands on (11, 10)
    u16 defence;
  };
  const Case cases[] = {{11, 10, 160}, {12, 10, 160}, {13, 10, 155}, {14, 10, 140}, {15, 10, 120}, {16, 10, 100}};
  u16 bonus;
  for (const Case& c : cases) {
    // The record is written directly because the first case puts the aircraft on the defender's
    // own cell, where PlaceParty would push the defender off the map. The cover is found through
    // the party records, not through the map.
    GetPartyTable()[201] = PartyRecord{};
    PartyRecord& ew = GetPartyTable()[201];
    ew.weapon = EW_TYPE;
    ew.x = c.ewX;
    ew.y = c.ewY;
    EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), c.defence) << c.ewX;
  }
  // At distance 9 the first aircraft gives no cover, so the 155 comes from the second at distance
  // 2.
  P(201).x = 20;
  PlaceParty(202, EW_TYPE, 13, 10);
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), 155) << "the nearest one counts";
  W(ATTACKER_TYPE).slots[0].kind = 6;
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), 155);
  W(ATTACKER_TYPE).slots[0].kind = 1;
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), 100) << "only kinds 5 and 6";
  W(ATTACKER_TYPE).slots[0].kind = 5;
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, NO_INDEX, bonus), 100) << "no slot given";
  P(202).status = PARTYST_ABOARD;
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), 100) << "aboard";
  P(202).status = 0;
  // A mask without even the nation's own bit: the aircraft belongs to the defender's nation and
  // still does not count, as the test goes by the mask and not by the nation's number.
  SetNation(2, NATION_CTRL_COMPUTER, 0);
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), 100) << "not allied by relations";
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  for (int k = 0; k < LAYER_COUNT; ++k) W(DEFENDER_TYPE).defence[k] = 800;
  EXPECT_EQ(CalcDefenceValue(1, W(ATTACKER_TYPE), defender, 2, 0, bonus), 999);
}

TEST_F(Combat, SupportFromTheAttackersSideAroundTheTarget) {
  // The target stands on (11, 10); its neighbours (11, 11), (12, 10), (11, 9), (10, 9), (10, 10)
  // (the attacker), (10, 11).
  DefineType(4, DOMAIN_LOW_AIR, MOVETYPE_LOW_AIR);
  DefineType(5, DOMAIN_SEA, MOVETYPE_SEA);
  struct Case {
    std::vector<std::pair<u16, u16>> supporters;  // party, type
    u16 bonus;
  };
  // The figures add up as 7 for a supporter from a domain not yet present, the attacker's own
  // counting as present, and 2 for a further one of the same domain: 7 + 7 + 2 = 16, and 7 + 7 + 7
  // + 2 + 2 = 25.
  const Case cases[] = {
      {{}, 0},
      {{{1, ATTACKER_TYPE}}, 2},
      {{{1, 4}}, 7},
      {{{1, 4}, {2, 4}}, 9},
      {{{1, 4}, {2, 5}, {3, ATTACKER_TYPE}}, 16},
      {{{1, 4}, {2, 5}, {3, EW_TYPE}, {4, 4}, {5, ATTACKER_TYPE}}, 25},
      {{{201, 4}}, 0},  // another nation's party
  };
  const u16 cells[][2] = {{11, 11}, {12, 10}, {11, 9}, {10, 9}, {10, 11}};
  for (const Case& c : cases) {
    // Supporters of the previous case would otherwise stay on the map and be counted again.
    for (auto [x, y] : cells) GetMapCell(x, y)->party = NO_INDEX;
    for (size_t i = 0; i < c.supporters.size(); ++i) {
      PlaceParty(c.supporters[i].first, c.supporters[i].second, cells[i][0], cells[i][1]);
    }
    EXPECT_EQ(CalcSupportBonus(attacker, 1, defender), c.bonus) << c.supporters.size() << " supporters";
  }
}

TEST_F(Combat, BestSlotAndWhetherASlotCanAttack) {
  WeaponRecord& w = W(ATTACKER_TYPE);
  ArmType(ATTACKER_TYPE, 0, 0, 1, 5);
  ArmType(ATTACKER_TYPE, 1, 0, 3, 9);
  ArmType(ATTACKER_TYPE, 2, 0, 3, 9);
  ArmType(ATTACKER_TYPE, 3, 0, 8, 0);
  // By range and attack this slot would beat the others; its kind alone keeps it from being
  // chosen.
  ArmType(ATTACKER_TYPE, 4, SLOTKIND_NONE, 8, 50);
  EXPECT_EQ(PickBestWeaponSlot(attacker, defender, OWN_RANGE), 1) << "the earlier of two equal slots";
  P(attacker).ammo[1] = 0;
  EXPECT_EQ(PickBestWeaponSlot(attacker, defender, OWN_RANGE), 2) << "a slot without ammunition is passed";
  P(defender).x = 13;  // distance 3
  EXPECT_EQ(PickBestWeaponSlot(attacker, defender, OWN_RANGE), 2);
  P(defender).x = 15;  // distance 5: only slot 3 reaches, and it has no attack
  EXPECT_EQ(PickBestWeaponSlot(attacker, defender, OWN_RANGE), NO_INDEX);
  // Without the range test slot 2 is chosen again although the target is at distance 5; slot 1 is
  // still out of ammunition.
  EXPECT_EQ(PickBestWeaponSlot(attacker, defender, ANY_RANGE), 2);
  // This variant takes a type and a cell in place of a party, so the defender's present position
  // at x = 15 plays no part.
  EXPECT_EQ(PickBestWeaponSlotAt(attacker, W(DEFENDER_TYPE), 11, 10, 1), 2);
  P(attacker).readiness = 0;
  EXPECT_EQ(PickBestWeaponSlot(attacker, defender, ANY_RANGE), NO_INDEX);
  P(attacker).readiness = 1;

  struct Case {
    u16 defenderX;
    unsigned slot;
    int can;
  };
  // Slot 2 has range 3 and reaches x 13 at distance 3 but not x 14 at distance 4. Range 1 is let
  // through at any distance, so a result of 1 does not mean that the target is adjacent.
  const Case cases[] = {
      {11, 0, 1}, {30, 0, 1},  // range 1 reaches any distance
      {13, 2, 1}, {14, 2, 0}, {11, 3, 0},  // no attack against the domain
      {11, 1, 0},                          // no ammunition
      {11, 5, 0},
  };
  for (const Case& c : cases) {
    P(defender).x = c.defenderX;
    EXPECT_EQ(CanAttackWith(attacker, defender, c.slot), c.can) << "slot " << c.slot << " at x " << c.defenderX;
  }
  P(defender).x = 11;
  w.slots[2].range = 0;
  EXPECT_EQ(CanAttackWith(attacker, defender, 2), 0) << "range 0";
  P(attacker).readiness = 0;
  EXPECT_EQ(CanAttackWith(attacker, defender, 0), 0) << "no readiness";
}

TEST_F(Combat, EvaluateAttackDrawsInTheFixedOrder) {
  ScriptedRandom random;
  // Spread (6: the far spread, 80), rolled attack (40, 40: 80 %), forecast (0, 0), damage (39:
  // 119 %), then the counter-fire: rolled (0, 0: 60 %), forecast (5, 5), damage (0: 80 %).
  random.values = {6, 40, 40, 0, 0, 39, 0, 0, 5, 5, 0};
  AttackResult A, B;
  ASSERT_EQ(Evaluate(A, B), 1);
  // One draw for the spread, then two for the rolled attack, two for the forecast and one for the
  // damage, and the last five again for the counter-fire, which uses the same spread without a
  // draw of its own.
  EXPECT_EQ(random.drawn, 11);
  // The forecast uses the full 100 %, so it is 10 x 5 whatever is drawn; its draws still count.
  EXPECT_EQ(+A.forecastValue, 50);
  EXPECT_EQ(+A.defence, 10);
  EXPECT_EQ(+A.forecastLosses, 5);
  EXPECT_EQ(+A.rolledValue, 47);  // 40 x 119 %
  EXPECT_EQ(+A.rolledLosses, 4);
  EXPECT_EQ(+A.valid, 1);
  EXPECT_EQ(+A.slot, 0);
  EXPECT_EQ(+B.forecastValue, 50);
  EXPECT_EQ(+B.defence, 10);
  EXPECT_EQ(+B.forecastLosses, 5);
  // The 30 is 10 x 5 x 60 %: the counter-fire is worked out with the defender's full strength,
  // before the 4 losses are taken off.
  EXPECT_EQ(+B.rolledValue, 24);  // 30 x 80 %
  EXPECT_EQ(+B.rolledLosses, 2);
  EXPECT_EQ(+B.valid, 1);
  EXPECT_EQ(+B.slot, 0);
}

TEST_F(Combat, NoCounterFireBeyondDistanceOneOrFromSilentKinds) {
  // Both sides get range 3, so at distance 2 the defender could reach the attacker. Its silence
  // comes from the distance rule, not from its range.
  ArmType(ATTACKER_TYPE, 0, 0, 3, 5);
  ArmType(DEFENDER_TYPE, 0, 0, 3, 5);
  AttackResult A, B;
  {
    ScriptedRandom random;
    P(defender).x = 12;
    ASSERT_EQ(Evaluate(A, B), 1);
    EXPECT_EQ(random.drawn, 5) << "no spread draw and no counter-fire at distance 2";
    EXPECT_EQ(+B.valid, 0);
    EXPECT_EQ(+B.rolledLosses, 0);
    EXPECT_EQ(+A.rolledValue, 24) << "the far spread's 60 % of 50, rolled at 80 %";
  }
  {
    ScriptedRandom random;
    P(defender).x = 11;
    ASSERT_EQ(Evaluate(A, B, 0, 0, 1), 1);
    EXPECT_EQ(random.drawn, 5) << "an indirect shot counts as distance 2";
    EXPECT_EQ(+B.valid, 0);
  }
  struct Case {
    u16 kind;
    int fires;
  };
  // The target is adjacent again, so the kind of its slot decides. The kind is reported even when
  // it does not fire. A silent defender saves the five draws of the counter-fire: 6 in place of
  // 11.
  for (Case c : {Case{0, 1}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}, {7, 1}, {11, 0}}) {
    ScriptedRandom random;
    W(DEFENDER_TYPE).slots[0].kind = c.kind;
    ASSERT_EQ(Evaluate(A, B), 1);
    EXPECT_EQ(+B.valid, c.fires) << "kind " << c.kind;
    EXPECT_EQ(+B.kind, c.kind);
    EXPECT_EQ(random.drawn, c.fires ? 11 : 6);
  }
  W(DEFENDER_TYPE).slots[0].kind = 0;
  P(defender).readiness = 0;
  ASSERT_EQ(Evaluate(A, B), 1);
  EXPECT_EQ(+B.valid, 0) << "without readiness";
  EXPECT_EQ(+B.kind, 0);
  P(defender).readiness = 30;
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) P(defender).ammo[s] = 0;
  ASSERT_EQ(Evaluate(A, B), 1);
  EXPECT_EQ(+B.valid, 0) << "without ammunition";
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) P(defender).ammo[s] = 5;
  ASSERT_EQ(Evaluate(A, B, 0, 1), 1);
  EXPECT_EQ(+B.valid, 0) << "an area blast is not answered";
}

TEST_F(Combat, WhatStopsAnEvaluationAndWhatTheFlagsChange) {
  AttackResult A, B;
  ScriptedRandom random;
  P(defender).x = 14;  // distance 4
  ArmType(ATTACKER_TYPE, 0, 0, 3, 5);
  EXPECT_EQ(Evaluate(A, B), 0) << "out of range";
  SetCombatPlanningFlag(1);
  EXPECT_EQ(Evaluate(A, B), 1) << "planning skips the range test";
  SetCombatPlanningFlag(0);
  EXPECT_EQ(Evaluate(A, B, 0, 1), 1) << "an area blast has no range test";
  W(ATTACKER_TYPE).slots[0].range = 0;
  EXPECT_EQ(Evaluate(A, B), 0) << "a slot of range 0";
  // Two evaluations got through, the planned one and the area blast. At distance 4 each draws five
  // times, without a spread draw or counter-fire.
  EXPECT_EQ(random.drawn, 10) << "nothing is drawn for a refused attack";
  P(defender).weapon = NO_INDEX;
  EXPECT_EQ(Evaluate(A, B), 0) << "an empty slot";
  EXPECT_EQ(EvaluateAttack(0, attacker, NO_INDEX, A, B, 0), 0);

  // Uncapped forecasts for the computer player's planning.
  P(defender).weapon = DEFENDER_TYPE;
  P(defender).x = 11;
  // The forecast of 50 against defence 10 is 5 losses, more than the two that are left. The cap
  // makes it 2, and the uncapped flag lets the 5 through.
  P(defender).strength = 2;
  ArmType(ATTACKER_TYPE, 0, 0, 1, 5);
  ASSERT_EQ(Evaluate(A, B), 1);
  EXPECT_EQ(+A.forecastLosses, 2);
  EXPECT_LE(+A.rolledLosses, 2);
  SetCombatUncappedFlag(1);
  ASSERT_EQ(Evaluate(A, B), 1);
  EXPECT_EQ(+A.forecastLosses, 5);
  EXPECT_LE(+A.rolledLosses, 2) << "the roll stays capped";
}

TEST_F(Combat, AnAttackerWithoutASlotOnlyDrawsItsDamageRoll) {
  // The walking party of an encounter does not fire; the ambusher answers.
  ScriptedRandom random;
  AttackResult A, B;
  SetCombatPlanningFlag(1);
  ASSERT_EQ(Evaluate(A, B, NO_SLOT), 1);
  // One draw for the spread, one for the damage roll on a value of 0, and five for the
  // counter-fire. The four draws of the two attack values drop out, because without a slot the
  // value is 0 before anything is drawn.
  EXPECT_EQ(random.drawn, 1 + 1 + 5);
  EXPECT_EQ(+A.forecastValue, 0);
  EXPECT_EQ(+A.rolledLosses, 0);
  EXPECT_EQ(+A.kind, 0);
  EXPECT_EQ(+B.valid, 1);
  EXPECT_GT(+B.forecastValue, 0);
}

}  // namespace
