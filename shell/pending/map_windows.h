// The tool-window manager and the map windows (map view, command, tool and HQ windows, status
// pane) as the frame and the host call them. Their bodies in map_windows.cpp stand in until the
// windows are built.
#pragma once

#include "win/user.h"

// Makes the window of an index when it is not open (the tool window also sets its wanted flag,
// the map view also makes the command window); 1.
int OpenToolWindow(int index);
// Destroys the window of an index when it is open and clears its entry; 1.
int CloseToolWindow(int index);
// Hides the command window and disables the tool palette before a modal dialog (restore 0), and
// undoes it after (1).
void HideToolsForModal(int restore, int x);
// WM_MOVE of a palette: snaps it to the other palettes unless its own snap moved it; 1 when moved.
int OnPaletteMove(HWND window);

// The map view.
void RedrawMap();
int GetZoomMode();  // 1 for 32-pixel cells
void ToggleZoom();
int IsMapViewMinimised();
HWND GetMapChild();
void SetViewTitle(const char* title);

// Window classes of the map windows, registered at start-up; 0 ends the start.
int RegisterStatusBarClass(HINSTANCE instance);
int RegisterViewMapClass(HINSTANCE instance);
LRESULT HQWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ViewFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
