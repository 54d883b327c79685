// The dialogs of the unit commands about weapons: the armament pack choice, the read-only
// armament of a site's weapon, the weapon slot choice of an attack or launch and the fire-target
// choice on a cell with a site and a party. Each is modal, owned by the main frame and centred.
#pragma once

#include "model/records.h"

// Controls of the armament dialogs: slot s's name 3586 + s, its attack values by target domain k
// in the row that starts at kArmsAttackRows[s]; pack m's radio 3611 + m, its ammunition for slot k
// ArmsPackAmmoId(m, k), its fuel 3615 + 6 m + 4 and movement 3615 + 6 m + 5; the site weapon's
// stock 3615.
inline constexpr int ID_ARMS_SLOT_NAME = 3586;
inline constexpr int kArmsAttackRows[WEAPON_SLOT_COUNT] = {3591, 3596, 3601, 3606, 3639};
inline constexpr int ID_ARMS_PACK = 3611;
inline constexpr int ID_ARMS_STOCK = 3615;
constexpr int ArmsPackAmmoId(int m, int k) { return k < 4 ? 3615 + 6 * m + k : 3644 + m; }
constexpr int ArmsPackFuelId(int m) { return 3615 + 6 * m + 4; }
constexpr int ArmsPackMovementId(int m) { return 3615 + 6 * m + 5; }
// The weapon choice's slot buttons, and the fire-target choice's buttons.
inline constexpr int ID_WEAPON_SLOT = 3578;
inline constexpr int ID_TARGET_SITE = 3623;
inline constexpr int ID_TARGET_PARTY = 3624;

// The pack 0..3 chosen for the party (OK without a change keeps its present pack), or 65535 on
// cancel. A pack without any ammunition cannot be chosen.
u16 SelArmsPack(u16 party);
// The armament of a site's weapon, its ammunition being the site's stock byte; 1 at once while one
// is open, or for a unit type beyond the table.
int OpenArmsInfo(int stock, u16 weapon);
// The slot 0..4 the person chooses to attack (mode 0) or fire at (mode 1) the target party, or,
// for 65535, the clicked target cell of the action state; 65535 on cancel. The attacker stands on
// the action state's destination; a slot is offered only with rounds left, the target in its range
// and its kind of shot (a gun to attack, a missile to fire, a missile that bombs buildings at a
// site), and after a move only at range 1. The party details stay closed meanwhile.
u16 SelWeapon(u16 attacker, u16 target, int mode);
// 1 to fire at the site, 0 at the party; it cannot be cancelled.
int SelShootTarget();
