// The state the map view's frame and its map child share (the window procedures' own; the rest of
// the program goes through map_view.h).
#pragma once

#include "model/records.h"
#include "shell/main_frame.h"
#include "win/user.h"

inline constexpr char kViewMapClass[] = "RnViewMapClass";

struct ViewState {
  HWND frame = nullptr;
  HWND map = nullptr;
  HWND vbar = nullptr;
  HWND hbar = nullptr;
  HWND coords = nullptr;
  HWND status = nullptr;
  int averageChar = 8;
  bool rebuild = true;  // the back buffer is drawn again before the next paint
  int zoom = 1;
  // The right-button drag: its anchor (-1, -1 when idle) and the cursor it replaced.
  bool dragging = false;
  POINT anchor{-1, -1};
  HCURSOR savedCursor = nullptr;
  POINT lastCursor{-2, -2};  // the cell the coordinate pane shows
  bool minimised = false;
  bool commandHiddenByMinimise = false;
  bool searchDisabled = false;
  u16 selectedParty = NO_INDEX;
  POINT lastClick{0, 0};
  // The cell of the pick menu on show and the site weapon fielded for it (65535 none).
  POINT pickCell{0, 0};
  u16 fieldedForPick = NO_INDEX;
  char title[VIEW_TITLE_SIZE] = {};
};

ViewState& GetViewState();
