// WinMain's own checks and the main loop: the display check, the single-instance lock within a
// process, the Shift watch and the idle step that waits rather than spins.
#include <gtest/gtest.h>

#include "backend/backend.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "shell/main_loop.h"
#include "shell/win_main.h"
#include "shell_fixture.h"
#include "win/automation.h"
#include "win/dialog.h"

namespace {

using DisplayCheck = ShellTest;
using MainLoop = ShellTest;

TEST_F(DisplayCheck, OnlyAScreenBothNarrowerAndLowerThan640By480AsksAndNoEndsTheStart) {
  struct Case {
    int width, height;
    bool asks;
    int answer;
    int result;
  };
  for (Case c : {Case{800, 400, false, 0, 1}, Case{600, 500, false, 0, 1}, Case{640, 479, false, 0, 1},
                 Case{600, 400, true, IDNO, 0}, Case{600, 400, true, IDYES, 1}, Case{639, 479, true, IDNO, 0}}) {
    platform::SetDesktopSize(c.width, c.height);
    EXPECT_EQ(IsScreenTooSmall(), c.asks ? 1 : 0) << c.width << " x " << c.height;
    if (!c.asks) {
      EXPECT_EQ(CheckDisplaySize(), 1);
      continue;
    }
    int result = -1;
    const Box box = NextBox([&] { result = CheckDisplaySize(); }, c.answer);
    EXPECT_EQ(result, c.result) << c.width << " x " << c.height;
    EXPECT_EQ(box.text, "６４０×４８０以上の解像度でWindowsを起動してください。");
    EXPECT_EQ(box.caption, "画面の解像度");
  }
}

TEST_F(MainLoop, TheSingleInstanceLockIsTakenOnceAndFreedWithItsHandle) {
  HANDLE first = CheckSingleInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CheckSingleInstance(), nullptr) << "a second copy";
  CloseHandle(first);
  HANDLE again = CheckSingleInstance();
  EXPECT_NE(again, nullptr);
  CloseHandle(again);
}

TEST_F(MainLoop, ShiftRepaintsTheMapOncePerChangeNotOncePerLook) {
  ClearShiftFlag();
  auto redraws = [&] { return host.Lines("RedrawMap").size(); };
  platform::DeliverKey(VK_SHIFT, true);
  platform::RunUntilIdle();
  for (int i = 0; i < 3; ++i) WatchShiftKey();
  EXPECT_EQ(redraws(), 1u);
  EXPECT_EQ(IsShiftHeld(), 1);
  platform::DeliverKey(VK_SHIFT, false);
  platform::RunUntilIdle();
  for (int i = 0; i < 3; ++i) WatchShiftKey();
  EXPECT_EQ(redraws(), 2u);
  EXPECT_EQ(IsShiftHeld(), 0);
}

// A player with a turn of three steps; it ends the turn itself, as the end-of-turn order does.
class ThreeStepPlayer : public NullComputerPlayer {
 public:
  i16 GoThink() override {
    ++steps;
    if (steps == 3) SetThinkingFlag(0);
    return static_cast<i16>(steps * 33);
  }
  int steps = 0;
};

void QuitTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostQuitMessage(7);
}

TEST_F(MainLoop, WithNothingDueTheLoopWaitsForTheNextMessageInsteadOfSpinning) {
  // On the virtual clock a loop that only polls would hold the clock, and the timer never come.
  const DWORD start = GetTickCount();
  SetTimer(nullptr, 0, 10000, QuitTimer);
  EXPECT_EQ(RunMainLoop(), 7);
  EXPECT_GE(GetTickCount() - start, 10000u);
}

TEST_F(MainLoop, WhileTheComputerHoldsTheTurnEachIdlePassIsOneStep) {
  ThreeStepPlayer player;
  SetComputerPlayer(&player);
  SetOfflineGame(1);
  SetThinkingFlag(1);
  const DWORD start = GetTickCount();
  SetTimer(nullptr, 0, 1000, QuitTimer);
  EXPECT_EQ(RunMainLoop(), 7);
  SetComputerPlayer(nullptr);
  EXPECT_EQ(player.steps, 3);
  EXPECT_EQ(RunIdleStep(), 0) << "nothing due once the turn is over";
  EXPECT_GE(GetTickCount() - start, 1000u);
}

}  // namespace
