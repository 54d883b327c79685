/*
 * Reads the game tables and turns what it finds into answers for display: whose view is shown, a
 * colour for a number, a line of status text. Nothing is kept between calls and nothing in the
 * game is changed. A party or unit type index beyond its table gets a neutral result, so callers
 * may pass the marker of an empty row straight in.
 */
#include "windows/party_values.h"

#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/ui_messages.h"

u16 GetViewerNation() {
  if (!GetGameHost().IsGameOpen()) return 0;
  if (!IsOfflineGame()) return static_cast<u16>(GetLocalPlayerNation() + 1);
  const u16 current = GetGameState()->nation;
  const NationRecord* n = GetNationRecord(current);
  if (n && n->controller == NATION_CTRL_HUMAN) return current;
  return GetUserNation();
}

COLORREF GetPartyValueColor(HDC dc, u16 index, int kind) {
  const COLORREF text = GetTextColor(dc);
  if (kind == PARTY_VALUE_WEAPON) {
    if (index >= WEAPON_COUNT) return text;
    const WeaponRecord& w = GetWeaponTable()[index];
    if (w.moveType == MOVETYPE_HIGH_AIR) return text;
    if (w.abilities & (ABILITY_CROSS_SHALLOW_SEA | ABILITY_CROSS_SHOAL)) return WEAPON_CROSSES_SEA_COLOUR;
    if (w.abilities & (ABILITY_CROSS_RIVER | ABILITY_CROSS_DEEP_RIVER)) return WEAPON_CROSSES_RIVER_COLOUR;
    return text;
  }
  if (index >= PARTY_COUNT) return text;
  const PartyRecord& p = GetPartyTable()[index];
  if (p.weapon >= WEAPON_COUNT) return text;
  int value = 0, max = 0;
  switch (kind) {
    case PARTY_VALUE_STRENGTH: value = p.strength, max = FULL_STRENGTH; break;
    case PARTY_VALUE_READINESS: value = p.readiness, max = MAX_READINESS; break;
    case PARTY_VALUE_FUEL:
      if (p.mode >= ARMAMENT_MODE_COUNT) return text;
      value = p.fuel, max = GetWeaponTable()[p.weapon].modes[p.mode].maxFuel;
      break;
    default: return text;
  }
  // The limits are whole numbers, rounded down, and the low one is tested first. Readiness has a
  // maximum of 30: 6 is red, 7 to 18 brown, 19 plain. A maximum fuel of 4 gives limits of 0 and 2,
  // so 1 is already brown and 3 plain.
  if (max * 2 / 10 >= value) return VALUE_LOW_COLOUR;
  if (max * 6 / 10 < value) return text;
  return VALUE_MIDDLE_COLOUR;
}

int GetPartyStatusCodeOf(u16 status) {
  if (status & PARTYST_BROKEN) return PARTY_STATUS_BROKEN;
  if (status & PARTYST_UNDEPLOYED) return PARTY_STATUS_UNDEPLOYED;
  if (status & PARTYST_ACTED) return PARTY_STATUS_ACTED;
  if (status & PARTYST_ABOARD) return PARTY_STATUS_ABOARD;
  if (status & (PARTYST_STOWED | PARTYST_HANGAR)) return PARTY_STATUS_STOWED;
  if (status & PARTYST_CARRYING) return PARTY_STATUS_CARRYING;
  if (status & PARTYST_TRANSFORMED) return PARTY_STATUS_TRANSFORMED;
  return PARTY_STATUS_NONE;
}

int GetPartyStatusCode(u16 party) {
  return party < PARTY_COUNT ? GetPartyStatusCodeOf(GetPartyTable()[party].status) : PARTY_STATUS_NONE;
}

char* GetPartyStatusText(int code, char* out, int size) {
  // A code out of range becomes 0, which keeps the string number within 22854 to 22861.
  if (code < PARTY_STATUS_NONE || code > PARTY_STATUS_BROKEN) code = PARTY_STATUS_NONE;
  return LoadStringTo(IDS_PARTY_STATUS_FIRST + static_cast<UINT>(code), out, size);
}
