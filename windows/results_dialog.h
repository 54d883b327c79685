// The end-of-game results (戦果報告): a table of every nation's result, seven graphs of the war
// statistics over the turns, growing a turn every 100 ms, and the victory or defeat picture, with
// the results' music and the outcome's jingle.
#pragma once

#include "model/records.h"
#include "win/user.h"

inline constexpr int RESULTS_NEXT = 20003;
inline constexpr int RESULTS_BACK = 20004;
inline constexpr int RESULTS_PAGE_COUNT = 9;  // the table, seven graphs, the ending
inline constexpr int RESULTS_WIDTH = 640;
inline constexpr int RESULTS_HEIGHT = 530;
inline constexpr unsigned RESULTS_TIMER = 100;
inline constexpr unsigned RESULTS_TIMER_PERIOD = 100;
inline constexpr int RESULTS_MUSIC_TRACK = 11;

// Shows the results on parent: the music stops, the nations from the current one up to 8 that are
// at war take the statistics of this turn (the last turn the table holds, 100, when the game ran
// past it), the results-open flag is set while the modal dialog runs between the tool windows'
// hide and restore. The dialog's result.
int ShowResults(HWND parent);
// The game is decided: the computer player's thinking flag cleared and the results on the frame.
int EndGameShowResults();
// 1 while the results are open (the activation handler then leaves the music alone).
int IsResultsOpen();

// The value scale of a graph for the largest value it draws (at least 100): 100, 500, 1000, 5000
// and on, each ten times the one two before.
long GraphValueScale(long largest);
// The statistic a graph page (1..7) draws of a nation's record of a turn.
long GraphValue(int page, const WarStatsRecord& record);
// The last turn the results show: the current turn, at most 100.
int ResultsLastTurn();

// What the open dialog shows (page -1 when none is open), and the turn its graph has grown to.
int GetResultsPage();
int GetResultsGrownTurn();
