// The debug window: its list of lines, its system-menu commands, the input dialog 106 and its
// closing by timer.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/desktop.h"
#include "support/debug_window.h"
#include "win/controls.h"

namespace {

// A debug window that notes the hook calls it gets and its own destruction. The flag lives outside
// the object, because the object can delete itself and could not be asked afterwards.
struct Recorder : DebugWindow {
  explicit Recorder(bool* gone) : gone(gone) {}
  ~Recorder() override { *gone = true; }
  int DebugCommandHook(int number) override {
    // The numbers are joined in order of arrival, so hooks 2 and then 3 read "23".
    hooks += std::to_string(number);
    return 0;
  }
  bool* gone;
  std::string hooks;
};

// The length leaves out the terminator that LB_GETTEXT writes, so the buffer is one byte larger
// and is shortened afterwards. A line that does not exist gives a negative length and ends as an
// empty string.
std::string LineOf(HWND list, int i) {
  LRESULT n = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  std::string text(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return text;
}

class DebugWindowTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    debug = new Recorder(&gone);
    ASSERT_EQ(debug->OpenDebugWindow(nullptr, nullptr, nullptr, nullptr, 1, 0, 0, 20, 20, 300, 200), 1);
  }
  void TearDown() override {
    // Closing the window may already have deleted the object, and deleting it again would be an
    // error. Only the flag tells, as the pointer is not cleared.
    if (!gone) delete debug;
    DesktopTest::TearDown();
  }
  bool gone = false;
  Recorder* debug = nullptr;
};

TEST_F(DebugWindowTest, OpensWithAMadeNameAListAndItsSystemMenuCommands) {
  // rfind from position 0 is a test for the prefix; the rest of the made name is left open.
  EXPECT_EQ(debug->className.rfind("DEBUGWIN", 0), 0u);
  EXPECT_EQ(platform::ReadWindowText(debug->window), debug->className) << "no title: the class name";
  EXPECT_TRUE(IsWindowVisible(debug->window));
  RECT client, list;
  GetClientRect(debug->window, &client);
  GetClientRect(debug->list, &list);
  EXPECT_GE(list.right, client.right - GetSystemMetrics(SM_CXVSCROLL) - 4) << "the list fills the window";

  HMENU system = GetSystemMenu(debug->window, FALSE);
  int n = GetMenuItemCount(system);
  EXPECT_EQ(GetMenuItemID(system, n - 1), SC_CLOSE);
  // The four commands 100 to 103 stand just before Close: with n items they are at n - 5 to n - 2,
  // and Close is at n - 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetMenuItemID(system, n - 5 + i), 100u + static_cast<UINT>(i));
  SendMessage(debug->window, WM_SYSCOMMAND, 102, 0);
  SendMessage(debug->window, WM_SYSCOMMAND, 103, 0);
  // The hook gets the command less 100, so 102 and 103 arrive as 2 and 3.
  EXPECT_EQ(debug->hooks, "23");

  // The window resized: the list follows.
  MoveWindow(debug->window, 20, 20, 500, 400, TRUE);
  GetClientRect(debug->window, &client);
  GetClientRect(debug->list, &list);
  EXPECT_GT(list.bottom, 300);
}

TEST_F(DebugWindowTest, PrintAddsAndReplacesLinesAndWidensTheList) {
  debug->DebugPrint("turn %d nation %s", 3, "青");
  debug->DebugPrint("%s", "second");
  debug->DebugPrintAt(0, "turn %d", 4);
  EXPECT_EQ(SendMessage(debug->list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(LineOf(debug->list, 0), "turn 4");
  EXPECT_EQ(LineOf(debug->list, 1), "second");

  std::string wide(600, 'x');
  debug->DebugPrint("%s", wide.c_str());
  // 600 characters at 6 pixels and a margin of 32 make 3632; without the wider extent the list
  // could not be scrolled to the end of the line.
  EXPECT_GE(SendMessage(debug->list, LB_GETHORIZONTALEXTENT, 0, 0), 600 * 6 + 32) << "six pixels a character";

  // A line longer than 1023 bytes is cut between characters.
  std::string japanese;
  for (int i = 0; i < 600; ++i) japanese += "青";
  debug->DebugPrint("a%s", japanese.c_str());
  // Index 3, after the two short lines and the wide one. The leading "a" makes the limit come out
  // even: 1 + 511 * 2 = 1023 bytes, ending on a whole character.
  std::string line = LineOf(debug->list, 3);
  EXPECT_EQ(line.size(), 1023u);
  EXPECT_EQ(line.substr(line.size() - 2), "青");
}

TEST_F(DebugWindowTest, InputDialogKeepsTheTextAfterOkAndNothingAfterCancel) {
  platform::AnswerNextDialog([&](HWND dialog) {
    EXPECT_EQ(platform::ReadWindowText(dialog), "Debug Input");
    EXPECT_EQ(platform::ReadWindowText(GetDlgItem(dialog, 1014)), "") << "starts empty";
    SetDlgItemText(dialog, 1014, "move 3 4");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  // The menu command runs the dialog to its end before SendMessage returns, so the result can be
  // checked at once.
  SendMessage(debug->window, WM_SYSCOMMAND, DEBUG_MENU_INPUT, 0);
  EXPECT_EQ(debug->lastInputResult, 1);
  EXPECT_STREQ(debug->input, "move 3 4");

  platform::AnswerNextDialog([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
  // Cancel returns null and sets the result to 0, so an earlier input cannot be taken for a new
  // one. The next call shows that the dialog works again after it.
  EXPECT_EQ(debug->AskDebugInput(nullptr), nullptr);
  EXPECT_EQ(debug->lastInputResult, 0);
  platform::AnswerNextDialog([](HWND dialog) {
    SetDlgItemText(dialog, 1014, "again");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_STREQ(debug->AskDebugInput(nullptr), "again");
}

TEST_F(DebugWindowTest, TimerClosesTheWindowAndTheObjectGoesWithIt) {
  bool secondGone = false;
  auto* timed = new Recorder(&secondGone);
  ASSERT_EQ(timed->OpenDebugWindow(nullptr, nullptr, "DebugTimed", "記録", 1, 1, 2000, 0, 0, 200, 100), 1);
  EXPECT_EQ(platform::ReadWindowText(timed->window), "記録");
  EXPECT_TRUE(GetWindowLong(timed->window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The handle is copied now, because the timer deletes the object along with its window, and
  // timed must not be used after that.
  HWND w = timed->window;
  // The timer was set to 2000 ms; the extra 100 let it fire and the window close.
  platform::RunFor(2100);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(secondGone);

  // A kept object outlives its window.
  debug->keep = 1;
  debug->CloseDebugWindow();
  EXPECT_FALSE(gone);
  EXPECT_EQ(debug->window, nullptr);
}

}  // namespace
