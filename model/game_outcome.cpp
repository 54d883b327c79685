/*
 * Holds how the game ends: the outcome, a result code per nation, and flags that stay set until
 * ResetGameOutcome. RequestGameOver settles the codes first, then raises the game-over flag and
 * tells the host. Settling runs in two passes, people and then computer nations, and both skip
 * nations that already have a code, so a verdict passed on to allies stands.
 */
#include "model/game_outcome.h"

#include "model/host.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/victory.h"

namespace {

constexpr u16 LAST_RESULT_NATION = 8;  // the results table shows nations 1..8

u8 g_outcome = GAME_OUTCOME_NONE;
bool g_jinglePlayed = false;
bool g_gameOver = false;
bool g_settled = false;
i16 g_codes[NATION_COUNT] = {RESULT_NONE, RESULT_NONE, RESULT_NONE, RESULT_NONE, RESULT_NONE,
                             RESULT_NONE, RESULT_NONE, RESULT_NONE, RESULT_NONE};

bool IsSurvivor(u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  return IsNationInPlay(nation) && n->fallTurn == 0;
}

bool SurvivorsAllAllied() {
  for (u16 a = 1; a <= NATION_COUNT; ++a) {
    for (u16 b = a + 1; b <= NATION_COUNT; ++b) {
      // Relations are tested in both directions. With one survivor or none no pair is left to
      // fail, and the answer is true.
      if (IsSurvivor(a) && IsSurvivor(b) && !(IsAlliedByRelations(a, b) && IsAlliedByRelations(b, a))) return false;
    }
  }
  return true;
}

// The results of every nation as the game ended; at the turn limit an undeclared game is lost.
void SettleResults() {
  const GameStateRecord& g = *GetGameState();
  const bool atLimit = g.turn >= g.turnLimit;
  const u16 user = GetUserNation();
  i16 c = RESULT_VICTORY;
  if (atLimit && g_outcome != GAME_OUTCOME_VICTORY) {
    c = RESULT_DEFEAT;
    // The stored defeat also fixes later answers of IsPlayerVictorious, which looks at the outcome
    // first.
    g_outcome = GAME_OUTCOME_DEFEAT;
  }
  for (i16& code : g_codes) code = RESULT_NONE;

  // The people first, and with them their allies.
  bool personStands = false;
  for (u16 n = 1; n <= LAST_RESULT_NATION; ++n) {
    const NationRecord& r = *GetNationRecord(n);
    if (!IsNationInPlay(n) || r.controller == NATION_CTRL_COMPUTER || g_codes[n - 1] != RESULT_NONE) continue;
    if (r.fallTurn == 0) {
      personStands = true;
      if (g_outcome == GAME_OUTCOME_DEFEAT) c = RESULT_DEFEAT;
      g_codes[n - 1] = c;
      FillResultCodes(g_codes, n, r.alliance, c);
    } else if (r.fallTurn < g.turn) {
      g_codes[n - 1] = RESULT_DESTROYED;
    } else {
      // Fallen in the very turn the game ends: with the end in turn 15, a fall in turn 12 gives
      // RESULT_DESTROYED, while one in turn 15 gives RESULT_DEFEAT and pulls surviving allies
      // along.
      g_codes[n - 1] = RESULT_DEFEAT;
      FillResultCodes(g_codes, n, r.alliance, RESULT_DEFEAT);
    }
  }
  // The computer nations left: judged against the user's side. A fallen one shows how it fell.
  for (u16 n = 1; n <= LAST_RESULT_NATION; ++n) {
    const NationRecord& r = *GetNationRecord(n);
    if (r.controller != NATION_CTRL_COMPUTER || g_codes[n - 1] != RESULT_NONE) continue;
    i16& code = g_codes[n - 1];
    if (r.fallTurn != 0) {
      code = (r.fallen & FALLEN_SURRENDERED) ? i16{RESULT_SURRENDER}
             : r.fallTurn < g.turn           ? i16{RESULT_DESTROYED}
                                             : i16{RESULT_DEFEAT};
    } else if (!atLimit) {
      // The first pass already gave codes to allies of the people it judged; a nation still unset
      // has lost if a person stands, and takes c otherwise.
      code = personStands ? i16{RESULT_DEFEAT} : c;
    } else {
      const bool userSide = IsAlliedByRelations(n, user);
      // Won when both sides of the comparison agree: a victory with the user's ally, or a defeat
      // with a nation not allied to the user.
      const bool won = (g_outcome == GAME_OUTCOME_VICTORY) == userSide;
      code = won ? RESULT_VICTORY : RESULT_DEFEAT;
    }
  }
}

}  // namespace

void ResetGameOutcome() {
  ClearDefeatFlag();
  g_outcome = GAME_OUTCOME_NONE;
  g_jinglePlayed = false;
  g_gameOver = false;
  g_settled = false;
  for (i16& code : g_codes) code = RESULT_NONE;
}

void SetGameOutcome(u8 outcome) {
  g_outcome = outcome;
  if (outcome != GAME_OUTCOME_DEFEAT) return;
  // A fall dated this turn makes SettleResults give the user RESULT_DEFEAT, not RESULT_DESTROYED,
  // if it settles before the turn advances.
  if (NationRecord* user = GetNationRecord(GetUserNation())) user->fallTurn = GetGameState()->turn;
}

u8 GetGameOutcome() { return g_outcome; }

int IsPlayerVictorious() {
  if (g_outcome != GAME_OUTCOME_NONE) return g_outcome == GAME_OUTCOME_VICTORY;
  const GameStateRecord& g = *GetGameState();
  if (g.turn < g.turnLimit || !SurvivorsAllAllied()) return 0;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (!IsSurvivor(n)) continue;
    const u16 controller = GetNationRecord(n)->controller;
    // Offline either human controller counts; in a network game only a nation played on this
    // machine does.
    if (IsOfflineGame() ? controller == NATION_CTRL_HUMAN || controller == NATION_CTRL_SECOND_HUMAN
                        : IsLocalHumanNation(n)) {
      return 1;
    }
  }
  return 0;
}

void PlayOutcomeJingle() {
  if (g_jinglePlayed) return;
  g_jinglePlayed = true;
  GetGameHost().PlayJingle(IsPlayerVictorious());
}

void SettleGameResults() {
  if (g_settled) return;
  SettleResults();
  g_settled = true;
}

void RequestGameOver() {
  SettleGameResults();
  // Raised before the host is called, so code run from that call already sees the game as over.
  g_gameOver = true;
  GetGameHost().RequestGameOver();
}

int IsGameOver() { return g_gameOver; }

void FillResultCodes(i16 codes[NATION_COUNT], u16 nation, u16 mask, i16 code) {
  for (u16 j = 1; j <= LAST_RESULT_NATION; ++j) {
    if (j == nation || codes[j - 1] != RESULT_NONE || !((mask >> (j - 1)) & 1)) continue;
    if (IsSurvivor(j)) codes[j - 1] = code;
  }
}

const i16* GetResultCodes() { return g_codes; }
