// The movie player over the "avivideo" device: a movie of the project's own plays to its end and
// tells its owner; a click's step interrupts it; a file that is no movie is said in a box.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/desktop.h"
#include "fixtures/temp_folder.h"
#include "support/movie_player.h"
#include "win/avi.h"
#include "win/dialog.h"

namespace {

// Frames of 16 x 8 pixels, 24 bits, each a plain colour: red, green, blue, red, ...
platform::AviMovie ColourMovie(int frames, DWORD microSeconds) {
  // Builds the movie in memory: frame f takes colour f % 3, so the colour on screen tells which
  // frame is showing. A row is 16 x 3 = 48 bytes, already a multiple of four, so the pixels need
  // no row padding.
  platform::AviMovie m;
  m.microSecondsPerFrame = microSeconds;
  m.format.biSize = sizeof(BITMAPINFOHEADER);
  m.format.biWidth = 16;
  m.format.biHeight = 8;
  m.format.biPlanes = 1;
  m.format.biBitCount = 24;
  m.format.biCompression = BI_RGB;
  const BYTE colours[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};  // as blue, green, red bytes
  for (int f = 0; f < frames; ++f) {
    std::vector<BYTE> pixels;
    for (int i = 0; i < 16 * 8; ++i) pixels.insert(pixels.end(), colours[f % 3], colours[f % 3] + 3);
    m.frames.push_back(pixels);
  }
  return m;
}

// Counts the end calls, so a test can tell one call from none or from two.
struct Owner : MovieOwner {
  void OnMovieEnd() override { ++ends; }
  int ends = 0;
};

class MoviePlayerTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Six frames of 100000 microseconds make a movie of 600 ms.
    std::vector<BYTE> image = platform::BuildAviImage(ColourMovie(6, 100000));
    folder.Write("qwlogo.avi", std::string(image.begin(), image.end()));
    // The player hears of the end of a play through its window: the device's MM_MCINOTIFY arrives
    // here, its code is recorded, and OnMovieNotify passes it on. Without that forwarding the
    // owner would not be told.
    window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      if (m == MM_MCINOTIFY) {
        codes.push_back(wp);
        OnMovieNotify(wp, lp);
        return LRESULT{0};
      }
      return Default(w, m, wp, lp);
    });
  }
  void TearDown() override {
    CloseMovie(nullptr);
    // The owner is a local of the test body, so its pointer must not stay with the player into the
    // next test.
    SetMovieOwner(nullptr, 0);
    DesktopTest::TearDown();
  }
  // Reads the colour the desktop shows at client point (4, 4) of the movie window, well inside the
  // 16 x 8 picture. It needs an open movie, since it takes the window from the player's state.
  COLORREF MoviePixel() {
    POINT p{4, 4};
    ClientToScreen(GetMoviePlayerState().movieWindow, &p);
    return platform::DesktopPixel(p.x, p.y);
  }

  TempFolder folder;
  HWND window = nullptr;
  std::vector<WPARAM> codes;
};

TEST_F(MoviePlayerTest, PlaysToTheEndAndTellsItsOwner) {
  EXPECT_EQ(OpenMovieDevice(), 1);
  ASSERT_EQ(OpenMovieFile(window, folder.File("qwlogo.avi").c_str()), 1);
  HWND movie = GetMoviePlayerState().movieWindow;
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(GetParent(movie), window);
  EXPECT_FALSE(IsWindowVisible(movie)) << "hidden until placed";
  PlaceMovieWindow(100, 50);
  EXPECT_TRUE(IsWindowVisible(movie));
  RECT r = GetMoviePlayerState().rect;
  EXPECT_EQ(r.right - r.left, 16);
  EXPECT_EQ(r.bottom - r.top, 8);

  Owner owner;
  SetMovieOwner(&owner, 1);
  SetMovieSound(1);
  PlayMovie(window, 1);
  EXPECT_EQ(GetMoviePlayerState().playing, 1);
  // At 100 ms a frame, 150 ms falls in the middle of the second frame, which is green.
  platform::RunFor(150);
  EXPECT_EQ(MoviePixel(), RGB(0, 255, 0)) << "the second frame after one period";
  EXPECT_TRUE(codes.empty());
  // Now 750 ms have gone by, past the movie's 600 ms. The last frame has index 5, and 5 % 3 = 2 is
  // blue.
  platform::RunFor(600);
  EXPECT_EQ(codes, std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
  EXPECT_EQ(owner.ends, 1);
  EXPECT_EQ(GetMoviePlayerState().playing, 0);
  EXPECT_EQ(MoviePixel(), RGB(0, 0, 255)) << "the last frame stays";

  CloseMovie(window);
  EXPECT_FALSE(IsWindow(movie));
  EXPECT_EQ(GetMoviePlayerState().open, 0);
}

TEST_F(MoviePlayerTest, AStepInterruptsThePlayWithoutTellingTheOwner) {
  ASSERT_EQ(OpenMovieFile(window, folder.File("qwlogo.avi").c_str()), 1);
  PlaceMovieWindow(0, 0);
  Owner owner;
  SetMovieOwner(&owner, 1);
  PlayMovie(window, 1);
  platform::RunFor(150);
  // Code 5 steps one frame forward, from the green second frame to the blue third; code 4 below
  // steps back. The step aborts the running play, and the notification for that must not count as
  // an end.
  StepMovie(window, 5);
  platform::RunUntilIdle();
  EXPECT_EQ(codes, std::vector<WPARAM>{MCI_NOTIFY_ABORTED});
  EXPECT_EQ(owner.ends, 0);
  EXPECT_EQ(GetMoviePlayerState().playing, 0);
  EXPECT_EQ(MoviePixel(), RGB(0, 0, 255)) << "one frame on";
  StepMovie(window, 4);
  platform::RunUntilIdle();
  EXPECT_EQ(MoviePixel(), RGB(0, 255, 0)) << "and one back";

  // Playing backwards from there ends at the first frame.
  PlayMovie(window, 2);
  // Going back from the second frame to the first takes far less than 500 ms. This end is a
  // natural one, so the owner's count rises from 0 to 1.
  platform::RunFor(500);
  EXPECT_EQ(owner.ends, 1);
  EXPECT_EQ(MoviePixel(), RGB(255, 0, 0));
}

TEST_F(MoviePlayerTest, AFileThatIsNoMovieIsSaidInABox) {
  folder.Write("broken.avi", "RIFF\x10\x00\x00\x00" "AVI LIST");
  struct Case {
    std::string path;
  };
  for (const Case& c : {Case{folder.File("broken.avi")}, Case{folder.File("missing.avi")}}) {
    // The scripted answer is used up by the box when it opens, so finding no answer left
    // afterwards proves that a box was shown.
    platform::AnswerNextMessageBox(IDOK);
    EXPECT_EQ(OpenMovieFile(window, c.path.c_str()), 0) << c.path;
    EXPECT_FALSE(platform::TakeMessageBoxAnswer(nullptr)) << "the box was shown";
    EXPECT_EQ(GetMoviePlayerState().open, 0);
  }
}

}  // namespace
