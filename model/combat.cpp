/*
 * Computes the outcome of one attack as numbers, without changing a party record. Evaluate draws
 * the spread, works out attack values from strength, experience and support, divides them by the
 * defence values and caps the losses by the opponent's strength, then repeats this for
 * counter-fire when the defender can answer. Results go into the two AttackResult records,
 * forecast and rolled side by side. Two file-wide flags change the checks and caps during
 * planning, so a caller that sets one affects later evaluations until it is reset.
 */
#include "model/combat.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

struct Rank {
  u16 upper;
  u16 lower;
  const char* mark;
};
// Upper bounds are inclusive and searched in ascending order. The lower bounds serve as the rank's
// base value in the attack and defence formulas, so changing a bound also changes combat strength.
constexpr Rank kRanks[RANK_COUNT] = {
    {19, 0, "Ｅ"}, {49, 20, "Ｄ"}, {99, 50, "Ｃ"}, {169, 100, "Ｂ"}, {249, 170, "Ａ"}, {250, 250, "★"},
};

// Cover of the nearest allied electronic-warfare aircraft by its distance.
constexpr int kCoverByDistance[5] = {60, 60, 55, 40, 20};

u32 g_planning = 0;
u32 g_uncapped = 0;

// Returns null for an index outside the table and for an empty record, so the functions below can
// treat both cases as "no such party" with one test.
const PartyRecord* Party(u16 p) {
  if (p >= PARTY_COUNT) return nullptr;
  const PartyRecord* r = GetPartyTable() + p;
  return r->weapon < WEAPON_COUNT ? r : nullptr;
}

const WeaponRecord& TypeOf(const PartyRecord& p) { return GetWeaponTable()[p.weapon]; }

u16 Domain(const WeaponRecord& w) { return std::min<u16>(w.domain, LAYER_COUNT - 1); }

u16 Distance(const PartyRecord& a, const PartyRecord& b) { return GetHexDistance(a.x, a.y, b.x, b.y); }

u16 TotalAmmo(const PartyRecord& p) {
  u16 total = 0;
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) total = static_cast<u16>(total + p.ammo[s]);
  return total;
}

// Picks the highest attack value among slots that have ammunition and reach the distance. The
// strict comparison starting from 0 keeps the earlier slot on a tie and never picks a slot with
// attack 0. With values 30, 50, 50 in reach, the second slot wins. A given range replaces the
// reach of every slot, while OWN_RANGE uses each slot's own.
u16 PickBestSlotAt(const PartyRecord& p, u16 domain, u16 distance, u16 range) {
  if (p.readiness == 0 || TotalAmmo(p) == 0) return NO_INDEX;
  const WeaponRecord& w = TypeOf(p);
  u16 best = NO_INDEX, bestValue = 0;
  for (u16 s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    const WeaponSlot& slot = w.slots[s];
    if (slot.kind == SLOTKIND_NONE || p.ammo[s] == 0) continue;
    u16 reach = range == OWN_RANGE ? slot.range : range;
    if (reach < distance) continue;
    u16 value = slot.attack[domain];
    if (value > bestValue) {
      best = s;
      bestValue = value;
    }
  }
  return best;
}

u16 PickBestSlot(const PartyRecord& p, u16 domain, u16 x, u16 y, u16 range) {
  return PickBestSlotAt(p, domain, GetHexDistance(p.x, p.y, x, y), range);
}

int CoverPercent(u16 party, u16 nation) {
  const PartyRecord& p = GetPartyTable()[party];
  // Starts one beyond the last table entry, so 5 means no cover. Aircraft carried aboard another
  // party do not count, and several aircraft do not add up: with two at distances 1 and 3 the
  // result is 60, not 100.
  int nearest = 5;
  const PartyRecord* parties = GetPartyTable();
  const WeaponRecord* weapons = GetWeaponTable();
  for (u16 q = 0; q < PARTY_COUNT; ++q) {
    const PartyRecord& e = parties[q];
    if (e.weapon >= WEAPON_COUNT || weapons[e.weapon].category != CATEGORY_EW_AIRCRAFT) continue;
    if ((e.status & PARTYST_ABOARD) || !IsAlliedByRelations(nation, GetPartyNation(q))) continue;
    nearest = std::min<int>(nearest, GetHexDistance(e.x, e.y, p.x, p.y));
  }
  return nearest < 5 ? kCoverByDistance[nearest] : 0;
}

}  // namespace

int GetExperienceRankByValue(unsigned experience, char* mark) {
  int rank = RANK_COUNT - 1;
  // Experience above the last upper bound matches no row and keeps the top rank set before the
  // loop.
  for (int r = 0; r < RANK_COUNT; ++r) {
    if (kRanks[r].upper >= experience) {
      rank = r;
      break;
    }
  }
  if (mark) std::strcpy(mark, kRanks[rank].mark);
  return rank;
}

int GetExperienceRank(u16 party, char* mark) {
  const PartyRecord* p = party < PARTY_COUNT ? GetPartyTable() + party : nullptr;
  return GetExperienceRankByValue(p ? p->experience : 0, mark);
}

u16 GetRankBase(u16 party) { return kRanks[GetExperienceRank(party, nullptr)].lower; }

int GetRankProgressByValue(unsigned experience) {
  int rank = GetExperienceRankByValue(experience, nullptr);
  if (rank == RANK_COUNT - 1) return 10;
  // The step is a tenth of the distance to the next rank's lower bound. At experience 130 the rank
  // spans 100 to 170, the step is 7 and the progress is 30 / 7 = 4. The top rank returned earlier
  // because it has no following row to read.
  int step = (kRanks[rank + 1].lower - kRanks[rank].lower) / 10;
  return static_cast<int>(experience - kRanks[rank].lower) / step;
}

int GetRankProgress(u16 party) {
  return GetRankProgressByValue(party < PARTY_COUNT ? GetPartyTable()[party].experience : 0);
}

u16 GetWeaponCountTotal(u16 party) { return party < PARTY_COUNT ? TotalAmmo(GetPartyTable()[party]) : 0; }

int CanAttackWith(u16 attacker, u16 target, unsigned slot) {
  const PartyRecord* a = Party(attacker);
  const PartyRecord* t = Party(target);
  if (!a || !t || slot >= WEAPON_SLOT_COUNT || a->readiness == 0) return 0;
  const WeaponSlot& s = TypeOf(*a).slots[slot];
  if (s.attack[Domain(TypeOf(*t))] == 0 || a->ammo[slot] == 0 || s.range == 0) return 0;
  // A slot of range 1 is accepted here without comparing the distance; longer ranges are checked
  // against the cells the two parties stand on.
  if (s.range == 1) return 1;
  return Distance(*a, *t) <= s.range;
}

u16 PickBestWeaponSlot(u16 party, u16 opponent, u16 range) {
  const PartyRecord* p = Party(party);
  const PartyRecord* o = Party(opponent);
  if (!p || !o) return NO_INDEX;
  return PickBestSlot(*p, Domain(TypeOf(*o)), o->x, o->y, range);
}

u16 PickBestWeaponSlotAt(u16 party, const WeaponRecord& opponent, u16 x, u16 y, u16 range) {
  const PartyRecord* p = Party(party);
  return p ? PickBestSlot(*p, Domain(opponent), x, y, range) : NO_INDEX;
}

u16 EvaluateFireRange(u16 party, u16 targetX, u16 targetY, u16 target) {
  const PartyRecord* p = Party(party);
  const PartyRecord* t = Party(target);
  if (!p || !t) return NO_INDEX;
  const WeaponRecord& w = TypeOf(*p);
  u16 domain = Domain(TypeOf(*t));
  // The distance runs to the given cell, not to the target's own position; the target only
  // supplies the domain to be hit. This lets a caller judge a shot at a cell the target does not
  // occupy.
  u16 distance = GetHexDistance(p->x, p->y, targetX, targetY);
  u16 best = NO_INDEX, bestValue = 0;
  for (u16 s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    if (p->ammo[s] == 0 || w.slots[s].range < distance) continue;
    if (w.slots[s].attack[domain] > bestValue) {
      best = s;
      bestValue = w.slots[s].attack[domain];
    }
  }
  return best;
}

int IsFireBackKind(u16 kind) { return kind != 2 && kind != 3 && kind != 4 && kind != 6 && kind != SLOTKIND_BOMBS; }

int CanWeaponHitParty(u16 party, u16 opponent, u16 slot) {
  const PartyRecord* p = Party(party);
  const PartyRecord* o = Party(opponent);
  if (!p || !o || p->readiness == 0 || TotalAmmo(*p) == 0 || slot >= WEAPON_SLOT_COUNT) return 0;
  const WeaponSlot& s = TypeOf(*p).slots[slot];
  return s.attack[Domain(TypeOf(*o))] != 0 && IsFireBackKind(s.kind);
}

u16 GetWeaponKind(u16 party, u16 slot) {
  const PartyRecord* p = Party(party);
  return p && slot < WEAPON_SLOT_COUNT ? TypeOf(*p).slots[slot].kind : 0;
}

u16 GetWeaponKindAgainst(u16 party, u16, u16 slot) { return GetWeaponKind(party, slot); }

int RollCloseRangeSpread() { return Random100() % 6 == 0 ? 80 : 40; }

u16 CalcAttackValue(u16 attacker, u16 defender, u16 bonus, u16 spread, u16 slot) {
  const PartyRecord* a = Party(attacker);
  const PartyRecord* d = Party(defender);
  if (!a || !d || slot >= WEAPON_SLOT_COUNT) return 0;
  std::int64_t attack = TypeOf(*a).slots[slot].attack[Domain(TypeOf(*d))];
  // Experience adds a fifth of the rank base in percent, so base 100 gives factor 120. With
  // strength 10, attack 50 and support bonus 10, the base is 10 * 50 * 120 * 110 / 10000 = 660.
  std::int64_t rankFactor = 100 + 2 * GetRankBase(attacker) / 10;
  std::int64_t base = std::min<std::int64_t>(
      a->strength * attack * rankFactor * (100 + bonus) / 10000, 65535);

  // Averaging two draws favours the middle of the spread. Spread 40 gives 80 to 90 percent and
  // spread 80 gives 60 to 80 percent. Spread 0 or 1 gives exactly 100, but the two draws are still
  // taken, so a forecast advances the random sequence just as a real roll does.
  int f = spread == 0 ? 1 : spread;
  int d1 = Random100() % (f / 2 + 1);
  int d2 = Random100() % (f / 2 + 1);
  int percent = 100 - f / 2 + ((d1 + d2) / 4) % f;
  std::int64_t value = std::max<std::int64_t>(base * percent / 100, 0);
  return static_cast<u16>(std::min<std::int64_t>(value, MAX_ATTACK_VALUE));
}

u16 CalcSupportBonus(u16 attacker, u16 nation, u16 target) {
  const PartyRecord* a = Party(attacker);
  const PartyRecord* t = Party(target);
  if (!a || !t || t->x >= MAP_SIZE || t->y >= MAP_SIZE) return 0;
  u16 ownDomain = TypeOf(*a).domain;
  int bonus = 0;
  unsigned domains = 0;
  for (unsigned i = 0; i < HEXDIR_COUNT; ++i) {
    // Each neighbour of the target that belongs to the given nation adds 2, and each different
    // domain among them other than the attacker's adds 5 once. Three supporters from two such
    // domains give 6 + 10 = 16. The attacker itself is skipped, and allied nations do not count.
    u16 x = t->x, y = t->y;
    if (!GetNeighbourCell(x, y, i)) continue;
    u16 q = GetMapCell(x, y)->party;
    const PartyRecord* s = Party(q);
    if (!s || q == attacker || GetPartyNation(q) != nation) continue;
    bonus += 2;
    u16 domain = TypeOf(*s).domain;
    if (domain <= DOMAIN_SEA && domain != ownDomain) domains |= 1u << domain;
  }
  bonus += 5 * std::popcount(domains);
  return static_cast<u16>(std::min(bonus, 25));
}

u16 GetTerrainDefenceBonus(u16 party, u16 opponentMoveType, u16 mode) {
  const PartyRecord* p = Party(party);
  if (!p || mode == 0 || p->x >= MAP_SIZE || p->y >= MAP_SIZE) return 0;
  u16 moveType = TypeOf(*p).moveType;
  u16 terrain = GetMapCell(p->x, p->y)->terrain;
  // High-flying parties get nothing from the terrain. The other two tests keep the table lookup
  // inside its bounds.
  if (moveType == MOVETYPE_HIGH_AIR || moveType >= MOVETYPE_COUNT || terrain >= TERRAIN_COUNT) return 0;
  u16 bonus = GetTerrainTable()[terrain].defence[moveType];
  // Ground-level opponents meet the terrain twice over; ships and submarines do not.
  bool closeOpponent = opponentMoveType >= MOVETYPE_LOW_AIR && opponentMoveType <= MOVETYPE_AMPHIBIOUS;
  if (closeOpponent && moveType < MOVETYPE_SEA) bonus = static_cast<u16>(bonus * 2);
  return bonus;
}

u16 CalcDefenceValue(u16 mode, const WeaponRecord& opponent, u16 party, u16 nation, u16 opponentSlot,
                     u16& terrainBonus) {
  terrainBonus = GetTerrainDefenceBonus(party, opponent.moveType, mode);
  const PartyRecord* p = Party(party);
  if (!p) return 1;
  // Terrain is added before the experience factor, so experience raises both. With defence 40,
  // terrain 20 and rank base 170, the value is 60 * 117 / 100 = 70. Electronic-warfare cover of 55
  // percent then adds 38, making 108.
  std::int64_t value = (std::int64_t{TypeOf(*p).defence[Domain(opponent)]} + terrainBonus) *
                       (100 + GetRankBase(party) / 10) / 100;
  if (opponentSlot < WEAPON_SLOT_COUNT) {
    u16 kind = opponent.slots[opponentSlot].kind;
    // Cover counts only against slot kinds 5 and 6. Without a valid opposing slot there is no kind
    // to test, and the party gets no cover.
    if (kind == 5 || kind == 6) value += value * CoverPercent(party, nation) / 100;
  }
  // The lower limit of 1 matters because Evaluate divides attack values by this result.
  return static_cast<u16>(std::clamp<std::int64_t>(value, 1, MAX_ATTACK_VALUE));
}

u16 RollDamage(u16 value, u16 defence, u16 target, u16& rolled) {
  int r = NextRuleRandom();
  // Scales the value by 80 to 119 percent, rounding down. A value of 660 at 105 percent becomes
  // 693, and against defence 70 it costs 9 strength. The target never loses more than it has, and
  // an absent target loses 0.
  rolled = static_cast<u16>(std::min(value * (80 + r % 40) / 100, MAX_ATTACK_VALUE));
  const PartyRecord* t = Party(target);
  const u16 strength = t ? t->strength : 0;
  return std::min(static_cast<u16>(rolled / std::max<u16>(defence, 1)), strength);
}

namespace {

// distance decides the spread and the counter-fire; slotDistance the counter-fire's slot.
int Evaluate(u16 mode, u16 attacker, u16 defender, AttackResult& A, AttackResult& B, int indirect, u16 distance,
             u16 slotDistance) {
  const PartyRecord* a = Party(attacker);
  const PartyRecord* d = Party(defender);
  if (!a || !d) return 0;
  const WeaponRecord& aw = TypeOf(*a);
  const WeaponRecord& dw = TypeOf(*d);
  u16 slot = A.slot;
  // An ordinary attack with a slot of range 0 is refused even during planning. Planning and
  // indirect fire skip only the fuller test of readiness, ammunition and distance.
  if (mode == 0 && slot < WEAPON_SLOT_COUNT) {
    if (aw.slots[slot].range == 0) return 0;
    if (!g_planning && !indirect && !CanAttackWith(attacker, defender, slot)) return 0;
  }
  u16 spread = static_cast<u16>(distance == 1 ? RollCloseRangeSpread() : 80);
  u16 attackerNation = GetPartyNation(attacker);
  u16 bonus = mode == 0 ? CalcSupportBonus(attacker, attackerNation, defender) : 0;

  // The rolled value must be drawn before the forecast, since both calls consume random numbers.
  // Swapping them would give different battles from the same sequence.
  u16 rolledAttack = CalcAttackValue(attacker, defender, bonus, spread, slot);
  A.forecastValue = CalcAttackValue(attacker, defender, bonus, 1, slot);

  // The defender's answering slot is chosen before the defences because its kind decides whether
  // the attacker gets cover. It may be NO_INDEX, in which case no cover applies.
  u16 counterSlot = PickBestSlotAt(*d, Domain(aw), slotDistance, OWN_RANGE);
  u16 bonusA = 0, bonusB = 0;
  A.defence = CalcDefenceValue(1, dw, attacker, attackerNation, counterSlot, bonusA);
  B.defence = CalcDefenceValue(1, aw, defender, GetPartyNation(defender), slot, bonusB);
  A.terrainBonus = bonusA;
  B.terrainBonus = bonusB;

  const u16 defenderStrength = d->strength;
  const u16 attackerStrength = a->strength;
  u16 forecast = static_cast<u16>(A.forecastValue / B.defence);
  // Left uncapped, the forecast shows by how much an attack exceeds the defender's strength; the
  // rolled losses below stay capped either way.
  A.forecastLosses = g_uncapped ? forecast : std::min(forecast, defenderStrength);
  A.valid = 1;
  u16 rolled = 0;
  A.rolledLosses = std::min(RollDamage(rolledAttack, B.defence, defender, rolled), defenderStrength);
  A.rolledValue = rolled;
  A.kind = GetWeaponKind(attacker, slot);

  // Counter-fire belongs to ordinary attacks at distance 0 or 1. The defender's record still holds
  // its full strength here, so it answers as if the attacker's shot had cost it nothing. Otherwise
  // B keeps the zeros the caller put there, apart from its defence, terrain bonus and kind.
  if (mode == 0 && distance < 2 && CanWeaponHitParty(defender, attacker, counterSlot)) {
    u16 rolledCounter = CalcAttackValue(defender, attacker, 0, spread, counterSlot);
    // The distance, 0 or 1 at this point, doubles as the spread, and both values give the fixed
    // 100 percent of a forecast.
    B.forecastValue = CalcAttackValue(defender, attacker, 0, distance, counterSlot);
    B.slot = static_cast<u8>(counterSlot);
    B.forecastLosses = std::min(static_cast<u16>(B.forecastValue / A.defence), attackerStrength);
    B.valid = 1;
    B.rolledLosses = RollDamage(rolledCounter, A.defence, attacker, rolled);
    B.rolledValue = rolled;
  }
  B.kind = GetWeaponKind(defender, counterSlot);
  return 1;
}

}  // namespace

int EvaluateAttack(u16 mode, u16 attacker, u16 defender, AttackResult& A, AttackResult& B, int indirect) {
  const PartyRecord* a = Party(attacker);
  const PartyRecord* d = Party(defender);
  if (!a || !d) return 0;
  const u16 distance = Distance(*a, *d);
  // Indirect fire passes 2 as the fighting distance, which gives the wide spread and rules out
  // counter-fire even between neighbours. The true distance still selects the defender's slot.
  return Evaluate(mode, attacker, defender, A, B, indirect, indirect ? 2 : distance, distance);
}

int EvaluateAttackAt(u16 mode, u16 attacker, u16 defender, AttackResult& A, AttackResult& B, int indirect,
                     u16 distance) {
  return Evaluate(mode, attacker, defender, A, B, indirect, distance, distance);
}

void SetCombatPlanningFlag(u32 on) { g_planning = on; }
void SetCombatUncappedFlag(u32 on) { g_uncapped = on; }
u32 GetCombatPlanningFlag() { return g_planning; }
u32 GetCombatUncappedFlag() { return g_uncapped; }
