// The opening in virtual time: the movie and what ends it, the stage table tick by tick, the
// banner's run, the dissolves' pictures, a missing movie or picture, and the keys and clicks that
// close it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "model/messages.h"
#include "shell/opening.h"
#include "shell_fixture.h"
#include "win/automation.h"

namespace {

namespace fs = std::filesystem;

// The tests run the real opening, which holds the caller until it closes, so what they do inside
// it is queued beforehand through Run and gets the opening's window. Some let the timer drive the
// show; others stop the timer and call OpeningStep themselves to count exact ticks. Run then
// checks that the window and the pictures are gone. The dissolve is also tested by itself on two
// blank images, without a window.
class Opening : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_directories(folder_.File("vq2open"));
    for (const auto& entry : fs::directory_iterator(std::string(TVWIN_GAME_DIR) + "/vq2open")) {
      // Links instead of copies: a test can remove a file from its own folder and the game's file
      // stays.
      fs::create_symlink(entry.path(), folder_.File("vq2open/" + entry.path().filename().string()));
    }
    owner_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
  }
  // Runs the opening with what happens inside it; the opening is closed afterwards if it is not.
  void Run(const std::function<void(HWND)>& inside) {
    // Queued before ShowOpening, which returns only once the opening is closed. A failed ASSERT in
    // the test's part leaves only that inner function, so the key below still closes the window
    // and the test does not hang.
    platform::AnswerNextDialog([&](HWND window) {
      inside(window);
      if (IsWindow(window) && IsWindowVisible(window)) platform::PressKeyAt(window, VK_SPACE);
    });
    EXPECT_EQ(ShowOpening(owner_), 1);
    EXPECT_EQ(GetOpeningState().window, nullptr) << "closed and forgotten";
    EXPECT_EQ(GetOpeningPicture(OPENING_CANVAS), nullptr) << "pictures freed";
  }
  static bool MovieOver() {
    // Gives up after 20000 milliseconds and returns false, which the callers assert on.
    return platform::RunUntil([] { return GetOpeningState().moviePlaying == 0; }, 20000);
  }
  static bool SamePixels(const DibImage* a, const DibImage* b) {
    // Equal height and stride make both buffers the same size, so the comparison below stays
    // inside them. A missing picture equals nothing, not even another missing one.
    if (!a || !b || a->GetDIBHeight() != b->GetDIBHeight() || a->GetDIBStride() != b->GetDIBStride()) return false;
    return std::memcmp(a->GetDIBBits(), b->GetDIBBits(), static_cast<std::size_t>(a->GetDIBStride() * a->GetDIBHeight())) == 0;
  }
  HWND owner_ = nullptr;
};

TEST_F(Opening, TheMovieEndsByItselfAndTheShowRunsOnTheTimer) {
  Run([&](HWND window) {
    EXPECT_EQ(GetOpeningState().moviePlaying, 1);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, OPENING_WIDTH);
    EXPECT_EQ(r.bottom - r.top, OPENING_HEIGHT);
    ASSERT_TRUE(MovieOver());
    platform::RunFor(OPENING_PERIOD * 10);
    // Ten periods pass but only five ticks are asked for, which leaves room for the start of the
    // show.
    EXPECT_GE(GetOpeningState().tick, 5) << "the show goes on, tick by tick";
    EXPECT_EQ(GetOpeningState().stage, 0);
  });
}

TEST_F(Opening, EachStageActsForItsLimitAndTheBannerCrossesFromStageSevenToTheEndOfNine) {
  std::vector<int> ticksOfStage(OPENING_STAGE_COUNT, 0);
  int bannerFirstStage = -1, bannerFirstTick = -1, lastOffset = 0, offAt = -1;
  bool open00 = false, black = false;
  Run([&](HWND window) {
    ASSERT_TRUE(MovieOver());
    // A timer tick between two steps would advance the show uncounted and spoil the sums below.
    KillTimer(window, OPENING_TIMER);  // the test steps the show itself
    // The limits of the stages add up to one whole run of the show, so one step more must begin it
    // again.
    int total = 0;
    for (int s = 0; s < OPENING_STAGE_COUNT; ++s) total += GetOpeningStage(s).limit;
    for (int i = 0; i < total; ++i) {
      OpeningStep(window);
      const OpeningState& st = GetOpeningState();
      ++ticksOfStage[static_cast<std::size_t>(st.stage)];
      // The step has already moved the tick on when it is read here, hence the 1 taken off: a
      // reading of 32 means the banner came at tick 31.
      if (st.banner && bannerFirstStage < 0) bannerFirstStage = st.stage, bannerFirstTick = st.tick - 1;
      if (st.banner) lastOffset = st.bannerOffset;
      // Keeps only the first stage without the banner after it has been seen.
      if (!st.banner && bannerFirstStage >= 0 && offAt < 0) offAt = st.stage;
      if (i == 41) open00 = SamePixels(GetOpeningPicture(OPENING_CANVAS), GetOpeningPicture(2));
      if (i == 41 + 61 + 21) black = SamePixels(GetOpeningPicture(OPENING_CANVAS), GetOpeningPicture(OPENING_BACK));
    }
    OpeningStep(window);
    EXPECT_EQ(GetOpeningState().stage, 0) << "the show starts again";
    EXPECT_EQ(GetOpeningState().tick, 1);
  });
  for (int s = 0; s < OPENING_STAGE_COUNT; ++s) EXPECT_EQ(ticksOfStage[static_cast<std::size_t>(s)], GetOpeningStage(s).limit) << s;
  EXPECT_EQ(GetOpeningStage(19).limit * OPENING_PERIOD, 7550u) << "about 7.5 seconds on opening.bmp";
  EXPECT_EQ(bannerFirstStage, 7);
  EXPECT_EQ(bannerFirstTick, 31);
  // 50 + 21 + 61 = 132: the banner moves on by one a tick, through the rest of stage 7 and the
  // whole of stages 8 and 9.
  EXPECT_EQ(lastOffset, (81 - 31) + 21 + 61) << "from tick 31 of stage 7 to the end of stage 9";
  EXPECT_EQ(offAt, 10);
  EXPECT_TRUE(open00) << "two dissolves' worth of ticks show open_00 whole";
  EXPECT_TRUE(black) << "the fade ends black";
}

TEST_F(Opening, AClickEndsTheMovieAndASecondOneClosesTheOpening) {
  bool showStarted = false;
  Run([&](HWND window) {
    platform::Click(window, 10, 10);
    // Lets the click take effect before the state is read and the second click is sent.
    platform::RunUntilIdle();
    showStarted = GetOpeningState().moviePlaying == 0;
    platform::Click(window, 10, 10);  // so soon after the first: a double click
    EXPECT_FALSE(IsWindowVisible(window));
  });
  EXPECT_TRUE(showStarted);
}

TEST_F(Opening, WithoutItsMovieOrAPictureTheShowGoesOnAtOnce) {
  // Removed before Run, since the opening looks for its files when it is shown.
  fs::remove(folder_.File("vq2open/qwlogo.avi"));
  fs::remove(folder_.File("vq2open/open_03.bmp"));
  platform::AnswerNextMessageBox(IDOK);  // "Unable to open Movie = ..."
  Run([&](HWND window) {
    EXPECT_EQ(GetOpeningState().moviePlaying, 0);
    // The numbered pictures start at slot 2 with open_00, so open_03 belongs in slot 5.
    EXPECT_EQ(GetOpeningPicture(5), nullptr) << "open_03's slot stays empty";
    KillTimer(window, OPENING_TIMER);
    for (int i = 0; i < 400; ++i) OpeningStep(window);  // through stage 8, which dissolves to nothing
    EXPECT_GT(GetOpeningState().stage, 8);
  });
}

TEST_F(Opening, AKeyClosesTheOpeningDuringItsShow) {
  bool closed = false;
  Run([&](HWND window) {
    ASSERT_TRUE(MovieOver());
    platform::PressKeyAt(window, 'A');
    closed = !IsWindowVisible(window);
  });
  EXPECT_TRUE(closed);
}

TEST(Dissolve, TheSquaresGrowTwiceAndTheFirstRoundTakesEveryOtherBlock) {
  DibImage canvas, target;
  ASSERT_EQ(canvas.CreateBlankDIB(nullptr, 640, 400, nullptr), 1);
  ASSERT_EQ(target.CreateBlankDIB(nullptr, 640, 400, nullptr), 1);
  auto copied = [&](int t) {
    // Both images are filled afresh for each call, so the count is what this one step copied and
    // not a sum over the steps.
    canvas.FillDIB(0);
    target.FillDIB(9);
    DissolveStep(&canvas, &target, t, 640, 400);
    int n = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) n += *canvas.GetDIBPixelAddress(x, y) == 9;
    }
    return n;
  };
  EXPECT_EQ(copied(0), 0);
  // The blocks are 5 by 5 pixels, 128 across and 80 down. At step 1 a single pixel is copied in
  // each block taken: 10240 less the 2560 left out, which is 7680.
  EXPECT_EQ(copied(1), 128 * 80 - 64 * 40);
  // The second round starts again from squares of size 0 at step 10, then takes all 10240 blocks
  // at step 11.
  EXPECT_EQ(copied(10), 0);
  EXPECT_EQ(copied(11), 128 * 80);
  EXPECT_EQ(copied(15), 640 * 400) << "squares of 5 cover their blocks";
  // Nothing is compared for these two calls; they only have to return.
  DissolveStep(&canvas, nullptr, 3, 640, 400);
  DissolveStep(&canvas, &target, 3, 100, 50);  // blocks smaller than a pixel: nothing
}

}  // namespace
