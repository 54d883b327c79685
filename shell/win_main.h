// The program's entry: the installation and single-instance checks, the display check, every
// long-lived object made in a fixed order, the one message loop of the user-interface thread, and
// the shut-down in reverse order.
#pragma once

#include "win/user.h"

// 0 when the start is given up, else the exit code of the WM_QUIT that ended the loop. The command
// line and the show command are not used.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The named mutex of the installation, or null (and nothing made) when another copy runs.
HANDLE CheckSingleInstance();
// 1 to go on, 0 when the person ends the start on a screen that is too small.
int CheckDisplaySize();
// 1 when the screen is narrower than 640 pixels and lower than 480 pixels.
int IsScreenTooSmall();

HINSTANCE GetInstance();
void SetInstance(HINSTANCE instance);
