// The windows of the game by window index (WIN_): the handles of the open ones, their class names,
// their placements saved into the settings and restored from them, and the manager that creates,
// closes, hides and messages them: the palettes (popups of the frame) and the MDI children.
#pragma once

#include "model/records.h"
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

// A palette of an index: a popup owned by owner with a caption of title and extra styles, sized to
// its client area, shown without activation when show is set; null (after message 116, captioned
// with its class) when it cannot be made.
HWND CreatePaletteWindow(int index, const char* title, int clientWidth, int clientHeight, HWND owner, DWORD style,
                         bool show);

// Makes the window of an index when it is not open (the tool window also sets its wanted flag,
// the map view also makes the command window) and marks it shown; 1.
int OpenToolWindow(int index);
// Destroys the window of an index when it is open (the MDI children through the client; the chat
// is asked to close itself) and clears its entry; 1 for a window that was closed already.
int CloseToolWindow(int index);
// The last visibility ShowToolWindows gave (1 from the window's creation on).
int GetToolWindowShown(int index);
// Sends to the window when it exists, else 0.
LRESULT SendToToolWindow(int index, UINT message, WPARAM wParam, LPARAM lParam);
// Sends to every window but the command window and the chat.
void BroadcastToToolWindows(UINT message, WPARAM wParam, LPARAM lParam);
// UM_REFRESH with the refresh flag as wParam: to one window, or to every window that shows the
// game (after which the flag is cleared).
void SetRefreshFlag(int flag);
void RefreshToolWindow(int index);
void RefreshEveryToolWindow();
// UM_NATION_CHANGED to every window (wParam the nation), or to the tool window with the current
// nation.
void NotifyNationChangedAll(u32 nation, u32 lParam);
void NotifyNationChanged();
// The palettes and the party, status and nation windows go (the map view and the weapon and
// terrain lists stay).
void CloseAllToolWindows();
// A game's windows: the tool window, then those the settings record as open.
void OpenSavedToolWindows();
void CloseWeaponAndTerrainWindows();

// Around a modal dialog (restore 0 before, 1 after): the tool palette's buttons disabled and the
// command window hidden, then both as they were. x 1 in a network game restores only for a person
// here. Nothing while the computer holds the turn off-line.
void HideToolsForModal(int restore, int x);
// Shows (1) or hides (0) the command window beside the selected destination; while it shows, the
// tool palette's buttons are disabled (unless the production dialog runs).
void SetCommandWindowVisible(int on);
int IsCommandWindowShown();
// Hides (0) the palettes and the MDI children during a computer turn, and shows them again (1,
// without activating them).
void ShowToolWindows(int on);

// Set while a palette is moved by its snap, so that the move it makes is not snapped again.
void SetSnapping(int on);
int IsSnapping();
