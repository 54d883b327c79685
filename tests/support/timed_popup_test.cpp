// The timed popup: its callback after its time, Enter closing it, a second popup replacing the
// first.
#include <gtest/gtest.h>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "support/timed_popup.h"

namespace {

// The callback is a plain function without an argument, so the tests count its calls in globals.
// SetUp sets them to zero, as they outlive each test.
int g_first = 0;
int g_second = 0;
void First() { ++g_first; }
void Second() { ++g_second; }

class TimedPopupTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    g_first = g_second = 0;
    frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480});
  }
  HWND frame = nullptr;
};

TEST_F(TimedPopupTest, CallbackRunsOnceAfterItsTimeAndThePopupCloses) {
  EXPECT_EQ(ShowTimedMessage(frame, "青さんが退出しました。", "トルヴェイン", First, 3000), 1);
  HWND popup = GetTimedMessageWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(platform::ReadWindowText(popup), "トルヴェイン");
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_TRUE(GetWindowLong(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);

  // The close box and Esc are ignored.
  SendMessage(popup, WM_COMMAND, IDCANCEL, 0);
  SendMessage(popup, WM_CLOSE, 0, 0);
  // 2900 ms is just short of the popup's 3000; the 200 below take it to 3100, just past.
  platform::RunFor(2900);
  EXPECT_TRUE(IsWindow(popup));
  EXPECT_EQ(g_first, 0);
  platform::RunFor(200);
  EXPECT_EQ(g_first, 1);
  EXPECT_FALSE(IsWindow(popup));
  // A timer left running would fire again in this time and raise the count to 2.
  platform::RunFor(5000);
  EXPECT_EQ(g_first, 1);
  EXPECT_EQ(GetTimedMessageWindow(), nullptr);
}

TEST_F(TimedPopupTest, EnterClosesItWithoutTheCallback) {
  ShowTimedMessage(frame, "通信が切れました。", nullptr, First, 3000);
  HWND popup = GetTimedMessageWindow();
  ASSERT_NE(popup, nullptr);
  // Keys go to the window with the focus, so the popup needs it before Enter is delivered.
  SetFocus(popup);
  platform::DeliverKey(VK_RETURN, true);
  platform::DeliverKey(VK_RETURN, false);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessage turns Enter into the dialog's IDOK command. The popup may be gone after the
    // key-down while the key-up is still queued, hence the IsWindow check on each round.
    if (IsWindow(popup) && IsDialogMessage(popup, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_FALSE(IsWindow(popup));
  // Runs past the original 3000 ms, to show that closing the popup also cancelled its callback.
  platform::RunFor(4000);
  EXPECT_EQ(g_first, 0);
}

TEST_F(TimedPopupTest, SecondPopupReplacesTheFirstAndOneCallbackRuns) {
  ShowTimedMessage(frame, "一人目が退出しました。", nullptr, First, 3000);
  HWND first = GetTimedMessageWindow();
  platform::RunFor(1000);
  ShowTimedMessage(frame, "二人目が退出しました。", nullptr, Second, 3000);
  HWND second = GetTimedMessageWindow();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(second, first);
  // 3500 ms after the first popup started its time would be up, but the second has had only 2500
  // of its 3000. Neither callback may have run.
  platform::RunFor(2500);
  EXPECT_EQ(g_first + g_second, 0) << "the second popup's time counts from its own start";
  // The second popup reaches 3500 ms, and only its own callback runs; the replaced one is lost for
  // good.
  platform::RunFor(1000);
  EXPECT_EQ(g_first, 0);
  EXPECT_EQ(g_second, 1);
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(TimedPopupTest, WithoutATimeItStaysUntilEnter) {
  // A time of 0 means no time limit, not an immediate end, so even a minute later the popup is
  // there.
  ShowTimedMessage(frame, "待機中", nullptr, First, 0);
  HWND popup = GetTimedMessageWindow();
  platform::RunFor(60000);
  EXPECT_TRUE(IsWindow(popup));
  // Sends the command that Enter would give, without going through the keyboard.
  SendMessage(popup, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(g_first, 0);
}

}  // namespace
