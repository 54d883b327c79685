// Common controls: the tab control and tooltips, and WM_NOTIFY, by which they tell their parent.
// (The progress bar is with the other controls in win/controls.h.)
#pragma once

#include "win/controls.h"

inline constexpr UINT WM_NOTIFY = 0x004E;

// WM_NOTIFY's lParam begins with this header; wParam is the control's id.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

inline constexpr DWORD ICC_BAR_CLASSES = 0x0004;
inline constexpr DWORD ICC_TAB_CLASSES = 0x0008;
inline constexpr DWORD ICC_PROGRESS_CLASS = 0x0020;
inline constexpr DWORD ICC_WIN95_CLASSES = 0x00FF;
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
// The layer's classes are always known; these only say so.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Tab control: a row of tabs over a display area. A click on another tab (or Left and Right with
// the focus) sends TCN_SELCHANGING (a non-zero answer keeps the old tab) and then TCN_SELCHANGE;
// TCM_SETCURSEL changes the tab without telling. The pages are the parent's own windows.
inline constexpr const char* WC_TABCONTROL = "SysTabControl32";
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;
struct TCITEM {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;  // TCM_GETITEM copies at most cchTextMax - 1 bytes into it
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};
inline int TabCtrl_InsertItem(HWND tab, int index, const TCITEM* item) {
  return static_cast<int>(SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
inline int TabCtrl_GetCurSel(HWND tab) { return static_cast<int>(SendMessage(tab, TCM_GETCURSEL, 0, 0)); }
inline int TabCtrl_SetCurSel(HWND tab, int index) {
  return static_cast<int>(SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}
inline int TabCtrl_GetItemCount(HWND tab) { return static_cast<int>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)); }
// bLarger FALSE: the display area of a window rectangle; TRUE: the window for a display area.
inline void TabCtrl_AdjustRect(HWND tab, BOOL larger, RECT* rect) {
  SendMessage(tab, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}

// Tooltips: a topmost popup that shows a tool's text once the mouse has rested on the tool for
// the initial delay, and hides it when the mouse leaves, a button is pressed or the tip has
// shown for the pop-up delay. A tool is a window (TTF_IDISHWND: uId is the window) or a
// rectangle of a window's client area; TTF_SUBCLASS lets the tooltip watch the tool's mouse
// messages itself, else the owner relays them with TTM_RELAYEVENT.
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr WPARAM TTDT_AUTOMATIC = 0;
inline constexpr WPARAM TTDT_RESHOW = 1;
inline constexpr WPARAM TTDT_AUTOPOP = 2;
inline constexpr WPARAM TTDT_INITIAL = 3;
struct TOOLINFO {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;  // the window that holds the tool (with TTF_IDISHWND: the tool's parent)
  UINT_PTR uId;
  RECT rect;  // client coordinates of hwnd, for a rectangle tool
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
};
