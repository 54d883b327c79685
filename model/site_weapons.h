// Site weapons: a missile base or a fortress fields a weapon party of its own for one action,
// armed from the site's stock; the party returns its ammunition to the site when the action
// ends.
#pragma once

#include "model/records.h"

// The first site weapon (category 53) whose armament mode 0 carries ammunition in its first slot;
// a missile base fields it plus the site's offset. 65535 when none.
u16 GetMissileBaseWeapon();
// The first site weapon with a cargo capacity. 65535 when none.
u16 GetFortressWeapon();
// The weapon a missile base or fortress fields; 65535 for other sites, or when the weapon is
// missing or the offset leads beyond the table.
u16 GetSiteWeapon(u16 site);

// Fields the weapon of a site of the current nation on its cell (x, y): the new party, or -1 when
// the site is no missile base or fortress of the current nation, is destroyed, has fielded its
// weapon this turn already, has an empty stock, or (a missile base) waits for its next launch.
// The occupant of the cell is not needed for the decision.
int CreateSiteWeaponParty(u16 x, u16 y, u16 occupant, u16 site);
// A site weapon party of the nation at (x, y), armed with the site's stock; -1 when the nation has
// no free party slot.
int CreatePartyAtSite(u16 x, u16 y, u16 weapon, u16 site, u16 nation);
// A site weapon party whose action ended goes back into its site, with the ammunition it has
// left; its record is cleared. 1 when the party was one.
int ReturnSiteWeaponParty(u16 party);
// Reloads the stock of a missile base or fortress and its turns between launches.
void RefillSiteStock(u16 site);
