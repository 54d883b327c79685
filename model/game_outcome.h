// The outcome of the game, the end-of-game request and the result of every nation. The outcome
// and the results are settled once, when the game ends; the results table only shows them.
#pragma once

#include "model/records.h"

enum : u8 {
  GAME_OUTCOME_NONE = 0,
  GAME_OUTCOME_VICTORY = 1,  // the local player won
  GAME_OUTCOME_DEFEAT = 2,
};

// Result codes of the nations (one per nation, -1 not taking part).
enum : i16 {
  RESULT_NONE = -1,
  RESULT_VICTORY = 10,    // 勝利
  RESULT_DEFEAT = 20,     // 敗北
  RESULT_DESTROYED = 30,  // 滅亡
  RESULT_SURRENDER = 40,  // 降伏
};

// A new game (the game start calls it): no outcome, no results, no defeat pending, the jingle not
// played, nothing requested.
void ResetGameOutcome();

// Stores the outcome; a defeat is also the turn of the user nation's fall.
void SetGameOutcome(u8 outcome);
u8 GetGameOutcome();
// With an outcome stored, whether it is a victory; otherwise, at the turn limit, whether every
// two surviving nations are allied and a person of this machine plays one of them.
int IsPlayerVictorious();
// The jingle of the outcome, the first time in a game only.
void PlayOutcomeJingle();

// The game is decided: the results are settled (the first time in a game) and the frame is
// asked to close the game. Rule code that ran into the request stops at once: IsGameOver tells
// it, and stays 1 until the next game is reset, even after the frame closed the game.
void RequestGameOver();
int IsGameOver();

// Every other nation of 1..8 whose code is unset, that is in play, whose bit is in mask and that
// has not fallen gets code. codes holds one entry per nation, nation n at n - 1.
void FillResultCodes(i16 codes[NATION_COUNT], u16 nation, u16 mask, i16 code);
// Settles the outcome and the results the first time in a game (the game's end and the results
// dialog call it); later calls change nothing.
void SettleGameResults();
// The results of nations 1..8, settled when the game ended (all RESULT_NONE before). At the turn
// limit without a victory the outcome became a defeat then.
const i16* GetResultCodes();
