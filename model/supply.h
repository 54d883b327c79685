// Supply and replenishment, phases 2 and 3 of a nation's turn: parties recover readiness and
// refill fuel and ammunition aboard carriers, in sites and next to supply units; parties in
// their own bases are offered new machines.
#pragma once

#include "model/records.h"

// Phase 2 only, for each party of the current nation in slot order: readiness recovers unless
// the party fought this turn (whose mark is cleared), then a party aboard a carrier or stowed in a
// site refills, and a party that takes supply from neighbours refills from the first supply unit
// of its nation around it that serves its domain, which spends one of its stock.
void Phase2Supply();
// Phase 3 only: each party of the current nation in a hangar of its own nation's site, or aboard
// a carrier in such a hangar where the site takes it, is offered replenishment when it is below
// full strength.
void Phase3Replenish();

// Fuel and every slot's ammunition up to the maxima of the party's armament mode; 1 when any
// value rose.
int RefillParty(u16 party);
// A supply unit's stock: the ammunition of the first slot of its unit type that carries supplies
// (slot kind 8); 0 without one.
u16 GetSupplyStock(const PartyRecord& party);
void SetSupplyStock(PartyRecord& party, u16 amount);
// 1 when the site's type takes the party's unit type: cities ground and low air (and high air
// that may use them), a port ships and submarines, an airport aircraft, a tunnel ground units, a
// fortress the unit types marked for it.
int CanPartyUseSite(u16 site, u16 party);
