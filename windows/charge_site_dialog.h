// The campaign's nation choice (担当国選択): before the briefing of a campaign the person chooses
// the nation in charge among BLUE, RED, GREEN and YELLOW. And the start hook every game runs over
// the nine nations.
#pragma once

#include "model/records.h"
#include "win/user.h"

inline constexpr int CHARGE_BLUE = 20006;  // .. 20009 YELLOW: nations 1..4
inline constexpr int CHARGE_YELLOW = 20009;
inline constexpr int CHARGE_OK = 20001;
inline constexpr int CHARGE_CANCEL = 20002;

// The modal choice between the tool windows' hide and restore: the nation chosen (1..4) on OK, 0
// for the second button or the close box (the game start then offers the scenarios again).
int OpenChargeSiteDialog(HWND parent);
inline int SelChargeSite(HWND parent) { return OpenChargeSiteDialog(parent); }

// Runs the per-nation hook over the nine nation records in nation order.
void ForEachNationHook();
// The hook: nothing is done to a nation when a game is set up.
void NationHook(NationRecord& record);
