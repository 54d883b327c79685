// Multiple-document windows: a frame, its MDICLIENT window and the document windows (MDI
// children) inside it. The client keeps the active child, the children's order, their icons
// along its bottom edge, and the window menu's list of children.
#pragma once

#include "win/user.h"

inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;

inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
inline constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;
inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;

// lpCreateParams of the MDICLIENT window. Children get ids from idFirstChild on; their titles
// are listed at the end of hWindowMenu (when given), and choosing one activates it.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
};

// WM_MDICREATE's lParam; the child's CREATESTRUCT carries a pointer to it. CW_USEDEFAULT places
// and sizes the child in a cascade. A child made with WS_MINIMIZE is shown as an icon and not
// activated; any other child is shown and activated.
struct MDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};

// The frame's default handling: WM_COMMAND of the window menu's child items, WM_SIZE filling the
// client, WM_SETFOCUS passed to the client; the rest goes to DefWindowProc.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default handling: minimise, maximise and restore inside the client, activation by
// click, WM_GETMINMAXINFO for the client's size, Ctrl+F4 closing, Ctrl+F6 the next child.
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 and Ctrl+F6 (Shift: the previous child) for the active child; TRUE when taken.
BOOL TranslateMDISysAccel(HWND client, MSG* message);
