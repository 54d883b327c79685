/*
 * Plays a game through the windows for the person under test. PlayGame handles waiting messages,
 * then either lets the computer think by idle steps or plays the person's phase and ends it, until
 * a failure, the turn limit or the end of the game. EndText sums up the result, so that two runs
 * can be compared.
 */
#include "person_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/window_table.h"

void PersonTest::TearDown() {
  // The answers that are always queued go with the test.
  StopAnswering();
  SetComputerPlayer(nullptr);
  MapWindowsTest::TearDown();
}

void PersonTest::Fail(const std::string& what) {
  // The base class records the failure, which stops the loops; the line after it fails the test
  // without leaving the function.
  PersonHands::Fail(what);
  ADD_FAILURE() << what;
}

int PersonTest::PlayGame(int limit) {
  int turns = 0;
  // The guard ends a game that would otherwise go on for ever.
  for (int guard = 0; guard < 2000000 && !HasFailure(); ++guard) {
    Pump();
    if (!GetToolWindow(WIN_VIEW) || !IsGameOpen()) break;
    if (IsInputBlocked()) {
      RunIdleStep();
      WatchComputer();
      ++thinks_;
      Check("watching the computer");
      continue;
    }
    const GameStateRecord& g = *GetGameState();
    EXPECT_TRUE(IsLocalHumanNation(g.nation) && (g.phase == PHASE_ACTION || g.phase == PHASE_END))
        << "the game waits for nobody in turn " << g.turn << ", nation " << g.nation << ", phase " << g.phase;
    if (HasFailure()) break;
    if (g.phase == PHASE_ACTION) {
      // A limit of 0 means none. With 3, play stops as the fourth action phase begins, so the
      // third turn is finished.
      if (limit && turns == limit) break;
      ++turns;
      PlayActionPhase();
    } else {
      PlayEndPhase();
    }
    // The phase just played may have closed the view, and then there is nothing to end.
    if (GetToolWindow(WIN_VIEW)) EndPhase();
  }
  return turns;
}

std::string PersonTest::EndText() {
  const u8 outcome = GetGameOutcome();
  char end[64];
  std::snprintf(end, sizeof end, "%s %016llx",
                outcome == GAME_OUTCOME_VICTORY ? "victory" : outcome == GAME_OUTCOME_DEFEAT ? "defeat" : "none",
                static_cast<unsigned long long>(HashGameTables()));
  return end;
}
