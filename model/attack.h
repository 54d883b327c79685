// Attack execution: one attack evaluated, shown to the attacking person as a forecast that can
// still be cancelled, deviated when fired from afar, shown, and applied to both sides (strength,
// experience, readiness, ammunition, carried parties, destruction and war statistics); area
// weapons also hit the six cells around the target. The ambush of a walking party runs through the
// same steps. In a network game the battle generator is seeded alike on every machine.
#pragma once

#include "model/combat.h"
#include "model/records.h"

// The numbers of one battle, read by the forecast and result dialogs and the battle scene.
#pragma pack(push, 1)
struct BattleForecastRecord {
  u16 attacker;
  u16 attackerTerrain;
  u16 defender;        // 65535 when the shot hit an empty cell
  u16 targetTerrain;
  u16 distance;        // low byte of the hex distance to the target cell
  u16 deviated;        // 1 when the shot came down on another cell
  u32 forecast;        // 1 an attack, 0 an encounter
  AttackResult attackerResult;  // x, y the attacker's cell
  AttackResult defenderResult;  // x, y the target cell
};
#pragma pack(pop)
static_assert(sizeof(BattleForecastRecord) == 58);
static_assert(offsetof(BattleForecastRecord, attackerTerrain) == 2);
static_assert(offsetof(BattleForecastRecord, defender) == 4);
static_assert(offsetof(BattleForecastRecord, targetTerrain) == 6);
static_assert(offsetof(BattleForecastRecord, distance) == 8);
static_assert(offsetof(BattleForecastRecord, deviated) == 10);
static_assert(offsetof(BattleForecastRecord, forecast) == 12);
static_assert(offsetof(BattleForecastRecord, attackerResult) == 16);
static_assert(offsetof(BattleForecastRecord, defenderResult) == 37);

// The record of the last attack or encounter, in the work area.
inline constexpr std::size_t BATTLE_RECORD_OFFSET = 100;
BattleForecastRecord* GetBattleForecastRecord();

// Roles of ApplyAttackLosses.
enum : int {
  ROLE_BATTLE = 0,        // attacker or defender of the battle itself
  ROLE_BLAST_SOURCE = 1,  // the attacker against a neighbour of an area blast
  ROLE_BLAST_VICTIM = 2,  // a neighbour hit by an area blast
};

// 0 when the person cancelled at the forecast; 1 after an attack; 2 when an area weapon also hit
// the cells around the target.
int ExecuteAttack(u16 attacker, u16 target, u16 slot);
// The ambush of the selected party by an undetected enemy met from (x, y) while it walked. The walk
// may have backed up off cells held by other parties since: the battle is fought at the distance
// of the encounter, wherever the walker finally stands.
void RunEncounterBattle(u16 x, u16 y, u16 enemy);
// The ambusher fires at the distance given, the walking party does not.
void ExecuteAttackB(u16 mover, u16 enemy, u16 distance);
int CanEncounterAttack(u16 a, u16 b);
void ApplyAttackLosses(u16 party, int ownRank, int enemyRank, const AttackResult& own, const AttackResult& enemyResult,
                       int enemySurvives, int role, int useAmmunition, u16 enemy);
// 1 when the next value of the synchronised sequence is divisible by 6.
int RollDeviation();
// Moves (x, y) to a neighbour drawn from the synchronised sequence (the first one on the map when
// the drawn one is not); the party standing there, 65535 none.
u16 PickDeviationCell(u16& x, u16& y);
// 1 while an attack is being carried out (the map view refuses to close then).
u32 GetAttackInProgress();
void SetAttackInProgress(u32 on);
