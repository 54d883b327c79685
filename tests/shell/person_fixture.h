// A person at the program's windows on the headless desktop: eyes that scroll the map view until a
// cell can be clicked, hands that click cells, the command and tool windows' buttons and the pick
// menu's items, answers kept queued for every dialog and menu, and the loop of a whole game that
// watches the computer's turns and hands the person's phases to the test. After every step the
// tables keep their invariants.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map_windows_fixture.h"
#include "model/action_state.h"
#include "model/records.h"

class PersonTest : public MapWindowsTest {
 protected:
  void TearDown() override;

  // ---- Eyes and hands ----

  // A broken place or invariant, with what the person was doing.
  void Check(const char* doing);
  // The cell shows on the map view and the map child is what a click there hits.
  static bool Clickable(int x, int y);
  // Scrolls the view with the arrow keys until the cell lies well inside it, or clickable.
  void Show(int x, int y);
  bool ClickMap(int x, int y, const char* doing);
  // A button of the command window; false when the window is not shown or a check failed.
  bool Press(u16 id, const char* doing);
  // Clicks the party's cell (through the pick menu when it shares it); true when it is selected.
  virtual bool Select(u16 party);
  void EndPhase();
  // The cell marked reachable, among those takes(x, y) allows, with the least score; the start
  // cell when none scores less than it.
  static POINT BestReachableCell(const std::function<int(int, int)>& score, const std::function<bool(int, int)>& takes);

  static const ActionState& A();
  static u16 Button(u16 id);
  static bool IsLive(u16 party);
  static void Key(int vk);

  // ---- Answers ----

  // Keeps one answer to dialogs and message boxes queued, given by AnswerDialog.
  void AnswerDialogs();
  // Keeps one answer to the pick menu queued: it goes to wanted_ through the submenus of its
  // carriers (Escape when the menu does not hold it).
  void AnswerPickMenus();
  // The person presses OK, else the first button that can be pressed.
  virtual void AnswerDialog(HWND dialog);
  static void PressButton(HWND button);

  // ---- The game ----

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

  u16 person_ = 1;
  u16 wanted_ = NO_INDEX;
  bool answering_ = false;
  std::function<void(HWND)> dialogAnswer_, menuAnswer_;  // queued again by each answer
  int dialogs_ = 0, thinks_ = 0, steps_ = 0, menus_ = 0;
};
