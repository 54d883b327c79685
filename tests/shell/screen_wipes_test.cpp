// The screen wipes run to their ends in virtual time, each posting its message once; the key that
// copies skip, the origin, the synchronous steps, and the spare transitions with the colour step.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/desktop.h"
#include "model/messages.h"
#include "shell/screen_wipes.h"
#include "win/automation.h"

namespace {

// The picture is 3072 pixels, and both sides divide evenly by the 8 and 6 that most tests pass to
// the setup.
constexpr int W = 64, H = 48;

// A source of one colour is wiped onto a target of another, so progress can be measured by
// counting pixels. The window stands for the program's own: it notes the value of each
// UM_WIPE_DONE and counts its paints. Timed wipes need virtual time to be run; the step functions
// are called directly.
class ScreenWipes : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_EQ(source_.CreateBlankDIB(nullptr, W, H, nullptr), 1);
    // Eight pixels larger each way, which leaves room for a copy whose origin is at 8,8: its last
    // pixel is 71,55 in a target of 72 by 56.
    ASSERT_EQ(target_.CreateBlankDIB(nullptr, W + 8, H + 8, nullptr), 1);
    source_.FillDIB(7);
    target_.FillDIB(0);
    window_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 150}, nullptr, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      if (m == UM_WIPE_DONE) done_.push_back(static_cast<int>(wp));
      if (m == WM_PAINT) ++paints_;
      return Default(w, m, wp, lp);
    });
    // The key is set apart from the wipe's setup, so each test starts by giving it a known value.
    // The source is 7 throughout, hence key 0 skips nothing.
    SetWipeKey(0);
  }
  // Pixels of the target that took the source's colour, in the source's place.
  int Copied(int ox = 0, int oy = 0) {
    // Each comparison adds 0 or 1. The caller must choose an origin that keeps the whole W by H
    // area inside the target.
    int n = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) n += *target_.GetDIBPixelAddress(ox + x, oy + y) == 7;
    }
    return n;
  }
  DibImage source_, target_;
  HWND window_ = nullptr;
  std::vector<int> done_;
  int paints_ = 0;
};

TEST_F(ScreenWipes, EveryPatternRunsToItsEndAndPostsItsMessageOnce) {
  struct Case {
    int pattern;
    int copied;  // the sweep copies every third strip
  };
  // The sweep reaches 3 of the 8 strips, each 8 pixels wide: 3 * 8 * 48 = 1152 pixels. The other
  // patterns fill all 3072.
  for (Case c : {Case{WIPE_CENTRE_OUT, W * H}, {WIPE_ROWS, W * H}, {WIPE_SWEEP, 3 * (W / 8) * H},
                 {WIPE_INTERLEAVE, W * H}, {WIPE_BLINDS, W * H}, {WIPE_BANDS, W * H}}) {
    // Picture and messages of the pattern before are cleared, so the counts below belong to this
    // pattern alone.
    target_.FillDIB(0);
    done_.clear();
    SetupWipeReset(&target_, &source_, 8, 6, 12, 16);
    StartScreenWipe(window_, c.pattern, 20);
    EXPECT_TRUE(platform::RunUntil([&] { return !done_.empty(); }, 5000)) << c.pattern;
    // Half a second more after the first message gives a second one time to arrive and spoil the
    // comparison.
    platform::RunFor(500);
    EXPECT_EQ(done_, std::vector<int>{1}) << "once, with 1: pattern " << c.pattern;
    EXPECT_EQ(Copied(), c.copied) << c.pattern;
  }
  // The paints are added up over six patterns, so more than 6 means that some pattern repainted
  // the window more than once.
  EXPECT_GT(paints_, 6) << "the window is repainted after the steps";
  done_.clear();
  StartScreenWipe(window_, 7, 20);
  platform::RunFor(500);
  EXPECT_TRUE(done_.empty()) << "no pattern 7";
}

TEST_F(ScreenWipes, TheKeyIsSkippedAndTheOriginOffsetsTheCopy) {
  *source_.GetDIBPixelAddress(5, 5) = 3;
  SetWipeKey(3);
  // The last two arguments are the origin, so source pixel 5,5 belongs at 13,13 of the target.
  SetupWipe(&target_, &source_, 4, 4, 1, 1, 8, 8);
  StartScreenWipe(window_, WIPE_ROWS, 10);
  ASSERT_TRUE(platform::RunUntil([&] { return !done_.empty(); }, 5000));
  // 3071 of the 3072 pixels arrive; the missing one holds the key colour 3.
  EXPECT_EQ(Copied(8, 8), W * H - 1);
  EXPECT_EQ(*target_.GetDIBPixelAddress(13, 13), 0) << "the key pixel leaves the target";
  EXPECT_EQ(*target_.GetDIBPixelAddress(0, 0), 0) << "nothing outside the origin's area";
}

TEST_F(ScreenWipes, TheSynchronousStepsAnswerOneWhileTheWipeGoesOn) {
  SetupWipeReset(&target_, &source_, 8, 6, 3, 2);
  std::vector<int> centre;
  // The limit of 10 ends the loop if a step never answers 0.
  while (centre.size() < 10) {
    // The answer is stored before it is tested, so the closing 0 is part of the list.
    centre.push_back(WipeCentreOutStep());
    if (!centre.back()) break;
  }
  // The fourth step answers 0, and by then the whole picture has been copied.
  EXPECT_EQ(centre, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(Copied(), W * H);
  target_.FillDIB(0);
  SetupWipeReset(&target_, &source_, 8, 6, 3, 2);
  // Counting starts at 1 because the call that answers 0 ends the loop uncounted, though it is a
  // step too: five ones and the zero make 6.
  int steps = 1;
  while (WipeInterleaveStep()) ++steps;
  EXPECT_EQ(steps, 3 * 2) << "every row phase of every column phase";
  EXPECT_EQ(Copied(), W * H);
  EXPECT_TRUE(done_.empty()) << "the synchronous steps tell nobody";
}

TEST_F(ScreenWipes, TheSpareTransitionsMoveTheirPictureByTheSpeedPerStep) {
  DibImage screen, background;
  ASSERT_EQ(screen.CreateBlankDIB(nullptr, W, H, nullptr), 1);
  ASSERT_EQ(background.CreateBlankDIB(nullptr, W, H, nullptr), 1);
  background.FillDIB(2);
  using Step = int (*)(DibImage*, const DibImage*, const DibImage*, int, int);
  for (Step step : {SlideUpStep, SlideDownStep, RevealFromRightStep, SlideInFromRightStep, ThreeStripStep}) {
    // The step number is the whole state of a transition; it is passed in from 0 upwards until the
    // step answers 0. Stopping at 100 turns an endless transition into a failed check.
    int n = 0;
    while (step(&screen, &background, &source_, n, 4) && n < 100) ++n;
    EXPECT_LT(n, 100);
    EXPECT_EQ(*screen.GetDIBPixelAddress(W / 2, 2), 7);
  }
  // Step 3 at speed 4 has raised the picture by 12 rows: it fills rows 36 to 47, and row 35 still
  // shows the background's 2.
  EXPECT_EQ(SlideUpStep(&screen, &background, &source_, 3, 4), 1);
  EXPECT_EQ(*screen.GetDIBPixelAddress(0, H - 12), 7) << "12 rows risen";
  EXPECT_EQ(*screen.GetDIBPixelAddress(0, H - 13), 2);
  // BarsStep answers 0 for step 0 already, so it cannot be driven by the loop above, which stops
  // at the first 0.
  EXPECT_EQ(BarsStep(&screen, &background, &source_, 0, 1), 0);
  EXPECT_EQ(BarsStep(&screen, &background, &source_, 1, 1), 1);
  EXPECT_EQ(BarsStep(&screen, &background, &source_, 9, 1), 0);
}

TEST(ColourStep, TheColourMovesAnEighthOfTheWayPerStep) {
  // The differences divide by 8 without a remainder: red gains 20 a step, blue loses 30, green
  // stays. Four steps give 80, 80, 120.
  const COLORREF from = RGB(0, 80, 240), to = RGB(160, 80, 0);
  EXPECT_EQ(StepColourTowards(from, to, 0), from);
  EXPECT_EQ(StepColourTowards(from, to, 1), RGB(20, 80, 210));
  EXPECT_EQ(StepColourTowards(from, to, 4), RGB(80, 80, 120));
  EXPECT_EQ(StepColourTowards(from, to, 8), to);
  // From step 8 on the colour stays at its goal and does not run past it.
  EXPECT_EQ(StepColourTowards(from, to, 9), to);
  EXPECT_EQ(StepColourTowards(from, to, 50), to);
  EXPECT_NE(StepColourTowards(from, to, 2), StepColourTowards(from, to, 3)) << "each step its own colour";
}

}  // namespace
