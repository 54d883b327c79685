// The turn driver's flags: who holds the turn while the computer player or another machine acts.
#pragma once

#include "model/records.h"

// 1 while the computer player plays the current phase; clearing it also clears the phase-0 flag.
u32 GetThinkingFlag();
void SetThinkingFlag(u32 on);
// 1 while the computer player flies the guided missiles of phase 0.
u32 GetPhase0Flag();
void SetPhase0Flag(u32 on);
// 1: the computer also plays the local person's nations. The toggle works only off-line and
// answers the value it leaves.
u32 GetAutoPlay();
void ClearAutoPlay();
u32 ToggleAutoPlay();
// A network game's request to run the phase loop at the next idle step.
void SetAdvanceRequest();
u32 GetAdvanceRequest();
void ClearAdvanceRequest();
// 1 while the turn alert waits for the program to be activated.
u32 GetAlertFlag();
void SetAlertFlag(u32 on);

// 1 when the person may not act now: off-line while the computer thinks; in a network game on the
// host while it thinks, and whenever the current nation is not this machine's person's.
int IsInputBlocked();
