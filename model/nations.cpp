/*
 * Answers who owns a party, who plays a nation and what a nation sees, by arithmetic on indexes
 * and by reading the shared tables. Nation numbers start at 1 while table rows and mask bits start
 * at 0, so lookups shift by one, mostly through GetNationRecord, whose null result the predicates
 * turn into 0.
 */
#include "model/nations.h"

#include "model/net_mode.h"
#include "model/tables.h"

u16 GetPartyNation(u16 party) {
  if (party >= PARTY_COUNT) return NO_INDEX;
  // Parties lie in equal blocks by nation: index PARTIES_PER_NATION - 1 still gives 1,
  // PARTIES_PER_NATION gives 2.
  return static_cast<u16>(party / PARTIES_PER_NATION + 1);
}

u16 GetPartyNationOf(u16 party) { return GetPartyNation(party); }

NationRecord* GetNationRecord(unsigned nation) {
  if (nation < 1 || nation > NATION_COUNT) return nullptr;
  return GetNationTable() + (nation - 1);
}

int IsNationInPlay(unsigned nation) {
  const NationRecord* n = GetNationRecord(nation);
  return n && n->controller != NATION_CTRL_NONE && n->controller != NATION_CTRL_NOT_AT_WAR;
}

int IsLocalHumanController(unsigned controller) {
  if (IsOfflineGame()) return controller == NATION_CTRL_HUMAN || controller == NATION_CTRL_SECOND_HUMAN;
  // On the network the controller value itself carries the session slot, so slot 0 matches
  // NATION_CTRL_NETWORK exactly.
  return controller == NATION_CTRL_NETWORK + GetLocalSessionSlot();
}

int IsLocalHumanNation(unsigned nation) {
  const NationRecord* n = GetNationRecord(nation);
  return n && IsLocalHumanController(n->controller);
}

int IsComputerTurn() {
  const NationRecord* n = GetNationRecord(GetGameState()->nation);
  return n && n->controller == NATION_CTRL_COMPUTER;
}

u16 GetUserNation() {
  const NationRecord* nations = GetNationTable();
  for (u16 i = 0; i < NATION_COUNT; ++i) {
    if (nations[i].controller == NATION_CTRL_HUMAN) return static_cast<u16>(i + 1);
  }
  return NO_NATION;
}

u16 GetLocalPlayerNation() { return IsOfflineGame() ? 255 : GetLocalNetPlayerNation(); }

int CanNationSeeParty(u16 party, const u16* layerMasks, unsigned nation) {
  if (party >= PARTY_COUNT || !layerMasks) return 0;
  const PartyRecord& p = GetPartyTable()[party];
  if (p.weapon >= WEAPON_COUNT) return 0;
  // Tested before the nation's range, so with fog off even nation 0 gets 1.
  if (GetGameState()->fog == 0 || IsLocalHumanNation(nation)) return 1;
  if (nation < 1 || nation > NATION_COUNT) return 0;
  u16 layer = GetWeaponTable()[p.weapon].domain;
  // Keeps the index inside layerMasks; nation 3 then reads bit 2.
  if (layer >= LAYER_COUNT) return 0;
  return (layerMasks[layer] >> (nation - 1)) & 1;
}
