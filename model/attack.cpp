/*
 * Resolves battles between parties, both ordered attacks and encounters met while walking. Each
 * battle seeds the random numbers, evaluates both sides' results, fills and shows the battle
 * record, and only then applies losses, experience and deletions, so the display still sees both
 * parties as they were. Ordered attacks can also stray to a neighbouring cell and spread a blast.
 * Networked machines repeat a battle from the same seed, so the number and order of random draws
 * must stay the same on all of them.
 */
#include "model/attack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/action_state.h"
#include "model/capture.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/orders.h"
#include "model/random100.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "support/random.h"

namespace {

u32 g_attackInProgress = 0;

// Null stands for both an index outside the table and an empty slot, so callers can pass NO_INDEX
// without a test of their own.
PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

u16 DomainOf(const PartyRecord& p) { return GetWeaponTable()[p.weapon].domain; }

u16 TerrainAt(u16 x, u16 y) { return IsOnMap(x, y) ? GetMapCell(x, y)->terrain : u16{NO_INDEX}; }

// The acting machine draws the battle seed; every other machine uses the one of the order. An
// order's battles all use the seed the order carries (drawn once by the machine that gave it).
void SeedBattle() {
  if (IsOfflineGame()) return;
  ActionState& a = *GetActionState();
  const u16 nation = GetGameState()->nation;
  const NationRecord* n = GetNationRecord(nation);
  const bool local = IsLocalHumanNation(nation);
  // The host acts for its own human players and for computer nations; any other machine acts only
  // for its own human players.
  const bool acting = IsOfflineOrHost() ? (local || (n && n->controller == NATION_CTRL_COMPUTER)) : local;
  if (acting && !GetCurrentOrder()) a.battleSeed = static_cast<u32>(std::time(nullptr));
  SeedRandom(a.battleSeed);
}

void Display(const BattleForecastRecord& record) {
  GameHost& host = GetGameHost();
  const u16 ax = record.attackerResult.x, ay = record.attackerResult.y;
  const u16 tx = record.defenderResult.x, ty = record.defenderResult.y;
  const u16 attacker = record.attacker, defender = record.defender;
  if (host.IsOptionOn(OPT_REALFIGHT)) {
    if (host.IsOptionOn(OPT_OTHER_REALFIGHT) || IsLocalHumanNation(GetPartyNation(attacker)) ||
        IsLocalHumanNation(GetPartyNation(defender))) {
      host.ScrollToHexAndBlink(ax, ay);
      host.ScrollToHexAndBlink(tx, ty);
      // A stray shot onto an empty cell has no defender: its cells still blink, but there is no
      // battle to show.
      if (PartyOf(attacker) && PartyOf(defender)) {
        if (host.IsOptionOn(OPT_REALFIGHT_STATUS)) {
          host.OpenBattleResultDialog(record);
        } else {
          host.ShowRealFight(record);
        }
      }
    }
  } else {
    host.BlinkCell(ax, ay);
    host.BlinkCell(tx, ty);
  }
  host.RedrawMap();
}

void FillRecord(BattleForecastRecord& r, u16 a, u16 d, u16 tx, u16 ty, const AttackResult& A, const AttackResult& B,
                u16 deviated, u32 forecast) {
  const PartyRecord& ap = GetPartyTable()[a];
  const PartyRecord* dp = PartyOf(d);
  r.attacker = a;
  r.attackerTerrain = TerrainAt(ap.x, ap.y);
  r.defender = dp ? d : NO_INDEX;
  r.targetTerrain = TerrainAt(tx, ty);
  r.distance = static_cast<u16>(GetHexDistance(ap.x, ap.y, tx, ty) & 0xFF);
  r.deviated = deviated;
  r.forecast = forecast;
  r.attackerResult = A;
  r.attackerResult.x = ap.x;
  r.attackerResult.y = ap.y;
  // Survival compares the current strength with the rolled losses, so the record must be filled
  // before the losses are applied. The comparison is strict: strength 5 against 5 losses does not
  // survive.
  r.attackerResult.survives = ap.strength > B.rolledLosses;
  r.defenderResult = B;
  r.defenderResult.x = tx;
  r.defenderResult.y = ty;
  r.defenderResult.survives = dp && dp->strength > A.rolledLosses;
}

// A party whose strength reached 0: off its cell, deleted with its cargo, counted for both sides.
void Destroy(u16 party, u16 enemy) {
  const PartyRecord& p = GetPartyTable()[party];
  // The position is copied first because the record is deleted below.
  const u16 x = p.x, y = p.y;
  const u16 nation = GetPartyNation(party);
  RemovePartyFromCell(x, y, party);
  DeleteParty(party, 0);
  AddPartyDestroyed(nation, 1);
  if (enemy < PARTY_COUNT) AddEnemyPartyDestroyed(GetPartyNation(enemy), 1);
}

// A carried party lost with its carrier: it and its own cargo go without statistics.
void DeleteQuietly(u16 party) {
  PartyRecord& p = GetPartyTable()[party];
  // All cargo entries are cleared, not just those within the capacity, but cargo carried by that
  // cargo is not followed. The test against party skips an entry that names the carrier itself.
  for (int i = 0; i < CARGO_COUNT; ++i) {
    const u16 q = p.cargo[i];
    if (q < PARTY_COUNT && q != party) ClearPartyRecord(q);
  }
  ClearPartyRecord(party);
}

// Stops at 0, where a plain u16 subtraction would wrap: 3 less 5 gives 0.
u16 Reduce(u16 strength, u16 loss) { return static_cast<u16>(strength > loss ? strength - loss : 0); }

// Every party among the first capacity cargo entries loses strength x losses / old strength.
void ShareCargoLosses(u16 carrier, u16 losses, u16 oldStrength, int nested) {
  PartyRecord& c = GetPartyTable()[carrier];
  const u16 capacity = std::min<u16>(GetWeaponTable()[c.weapon].cargoCapacity, CARGO_COUNT);
  u16 cargo[CARGO_COUNT];
  // The loop works on a copy, so taking a party off the carrier cannot shift the entries still to
  // be visited.
  for (int i = 0; i < CARGO_COUNT; ++i) cargo[i] = c.cargo[i];
  for (int i = 0; i < capacity; ++i) {
    PartyRecord* q = PartyOf(cargo[i]);
    if (!q || cargo[i] == carrier) continue;
    const u16 strength = q->strength;
    // The share is rounded down: strength 7 with 3 losses out of 10 gives 21 / 10 = 2 and leaves
    // 5. oldStrength cannot be 0 here, since the carrier has survived with some strength left.
    const u16 loss = static_cast<u16>(u32{strength} * losses / oldStrength);
    if (loss < strength) {
      q->strength = static_cast<u16>(strength - loss);
      // Cargo of cargo takes its share too; the nested flag ends the recursion there.
      if (!nested && (q->status & PARTYST_CARRYING)) ShareCargoLosses(cargo[i], losses, oldStrength, 1);
      continue;
    }
    DeleteQuietly(cargo[i]);
    TakeOffCarrier(carrier, cargo[i]);
  }
}

}  // namespace

BattleForecastRecord* GetBattleForecastRecord() {
  return reinterpret_cast<BattleForecastRecord*>(GetWorkArea() + BATTLE_RECORD_OFFSET);
}

u32 GetAttackInProgress() { return g_attackInProgress; }
void SetAttackInProgress(u32 on) { g_attackInProgress = on; }

int RollDeviation() { return NextSyncRandom() % 6 == 0; }

// Moves x and y to a neighbouring cell and returns the party there, whichever nation it belongs
// to, or NO_INDEX for an empty cell. One draw picks the direction; if that cell is off the map,
// the first neighbour on the map in index order is taken without another draw. With no such
// neighbour, x and y stay unchanged.
u16 PickDeviationCell(u16& x, u16& y) {
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(x, y, around);
  const int k = NextSyncRandom() % 6;
  int pick = IsOnMap(around[k].x, around[k].y) ? k : -1;
  for (int i = 0; i < HEXDIR_COUNT && pick < 0; ++i) {
    if (IsOnMap(around[i].x, around[i].y)) pick = i;
  }
  if (pick < 0) return NO_INDEX;
  x = around[pick].x;
  y = around[pick].y;
  const u16 party = GetMapCell(x, y)->party;
  return PartyOf(party) ? party : NO_INDEX;
}

// The test has a direction: it asks whether a can fire at b, not the reverse.
int CanEncounterAttack(u16 a, u16 b) {
  if (!PartyOf(a) || !PartyOf(b) || IsAllied(GetPartyNation(a), GetPartyNation(b))) return 0;
  const u16 slot = PickBestWeaponSlot(a, b, ANY_RANGE);
  return slot != NO_INDEX && IsFireBackKind(GetWeaponKind(a, slot));
}

// own holds what this party inflicted and enemyResult what it suffers. The ranks come from the
// caller, so experience gained by one side does not change the other side's sum. A party reduced
// to 0 is left for the caller to destroy and gains nothing.
void ApplyAttackLosses(u16 party, int ownRank, int enemyRank, const AttackResult& own, const AttackResult& enemyResult,
                       int enemySurvives, int role, int useAmmunition, u16 enemy) {
  PartyRecord* p = PartyOf(party);
  if (!p) return;
  const int diff = std::max(enemyRank - ownRank, 0);
  const u16 oldStrength = p->strength;
  p->strength = Reduce(oldStrength, enemyResult.rolledLosses);
  if (p->strength == 0) return;

  int gain = 0;
  if (enemy < PARTY_COUNT) {
    if (role == ROLE_BATTLE) {
      // With 4 losses inflicted by a rank 1 party on a rank 3 one, the gain is 4 x 3 + 5 = 17, or
      // 22 if the enemy is destroyed. A weaker enemy counts as equal, since diff is never
      // negative.
      gain = own.rolledLosses * (diff + 1) + 5 + (enemySurvives ? 0 : 5);
    } else if (role == ROLE_BLAST_SOURCE) {
      gain = own.rolledLosses * (diff + 1) + (enemySurvives ? 0 : 5);
    } else {
      gain = 1;
    }
  }
  p->experience = static_cast<u16>(std::min(p->experience + gain, MAX_EXPERIENCE));
  if (role != ROLE_BLAST_SOURCE) p->readiness = Reduce(p->readiness, static_cast<u16>(enemyResult.rolledLosses + 6));
  if (useAmmunition && own.slot < WEAPON_SLOT_COUNT) p->ammo[own.slot] = Reduce(p->ammo[own.slot], 1);
  if ((p->status & PARTYST_CARRYING) && enemyResult.rolledLosses > 0) {
    ShareCargoLosses(party, enemyResult.rolledLosses, oldStrength, 0);
  }
}

// Returns 0 when there is no attacker or the player declines in the dialog, 1 after a battle and 2
// when the weapon also had a blast.
int ExecuteAttack(u16 attacker, u16 target, u16 slot) {
  PartyRecord* a = PartyOf(attacker);
  if (!a) return 0;
  GameHost& host = GetGameHost();
  SeedBattle();
  AttackResult A{}, B{};
  A.slot = static_cast<u8>(slot);
  EvaluateAttack(0, attacker, target, A, B, 0);

  const u16 aNation = GetPartyNation(attacker);
  if (IsLocalHumanController(GetNationRecord(aNation)->controller) && !GetPhase0Flag()) {
    BattleForecastRecord forecast{};
    forecast.attacker = attacker;
    forecast.defender = target;
    // The dialog receives the results already rolled; unless the shot strays, these same results
    // are applied afterwards.
    forecast.attackerResult = A;
    forecast.defenderResult = B;
    if (!host.OpenTempBattleDialog(forecast)) return 0;
  }
  host.StopMoveSound();
  DetachParty();

  u16 d = PartyOf(target) ? target : NO_INDEX;
  // Without a target the attacker's own cell stands in, so the distance is 0 and the shot cannot
  // stray.
  u16 tx = d != NO_INDEX ? GetPartyTable()[d].x : a->x;
  u16 ty = d != NO_INDEX ? GetPartyTable()[d].y : a->y;
  u16 deviated = 0;
  // The deviation draw is made only for a target at distance 2 or more. At that range every
  // neighbour of the target is at least 1 away from the attacker, so a stray shot cannot land on
  // the attacker itself.
  if (d != NO_INDEX && GetHexDistance(a->x, a->y, tx, ty) >= 2 && RollDeviation()) {
    host.SetMapStatusText("弾道がずれました！");
    const u16 aimed = DomainOf(GetPartyTable()[d]);
    d = PickDeviationCell(tx, ty);
    A = AttackResult{};
    B = AttackResult{};
    A.slot = static_cast<u8>(slot);
    if (d != NO_INDEX) EvaluateAttack(0, attacker, d, A, B, 1);
    host.CentreAndBlink(tx, ty);
    host.PlayExplosionSound();
    deviated = 1;
    if (d != NO_INDEX) {
      const u16 hit = DomainOf(GetPartyTable()[d]);
      const bool air = hit == DOMAIN_HIGH_AIR || hit == DOMAIN_LOW_AIR;
      bool missed = false, harmless = false;
      // A stray hit in an unsuitable domain either misses, which drops the defender, or is
      // harmless, which clears only the attacker's inflicted losses and leaves B as evaluated.
      // Shots aimed at DOMAIN_LOW_AIR or DOMAIN_UNDERWATER keep their result whatever they hit.
      if (aimed == DOMAIN_HIGH_AIR) harmless = hit >= DOMAIN_GROUND && hit <= DOMAIN_UNDERWATER;
      if (aimed == DOMAIN_GROUND) {
        missed = air;
        harmless = hit == DOMAIN_SEA;
      }
      if (aimed == DOMAIN_SEA) {
        missed = air;
        harmless = hit == DOMAIN_GROUND;
      }
      if (missed) {
        A = AttackResult{};
        B = AttackResult{};
        A.slot = static_cast<u8>(slot);
        d = NO_INDEX;
      } else if (harmless) {
        A.rolledLosses = 0;
      }
    }
  }

  BattleForecastRecord& record = *GetBattleForecastRecord();
  record = BattleForecastRecord{};
  FillRecord(record, attacker, d, tx, ty, A, B, deviated, 1);
  const int attackerSurvives = record.attackerResult.survives;
  const int defenderSurvives = record.defenderResult.survives;
  Display(record);

  int result = 1;
  u16 total = A.rolledLosses;
  // These kinds also strike the six cells around the impact. Allegiance is not tested, so the
  // attacker's own side is hit as well; only the attacker is left out.
  if (A.kind == 2 || A.kind == 4 || A.kind == 6) {
    CellInfo around[HEXDIR_COUNT];
    GetNeighbourCells(tx, ty, around);
    for (const CellInfo& c : around) {
      if (!IsOnMap(c.x, c.y)) continue;
      const u16 p = GetMapCell(c.x, c.y)->party;
      if (p == attacker || !PartyOf(p) || !PartyOf(attacker)) continue;
      AttackResult A2{}, B2{};
      A2.slot = static_cast<u8>(slot);
      EvaluateAttack(1, attacker, p, A2, B2, 0);
      total = static_cast<u16>(total + A2.rolledLosses);
      const int survives = GetPartyTable()[p].strength > A2.rolledLosses;
      ApplyAttackLosses(attacker, GetExperienceRank(attacker, nullptr), GetExperienceRank(p, nullptr), A2, B2,
                        survives, ROLE_BLAST_SOURCE, 0, p);
      ApplyAttackLosses(p, GetExperienceRank(p, nullptr), GetExperienceRank(attacker, nullptr), B2, A2, 0,
                        ROLE_BLAST_VICTIM, 0, attacker);
      if (GetPartyTable()[p].strength == 0) Destroy(p, attacker);
    }
    result = 2;
  }

  const u16 aWeapon = a->weapon;
  AddBattleFought(aNation, total);
  AddMachinesLost(aNation, B.rolledLosses, aWeapon);
  const PartyRecord* dp = PartyOf(d);
  if (dp) {
    AddBattleFought(GetPartyNation(d), B.rolledLosses);
    AddMachinesLost(GetPartyNation(d), total, dp->weapon);
  }

  // The attacker's rank may have grown in the blast.
  const int aRank = GetExperienceRank(attacker, nullptr);
  // Both ranks are fixed before the main exchange, so the attacker's gain does not affect the
  // defender's.
  const int dRank = dp ? GetExperienceRank(d, nullptr) : 0;
  // A stray shot onto an empty cell still uses its round.
  const int aUsesRound = A.valid || deviated;
  ApplyAttackLosses(attacker, aRank, dRank, A, B, defenderSurvives, ROLE_BATTLE, aUsesRound, d);
  if (a->strength == 0) {
    Destroy(attacker, d);
  } else {
    a->status = static_cast<u16>(a->status | PARTYST_FOUGHT);
  }
  if (dp) {
    PartyRecord& dr = GetPartyTable()[d];
    // The defender's side is settled even if the attacker has just been destroyed, which is why
    // survival comes from the value saved earlier.
    ApplyAttackLosses(d, dRank, aRank, B, A, attackerSurvives, ROLE_BATTLE, B.valid, attacker);
    if (dr.strength == 0) {
      Destroy(d, attacker);
      SelectCell(tx, ty, 0);
    }
  }
  host.SetMapStatusText(" ");
  return result;
}

void RunEncounterBattle(u16 x, u16 y, u16 enemy) {
  GameHost& host = GetGameHost();
  host.SetCommandWindowVisible(0);
  const u16 mover = GetActionState()->selectedParty;
  // The enemy is the one that must be able to fire at the walking party; otherwise the walk meets
  // no battle.
  if (!CanEncounterAttack(enemy, mover)) return;
  host.ShowToolWindows(0);
  if (IsLocalHumanNation(GetGameState()->nation) && !GetAutoPlay()) {
    // The extra zeroed byte ends the string even when the name fills all 32 bytes.
    char name[33] = {};
    std::memcpy(name, GetWeaponTable()[GetPartyTable()[enemy].weapon].name, 32);
    char text[128];
    std::snprintf(text, sizeof text, "敵%s%s", name, "と遭遇、戦闘が発生しました。");
    host.MessageBox(text, " ", HOST_MB_OK);
  }
  // Both flags must be cleared again after the battle, so an early return must not be added
  // between here and their reset.
  GetActionWalkState()->encounter = 1;
  SetCombatPlanningFlag(1);
  const PartyRecord& e = GetPartyTable()[enemy];
  ExecuteAttackB(mover, enemy, static_cast<u16>(GetHexDistance(x, y, e.x, e.y)));
  SetCombatPlanningFlag(0);
  GetActionWalkState()->encounter = 0;
  host.ShowToolWindows(1);
}

void ExecuteAttackB(u16 mover, u16 enemy, u16 distance) {
  PartyRecord* m = PartyOf(mover);
  PartyRecord* e = PartyOf(enemy);
  if (!m || !e) return;
  SeedBattle();
  AttackResult A{}, B{};
  // The mover enters without a weapon slot, and its losses are applied with ammunition use off, so
  // it spends no round.
  A.slot = NO_SLOT;
  EvaluateAttackAt(0, mover, enemy, A, B, 0, distance);
  GetGameHost().StopMoveSound();
  const int mRank = GetExperienceRank(mover, nullptr);
  const int eRank = GetExperienceRank(enemy, nullptr);
  BattleForecastRecord& record = *GetBattleForecastRecord();
  record = BattleForecastRecord{};
  FillRecord(record, mover, enemy, e->x, e->y, A, B, 0, 0);
  // Replaces the distance measured from the mover's record with the one from the encounter cell.
  record.distance = static_cast<u16>(distance & 0xFF);
  DetachParty();
  Display(record);
  ApplyAttackLosses(mover, mRank, eRank, A, B, 1, ROLE_BATTLE, 0, enemy);
  if (m->strength == 0) {
    Destroy(mover, enemy);
  } else {
    m->status = static_cast<u16>(m->status | PARTYST_FOUGHT);
  }
  // Whether the mover survived is read from its slot, so this must follow the mover's losses and
  // its removal.
  ApplyAttackLosses(enemy, eRank, mRank, B, A, PartyOf(mover) != nullptr, ROLE_BATTLE, B.valid, mover);
}
