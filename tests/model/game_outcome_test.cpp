/*
 * Checks how a game's outcome is declared, judged and turned into one result code per nation. A
 * case rebuilds the same small world through Build, changes a few fields and then reads the
 * answer. The outcome is global state that outlives a case, so Build resets it together with the
 * world. Declaring an outcome and settling the result codes are separate steps: the codes stay at
 * RESULT_NONE until RequestGameOver.
 */
#include "model/game_outcome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/tables.h"

namespace {

// The user (nation 1) with its ally nation 3 against nation 2; turn 10 of 20.
class GameOutcome : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    Build();
  }

  // The last argument is an alliance mask with bit n - 1 for nation n. Nations 1 and 3 both hold
  // 0x5 and so name each other, while nation 2 holds just its own bit.
  static void Build() {
    ResetGameOutcome();
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1 | 0x4);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    SetNation(3, NATION_CTRL_COMPUTER, 0x4 | 0x1);
    GetGameState()->turn = 10;
    GetGameState()->turnLimit = 20;
  }

  // Nations count from 1 and table rows from 0, so N(3) is row 2.
  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }

  static std::vector<int> Codes() {
    const i16* codes = GetResultCodes();
    return std::vector<int>(codes, codes + 8);
  }
};

TEST_F(GameOutcome, ADefeatIsTheTurnOfTheUsersFall) {
  SetGameOutcome(GAME_OUTCOME_VICTORY);
  // A victory leaves fallTurn at 0, which stands for a nation that has not fallen. The later
  // defeat replaces the victory and stamps the current turn, 10.
  EXPECT_EQ(+N(1).fallTurn, 0);
  SetGameOutcome(GAME_OUTCOME_DEFEAT);
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_DEFEAT);
  EXPECT_EQ(+N(1).fallTurn, 10);
}

TEST_F(GameOutcome, WhetherThePlayerWon) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int victorious;
  };
  const Case cases[] = {
      {"a declared victory", [] { SetGameOutcome(GAME_OUTCOME_VICTORY); }, 1},
      {"a declared defeat", [] { SetGameOutcome(GAME_OUTCOME_DEFEAT); }, 0},
      {"before the turn limit", [] { N(2).fallTurn = 4; }, 0},
      {"at the limit, the enemy still stands", [] { GetGameState()->turn = 20; }, 0},
      {"at the limit, only allies stand",
       [] {
         GetGameState()->turn = 20;
         N(2).fallTurn = 4;
       },
       1},
      {"at the limit, only computers stand",
       [] {
         GetGameState()->turn = 20;
         N(2).fallTurn = 4;
         // Ally 3 still stands and the enemy is gone, but the user fell on turn 5, so the ally's
         // survival does not count as a win.
         N(1).fallTurn = 5;
       },
       0},
      {"at the limit, a one-sided alliance",
       [] {
         GetGameState()->turn = 20;
         // Nation 2 now names nation 1, but nation 1's mask 0x5 lacks bit 0x2. An alliance has to
         // be mutual, so nation 2 still counts as a standing enemy.
         SetNation(2, NATION_CTRL_COMPUTER, 0x2 | 0x1);
       },
       0},
  };
  for (const Case& c : cases) {
    // Setups change shared tables, so without a rebuild the fall turns of one case would decide
    // the next.
    Build();
    c.setup();
    EXPECT_EQ(IsPlayerVictorious(), c.victorious) << c.what;
  }
}

TEST_F(GameOutcome, TheJinglePlaysOncePerGame) {
  SetGameOutcome(GAME_OUTCOME_VICTORY);
  PlayOutcomeJingle();
  PlayOutcomeJingle();
  ResetGameOutcome();
  PlayOutcomeJingle();
  // Three calls give two lines: the second call is silent, and the reset makes the jingle ready
  // again, this time with 0 because no victory is declared.
  EXPECT_EQ(host.Lines("PlayJingle"), (std::vector<std::string>{"PlayJingle(1)", "PlayJingle(0)"}));
}

TEST_F(GameOutcome, TheResultsAreSettledWhenTheGameEnds) {
  constexpr int X = RESULT_NONE, V = RESULT_VICTORY, D = RESULT_DEFEAT, F = RESULT_DESTROYED, S = RESULT_SURRENDER;
  struct Case {
    const char* what;
    std::function<void()> setup;
    u8 outcome;  // after the end
    std::vector<int> codes;
  };
  // Beside the three: nation 4 a computer that surrendered on turn 6, nation 5 a computer that
  // was destroyed on turn 7, nation 6 a second person destroyed on turn 8.
  const Case cases[] = {
      {"a declared victory", [] { SetGameOutcome(GAME_OUTCOME_VICTORY); }, GAME_OUTCOME_VICTORY,
       {V, D, V, S, F, F, X, X}},
      {"a declared defeat", [] { SetGameOutcome(GAME_OUTCOME_DEFEAT); }, GAME_OUTCOME_DEFEAT,
       {D, V, D, S, F, F, X, X}},
      {"the turn limit", [] { GetGameState()->turn = 20; }, GAME_OUTCOME_DEFEAT, {D, V, D, S, F, F, X, X}},
      {"a victory at the turn limit",
       [] {
         GetGameState()->turn = 20;
         SetGameOutcome(GAME_OUTCOME_VICTORY);
       },
       GAME_OUTCOME_VICTORY, {V, D, V, S, F, F, X, X}},
      {"a person falls on the last turn",
       [] {
         SetGameOutcome(GAME_OUTCOME_VICTORY);
         // Turn 10 is the current turn, so nation 6 shares the final result as a defeat. Its usual
         // fall on turn 8 lies before the end and gives RESULT_DESTROYED.
         N(6).fallTurn = 10;
       },
       GAME_OUTCOME_VICTORY, {V, D, V, S, F, D, X, X}},
  };
  for (const Case& c : cases) {
    Build();
    SetNation(4, NATION_CTRL_COMPUTER, 0x8);
    N(4).fallTurn = 6;
    // Nations 4 and 5 both fall before the end; this value is what makes nation 4 read as
    // surrendered instead of destroyed.
    N(4).fallen = 128 + 2;
    SetNation(5, NATION_CTRL_COMPUTER, 0x10);
    N(5).fallTurn = 7;
    SetNation(6, NATION_CTRL_SECOND_HUMAN, 0x20);
    N(6).fallTurn = 8;
    SetNation(7, NATION_CTRL_NOT_AT_WAR, 0x40);
    c.setup();
    EXPECT_EQ(Codes(), std::vector<int>(8, X)) << c.what;
    // Where nothing was declared, ending the game supplies the outcome: at turn 20 with nation 2
    // still standing it becomes a defeat.
    RequestGameOver();
    EXPECT_EQ(GetGameOutcome(), c.outcome) << c.what;
    EXPECT_EQ(Codes(), c.codes) << c.what;
    EXPECT_EQ(IsGameOver(), 1) << c.what;
  }

  // Settled once: a later request changes nothing.
  N(5).fallen = 128 + 1;
  RequestGameOver();
  EXPECT_EQ(GetResultCodes()[4], F);
}

}  // namespace
