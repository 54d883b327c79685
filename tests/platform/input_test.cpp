// Mouse and keyboard input: coordinates and flags, capture, the cursor, activation, the key state
// and the desktop's focus.
#include "backend/backend.h"
#include "fixtures/desktop.h"

namespace {

using platform::Click;
using platform::ClickAt;
using platform::MoveMouseTo;
using platform::RunUntilIdle;
using platform::TakeMessageTrace;
using platform::TraceMessages;

// Feeds simulated mouse, keyboard and desktop focus events to windows and checks which messages
// arrive, in what order and with what values. Make creates each window, and a handler passed to it
// records into variables local to the test. The Deliver calls leave input in the queue until
// something such as RunUntilIdle takes it, while Click, KeyUp and PressKeys return with the input
// already handled. Click takes client coordinates, ClickAt and MoveMouseTo take screen
// coordinates.
class Input : public DesktopTest {};

// One recorded mouse message. The flags are the raw wParam, so they hold the MK_ bits for buttons
// and modifier keys.
struct Mouse {
  UINT message;
  WPARAM flags;
  int x, y;
};

// The handler keeps a reference to the vector, so the vector must outlive the mouse messages of
// its window. Messages are recorded and then still passed to DefWindowProc, so activation and
// cursor handling go on as usual.
TestHandler RecordMouse(std::vector<Mouse>& into) {
  return [&into](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // The range ends before WM_MOUSEWHEEL, whose position is in screen coordinates and would not
    // fit x and y here.
    if (m >= WM_MOUSEFIRST && m <= WM_MBUTTONDBLCLK) {
      // The casts to SHORT keep the sign: a low word of 0xFFFF becomes -1, not 65535. A window
      // with the capture can get such positions left of or above its client area.
      into.push_back(Mouse{m, wp, static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lp))), static_cast<SHORT>(HIWORD(static_cast<WPARAM>(lp)))});
    }
    return DefWindowProc(h, m, wp, lp);
  };
}

TEST_F(Input, AClickArrivesAtClientCoordinatesWithItsKeyFlags) {
  std::vector<Mouse> seen;
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 50, 500, 400});
  HWND map = Make(WS_CHILD | WS_BORDER | WS_VISIBLE, RECT{10, 20, 210, 220}, frame, RecordMouse(seen));
  POINT origin{0, 0};
  // The caption, frame and border all shift the child's client area, so its origin is asked for
  // instead of being added up from the two rectangles.
  ClientToScreen(map, &origin);
  // Shift is held around the whole click, so that both the press and the release must carry
  // MK_SHIFT.
  platform::DeliverKey(VK_SHIFT, true);
  ClickAt(POINT{origin.x + 33, origin.y + 44});
  platform::DeliverKey(VK_SHIFT, false);
  // An ASSERT, because the next lines index the first three entries.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(seen[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[1].x, 33);
  EXPECT_EQ(seen[1].y, 44);
  EXPECT_EQ(seen[1].flags, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(seen[2].message, WM_LBUTTONUP);
  // The flags give the state after the event: MK_LBUTTON is set in the press but already gone in
  // the release.
  EXPECT_EQ(seen[2].flags, MK_SHIFT);
}

// Each case clicks twice and varies the distance and the delay. One pixel and 499 ms still count
// as a double click, while 600 ms is too late and 5 pixels is too far.
TEST_F(Input, ASecondClickSoonAndCloseIsADoubleClick) {
  std::vector<Mouse> seen;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, RecordMouse(seen));
  struct Case {
    int dx;
    DWORD later;
    bool twice;
  } cases[] = {{0, 100, true}, {1, 499, true}, {0, 600, false}, {5, 100, false}};
  for (const Case& c : cases) {
    platform::AdvanceClock(2000);  // forget the last click
    Click(w, 50, 50);
    platform::AdvanceClock(c.later);
    // Drops the messages of the first click, so that only the second one can set the result.
    seen.clear();
    Click(w, 50 + c.dx, 50);
    bool twice = false;
    for (const Mouse& m : seen) twice = twice || m.message == WM_LBUTTONDBLCLK;
    EXPECT_EQ(twice, c.twice) << c.dx << " px, " << c.later << " ms";
  }
}

TEST_F(Input, CaptureKeepsTheMouseOnTheCapturingWindowWithoutSetCursor) {
  std::vector<Mouse> seenA, seenB;
  HWND a = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, RecordMouse(seenA));
  HWND b = Make(WS_POPUP | WS_VISIBLE, RECT{300, 300, 400, 400}, nullptr, RecordMouse(seenB));
  SetCapture(a);
  TraceMessages(true);
  MoveMouseTo(POINT{350, 320});
  ClickAt(POINT{360, 330}, VK_RBUTTON);
  auto trace = TakeMessageTrace();
  EXPECT_TRUE(seenB.empty());
  ASSERT_FALSE(seenA.empty());
  // The client area of this borderless window starts at screen 0, 0, so the numbers equal the
  // screen position although it lies far outside the 100 by 100 window.
  EXPECT_EQ(seenA[0].x, 350);
  EXPECT_EQ(seenA[0].y, 320);
  for (const auto& t : trace) {
    EXPECT_NE(t.message, WM_SETCURSOR);
    EXPECT_NE(t.message, WM_NCHITTEST);
  }
  EXPECT_EQ(GetCapture(), a);
  ReleaseCapture();
  TraceMessages(true);
  MoveMouseTo(POINT{351, 321});
  auto after = MessagesOf(TakeMessageTrace(), b);
  EXPECT_NE(std::find(after.begin(), after.end(), WM_SETCURSOR), after.end());
  // Without the capture the window under the mouse gets the move in its own coordinates: 351 - 300
  // = 51.
  EXPECT_EQ(seenB.back().x, 51);
}

// The child is sent WM_SETCURSOR, and its default handling offers the message to the parent before
// it uses the child's class cursor. Both handlers note their window, so the vector shows the order
// of asking.
TEST_F(Input, SetCursorGoesToTheParentFirst) {
  bool parentTakes = false;
  std::vector<HWND> asked;
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  HWND frame = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SETCURSOR) {
      asked.push_back(h);
      if (parentTakes) {
        SetCursor(wait);
        // TRUE stops the default handling in the child, which would otherwise replace the wait
        // cursor with the class cursor.
        return TRUE;
      }
    }
    return Default(h, m, wp, lp);
  });
  HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 100, 100}, frame, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SETCURSOR) asked.push_back(h);
    return Default(h, m, wp, lp);
  });
  MoveMouseTo(POINT{20, 20});
  EXPECT_EQ(asked, (std::vector<HWND>{child, frame}));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the child's class cursor";
  parentTakes = true;
  asked.clear();
  // One pixel further is a new move over the same child, so the question is asked again.
  MoveMouseTo(POINT{21, 20});
  EXPECT_EQ(asked, (std::vector<HWND>{child, frame}));
  EXPECT_EQ(GetCursor(), wait) << "the parent answered for it";
}

TEST_F(Input, AClickActivatesAnInactiveWindowUnlessItSaysNo) {
  std::vector<Mouse> seen;
  // The handler reads this by reference, so the test can change the reply between the clicks.
  LRESULT answer = MA_ACTIVATE;
  HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{300, 0, 500, 200}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_MOUSEACTIVATE) return answer;
    if (m >= WM_MOUSEFIRST && m <= WM_MBUTTONDBLCLK) seen.push_back(Mouse{m, wp, 0, 0});
    return Default(h, m, wp, lp);
  });
  // A newly made visible window becomes active, so the first one must be activated again to leave
  // the second inactive.
  SetActiveWindow(first);
  answer = MA_NOACTIVATEANDEAT;
  Click(second, 10, 10);
  EXPECT_EQ(GetActiveWindow(), first);
  for (const Mouse& m : seen) {
    EXPECT_NE(m.message, WM_LBUTTONDOWN) << "eaten";
  }
  answer = MA_ACTIVATE;
  platform::AdvanceClock(1000);  // not a double click
  TraceMessages(true);
  Click(second, 10, 10);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  std::vector<UINT> order;
  for (const auto& t : TakeMessageTrace()) {
    if (t.window == second && (t.message == WM_MOUSEACTIVATE || t.message == WM_ACTIVATE || t.message == WM_SETCURSOR ||
                               t.message == WM_LBUTTONDOWN)) {
      order.push_back(t.message);
      if (t.message == WM_ACTIVATE) {
        // The low word tells activation by mouse from other kinds; the high word holds the
        // minimized state.
        EXPECT_EQ(LOWORD(t.wParam), WA_CLICKACTIVE);
      }
    }
  }
  // The move asks for the cursor, the press then asks about activation, activates, asks for the
  // cursor again and delivers the button, and the release asks for the cursor once more.
  EXPECT_EQ(order, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN,
                                      WM_SETCURSOR}));
}

TEST_F(Input, TheProgramIsActiveWhileItsDesktopHasTheFocus) {
  std::vector<WPARAM> appActive;
  HWND frame = Make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 200}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_ACTIVATEAPP) appActive.push_back(wp);
    return Default(h, m, wp, lp);
  });
  // The window is created hidden and activated by showing it, which gives the first TRUE in the
  // record.
  ShowWindow(frame, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), frame);
  platform::SetDesktopFocus(false);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  platform::SetDesktopFocus(true);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(appActive, (std::vector<WPARAM>{TRUE, FALSE, TRUE}));
  HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{300, 0, 500, 200});
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(appActive.size(), 3u) << "within the program no WM_ACTIVATEAPP";
  DestroyWindow(other);
  EXPECT_EQ(GetActiveWindow(), frame) << "the next window takes over";
}

TEST_F(Input, DisabledWindowsTakeNoClicks) {
  std::vector<Mouse> frameSeen, buttonSeen;
  HWND frame = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, RecordMouse(frameSeen));
  HWND button = Make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, frame, RecordMouse(buttonSeen));
  EnableWindow(button, FALSE);
  ClickAt(POINT{20, 20});
  EXPECT_TRUE(buttonSeen.empty());
  ASSERT_FALSE(frameSeen.empty()) << "a disabled child passes the click to its parent";
  // 20 is the position in the frame's coordinates; measured from the button it would be 10.
  EXPECT_EQ(frameSeen.back().x, 20);
  frameSeen.clear();
  EnableWindow(frame, FALSE);
  // This point lies outside the button, so only the frame's own disabled state can stop the click.
  ClickAt(POINT{100, 100});
  EXPECT_TRUE(frameSeen.empty());
}

TEST_F(Input, KeyStateFollowsTheMessagesTakenAndAsyncStateTheKeyboard) {
  std::vector<UINT> keys;
  SHORT syncInHandler = 0, asyncInHandler = 0;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) keys.push_back(m);
    if (m == WM_KEYDOWN && wp == 'Q') {
      syncInHandler = GetKeyState('Q');
      asyncInHandler = GetAsyncKeyState('Q');
    }
    return Default(h, m, wp, lp);
  });
  SetFocus(w);
  platform::DeliverKey(VK_SHIFT, true);
  // The top bit of the SHORT means that the key is down, so a negative value is a pressed key.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "not yet taken from the queue";
  RunUntilIdle();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  platform::KeyUp(VK_SHIFT);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  platform::PressKeys({VK_MENU, 'X'});
  // The first entry is the earlier Shift. Alt itself and X pressed with Alt held both arrive as
  // system keys.
  EXPECT_EQ(keys, (std::vector<UINT>{WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYDOWN}));
  platform::PressKeys({'Q'});  // down and up delivered before the down is taken
  EXPECT_LT(syncInHandler, 0);
  EXPECT_EQ(asyncInHandler, 0);
}

TEST_F(Input, ClosingTheDesktopClosesTheMainWindow) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND palette = Make(WS_POPUP | WS_VISIBLE, RECT{300, 0, 350, 50}, frame);
  // Makes the owned popup the active window, so closing must climb to its owner; closing the popup
  // alone would leave the frame open. Destroying the owner then takes the popup with it.
  SetActiveWindow(palette);
  platform::CloseDesktop();
  EXPECT_FALSE(IsWindow(frame)) << "the root owner of the active window got WM_CLOSE";
  EXPECT_FALSE(IsWindow(palette));
}

TEST_F(Input, DraggingTheCaptionMovesTheWindow) {
  HWND palette = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{100, 100, 200, 200});
  std::vector<UINT> moves;
  // The whole drag is delivered first: the move loop takes it from the queue.
  platform::DeliverMouseMove(POINT{150, 108});
  // The press lies 8 pixels below the window's top, in the caption, so its default handling starts
  // the move loop. The release is queued before the loop runs, which lets the loop end.
  platform::DeliverButton(POINT{150, 108}, VK_LBUTTON, true);
  platform::DeliverMouseMove(POINT{170, 120});
  platform::DeliverMouseMove(POINT{180, 130});
  platform::DeliverButton(POINT{180, 130}, VK_LBUTTON, false);
  RunUntilIdle();
  RECT r;
  GetWindowRect(palette, &r);
  // The mouse went from 150, 108 to 180, 130, so the corner moves by 30 and 22, from 100, 100 to
  // 130, 122.
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 122);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
