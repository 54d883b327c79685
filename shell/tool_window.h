// The tool window (window 3): the main palette of picture buttons that forward to the frame's
// commands, the zoom toggle, the end-phase button, and the current nation, phase and turn.
#pragma once

#include "model/records.h"
#include "win/user.h"

inline constexpr int TOOL_CLIENT_WIDTH = 152;
inline constexpr int TOOL_CLIENT_HEIGHT = 176;
inline constexpr WORD TOOL_BACKGROUND = 8100;
inline constexpr WORD PHASE_ICONS = 136;
inline constexpr WORD TOOL_PICTURE_BASE = 5100;  // a button's picture: its id + 5100
inline constexpr UINT IDS_TOOL_TITLE = 22924;

enum : u16 {
  TOOL_NEXT_PARTY = 3100,
  TOOL_NEXT_SITE = 3101,
  TOOL_PARTY_TABLE = 3102,
  TOOL_NATION = 3103,
  TOOL_STATUS_TABLE = 3104,
  TOOL_ORDERS = 3105,
  TOOL_HQ = 3106,
  TOOL_ZOOM_IN = 3107,   // shown zoomed out
  TOOL_ZOOM_OUT = 3108,  // shown zoomed in, in the same place
  TOOL_PARTY_INFO = 3109,
  TOOL_TERRAIN_INFO = 3110,
  TOOL_WEAPON = 3111,
  TOOL_TERRAIN = 3112,
  TOOL_END_PHASE = 3113,
  TOOL_END_TURN_PICTURE = 3114,  // the end-phase button's picture in phase 6
};

struct ToolButton {
  u16 id;
  RECT rect;  // x, y, width, height
  UINT command;  // the frame command it forwards, 0 for its own action
  const char* label;
};
const ToolButton* GetToolButtons();
int GetToolButtonCount();

// Made as the settings place it; null (after message 116) when it cannot be made.
HWND CreateToolWindow(HWND frame);
LRESULT ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The zoom button of a zoom: 3108 when zoomed in (1), else 3107.
void ShowZoomButtons(int zoom);
// Every button enabled or not (enabling also shows the zoom button of the current zoom); the two
// search buttons alone.
void EnableToolButtons(int on);
void EnableSearchButtons(int on);
// A button pressed: the button sound, then its action.
void OnToolButton(HWND window, u16 id);
// A network end-phase request is under way.
int IsEndPhaseBusy();
void ClearEndPhaseBusy();
// The buttons as the current nation allows them (in a network game only the HQ, weapon and
// terrain buttons work on another machine's turn); the busy flag cleared.
void RefreshToolButtonsForNation();

// The row of the phase icons for a phase, a turn and the game state's production-phase word.
int PhaseIconRow(u16 phase, u16 turn, u16 productionPhase);
