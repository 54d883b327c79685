// The acting window: while the computer plays a nation's action phase off-line, a small window
// over the map shows which side acts, a five-frame animation and a bar of the percentage the
// computer player reports after every step. Made when the action phase starts, fed by the main
// loop, closed by the end-of-turn order, a new turn start, or the end of the game.
#pragma once

#include <string>

#include "model/records.h"
#include "win/user.h"

inline constexpr unsigned ACTING_TIMER = 1;
inline constexpr unsigned ACTING_TIMER_PERIOD = 400;
inline constexpr int ACTING_WIDTH = 290;
inline constexpr int ACTING_HEIGHT = 100;
inline constexpr int ACTING_OFFSET_X = 74;  // from the frame's corner when shown again
inline constexpr int ACTING_OFFSET_Y = 84;

// Makes the window (any old one is destroyed first): none without a map view or in a network
// game; hidden while the frame is minimised. The new window or null.
HWND CreateThinkMemoryDialog(HWND frame);
// When a computer nation acts: the window moved to the frame's corner + (74, 84) and shown, or made.
void ShowActingWindow();
void DestroyActingWindow();
// Progress 0..100 to the window (65535, -1, closes it), off-line only; 1.
int SetActingProgress(i16 percentage);

// The open window (null when none), the percentage and frame it shows, and its side's text.
HWND GetActingWindow();
int GetActingPercentage();
int GetActingFrame();
// "<nation>陣営行動中" for a nation a person plays under auto-play, the computer's text otherwise.
std::string ActingSideText(u16 nation);
