// The nation information window (tool window 8): an MDI child of 360 x 600 that shows the nation
// whose turn it is: its name, the turn, its war funds and its cities' income, and for each of the
// site types 27..41 the tile, the name, how many the nation holds, their capacity and what they
// can hold.
#pragma once

#include <string>

#include "model/records.h"
#include "win/user.h"

inline constexpr int NATION_WINDOW_WIDTH = 360;
inline constexpr int NATION_WINDOW_HEIGHT = 600;

int RegisterNationWindowClass();
HWND CreateNationWindow(HWND mdiClient);
LRESULT NationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The sum of the nation's per-type site counts.
unsigned SumNationSiteCounts(HWND window, u16 nation);
// What site type 27 + row can hold, by its kinds word: "高空", "地上", "海上", " 低空" joined, or
// "なし".
std::string MakeLayerText(int row);
