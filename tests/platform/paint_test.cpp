// Painting: update rectangles, WM_PAINT, WM_ERASEBKGND and WM_NCPAINT, invalidation from another
// thread, and the desktop the windows are composed onto.
#include "fixtures/desktop.h"
#include "fixtures/temp_folder.h"
#include "gdi_fixture.h"
#include "user/window_manager.h"

namespace {

using platform::DesktopPixel;
using platform::RunUntil;
using platform::RunUntilIdle;
using platform::TakeMessageTrace;
using platform::TraceMessages;

class Painting : public DesktopTest {};

// What a window was asked to paint: rects and erase get one entry each per WM_PAINT, so equal
// indexes belong together, while erases counts WM_ERASEBKGND on its own.
struct Paints {
  std::vector<RECT> rects;
  std::vector<BOOL> erase;
  int erases = 0;
};

// The handler keeps a reference to p, so a test can assign a fresh Paints to forget the first
// showing while the window goes on recording into it.
TestHandler RecordPaints(Paints& p) {
  return [&p](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // Only counted here; the message still falls through to DefWindowProc, which fills the
    // background, and so BeginPaint reports fErase as false.
    if (m == WM_ERASEBKGND) ++p.erases;
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      p.rects.push_back(ps.rcPaint);
      p.erase.push_back(ps.fErase);
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProc(h, m, wp, lp);
  };
}

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

TEST_F(Painting, InvalidRectanglesAddUpIntoOnePaint) {
  Paints p;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, RecordPaints(p));
  RunUntilIdle();
  p = Paints{};
  // The union is {10, 10, 60, 300}, and the window's height of 100 cuts the bottom. One TRUE among
  // the two calls is enough to erase.
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 300};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  RunUntilIdle();
  ASSERT_EQ(p.rects.size(), 1u);
  EXPECT_TRUE(Same(p.rects[0], RECT{10, 10, 60, 100})) << "the union, inside the client area";
  EXPECT_EQ(p.erases, 1);
  EXPECT_FALSE(p.erase[0]) << "the default erase filled the background";
  EXPECT_EQ(RunUntilIdle(), 0) << "nothing owed after BeginPaint";
}

TEST_F(Painting, ValidateRectTakesAwayWhatCoversASide) {
  // The update area is kept as one rectangle, so validating shrinks it only when the rest is still
  // a rectangle. {0, 0, 100, 30} spans the full width of {10, 10, 90, 90} and moves its top to 30;
  // a hole in the middle changes nothing.
  struct Case {
    RECT validate;
    RECT left;
  } cases[] = {
      {{0, 0, 100, 100}, {}},                  // all of it
      {{0, 0, 100, 30}, {10, 30, 90, 90}},     // the top band
      {{0, 50, 100, 100}, {10, 10, 90, 50}},   // the bottom band
      {{0, 0, 40, 100}, {40, 10, 90, 90}},     // the left band
      {{30, 30, 50, 50}, {10, 10, 90, 90}},    // a hole leaves the rectangle
  };
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  for (const Case& c : cases) {
    // Paints what the previous case left over, so that each case starts with an empty update area.
    RunUntilIdle();
    RECT r{10, 10, 90, 90};
    InvalidateRect(w, &r, FALSE);
    ValidateRect(w, &c.validate);
    RECT left;
    GetUpdateRect(w, &left, FALSE);
    EXPECT_TRUE(Same(left, c.left)) << left.left << "," << left.top << "," << left.right << "," << left.bottom;
  }
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndTheQueuePaintsOnlyWhenOtherwiseEmpty) {
  Paints p;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, RecordPaints(p));
  RunUntilIdle();
  p = Paints{};
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(p.rects.size(), 1u) << "synchronous";
  InvalidateRect(w, nullptr, FALSE);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  // PM_REMOVE does not take WM_PAINT away, because it stands for the update area and not for a
  // queued entry. It ends once the dispatched handler calls BeginPaint.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT) << "it stays until the window is validated";
  DispatchMessage(&m);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Painting, AParentThatDoesNotClipItsChildrenMakesThemPaintToo) {
  for (DWORD clip : {DWORD{0}, WS_CLIPCHILDREN}) {
    Paints childPaints;
    HWND parent = Make(WS_POPUP | WS_VISIBLE | clip, RECT{0, 0, 200, 200});
    Make(WS_CHILD | WS_VISIBLE, RECT{50, 50, 100, 100}, parent, RecordPaints(childPaints));
    RunUntilIdle();
    childPaints = Paints{};
    RECT r{60, 60, 70, 70};
    // The rectangle lies within the child. Without WS_CLIPCHILDREN the child is invalidated too,
    // moved by its origin: 60 - 50 = 10 and 70 - 50 = 20.
    InvalidateRect(parent, &r, FALSE);
    RunUntilIdle();
    if (clip) {
      EXPECT_TRUE(childPaints.rects.empty());
    } else {
      ASSERT_EQ(childPaints.rects.size(), 1u);
      EXPECT_TRUE(Same(childPaints.rects[0], RECT{10, 10, 20, 20})) << "in the child's coordinates";
    }
    DestroyWindow(parent);
  }
}

TEST_F(Painting, AnotherThreadsInvalidateRectWakesTheOwner) {
  Paints p;
  HWND scene = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 496, 344}, nullptr, RecordPaints(p));
  RunUntilIdle();
  p = Paints{};
  // The drawer's Sleep runs on the virtual clock, which waits for busy threads. Each frame is
  // therefore painted before the next 33 ms pass, and 50 invalidations do not merge into fewer
  // paints.
  HANDLE drawer = CreateThread(
      nullptr, 0,
      [](LPVOID w) -> DWORD {
        for (int i = 0; i < 50; ++i) {
          InvalidateRect(static_cast<HWND>(w), nullptr, FALSE);
          Sleep(33);
        }
        return 0;
      },
      scene, 0, nullptr);
  MSG m;
  // WAIT_OBJECT_0 means that the drawer has ended; other results mean messages, which are drained
  // before waiting again.
  while (MsgWaitForMultipleObjects(1, &drawer, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  RunUntilIdle();
  EXPECT_EQ(p.rects.size(), 50u) << "one paint per frame of the drawing thread";
  CloseHandle(drawer);
}

TEST_F(Painting, HiddenWindowsArePaintedWhenShown) {
  Paints p;
  HWND w = Make(WS_POPUP, RECT{0, 0, 40, 40}, nullptr, RecordPaints(p));
  // The invalidation of a hidden window brings no WM_PAINT yet; the paint and its erase come once
  // the window is shown.
  InvalidateRect(w, nullptr, TRUE);
  RunUntilIdle();
  EXPECT_TRUE(p.rects.empty());
  ShowWindow(w, SW_SHOWNA);
  RunUntilIdle();
  ASSERT_EQ(p.rects.size(), 1u);
  EXPECT_TRUE(Same(p.rects[0], RECT{0, 0, 40, 40}));
  EXPECT_EQ(p.erases, 1);
}

TEST_F(Painting, AWindowNeverShownHoldsNoPixelsAndShowsItsPaintingOnceShown) {
  // Looks into the window manager's own record of the window, so the user lock has to be held for
  // the lookup and the read.
  auto held = [](HWND w) {
    auto lock = platform::LockUser();
    return !platform::FindWindowLocked(w)->store.pixels.empty();
  };
  HWND w = Make(WS_POPUP, RECT{10, 10, 50, 50});
  HDC dc = GetDC(w);
  SetPixel(dc, 1, 1, RGB(255, 0, 0));  // nothing to draw on while hidden
  Dib copy(4, 4, 32);
  // White beforehand, so that an untouched target can be told from one that received black or red
  // pixels.
  PatBlt(copy.dc(), 0, 0, 4, 4, WHITENESS);
  BitBlt(copy.dc(), 0, 0, 4, 4, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(copy.Pixel32(1, 1), 0xFFFFFFu) << "a copy from it leaves the target";
  ReleaseDC(w, dc);
  RunUntilIdle();
  EXPECT_FALSE(held(w));
  ShowWindow(w, SW_SHOWNA);
  RunUntilIdle();
  EXPECT_TRUE(held(w));
  // Desktop (11, 11) is the window's (1, 1), where the red pixel was tried while hidden; the
  // background colour shows that it was not kept.
  EXPECT_EQ(DesktopPixel(11, 11), GetSysColor(COLOR_WINDOW));
  ShowWindow(w, SW_HIDE);
  EXPECT_TRUE(held(w)) << "a window once drawn keeps its pixels";
}

TEST_F(Painting, TheFrameIsPaintedThroughNcPaint) {
  HWND w = Make(WS_OVERLAPPEDWINDOW, RECT{100, 100, 300, 250});
  // Tracing starts after creation, so the list holds only what showing the window brings.
  TraceMessages(true);
  ShowWindow(w, SW_SHOW);
  RunUntilIdle();
  auto messages = MessagesOf(TakeMessageTrace(), w);
  auto nc = std::find(messages.begin(), messages.end(), WM_NCPAINT);
  auto paint = std::find(messages.begin(), messages.end(), WM_PAINT);
  ASSERT_NE(nc, messages.end());
  EXPECT_LT(nc, paint);
  // With the window at (100, 100), y 106 falls in the caption and y 200 in the client area, while
  // (50, 50) lies outside the window.
  EXPECT_EQ(DesktopPixel(150, 106), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(DesktopPixel(150, 200), GetSysColor(COLOR_WINDOW)) << "the class background";
  EXPECT_EQ(DesktopPixel(50, 50), GetSysColor(COLOR_DESKTOP));
}

TEST_F(Painting, TheDesktopShowsTheWindowsInZOrder) {
  HWND back = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND front = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{100, 0, 300, 200});
  RunUntilIdle();
  // The windows overlap from x 100 to 200, so x 150 shows whichever is in front, x 50 only the
  // back one and x 250 only the front one.
  EXPECT_EQ(DesktopPixel(150, 8), GetSysColor(COLOR_ACTIVECAPTION)) << "the front window's caption";
  EXPECT_EQ(DesktopPixel(50, 8), GetSysColor(COLOR_INACTIVECAPTION));
  SetActiveWindow(back);
  RunUntilIdle();
  EXPECT_EQ(DesktopPixel(150, 8), GetSysColor(COLOR_ACTIVECAPTION)) << "the back window came to the front";
  EXPECT_EQ(DesktopPixel(250, 8), GetSysColor(COLOR_INACTIVECAPTION));
  ShowWindow(front, SW_HIDE);
  ShowWindow(back, SW_HIDE);
  ShowWindow(back, SW_SHOWNA);
  // Only the back window is visible again and it ends at x 200, so the hidden front window must
  // have left no pixels here.
  EXPECT_EQ(DesktopPixel(250, 100), GetSysColor(COLOR_DESKTOP));
}

TEST_F(Painting, TheDesktopFollowsTheBackendsSize) {
  std::vector<LPARAM> changes;
  Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_DISPLAYCHANGE) changes.push_back(lp);
    return Default(h, m, wp, lp);
  });
  platform::SetDesktopSize(800, 400);
  RunUntilIdle();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 400);
  // One message with the width in the low word and the height in the high word: 400 * 65536 + 800
  // = 26215200.
  EXPECT_EQ(changes, std::vector<LPARAM>{MAKELPARAM(800, 400)});
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop.right, 800);
  EXPECT_EQ(DesktopPixel(799, 399), GetSysColor(COLOR_DESKTOP));
}

TEST_F(Painting, AScreenshotIsABitmapOfTheDesktop) {
  platform::SetDesktopSize(64, 32);
  Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 16, 16});
  RunUntilIdle();
  TempFolder folder;
  ASSERT_TRUE(platform::SaveDesktopScreenshot(folder.File("desk.bmp")));
  std::string bmp = folder.Read("desk.bmp");
  // A 14-byte file header and a 40-byte info header make 54. A row of 64 pixels takes 192 bytes, a
  // multiple of 4, so no padding is added.
  ASSERT_EQ(bmp.size(), 54u + 64 * 3 * 32);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Width and height start at bytes 18 and 22, low byte first; both are below 256, so one byte is
  // enough to check.
  EXPECT_EQ(static_cast<unsigned char>(bmp[18]), 64);
  EXPECT_EQ(static_cast<unsigned char>(bmp[22]), 32);
  // The last row in the file is the desktop's top row: white window, then teal desktop.
  size_t top = 54 + 64 * 3 * 31;
  EXPECT_EQ(static_cast<unsigned char>(bmp[top]), 255);
  // Pixel 20 lies past the window's right edge at 16. Pixels are stored blue, green, red, so + 1
  // reads the green of the desktop colour.
  EXPECT_EQ(static_cast<unsigned char>(bmp[top + 20 * 3 + 1]), 128);
  EXPECT_FALSE(platform::SaveDesktopScreenshot(folder.File("no/such/folder.bmp")));
}

}  // namespace
