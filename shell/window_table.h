// The windows of the game by window index (WIN_): the handles of the open ones, their class names,
// and their placements saved into the settings and restored from them.
#pragma once

#include "model/settings_record.h"
#include "win/user.h"

// The window of an index, null when it is closed or the index is out of range.
HWND GetToolWindow(int index);
void SetToolWindow(int index, HWND window);
int IsToolWindowOpen(int index);
// The tool window (3) is hidden and shown as the person wants it; any other window is closed (its
// placement's show value 0) or opened (1). 1.
int ToggleToolWindow(int index);
// The person's wish for the tool window, which is hidden and shown rather than closed.
int GetToolWindowWanted();
void SetToolWindowWanted(int wanted);

// The class name of index 0..11 (null otherwise); 11 names a class no window registers.
const char* GetWinClassName(int index);

// Stores the window's position (popups and the frame on the screen, MDI children in their client)
// and, for the frame, the party table and the map view, its outer size. The show value is left.
void SaveWindowRect(int index);
// Moves the window to its stored placement; the frame is also sized and shown as stored.
void RestoreWindowRect(HWND window, int index);
