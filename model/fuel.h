// Fuel: aircraft burn half their movement points for every turn they stay idle and at least as
// much for every move, and crash when it runs out.
#pragma once

#include "model/records.h"

// The fuel a move of this cost takes: the cost itself, raised to half the armament mode's
// movement points for a fixed-wing aircraft (movement type 0 and not VTOL).
u16 HalfFuelNeed(u16 weapon, u16 mode, u16 cost);

// End of the current nation's turn: its idle aircraft in the open burn fuel and crash at 0; then
// the nation's parties lose their acted mark and the sites their fielded flag.
void ConsumeFuel();
// Clears the acted mark of the current nation's parties and the fielded flag of every site.
void ClearMovedFlags();

// An aircraft in the open (movement type 0 or 1, not stowed, in a hangar or aboard) crashes: the
// notice (not for a computer nation), the machines and the party counted as lost, the party
// deleted with its cargo. Any other party only runs dry. 1 when it crashed.
int CrashParty(u16 party);
// The fuel of a move that ended: what is left when there is more than the need; otherwise the
// party crashes (an aircraft, which also leaves its cell) or runs dry. 1 when it crashed.
int ChargeMoveFuel(u16 party, u16 cost);
