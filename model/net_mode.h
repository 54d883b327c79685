// Whether the game is off-line, and who this machine is in a network game.
#pragma once

#include "model/records.h"

// The off-line flag of the network-mode record (1 when the tables are not allocated).
u32 IsOfflineGame();
void SetOfflineGame(u32 offline);

// This machine's session slot and its player's 0-based nation, set by the network layer
// (255 when none).
void SetLocalNetPlayer(u32 slot, u16 nation0);
u32 GetLocalSessionSlot();
// 1 when this machine runs the rules: off-line, or the session's host (slot 0).
int IsOfflineOrHost();
u16 GetLocalNetPlayerNation();
