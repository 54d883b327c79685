// The game dialogs' tests: the shell's test set-up (a clean headless desktop on a virtual clock,
// the game tables, a recording host, a program folder), an empty world, the main frame when a test
// asks for it, and the calls that open a dialog with a person's answer scripted inside it.
#pragma once

#include <functional>
#include <string>

#include "../shell/shell_fixture.h"
#include "model/records.h"

class DialogTest : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Nation 1 (青国) played by the person here, nation 2 (赤国) by the computer, nation 1 current.
  void TwoNations();
  // The program's main frame, shown and active; destroyed without saving when the test ends.
  HWND MakeFrame();

  // Runs show with answer run inside the next dialog's loop (with the dialog); opened tells whether
  // a dialog came. The answer may leave the dialog open to let its timers end it.
  void WithDialog(const std::function<void()>& show, const std::function<void(HWND)>& answer);
  bool opened = false;
  // Runs show and tells whether no dialog came (one that came is ended at once). Leaves a clean
  // desktop.
  bool ShowsNoDialog(const std::function<void()>& show);

  // A control's text, enabled state and check state.
  static std::string Text(HWND dialog, int id);
  static bool Enabled(HWND dialog, int id);
  static bool Checked(HWND dialog, int id);
  // Clicks a control in its middle, as a person does.
  static void ClickItem(HWND dialog, int id);
  // Clicks a row of a list box (twice: a double click).
  static void ClickRow(HWND dialog, int list, int row, bool twice = false);
  // The colour shown at a point of a window's client area (run the messages first), and how many
  // pixels of a rectangle of it show a colour (the messages run first).
  static COLORREF PixelAt(HWND window, int x, int y);
  static int CountColour(HWND window, RECT r, COLORREF colour);
  // Milliseconds of the virtual clock since the test began.
  DWORD Now() const;

 private:
  DWORD start_ = 0;
};
