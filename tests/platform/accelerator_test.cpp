// Accelerators: keys with exactly their modifiers, and the greyed menu item that blocks its key.
#include <gtest/gtest.h>

#include <vector>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "win/menu.h"
#include "win/resource.h"

namespace {

// Sends key presses through a message loop and checks which commands reach the window. The window
// procedure made in SetUp is the recorder: it stores the wParam of a WM_COMMAND in commands, notes
// menu updates in trace, and greys item 2003 according to computerTurn. A test sets computerTurn
// first and then calls Press, which drains the queue before it returns, so both lists can be
// compared at once. Press empties neither list, so a test that presses again clears them where it
// needs to.
class AcceleratorTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 450, 350}, nullptr,
                 [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                   if (m == WM_COMMAND) commands.push_back(wp);
                   if (m == WM_INITMENU) trace.push_back("init");
                   if (m == WM_INITMENUPOPUP) {
                     trace.push_back("popup");
                     // The game greys its shortcuts while the computer holds the turn.
                     EnableMenuItem(reinterpret_cast<HMENU>(wp), 2003, MF_BYCOMMAND | (computerTurn ? MF_GRAYED : MF_ENABLED));
                   }
                   if (m == WM_COMMAND || m == WM_INITMENU || m == WM_INITMENUPOPUP) return 0;
                   return Default(w, m, wp, lp);
                 });
    SetMenu(frame, LoadMenu(nullptr, MAKEINTRESOURCE(182)));
    table = LoadAccelerators(nullptr, MAKEINTRESOURCE(300));
    ASSERT_NE(table, nullptr);
    SetFocus(frame);
  }
  void TearDown() override {
    DestroyAcceleratorTable(table);
    DesktopTest::TearDown();
  }

  // Presses the keys and runs the program's loop: accelerators first.
  void Press(std::initializer_list<int> keys) {
    // Modifiers come first in the list, so they go down before the key and come up after it. All
    // presses and releases are delivered before the loop below reads a message.
    for (int k : keys) platform::DeliverKey(k, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) platform::DeliverKey(*it, false);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // A key the table takes must go no further: dispatched as well, Alt+F4 would reach the
      // default procedure and close the frame.
      if (TranslateAccelerator(frame, table, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  HWND frame = nullptr;
  HACCEL table = nullptr;
  bool computerTurn = false;
  std::vector<WPARAM> commands;
  std::vector<std::string> trace;
};

TEST_F(AcceleratorTest, KeysNeedExactlyTheirModifiers) {
  struct Case {
    std::initializer_list<int> keys;
    std::vector<WPARAM> sent;
  };
  // The low word is the command and the high word 1 marks an accelerator, where a menu choice has
  // 0. VK_F1 + 3 is F4 and VK_F1 + 4 is F5.
  const Case cases[] = {
      {{VK_CONTROL, 'N'}, {MAKEWPARAM(2001, 1)}},
      {{VK_CONTROL, 'S'}, {MAKEWPARAM(2003, 1)}},
      {{VK_CONTROL, VK_SHIFT, 'S'}, {MAKEWPARAM(2004, 1)}},
      {{VK_SHIFT, 'S'}, {}},
      {{'N'}, {}},
      {{VK_MENU, VK_F1 + 3}, {MAKEWPARAM(2006, 1)}},
      {{VK_SHIFT, VK_F1 + 4}, {MAKEWPARAM(2036, 1)}},
  };
  for (const Case& c : cases) {
    commands.clear();
    Press(c.keys);
    EXPECT_EQ(commands, c.sent) << "keys starting " << *c.keys.begin();
  }
  EXPECT_TRUE(IsWindow(frame)) << "Alt+F4 went to the accelerator, not to the close";
}

TEST_F(AcceleratorTest, GreyedItemBlocksItsKeyAfterTheMenuIsUpdated) {
  computerTurn = true;
  Press({VK_CONTROL, 'S'});
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(trace, (std::vector<std::string>{"init", "popup"})) << "the owner updates the menu first";

  computerTurn = false;
  Press({VK_CONTROL, 'S'});
  // One entry is enough without a clear, because the blocked press before it added none.
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(2003, 1)});

  // F5 has no menu item: always sent, with no menu update.
  computerTurn = true;
  commands.clear();
  trace.clear();
  Press({VK_F1 + 4});
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(40015, 1)});
  EXPECT_TRUE(trace.empty());
}

}  // namespace
