// A person at the program's windows on the headless desktop (person_hands.h) in a test of the
// map windows, and the loop of a whole game that watches the computer's turns and hands the
// person's phases to the test. A broken invariant fails the test.
#pragma once

#include <string>

#include "map_windows_fixture.h"
#include "person_hands.h"

class PersonTest : public MapWindowsTest, public PersonHands {
 protected:
  void TearDown() override;
  void Fail(const std::string& what) override;

  // Plays the started game to its end: the computer's steps while it holds the turn, the person's
  // action and production phases through the two calls below, each phase ended on the tool
  // window; with a number of turns, the game stops when the person's next action phase would
  // exceed them. The person's action phases played.
  int PlayGame(int turns = 0);
  virtual void PlayActionPhase() = 0;
  virtual void PlayEndPhase() = 0;
  // After each step of the computer's turn.
  virtual void WatchComputer() {}
  // "victory", "defeat" or "none" and the tables' hash.
  static std::string EndText();

  int thinks_ = 0;
};
