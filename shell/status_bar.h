// The status pane window class "QM_StatusBar": one line of text on light grey, left, centred or
// right (the style's low two bits), with a sunken frame on its border under style bit 0x8000. The
// map view's two panes are of this class; its status pane is subclassed to show the map's status
// text in a colour of its own.
#pragma once

#include "win/gdi.h"
#include "win/user.h"

inline constexpr char kStatusBarClass[] = "QM_StatusBar";
inline constexpr DWORD STATUSBAR_CENTRE = 0x1;
inline constexpr DWORD STATUSBAR_RIGHT = 0x2;
inline constexpr DWORD STATUSBAR_SUNKEN = 0x8000;
inline constexpr int STATUS_TEXT_SIZE = 256;

// 0 ends the start.
int RegisterStatusBarClass(HINSTANCE instance);
LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Subclasses a pane as the map view's status pane; its text starts as " " in black.
void MakeStatusStrip(HWND pane);
LRESULT StatusStripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The map view's status text (at most 255 bytes, cut on a character boundary) in a colour; the
// pane repaints when it exists.
void SetMapStatusText(const char* text, COLORREF colour);
const char* GetMapStatusText();
