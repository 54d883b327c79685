// Menus: made from a module's menu resource or at run time, changed, read back, shown as a
// window's menu bar or as a popup menu, and the accelerator tables that stand for their items.
#pragma once

#include "win/types.h"

struct RECT;
struct MSG;

// Messages of the menu loop to the owner window: WM_INITMENU (wParam the menu) when the loop
// starts, WM_INITMENUPOPUP (wParam the popup, lParam its position and TRUE in the high word for
// the system menu) before each popup opens, WM_MENUSELECT as the selection moves.
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_HELP = 0x4000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;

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

// Menus made at run time: an empty menu bar or popup menu. A popup appended with MF_POPUP (the id
// is its handle) belongs to the menu from then on; an MF_OWNERDRAW item keeps the text pointer as
// its item data, and its owner measures and draws it (WM_MEASUREITEM, WM_DRAWITEM with ODT_MENU).
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Inserts before the item (MF_BYCOMMAND or MF_BYPOSITION); a position of -1 or past the end appends.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Replaces the item; FALSE for a missing one, which changes nothing.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// DeleteMenu destroys the popup of the item, RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Both return the item's previous state (MF_GRAYED | MF_DISABLED, MF_CHECKED), or 0xFFFFFFFF for
// a missing item, which is ignored. By command, the popups are searched too.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// The item data of an owner-drawn item (0 when missing).
UINT_PTR GetMenuItemData(HMENU menu, UINT item, UINT flag);

// The window's own copy of the system menu (Restore, Move, Size, Minimize, Maximize, Close,
// SC_ ids), which the window may change; revert TRUE throws the copy away and returns null.
// Choosing an item sends WM_SYSCOMMAND with its id.
HMENU GetSystemMenu(HWND window, BOOL revert);

// TrackPopupMenu: shows the popup at a screen point and runs its loop until an item is chosen or
// the menu is dismissed (Esc, a click outside). The owner gets WM_INITMENU and WM_INITMENUPOPUP
// for every popup opened, and WM_COMMAND for the chosen item (posted), or with TPM_RETURNCMD
// nothing and the command as the result. A dismissed menu sends nothing and returns 0.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// Ends the menu loop of this thread that is running, as a dismissal.
BOOL EndMenu();

// Turns a key message that matches an entry of the table (virtual key with exactly its Ctrl,
// Shift and Alt, or a character) into WM_COMMAND (1 in the high word of wParam) sent to the
// window; TRUE when the message matched, and is then not to be dispatched. When the window's
// menu bar holds the command, WM_INITMENU and WM_INITMENUPOPUP for the popup that holds it come
// first, and a command whose item is then greyed or disabled is not sent. SC_ commands of the
// system menu go as WM_SYSCOMMAND.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message);
