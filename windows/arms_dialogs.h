// The dialogs of the unit commands about weapons: the armament pack choice, the read-only
// armament of a site's weapon, the weapon slot choice of an attack or launch and the fire-target
// choice on a cell with a site and a party. Each is modal, owned by the main frame and centred.
#pragma once

#include "model/records.h"

// The pack 0..3 chosen for the party, or 65535 on cancel.
u16 SelArmsPack(u16 party);
// The armament of a site's weapon, its ammunition being the site's stock byte; 1 at once while one
// is open, or for a unit type beyond the table.
int OpenArmsInfo(int stock, u16 weapon);
// The slot 0..4 the person chooses to attack (mode 0) or fire at (mode 1) the target party, or,
// for 65535, the clicked target cell of the action state; 65535 on cancel.
u16 SelWeapon(u16 attacker, u16 target, int mode);
// 1 to fire at the site, 0 at the party.
int SelShootTarget();
