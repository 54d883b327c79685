// The battle display as the frame and the host call it. The bodies in realfight.cpp stand in until
// the battle display is built.
#pragma once

#include "win/user.h"

// Made when the frame is created (the result is not looked at), stopped when it is destroyed.
bool InitRealFight(HINSTANCE instance, HWND frame);
void TermRealFight();
// The battle display's test dialog.
int OpenRealFightTestDialog(HWND frame);
