// Combat numbers: experience ranks, the choice of weapon slot, attack and defence values, support
// and electronic-warfare cover, the random spread and damage roll, and the evaluation of one
// attack with the defender's counter-fire. Integer arithmetic on the party and unit-type records.
// The order of the random draws is fixed: every machine of a network game replays it.
#pragma once

#include "model/records.h"

inline constexpr int RANK_COUNT = 6;
inline constexpr u16 ANY_RANGE = 4096;     // a range that reaches every distance
inline constexpr u16 OWN_RANGE = 65535;    // each slot's own maximum range
inline constexpr u8 NO_SLOT = 255;

// The numbers of one side of a battle (in memory only).
#pragma pack(push, 1)
struct AttackResult {
  u16 forecastValue;   // attack value with the spread fixed at 100 %
  u16 defence;         // this side's defence against the opponent
  u16 forecastLosses;
  u16 rolledValue;     // after the spread and the damage roll
  u16 rolledLosses;    // strength the opponent loses
  u16 terrainBonus;    // percentage points of this side's cell
  u16 x;
  u16 y;
  u8 survives;
  u8 slot;             // weapon slot used, 255 none
  u16 kind;            // kind of that slot, 0 none
  u8 valid;            // 1 when this side was evaluated
};
#pragma pack(pop)
static_assert(sizeof(AttackResult) == 21);
static_assert(offsetof(AttackResult, defence) == 2);
static_assert(offsetof(AttackResult, forecastLosses) == 4);
static_assert(offsetof(AttackResult, rolledValue) == 6);
static_assert(offsetof(AttackResult, rolledLosses) == 8);
static_assert(offsetof(AttackResult, terrainBonus) == 10);
static_assert(offsetof(AttackResult, x) == 12);
static_assert(offsetof(AttackResult, y) == 14);
static_assert(offsetof(AttackResult, survives) == 16);
static_assert(offsetof(AttackResult, slot) == 17);
static_assert(offsetof(AttackResult, kind) == 18);
static_assert(offsetof(AttackResult, valid) == 20);

// Ranks 0..5 by experience; the mark is a two-byte Shift-JIS text (out holds at least 3 bytes).
int GetExperienceRankByValue(unsigned experience, char* mark);
int GetExperienceRank(u16 party, char* mark);
u16 GetRankBase(u16 party);
// Progress to the next rank in tenths, 0..9; 10 at the top rank.
int GetRankProgressByValue(unsigned experience);
int GetRankProgress(u16 party);

// The sum of the party's five ammunition words (16 bits); 0 means it cannot fight.
u16 GetWeaponCountTotal(u16 party);
int CanAttackWith(u16 attacker, u16 target, unsigned slot);
// The strongest slot against the opponent's domain within range (ANY_RANGE, OWN_RANGE or cells);
// the earlier slot wins a tie; 65535 when none.
u16 PickBestWeaponSlot(u16 party, u16 opponent, u16 range);
u16 PickBestWeaponSlotAt(u16 party, const WeaponRecord& opponent, u16 x, u16 y, u16 range);
u16 EvaluateFireRange(u16 party, u16 targetX, u16 targetY, u16 target);
int CanWeaponHitParty(u16 party, u16 opponent, u16 slot);
u16 GetWeaponKind(u16 party, u16 slot);
u16 GetWeaponKindAgainst(u16 party, u16 opponent, u16 slot);
// Kinds 2, 3, 4, 6 and 11 never fire back and never start an encounter.
int IsFireBackKind(u16 kind);

int RollCloseRangeSpread();
u16 CalcAttackValue(u16 attacker, u16 defender, u16 bonus, u16 spread, u16 slot);
u16 CalcSupportBonus(u16 attacker, u16 nation, u16 target);
u16 GetTerrainDefenceBonus(u16 party, u16 opponentMoveType, u16 mode);
u16 CalcDefenceValue(u16 mode, const WeaponRecord& opponent, u16 party, u16 nation, u16 opponentSlot,
                     u16& terrainBonus);
// Losses of the target; rolled gets the value after the roll.
u16 RollDamage(u16 value, u16 defence, u16 target, u16& rolled);

// One attack of a on d: mode 0 an ordinary attack, 1 the blast of an area weapon on a neighbour.
// The caller zeroes both results and puts the attacker's slot into A.slot. 1 when evaluated.
int EvaluateAttack(u16 mode, u16 attacker, u16 defender, AttackResult& A, AttackResult& B, int indirect);
// The same at a given distance instead of the one between the two (an ambush is fought at the
// distance where the walker met the ambusher).
int EvaluateAttackAt(u16 mode, u16 attacker, u16 defender, AttackResult& A, AttackResult& B, int indirect,
                     u16 distance);

// Flags of the computer player's planning: the planning flag skips the attack-possible test (the
// encounter battle sets it too), the uncapped flag leaves the forecast losses uncapped.
void SetCombatPlanningFlag(u32 on);
void SetCombatUncappedFlag(u32 on);
u32 GetCombatPlanningFlag();
u32 GetCombatUncappedFlag();
