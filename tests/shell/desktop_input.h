// A person's input to the program's windows on the headless desktop: clicks on the map view's
// cells and on child controls, each followed by the thread's messages run until nothing is due.
#pragma once

#include "win/user.h"

// Runs the thread's messages through the frame's translation until nothing is due.
void PumpMessages();
// A point of the map child's client area at the centre of a cell of the map.
POINT MapCellPoint(int x, int y);
// Clicks the map child on a cell as a person does (a move of the mouse, the left button).
void ClickMapCell(int x, int y, int button = 0x01);
// Clicks a child control of a window (the centre of its rectangle).
void ClickChildControl(HWND parent, int id);
