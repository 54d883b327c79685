// The terrain list (tool window 10): an MDI child of 530 x 530 with one column per terrain kind:
// its tile and name, the movement cost and defence for each of the eight movement types, and for
// sites their sight, income, capacity, durability and capture durability. A heading column on the
// left names the rows.
#pragma once

#include <string>

#include "model/records.h"
#include "win/controls.h"
#include "win/user.h"

inline constexpr int TERRAIN_HEADING_ID = 21071;
inline constexpr int TERRAIN_LIST_ID = 24006;
inline constexpr int TERRAIN_COLUMN_WIDTH = 60;
inline constexpr int TERRAIN_ROW_HEIGHT = 18;
inline constexpr int TERRAIN_COLUMN_COUNT = 41;
// The kinds in their column order (kinds 0 and 17 are not listed).
inline constexpr u16 kTerrainColumns[TERRAIN_COLUMN_COUNT] = {
    1,  2,  3,  10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26, 7,  8,  4,
    5,  6,  9,  27, 28, 29, 30, 41, 32, 31, 33, 34, 35, 37, 38, 40, 36, 39, 42, 18};
// The rows of a column below its tile and name: two per movement type (cost, defence), then the
// five site rows.
inline constexpr int TERRAIN_ROW_COUNT = 2 * MOVETYPE_COUNT + 5;

int RegisterTerrainWindowClass();
HWND CreateTerrainWindow(HWND mdiClient);
LRESULT TerrainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The 41 columns added in their order, each with its kind as text and item data.
void FillTerrainList(HWND window);
// The text of row r (0..TERRAIN_ROW_COUNT - 1) of a kind's column.
std::string TerrainCellText(u16 terrain, int row);
