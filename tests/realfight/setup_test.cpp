// Set-up and teardown of the battle display, its windows, and the drawing thread's frames on the
// virtual clock.
#include <gtest/gtest.h>

#include "fight_fixture.h"
#include "model/messages.h"
#include "realfight/data_files.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/state.h"
#include "win/mmsys.h"

namespace {

class FightSetup : public FightTest {
 protected:
  // A tank company against another, both at full strength.
  void Start() {
    request_.sides[0] = Side(REC_TANKS, 0, 0, 10, 10);
    request_.sides[1] = Side(REC_TANKS, 1, 0, 10, 8);
    ASSERT_TRUE(StartRealFight(&request_, false));
  }
  RealFightRequest request_{};
};

TEST_F(FightSetup, InitMakesTwoHiddenSceneWindowsOwnedByTheFrameAndTermTakesThemAway) {
  ASSERT_TRUE(Init());
  EXPECT_TRUE(IsRealFightReady());
  const HWND attacker = platform::FindWindowByClass(FIGHT_ATTACKER_CLASS);
  const HWND defender = platform::FindWindowByClass(FIGHT_DEFENDER_CLASS);
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(defender, nullptr);
  EXPECT_EQ(platform::ReadWindowText(defender), "防御側");
  EXPECT_FALSE(IsWindowVisible(attacker));
  EXPECT_FALSE(IsWindowVisible(defender));
  EXPECT_EQ(GetWindow(defender, GW_OWNER), frame_);
  EXPECT_EQ(GetWindow(attacker, GW_OWNER), defender);
  RECT r;
  GetWindowRect(attacker, &r);
  EXPECT_EQ(r.right - r.left, FIGHT_WIDTH);
  EXPECT_EQ(r.bottom - r.top, FIGHT_HEIGHT);
  EXPECT_EQ(CurrentFrame(), -1);

  TermRealFight();
  EXPECT_FALSE(IsRealFightReady());
  EXPECT_FALSE(IsWindow(attacker));
  EXPECT_FALSE(IsWindow(defender));
  TermRealFight();  // a second teardown finds nothing to free
  // The classes went with the windows: a second set-up makes them again.
  ASSERT_TRUE(Init());
  EXPECT_NE(platform::FindWindowByClass(FIGHT_ATTACKER_CLASS), nullptr);
}

TEST_F(FightSetup, WithoutItsUnitDataTheSetUpFailsAndTeardownFreesOnlyWhatExists) {
  folder_->Remove(FIGHT_UNIT_DATA_FILE);
  EXPECT_FALSE(Init());
  EXPECT_FALSE(IsRealFightReady());
  EXPECT_EQ(platform::FindWindowByClass(FIGHT_ATTACKER_CLASS), nullptr);
  TermRealFight();
  TermRealFight();
  // The pictures are loaded only when a scene starts: without them the set-up still succeeds.
  folder_->Write(FIGHT_UNIT_DATA_FILE, fight_files::UnitData(Records()));
  folder_->Remove("fr0.dat");
  folder_->Remove(FIGHT_CATEGORY_FILE);
  EXPECT_TRUE(Init());
}

TEST_F(FightSetup, TheThreadDrawsFrames0To149ThenTheSceneEndsForBothWindows) {
  ASSERT_TRUE(Init());
  const HWND attacker = FightState().windows[0], defender = FightState().windows[1];
  const DWORD start = timeGetTime();
  Start();
  EXPECT_TRUE(IsWindowVisible(attacker));
  EXPECT_TRUE(IsWindowVisible(defender));
  std::vector<int> seen;
  DWORD endedAt = 0;
  ASSERT_TRUE(RunUntil([&] {
    const int f = LastDrawnFrame();
    if (f >= 0 && (seen.empty() || seen.back() != f)) seen.push_back(f);
    if (!IsWindowVisible(defender) && !endedAt) endedAt = timeGetTime();
    return endedAt != 0;
  }));
  // Every frame once and in order; the 150th is drawn as the last one and ends the scene.
  ASSERT_EQ(seen.size(), 151u);
  for (int i = 0; i <= FIGHT_TOTAL_FRAMES; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_GE(endedAt - start, 5000u);
  EXPECT_LE(endedAt - start, 5100u);
  EXPECT_FALSE(IsWindowVisible(attacker));
  EXPECT_EQ(CurrentFrame(), -1);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  // The thread sleeps until the next scene: the clock runs on without a frame drawn.
  platform::RunFor(1000);
  EXPECT_EQ(CurrentFrame(), -1);
  // A second scene starts from frame 0 again.
  Start();
  ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 3; }));
  EXPECT_LE(LastDrawnFrame(), 4);
}

TEST_F(FightSetup, TheSceneWindowsShowTheOffScreenPicturesFramedInTheNationsColours) {
  folder_->Write("fr0.dat", fight_files::Bmp24(FIGHT_WIDTH, FIGHT_HEIGHT, 255, 0, 0));
  folder_->Write("fr1.dat", fight_files::Bmp24(FIGHT_WIDTH, FIGHT_HEIGHT, 0, 0, 255));
  ASSERT_TRUE(Init());
  Start();
  ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 2; }));
  platform::RunUntilIdle();
  RECT a, d;
  GetWindowRect(FightState().windows[0], &a);
  GetWindowRect(FightState().windows[1], &d);
  EXPECT_LT(a.right, d.left + 1);  // the attacker on the left
  EXPECT_EQ(platform::DesktopPixel(a.left + 200, a.top + 2), RGB(255, 0, 0));
  EXPECT_EQ(platform::DesktopPixel(d.left + 200, d.top + 2), RGB(0, 0, 255));
}

TEST_F(FightSetup, AClickOnEitherWindowEndsTheSceneForBoth) {
  ASSERT_TRUE(Init());
  for (int side : {0, 1}) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 30; }));
    platform::Click(FightState().windows[side], 100, 100);
    EXPECT_FALSE(IsWindowVisible(FightState().windows[0])) << side;
    EXPECT_FALSE(IsWindowVisible(FightState().windows[1])) << side;
    EXPECT_EQ(CurrentFrame(), -1);
    // The end the thread may still post for that scene does nothing to the next.
    SendMessage(FightState().windows[1], RFM_END, FightState().sceneSerial, 0);
    platform::RunFor(500);
    EXPECT_EQ(CurrentFrame(), -1);
  }
}

TEST_F(FightSetup, AnEndPostedForAnEarlierSceneLeavesTheNextOneRunning) {
  ASSERT_TRUE(Init());
  Start();
  const u32 first = FightState().sceneSerial;
  ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 5; }));
  platform::Click(FightState().windows[0], 10, 10);
  PostMessage(FightState().windows[0], RFM_END, first, 0);
  PostMessage(FightState().windows[1], RFM_END, first, 0);
  Start();
  platform::RunFor(200);
  EXPECT_TRUE(IsWindowVisible(FightState().windows[1]));
  EXPECT_GE(LastDrawnFrame(), 5);
}

TEST_F(FightSetup, TeardownInTheMiddleOfASceneEndsWithin100Milliseconds) {
  ASSERT_TRUE(Init());
  Start();
  ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 60; }));
  const DWORD before = timeGetTime();
  TermRealFight();
  EXPECT_LE(timeGetTime() - before, 100u);
  EXPECT_FALSE(IsRealFightReady());
  EXPECT_EQ(platform::FindWindowByClass(FIGHT_DEFENDER_CLASS), nullptr);
  platform::RunFor(200);  // nothing is left to post or paint
}

TEST(FightPhase, TheFirePhaseThenTheImpactAndFramesPastTheEndClampToTheLastPhase) {
  EXPECT_EQ(FightPhaseOf(0), 0);
  EXPECT_EQ(FightPhaseOf(74), 0);
  EXPECT_EQ(FightPhaseOf(75), 1);
  EXPECT_EQ(FightPhaseOf(149), 1);
  EXPECT_EQ(FightPhaseOf(150), 2);
  EXPECT_EQ(FightPhaseOf(100000), 2);
}

}  // namespace
