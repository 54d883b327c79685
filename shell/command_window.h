// The command window (window 4): the palette of the twelve unit commands shown beside the selected
// hex while a party moves. Its buttons go to the rules' command handler (OnCommandButton), which
// the orders press alike; their states come from the rules' availability (SetCommandButtons),
// drawn normal, pressed or disabled from the button sheet (bitmap 8976).
#pragma once

#include "model/records.h"
#include "win/user.h"

inline constexpr WORD COMMAND_BUTTON_SHEET = 8976;
inline constexpr int COMMAND_BUTTON_SIZE = 22;
inline constexpr int COMMAND_CLIENT_WIDTH = 60;
inline constexpr int COMMAND_CLIENT_HEIGHT = 150;

struct CommandButton {
  u16 id;
  const char* tooltip;
  RECT rect;   // x, y, width, height
  int column;  // of the button sheet
};
// The twelve buttons in CMDBTN_ order.
const CommandButton* GetCommandButtons();

// Made hidden, owned by the map view frame; null (after message 116) when it cannot be made.
HWND CreateCommandWindow(HWND viewFrame);
LRESULT CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Presses a button as the person does (through the window when it exists).
void PressCommandButton(u16 id);
