// The battle display: an attack shown as a short scene in two borderless windows side by side,
// the attacker's on the left and the defender's on the right, drawn by a thread of its own at 30
// frames a second for five seconds, while the interface thread waits.
//
// The frame calls InitRealFight from its WM_CREATE and TermRealFight from its WM_DESTROY (after
// posting RFM_DESTROY to both scene windows), passes UM_SET_FIGHT_DIALOG and UM_FIGHT_DONE to
// RealFightFrameMessage, and its GameHost::ShowRealFight calls ShowRealFight with itself.
#pragma once

#include "model/attack.h"
#include "win/user.h"

// Reads the rf folder's unit data table and makes the sound device, the font, the two scene
// windows (owned by the frame) with their pictures, the start event and the drawing thread. False
// at the first step that fails; what was made stays until TermRealFight, and no scene is shown.
bool InitRealFight(HINSTANCE instance, HWND frame);
// Ends a scene that runs, stops the drawing thread (waiting for it a bounded time) and frees only
// what the set-up made. Harmless without a set-up and when called twice.
void TermRealFight();
// 1 when the set-up succeeded and scenes can be shown.
bool IsRealFightReady();

// Shows the battle of the record as a scene and returns when it has ended (a click on either window
// ends it at once), with the frame disabled and the interface thread dispatching meanwhile. Shows
// nothing when the set-up failed, the program is not the active application, the frame is
// minimised, either party is no real party, or neither side fired an arm that can hit the other.
// Draws no random number of the rules. Returns 1.
int ShowRealFight(HWND frame, const BattleForecastRecord* battle);

// The frame's handling of UM_SET_FIGHT_DIALOG and UM_FIGHT_DONE: true when the message was one of
// them (the frame then returns 0).
bool RealFightFrameMessage(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
