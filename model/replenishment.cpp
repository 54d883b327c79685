/*
 * Prices the machines a party lacks, asks the local player in an offline game, then charges the
 * nation and raises the strength. Every refusal comes before the first write here, so a result of
 * 0 means this code has changed neither.
 */
#include "model/replenishment.h"

#include "model/driver_flags.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/war_stats.h"

// The count drops by one until the funds cover it, so a unit cost of 0 needs no special case. With
// 4 machines short, rate 5, cost 300 and funds 1000, 1200 is too much and the quote is 3 for 900.
ReplenishQuote ComputeReplenishment(u16 strength, u16 rate, u16 unitCost, u32 funds) {
  u32 n = strength < FULL_STRENGTH ? FULL_STRENGTH - strength : 0;
  if (rate < n) n = rate;
  while (n > 0 && funds < unitCost * n) --n;
  return {static_cast<u16>(n), unitCost * n};
}

int ReplenishParty(u16 party) {
  if (party >= PARTY_COUNT) return 0;
  PartyRecord& p = GetPartyTable()[party];
  NationRecord* nation = GetNationRecord(GetPartyNation(party));
  if (p.weapon >= WEAPON_COUNT || !nation) return 0;
  const WeaponRecord& w = GetWeaponTable()[p.weapon];
  const ReplenishQuote q = ComputeReplenishment(p.strength, w.replenish, w.cost, nation->funds);
  if (q.machines == 0) return 0;

  // The other machines of a network game replenish the party without a question, so this one
  // asks none either: an answer here would split the tables.
  if (IsLocalHumanController(nation->controller) && IsOfflineGame()) {
    GetGameHost().BlinkCell(p.x, p.y);
    const ReplenishRequest request = {party, nation->funds - q.cost, p.strength, q.machines, q.cost};
    if (IsInputBlocked() || GetGameHost().OpenReplenishDialog(request) != 1) return 0;
  }
  // The quote was capped by the funds, which keeps the unsigned subtraction from wrapping.
  AddSpending(GetPartyNation(party), q.cost);
  nation->funds -= q.cost;
  p.strength = static_cast<u16>(p.strength + q.machines);
  return 1;
}
