// Menus: made from a module's menu resource and read back. The menu bar, popup menus and the
// changes of items at run time come with the window layer.
#pragma once

#include "win/types.h"

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_HELP = 0x4000;

// Menu resource by number (MAKEINTRESOURCE) or name; null when the module has none by that id.
HMENU LoadMenu(HINSTANCE instance, LPCSTR menuName);
// Destroys the menu and its popups.
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
// The item's command id; 0xFFFFFFFF for a popup or a position beyond the end.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's text (MF_BYCOMMAND or MF_BYPOSITION), at most size - 1 bytes, without splitting a
// double-byte character; its length, or 0 when there is no such item.
int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flag);
// The item's flags (for a popup, its item count in the high byte); 0xFFFFFFFF when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flag);
