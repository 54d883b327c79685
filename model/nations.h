// Nations, controllers and parties: the small predicates the whole system asks.
#pragma once

#include "model/records.h"

// The nation 1..9 of a party index; 65535 for 65535 (and for any index beyond the table).
u16 GetPartyNation(u16 party);
u16 GetPartyNationOf(u16 party);

// The nation's record for nation 1..9, null otherwise.
NationRecord* GetNationRecord(unsigned nation);

int IsNationInPlay(unsigned nation);
int IsLocalHumanController(unsigned controller);
int IsLocalHumanNation(unsigned nation);
int IsComputerTurn();
// The first nation 1..9 played by the human user; 10 when there is none.
u16 GetUserNation();
// The 0-based nation of this machine's network player; 255 off-line.
u16 GetLocalPlayerNation();

// Whether nation can see party on a cell with these layer masks: always with fog off or for a
// nation played by a person here; else by the nation's bit in the layer of the party's domain.
int CanNationSeeParty(u16 party, const u16* layerMasks, unsigned nation);
