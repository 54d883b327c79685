// The replenishment question: a party's machines bought back at its base, with the cost and the
// funds left; auto-play accepts it by itself after half a second.
#pragma once

#include "model/replenishment.h"
#include "win/user.h"

inline constexpr UINT_PTR TIMER_REPLENISH = 8590;
inline constexpr UINT REPLENISH_AUTO_MS = 500;

// Controls of the dialog.
enum : int {
  ID_REPLENISH_COST = 21006,
  ID_REPLENISH_MACHINES = 21052,  // "7→10"
  ID_REPLENISH_BALANCE = 21057,
  ID_REPLENISH_STRIP = 21071,
  ID_REPLENISH_PICTURE = 21072,
  ID_REPLENISH_WEAPON = 21075,
  ID_REPLENISH_PARTY = 21076,
};
inline constexpr int REPLENISH_STRIP_WIDTH = 184, REPLENISH_STRIP_HEIGHT = 18;

// 1 for OK (or auto-play's own answer), 0 for Cancel and the close box; placed beside the party's
// hex, kept on the screen.
int OpenReplenishDialog(HWND parent, const ReplenishRequest& request);
