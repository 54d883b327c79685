// The scenario picker (dialog 10015): the picture "title2.bmp" of the program folder cut into the
// 20 rows of the scenarios; the row under the mouse is framed, and a release on the row that was
// pressed chooses it. A right click cancels.
#pragma once

#include "win/dialog.h"

inline constexpr WORD SCENARIO_PICKER_DIALOG = 10015;
inline constexpr COLORREF PICKER_HIGHLIGHT = 0xDFDFDF;

// 1 with the chosen scenario's map as the load path and the current file, 0 when cancelled or
// when the picture is missing (its message is shown). Palettes hidden around it.
int OpenScenarioPicker(HWND frame);
INT_PTR ScenarioPickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The row of a client point for a picture of that size: y / (height / 20), -1 outside the picture
// or for a picture too low to hold 20 rows.
int ScenarioRowAt(int x, int y, int width, int height);
