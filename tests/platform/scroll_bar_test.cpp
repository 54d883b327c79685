// Scroll bars of windows and the scroll bar control: ranges and positions, and every code the
// mouse and keys send.
#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "win/controls.h"

namespace {

class ScrollBars : public DesktopTest {
 protected:
  // A window with a vertical bar of range 0 to 99, page 10, that records WM_VSCROLL and moves its
  // bar as a map view does.
  HWND MakeScrolled() {
    // Each code is recorded before it is acted on, so codes that move nothing, such as
    // SB_ENDSCROLL, appear in codes_ too. A thumb being dragged is noted in tracked_ without
    // moving the bar, which leaves the final position to SB_THUMBPOSITION. Positions are not
    // limited here; SetScrollPos does that.
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, RECT{100, 100, 300, 300}, nullptr,
                  [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                    if (m != WM_VSCROLL) return Default(h, m, wp, lp);
                    codes_.push_back(LOWORD(wp));
                    int pos = GetScrollPos(h, SB_VERT);
                    switch (LOWORD(wp)) {
                      case SB_LINEDOWN: pos += 1; break;
                      case SB_LINEUP: pos -= 1; break;
                      case SB_PAGEDOWN: pos += 10; break;
                      case SB_PAGEUP: pos -= 10; break;
                      case SB_THUMBTRACK: tracked_.push_back(HIWORD(wp)); return 0;
                      case SB_THUMBPOSITION: pos = HIWORD(wp); break;
                      default: return 0;
                    }
                    SetScrollPos(h, SB_VERT, pos, TRUE);
                    return 0;
                  });
    // The highest position is the maximum less the page plus one: 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    return w;
  }
  // Screen points of the bar: its arrows and track, for a window at (100, 100) 200 pixels high.
  static POINT Bar(int y) { return POINT{300 - GetSystemMetrics(SM_CXVSCROLL) / 2, 100 + y}; }
  // The arrows are taken to be as high as the bar is wide, so the track is 200 less two of these.
  static int Arrow() { return GetSystemMetrics(SM_CXVSCROLL); }
  // Moves the mouse first, so that the press happens where the pointer already is. The tests let
  // the input be processed with RunUntilIdle before they look at the results.
  static void Press(POINT p) {
    platform::DeliverMouseMove(p);
    platform::DeliverButton(p, VK_LBUTTON, true);
  }
  static void Release(POINT p) {
    platform::DeliverMouseMove(p);
    platform::DeliverButton(p, VK_LBUTTON, false);
  }
  std::vector<WORD> codes_;
  std::vector<int> tracked_;
};

TEST_F(ScrollBars, ThePositionStaysInTheRangeLessThePage) {
  HWND w = MakeScrolled();
  struct Case {
    int pos, kept;
  };
  // With a page of 10 the limit is 90, so 95 is pulled back to it and -3 is raised to 0.
  for (Case c : {Case{50, 50}, Case{95, 90}, Case{-3, 0}, Case{90, 90}}) {
    EXPECT_EQ(SetScrollPos(w, SB_VERT, c.pos, FALSE) >= 0, true);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), c.kept) << c.pos;
  }
  int lo = -1, hi = -1;
  SetScrollRange(w, SB_VERT, 0, 40, FALSE);
  GetScrollRange(w, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 40);
  // The page of 10 still counts: 40 - 10 + 1 = 31, and the position was 90 before.
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 31) << "the range shrank under it";
}

TEST_F(ScrollBars, ArrowsAndTrackSendLineAndPageCodes) {
  HWND w = MakeScrolled();
  struct Case {
    int y;  // along the bar
    std::vector<WORD> codes;
    int pos;
  };
  // Both arrows move by one from 20. The third point lies 10 pixels above the lower arrow and so
  // below the thumb, the fourth just under the upper arrow and so above the thumb; they move by a
  // page of 10.
  const Case cases[] = {
      {Arrow() / 2, {SB_LINEUP, SB_ENDSCROLL}, 19},
      {200 - Arrow() / 2, {SB_LINEDOWN, SB_ENDSCROLL}, 21},
      {190 - Arrow(), {SB_PAGEDOWN, SB_ENDSCROLL}, 30},
      {Arrow() + 2, {SB_PAGEUP, SB_ENDSCROLL}, 10},
  };
  for (const Case& c : cases) {
    // Each row starts from the same place with an empty record, as the bar keeps its position
    // between rows.
    SetScrollPos(w, SB_VERT, 20, TRUE);
    codes_.clear();
    Press(Bar(c.y));
    Release(Bar(c.y));
    platform::RunUntilIdle();
    EXPECT_EQ(codes_, c.codes) << c.y;
    EXPECT_EQ(GetScrollPos(w, SB_VERT), c.pos) << c.y;
    // The bar must let go of the mouse once the button is up.
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(ScrollBars, TwoQuickClicksOnAnArrowScrollTwice) {
  HWND w = MakeScrolled();
  for (int i = 0; i < 2; ++i) {
    // The second press comes soon enough to count as a double click, and it has to scroll like a
    // single one.
    Press(Bar(200 - Arrow() / 2));
    Release(Bar(200 - Arrow() / 2));
  }
  platform::RunUntilIdle();
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 2);
}

TEST_F(ScrollBars, AHeldArrowRepeats) {
  HWND w = MakeScrolled();
  Press(Bar(200 - Arrow() / 2));
  // Released 620 ms later: the first step at once, repeats at 400, 450, 500, 550 and 600 ms.
  SetTimer(nullptr, 0, 620, [](HWND, UINT, UINT_PTR id, DWORD) {
    // A timer fires again until it is killed, and one release is enough.
    KillTimer(nullptr, id);
    Release(Bar(200 - Arrow() / 2));
  });
  platform::RunUntilIdle();
  // One step for the press and five repeats make 6. The next repeat would be due at 650 ms, after
  // the release.
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), SB_LINEDOWN), 6);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 6);
}

TEST_F(ScrollBars, DraggingTheThumbTracksAndEndsWithItsPosition) {
  HWND w = MakeScrolled();
  // At 0 the thumb starts just below the upper arrow.
  int track = 200 - 2 * Arrow();
  // The thumb takes the page's share of the track, 10 of 100 units. With an arrow of 16, for
  // example, the track is 168 and the thumb 16.
  int thumb = track * 10 / 100;
  POINT grab = Bar(Arrow() + thumb / 2);
  Press(grab);
  // The thumb's travel is the track less the thumb, and it stands for positions 0 to 90. With an
  // arrow of 16 that is 152 pixels, so a move of 76 gives 45.
  POINT half{grab.x, grab.y + (track - thumb) / 2};
  platform::DeliverMouseMove(POINT{grab.x, grab.y + 5});
  platform::DeliverMouseMove(half);
  SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  Release(half);
  platform::RunUntilIdle();
  // Stops the test if too little was tracked, since the lines below read the last elements.
  ASSERT_GE(tracked_.size(), 2u);
  EXPECT_EQ(tracked_.back(), 45) << "half way along a range of 0 to 90";
  EXPECT_EQ(codes_.back(), SB_ENDSCROLL);
  // The final position comes before the end code, so a window that ignores tracking still learns
  // where the thumb was dropped.
  EXPECT_EQ(codes_[codes_.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 45);
  GetScrollInfo(w, SB_VERT, &si);
  // The tracking position can still be read after the drag is over.
  EXPECT_EQ(si.nTrackPos, 45);
}

TEST_F(ScrollBars, TheControlTellsItsParentAndTakesKeys) {
  std::vector<std::pair<WORD, LPARAM>> seen;
  HWND parent =
      Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_HSCROLL) seen.emplace_back(LOWORD(wp), lp);
        return Default(h, m, wp, lp);
      });
  HWND bar = MakeControl(WC_SCROLLBAR, "", WS_TABSTOP | SBS_HORZ, RECT{10, 10, 210, 26}, parent, 5);
  SendMessage(bar, SBM_SETRANGE, 0, 8);
  // SBM_SETPOS answers with the position before the change. No page is set, so 12 is limited to
  // the full maximum of 8.
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 12, FALSE), 0);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 8);
  SetScrollPos(bar, SB_CTL, 3, TRUE);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 3);
  // The control is 200 wide and 16 high, so this point is 4 pixels from its right edge, at half
  // its height.
  platform::Click(bar, 200 - 4, 8);  // the right arrow
  SetFocus(bar);
  platform::PressKeys({VK_HOME});
  platform::PressKeys({VK_NEXT});
  std::vector<std::pair<WORD, LPARAM>> expected = {{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}, {SB_LEFT, 0},
                                                   {SB_ENDSCROLL, 0}, {SB_PAGERIGHT, 0}, {SB_ENDSCROLL, 0}};
  // A control passes its own window in lParam, which lets a parent tell several bars apart.
  for (auto& e : expected) e.second = reinterpret_cast<LPARAM>(bar);
  EXPECT_EQ(seen, expected);
}

}  // namespace
