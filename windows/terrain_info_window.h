// The selected-terrain window: a small captioned popup of the frame (tool window 7) that shows the
// selected cell: its terrain or site tile in the owner's colours, the terrain's name, the owner,
// and a site's sight, income, durability and capture points left. A click on the tile of a
// missile base or fortress shows its weapon's armament.
#pragma once

#include "model/records.h"
#include "win/gdi.h"
#include "win/user.h"

inline constexpr int TERRAIN_INFO_WIDTH = 160;  // client size
inline constexpr int TERRAIN_INFO_HEIGHT = 84;
inline constexpr WORD TERRAIN_INFO_BITMAP = 8003;

HWND CreateTerrainInfoWindow(HWND owner);
SIZE GetTerrainInfoWinSize();
LRESULT TerrainInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The owner the window shows for the selected cell: the site's owner when a site is selected
// (10 once its durability is 0), else the cell's owner.
unsigned GetShownTerrainOwner();
void PaintTerrainInfo(HDC dc, HBITMAP background);
// A left click at a point of the client area: the weapon whose armament it showed, or 65535.
u16 TerrainInfoClick(POINT point);
