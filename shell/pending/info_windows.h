// The information windows as the frame and the host call them: the briefing, the acting window and
// the classes of the information windows. Their bodies in info_windows.cpp stand in until the
// windows are built.
#pragma once

#include "model/records.h"
#include "win/user.h"

// The briefing dialog in a mode (2: the conditions of the running game).
int OpenBriefingDialog(HWND frame, int mode);
// Shows the acting window again while a computer nation moves.
void ShowActingWindow();
// Progress 0..100 to the acting window; -1 closes it. Answers 1.
int SetActingProgress(i16 percentage);
// The weapon details sheet of a unit type (the production dialog's Info); its result.
int OpenWeaponDetailsDialog(HWND parent, u16 weapon);

// Window classes of the information windows, registered at start-up; 0 ends the start.
int RegisterPartyWindowClasses();
int RegisterProgressWindowClass();
int RegisterNationWindowClass();
int RegisterTerrainWindowClass();
int RegisterWeaponInfoClass();
// The information windows by window index, entered into the window table; null until built.
HWND CreatePartyWindow(HWND mdiClient);
HWND CreateProgressWindow(HWND mdiClient);
HWND CreatePartyInfoWindow(HWND frame);
HWND CreateTerrainInfoWindow(HWND frame);
HWND CreateNationWindow(HWND mdiClient);
HWND CreateWeaponInfoWindow(HWND mdiClient);
HWND CreateTerrainWindow(HWND mdiClient);
LRESULT PartyInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TerrainInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
