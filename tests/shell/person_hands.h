// A person at the program's windows on the headless desktop, in a test or in a program driven as
// a person: eyes that scroll the map view until a cell can be clicked, hands that click cells, the
// command and tool windows' buttons, the pick menu's items and the production dialog's rows, and
// answers kept queued for every dialog and menu. After every step the tables keep their
// invariants; a broken one is reported through Fail.
#pragma once

#include <functional>
#include <string>

#include "model/action_state.h"
#include "model/records.h"
#include "win/user.h"

class PersonHands {
 public:
  virtual ~PersonHands() = default;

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
  // With the selected party: the attack command and a click on an enemy of the person it marks,
  // the forecast answered as AnswerDialog answers it; true when an attack was carried out, else
  // the command is given up.
  bool AttackMarkedEnemy(const char* doing);
  // In the production dialog: the row of the unit list clicked and added to the orders; true when
  // the funds shown fell.
  static bool OrderRow(HWND dialog, int row);
  // The funds the production dialog shows.
  static long FundsShown(HWND dialog);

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
  // The next menu loop is answered by answer once, in place of the pick menu's answer.
  void AnswerNextMenuInstead(std::function<void(HWND)> answer) { menuInstead_ = std::move(answer); }
  // Ends the answers that are always queued.
  void StopAnswering() { answering_ = false; }
  // The person presses OK, else the first button that can be pressed.
  virtual void AnswerDialog(HWND dialog);
  static void PressButton(HWND button);

 protected:
  // A check failed; the first failure stays in failure_.
  virtual void Fail(const std::string& what);
  bool Failed() const { return !failure_.empty(); }

  u16 person_ = 1;
  u16 wanted_ = NO_INDEX;
  bool answering_ = false;
  std::function<void(HWND)> dialogAnswer_, menuAnswer_;  // queued again by each answer
  std::function<void(HWND)> menuInstead_;
  int dialogs_ = 0, steps_ = 0, menus_ = 0;
  std::string failure_;
};
