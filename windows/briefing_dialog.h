// The scenario briefing: before a game starts and from the menu, three pages drawn from the
// scenario's briefing text over their pictures: the news page (title band, summary map, subheading,
// body and photograph), the operation page (name, text and the summary map on which the mission
// marks blink) and the conditions page with the production switch. The last page's 開始 stores
// the switch in the game state.
#pragma once

#include <string>

#include "win/user.h"

class DibImage;

inline constexpr int BRIEFING_DIALOG = 10012;
inline constexpr int BRIEFING_NEXT = 3618;
inline constexpr int BRIEFING_BACK = 3617;
inline constexpr int BRIEFING_GROUP = 3629;
inline constexpr int BRIEFING_PRODUCTION_ON = 3626;
inline constexpr int BRIEFING_PRODUCTION_OFF = 3627;
inline constexpr int BRIEFING_WIDTH = 640;
inline constexpr int BRIEFING_HEIGHT = 480;
inline constexpr unsigned BRIEFING_TIMER = 100;
inline constexpr unsigned BRIEFING_TIMER_PERIOD = 160;

enum : int {
  BRIEFING_MODE_NEW = 0,     // a new scenario: the production switch may be chosen
  BRIEFING_MODE_SAVED = 1,   // a saved game
  BRIEFING_MODE_MENU = 2,    // from the menu, on the operation page
};

// Runs the briefing modal on parent between the tool windows' hide and restore: 1 when the person
// started the game, 0 when they went back.
int OpenBriefing(HWND parent, int mode);
// Draws a page with its paragraph pair onto the page image and copies it onto the back buffer.
int DrawBriefingPage(HWND dialog, DibImage* back, DibImage* image, int page, int paragraph, int firstA, int firstB);
// The frame's and the game start's name for it.
inline int OpenBriefingDialog(HWND frame, int mode) { return OpenBriefing(frame, mode); }

// What the open briefing shows (page -1 when none is open): the page 0..2 and the paragraph pair.
int GetBriefingPage();
int GetBriefingParagraph();
// The scenario's briefing text file: the map folder, the scenario's identifier and ".txt"; empty
// for a row without a scenario.
std::string ScenarioTextName(int row);
