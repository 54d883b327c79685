// The acting window: made for a computer turn, fed with the computer player's progress, closed by
// the end of the turn, hidden with a minimised frame and placed again when it is restored.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/world.h"
#include "info_fixture.h"
#include "model/driver_flags.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "windows/acting_window.h"

namespace {

// Gives each test a two-nation game with nation 2 to move and a visible map view. The view is
// registered as WIN_VIEW because CreateThinkMemoryDialog makes no window without one.
class ActingWindow : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    TwoNations(" Blue ");
    GetGameState()->nation = 2;
    view = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, client);
    SetToolWindow(WIN_VIEW, view);
  }
  // The acting window goes before the base class takes down its own windows. The offline flag is
  // set back because one test switches it to a network game, and the flag would outlast that test.
  void TearDown() override {
    DestroyActingWindow();
    SetOfflineGame(1);
    InfoWindowTest::TearDown();
  }
  // The paints the window took while progress went to it.
  int PaintsOf(const std::vector<int>& progress) {
    HWND window = GetActingWindow();
    // Paints still due from earlier steps are worked off before the trace starts, so they are not
    // counted. No messages are pumped after the progress calls, so a paint counts only if it
    // happens within SetActingProgress itself.
    platform::RunUntilIdle();
    platform::TraceMessages(true);
    for (int p : progress) SetActingProgress(static_cast<i16>(p));
    platform::TraceMessages(false);
    int n = 0;
    for (UINT m : MessagesOf(platform::TakeMessageTrace(), window)) n += m == WM_PAINT ? 1 : 0;
    return n;
  }
  // Lets one timer period pass. Until then the window ignores progress and the closing -1, so
  // tests that feed it call this first.
  void FirstTick() { platform::RunFor(ACTING_TIMER_PERIOD); }
  HWND view = nullptr;
};

TEST_F(ActingWindow, ProgressRepaintsOnlyWhenItChangesAndTheEndOfTurnClosesIt) {
  HWND window = CreateThinkMemoryDialog(frame);
  ASSERT_NE(window, nullptr);
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, ACTING_WIDTH);
  EXPECT_EQ(r.bottom - r.top, ACTING_HEIGHT);
  EXPECT_TRUE(IsWindowVisible(window));
  FirstTick();
  // The first 37 changes the percentage from 0 and paints; the second finds it unchanged and does
  // not.
  EXPECT_EQ(PaintsOf({37, 37}), 1) << "37 then 37 repaints once";
  EXPECT_EQ(GetActingPercentage(), 37);
  EXPECT_EQ(PaintsOf({100}), 1);
  EXPECT_EQ(GetActingPercentage(), 100);
  // The full bar in the side colour of the current nation (Red).
  EXPECT_EQ(PixelAt(window, 230, 45), RGB(255, 0, 0));
  // Progress -1 means the end of the turn. After the first tick it destroys the window at once,
  // with no messages pumped in between.
  SetActingProgress(-1);
  EXPECT_EQ(GetActingWindow(), nullptr);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ActingWindow, ACloseBeforeTheFirstTickIsIgnoredAndTheFramesTurnEvery400Milliseconds) {
  HWND window = CreateThinkMemoryDialog(frame);
  SetActingProgress(-1);
  SetActingProgress(50);
  EXPECT_EQ(GetActingWindow(), window);
  // The 50 was dropped along with the -1, so the percentage still has its starting value.
  EXPECT_EQ(GetActingPercentage(), 0);
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    platform::RunFor(ACTING_TIMER_PERIOD);
    frames.push_back(GetActingFrame());
  }
  // There are five frames, 0 to 4. The window starts at 0, each period moves it on by one, and
  // after 4 it wraps to 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  // A new one replaces it.
  HWND again = CreateThinkMemoryDialog(frame);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetActingWindow(), again);
}

TEST_F(ActingWindow, NoneWithoutAMapViewOrInANetworkGameAndAHiddenViewClosesIt) {
  SetToolWindow(WIN_VIEW, nullptr);
  EXPECT_EQ(CreateThinkMemoryDialog(frame), nullptr);
  SetToolWindow(WIN_VIEW, view);
  SetOfflineGame(0);
  EXPECT_EQ(CreateThinkMemoryDialog(frame), nullptr);
  SetOfflineGame(1);
  HWND window = CreateThinkMemoryDialog(frame);
  ASSERT_NE(window, nullptr);
  FirstTick();
  // Hiding the view does not itself have to close the window; the check comes after the next
  // progress call, whatever its value.
  ShowWindow(view, SW_HIDE);
  SetActingProgress(20);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ActingWindow, MadeWhileTheFrameIsMinimisedItStaysHiddenUntilTheFrameIsRestored) {
  DrawWithInstalledFaces();
  ShowWindow(frame, SW_MINIMIZE);
  platform::RunUntilIdle();
  HWND window = CreateThinkMemoryDialog(frame);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  // The thinking flag is on while the frame is restored and its messages are handled, as during a
  // computer turn, and is cleared before the checks.
  SetThinkingFlag(1);
  ShowWindow(frame, SW_RESTORE);
  platform::RunUntilIdle();
  SetThinkingFlag(0);
  EXPECT_TRUE(IsWindowVisible(window));
  RECT f, w;
  GetWindowRect(frame, &f);
  GetWindowRect(window, &w);
  // The window is placed relative to the frame's restored position, so both rectangles are read
  // only after the restore has been worked off.
  EXPECT_EQ(w.left, f.left + ACTING_OFFSET_X);
  EXPECT_EQ(w.top, f.top + ACTING_OFFSET_Y);
  EXPECT_EQ(w.right - w.left, ACTING_WIDTH);
  KeepScreenshot(window, "acting_window");
}

TEST_F(ActingWindow, ClosingTheGameTakesTheWindowEvenBeforeItsFirstTick) {
  HWND window = CreateThinkMemoryDialog(frame);
  ASSERT_NE(window, nullptr);
  // No tick has passed here. A closing -1 would be ignored at this point, so CloseGame has to take
  // the window by another way.
  CloseGame();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetActingWindow(), nullptr);
}

TEST_F(ActingWindow, TheTurnStartStepTakesTheWindowEvenBeforeItsFirstTick) {
  ShellGameHost program;
  // The action phase comes first and leaves its window standing; the second pass replaces that one
  // with a new window.
  for (u16 phase : {u16{PHASE_ACTION}, u16{PHASE_TURNSTART}}) {
    HWND window = CreateThinkMemoryDialog(frame);
    ASSERT_NE(window, nullptr);
    GetGameState()->phase = phase;
    // 0xFFFF is -1 as a signed 16-bit number, so this is the end-of-turn signal as the game host
    // passes it.
    program.SetActingProgress(0xFFFF);
    // The end of a turn before the first tick is ignored; the next turn's start closes it.
    EXPECT_EQ(IsWindow(window) != 0, phase != PHASE_TURNSTART) << phase;
  }
}

TEST_F(ActingWindow, AutoPlayShowsTheNationsNameAndTheComputerItsOwnText) {
  // SetUp gave the name as " Blue " with a space on each side; the text carries it without them.
  EXPECT_EQ(ActingSideText(1), "Blue陣営行動中");
  EXPECT_EQ(ActingSideText(2), "コンピュータ陣営思考中");
}

}  // namespace
