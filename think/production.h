// The computer's purchases at the end of its turn: one of the map's five production profiles is
// chosen from the nation's free sites and the turn, and its entries (up to three alternative
// unit categories each) are bought, sweep after sweep while a sweep buys anything, until the
// nation has 200 parties.
#pragma once

#include "model/records.h"

// A unit type the computer may buy (WeaponRecord +346).
inline constexpr u16 PRODUCTION_COMPUTER = 0x2;
inline constexpr int PROFILE_ENTRY_COUNT = 80;
inline constexpr int PROFILE_NONE = 5;

void GoThinkProduction(MoveGridCell* grid, u8* work);
void SelThinkProduction();
int SelProductionProfile();
int FindProducibleWeapon(u16 category, u16& weapon, u16& site);
// The party bought, or 65535 when none was made.
u16 BuyThinkUnit(u16 site, u16 weapon);
u32 GetThinkPrice(u16 weapon);
int IsThinkNationFull();
// Profile p of the map's production list (240 bytes).
const u8* GetProductionProfile(int profile);
