// The selected-party window: a small captioned popup of the frame (tool window 6) that shows the
// party the map has selected: its icon, names, strength, rank, fuel, readiness and movement. A
// party the current nation cannot see shows only the background. A click on the icon opens the
// party's details.
#pragma once

#include "model/records.h"
#include "win/gdi.h"
#include "win/user.h"

inline constexpr int PARTY_INFO_WIDTH = 208;  // client size
inline constexpr int PARTY_INFO_HEIGHT = 128;
inline constexpr WORD PARTY_INFO_BITMAP = 8002;
inline constexpr WORD ALLY_MARK_BITMAP = 176;     // 20 x 16, beside an ally's nation
inline constexpr WORD RANK_STEP_BITMAP = 8995;    // 8 x 14, one per tenth of the next rank

HWND CreatePartyInfoWindow(HWND owner);
// The window's outer size for its client size.
SIZE GetPartyInfoWinSize();
LRESULT PartyInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The party the window shows: the action state's party while one is selected, else the selected
// cell's party; 65535 for none.
u16 GetShownInfoParty();
// Whether the shown party is drawn: it has a unit type, is no site's weapon for the turn, and
// stands on a cell the current nation sees (in its domain's layer, or in any for ANY_LAYER).
int IsInfoPartyShown(u16 party, u16 layer);
// A left click at a point of the client area: the party whose details it opened, or 65535.
u16 PartyInfoClick(POINT point);
// Paints the window's client area from the background.
void PaintPartyInfo(HDC dc, HBITMAP background);
