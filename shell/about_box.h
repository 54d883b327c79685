// The about box (command 2043, dialog 181): the program's icon, name, version and notes.
#pragma once

#include "win/dialog.h"

inline constexpr int ABOUT_NAME = 1801;
inline constexpr int ABOUT_VERSION = 1802;

// Runs the box modally with the frame as owner, the palettes hidden around it. 1.
int OpenAboutDialog(HWND frame);
// OK or closing the box ends it with 1.
INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
