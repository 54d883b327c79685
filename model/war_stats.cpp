/*
 * Collects figures per nation and turn in one flat table and sums them for the results at the end
 * of the game. Writers reach the current turn's record through Current and do nothing when it
 * yields null; the sums walk the turns through ForTurnsToDate. The Add functions accumulate within
 * a turn, while the income and the two snapshots overwrite their fields, so repeating a snapshot
 * does not count anything twice. The ally questions read the nation and party tables instead of
 * the statistics.
 */
#include "model/war_stats.h"

#include <cstring>

#include "model/nations.h"
#include "model/tables.h"

namespace {

constexpr u16 FALLEN_MARK = 0x80;

WarStatsRecord* Current(unsigned nation) { return GetWarStatsRecord(nation, GetGameState()->turn); }

// The records of nation for turns 0..current turn, or nothing for a nation outside 1..9.
template <class F>
void ForTurnsToDate(unsigned nation, F f) {
  if (nation < 1 || nation > NATION_COUNT) return;
  unsigned last = GetGameState()->turn;
  // Together with the nation check above, this clamp keeps GetWarStatsRecord from returning null,
  // which the loop dereferences untested.
  if (last > MAX_TURN_LIMIT) last = MAX_TURN_LIMIT;
  for (unsigned t = 0; t <= last; ++t) f(*GetWarStatsRecord(nation, t));
}

// An index outside the weapon table costs 0: the count of a loss still rises, its value does not.
u32 WeaponCost(u16 weapon) { return weapon < WEAPON_COUNT ? GetWeaponTable()[weapon].cost : 0; }

bool HasParty(unsigned nation) {
  // The caller must pass a nation in 1..9. Parties lie in one block per nation, so nation 3 starts
  // at 2 x PARTIES_PER_NATION.
  const PartyRecord* p = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  for (int i = 0; i < PARTIES_PER_NATION; ++i) {
    if (p[i].weapon < WEAPON_COUNT && p[i].strength > 0) return true;
  }
  return false;
}

// Reads the other nation's mask, not this nation's own, so a one-sided alliance counts from the
// other side. For nation 3 the bit tested is bit 2.
bool CountsAsAlly(const NationRecord& other, unsigned nation) { return (other.alliance >> (nation - 1)) & 1; }

}  // namespace

WarStatsRecord* GetWarStatsRecord(unsigned nation, unsigned turn) {
  if (nation < 1 || nation > NATION_COUNT || turn > MAX_TURN_LIMIT) return nullptr;
  // Nation 2 at turn 5 is record 1 x 101 + 5 = 106.
  return GetWarStatsTable() + (nation - 1) * STATS_TURNS + turn;
}

void AddBattleFought(unsigned nation, u16 n) {
  if (WarStatsRecord* r = Current(nation)) r->battles = static_cast<u16>(r->battles + n);
}

void AddMachinesLost(unsigned nation, u16 count, u16 weapon) {
  if (WarStatsRecord* r = Current(nation)) {
    r->machinesLost = static_cast<u16>(r->machinesLost + count);
    r->machinesLostValue += count * WeaponCost(weapon);
  }
}

void AddPartyDestroyed(unsigned nation, u16 n) {
  if (WarStatsRecord* r = Current(nation)) r->partiesLost = static_cast<u16>(r->partiesLost + n);
}

void AddEnemyPartyDestroyed(unsigned nation, u16 n) {
  if (WarStatsRecord* r = Current(nation)) r->enemiesDestroyed = static_cast<u16>(r->enemiesDestroyed + n);
}

void AddSitesCaptured(unsigned nation, u16 n) {
  if (WarStatsRecord* r = Current(nation)) r->sitesCaptured = static_cast<u16>(r->sitesCaptured + n);
}

void AddSpending(unsigned nation, u32 amount) {
  if (WarStatsRecord* r = Current(nation)) r->spending += amount;
}

void AddProductionCost(unsigned nation, u32 amount) {
  if (WarStatsRecord* r = Current(nation)) r->productionCost += amount;
}

void SetTurnIncome(unsigned nation, u32 income) {
  if (WarStatsRecord* r = Current(nation)) r->income = income;
}

void SnapshotSitesOwned(unsigned nation) {
  WarStatsRecord* r = Current(nation);
  if (!r) return;
  // A record was found, so the nation is already known to be in 1..9 and the index is valid.
  const NationRecord& n = GetNationTable()[nation - 1];
  u16 sum = 0;
  for (int i = 0; i < SITE_TYPE_COUNT; ++i) sum = static_cast<u16>(sum + n.siteCounts[i]);
  r->sitesOwned = sum;
}

void SnapshotParties(unsigned nation) {
  WarStatsRecord* r = Current(nation);
  if (!r) return;
  const PartyRecord* p = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  u16 count = 0;
  u32 value = 0;
  for (int i = 0; i < PARTIES_PER_NATION; ++i) {
    // Empty rows and parties without strength add to neither figure. A party of strength 10 whose
    // unit type costs 300 adds 1 to the count and 3,000 to the value.
    if (p[i].weapon == NO_INDEX || p[i].strength == 0) continue;
    ++count;
    value += p[i].strength * WeaponCost(p[i].weapon);
  }
  r->parties = count;
  r->partyValue = value;
}

void ClearWarStats() { std::memset(GetWarStatsTable(), 0, WAR_STATS_TABLE_SIZE); }

u32 SumSpending(unsigned nation) {
  u32 sum = 0;
  ForTurnsToDate(nation, [&](const WarStatsRecord& r) { sum += r.spending; });
  return sum;
}

u32 SumSpendingToDate(unsigned nation) { return SumSpending(nation); }

u16 SumPartiesDestroyed(unsigned nation) {
  u16 sum = 0;
  // The sum is cut to 16 bits at each step, so it wraps at 65,536 like the fields it adds.
  ForTurnsToDate(nation, [&](const WarStatsRecord& r) { sum = static_cast<u16>(sum + r.partiesLost); });
  return sum;
}

u16 GetPartiesDestroyed(unsigned nation) { return SumPartiesDestroyed(nation); }

u16 SumEnemyPartiesDestroyed(unsigned nation) {
  u16 sum = 0;
  ForTurnsToDate(nation, [&](const WarStatsRecord& r) { sum = static_cast<u16>(sum + r.enemiesDestroyed); });
  return sum;
}

u16 GetEnemyPartiesDestroyed(unsigned nation) { return SumEnemyPartiesDestroyed(nation); }

u32 SumSitesCapturedToDate(unsigned nation) {
  u32 sum = 0;
  ForTurnsToDate(nation, [&](const WarStatsRecord& r) { sum += r.sitesCaptured; });
  return sum;
}

int HasNoFallenEnemy(unsigned nation) {
  // A nation outside the table has no enemies to look at, which gives the same answer as none
  // fallen.
  if (nation < 1 || nation > NATION_COUNT) return 1;
  const NationRecord* nations = GetNationTable();
  for (unsigned other = 1; other <= NATION_COUNT; ++other) {
    const NationRecord& n = nations[other - 1];
    if (other != nation && !CountsAsAlly(n, nation) && (n.fallen & FALLEN_MARK)) return 0;
  }
  return 1;
}

void FormatFullWidthNumber(i32 n, char* out) {
  static constexpr const char* kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  // A 32-bit value has at most 10 decimal digits. With the sign that makes 11 characters, 22 bytes
  // in Shift-JIS and 23 with the terminator, within the 24 the caller provides.
  char digits[12];
  int count = 0;
  // Through an unsigned value, so the most negative number has its digits too.
  u32 v = n < 0 ? 0u - static_cast<u32>(n) : static_cast<u32>(n);
  // Digits come out lowest first and are appended backwards: 305 is stored as 5, 0, 3. The loop
  // runs once even for 0, which therefore prints one digit.
  do {
    digits[count++] = static_cast<char>(v % 10);
    v /= 10;
  } while (v != 0);
  out[0] = '\0';
  if (n < 0) std::strcat(out, "－");
  while (count > 0) std::strcat(out, kDigits[static_cast<int>(digits[--count])]);
}

const char* GetAllyStatusText(unsigned nation) {
  bool anyAlly = false, anyStanding = false;
  if (nation >= 1 && nation <= NATION_COUNT) {
    const NationRecord* nations = GetNationTable();
    for (unsigned other = 1; other <= NATION_COUNT; ++other) {
      const NationRecord& n = nations[other - 1];
      if (other == nation || !CountsAsAlly(n, nation)) continue;
      anyAlly = true;
      // One ally that stands is enough for the favourable text; an ally without a party of any
      // strength counts as lost even if it is not marked fallen.
      anyStanding |= !(n.fallen & FALLEN_MARK) && HasParty(other);
    }
  }
  // An invalid nation also ends here, since the loop never ran.
  if (!anyAlly) return "ユーザー担当国と同盟を結んでいた国はない";
  return anyStanding ? "ユーザー担当国と同盟を結んでいた国は健在" : "ユーザー担当国と同盟を結んでいた国は全滅";
}

int WarStatsStubTrue() { return 1; }

int ReturnTrue() { return 1; }
