// The tab control with its pages, and tooltips on windows and rectangles with their hover delay.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/desktop.h"
#include "win/comctl.h"

namespace {

// Switches tabs and waits for tooltips with simulated input, checking notifications, page
// visibility and tip timing. TabControlTest nests four pages in a tab control in a dialog, whose
// procedure logs the codes and swaps the pages on TCN_SELCHANGE, as a program would. ToolTipTest
// registers a child button and a rectangle of the owner with one tooltip, then moves the mouse and
// lets time run with RunFor. Centre gives the screen point in the middle of a client rectangle,
// which is where a tab is clicked.
POINT Centre(HWND window, const RECT& r) {
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(window, &p);
  return p;
}

class TabControlTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    InitCommonControls();
    dialog = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 450, 350}, nullptr,
                  [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                    if (m != WM_NOTIFY) return Default(w, m, wp, lp);
                    auto* hdr = reinterpret_cast<NMHDR*>(lp);
                    EXPECT_EQ(hdr->hwndFrom, tab);
                    EXPECT_EQ(hdr->idFrom, 3600u);
                    codes.push_back(hdr->code);
                    // A nonzero answer here keeps the old tab, and then no TCN_SELCHANGE follows;
                    // refuse is 0 unless a test sets it.
                    if (hdr->code == TCN_SELCHANGING) return refuse;
                    if (hdr->code == TCN_SELCHANGE) {
                      // By now the control already reports the new tab, so its index picks the
                      // page to show.
                      int shown = TabCtrl_GetCurSel(tab);
                      for (int i = 0; i < 4; ++i) ShowWindow(pages[i], i == shown ? SW_SHOW : SW_HIDE);
                    }
                    return 0;
                  });
    tab = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 7, 7, 360, 260, dialog,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(3600)), nullptr, nullptr);
    ASSERT_NE(tab, nullptr);
    const char* names[] = {"戦闘表示", "マップ表示", "パレット", "サウンド"};
    for (int i = 0; i < 4; ++i) {
      TCITEM item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = const_cast<char*>(names[i]);
      item.lParam = 117 + i;
      EXPECT_EQ(TabCtrl_InsertItem(tab, i, &item), i);
      // Page 0 starts visible because the first tab is selected without a notification that would
      // show it.
      pages[i] = Make(WS_CHILD | (i == 0 ? WS_VISIBLE : 0), RECT{4, 20, 344, 240}, tab);
    }
  }

  void ClickTab(int i) {
    RECT r;
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
    platform::ClickAt(Centre(tab, r));
  }
  std::vector<bool> Visible() {
    std::vector<bool> v;
    // IsWindowVisible also looks at the parents, so the dialog and the tab control must be visible
    // for a page to count.
    for (HWND p : pages) v.push_back(IsWindowVisible(p) != FALSE);
    return v;
  }

  HWND dialog = nullptr;
  HWND tab = nullptr;
  HWND pages[4] = {};
  std::vector<UINT> codes;
  LRESULT refuse = 0;
};

TEST_F(TabControlTest, AClickOnATabShowsItsPage) {
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 4);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  ClickTab(2);
  EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, false}));

  // The same tab again tells nothing; a refused change keeps the tab.
  codes.clear();
  ClickTab(2);
  EXPECT_TRUE(codes.empty());
  refuse = TRUE;
  ClickTab(3);
  EXPECT_EQ(codes, std::vector<UINT>{TCN_SELCHANGING});
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);

  // Arrow keys with the focus move one tab.
  refuse = 0;
  codes.clear();
  // Moves from tab 2 to tab 1; the page follows, so a key notifies the dialog as a click does.
  platform::PressKeyAt(tab, VK_LEFT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(TabControlTest, SetCurSelTellsNothingAndItemsKeepTheirData) {
  // It returns the tab selected before, and as nothing is notified, the caller has to change the
  // page itself.
  EXPECT_EQ(TabCtrl_SetCurSel(tab, 3), 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 3);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(TabCtrl_SetCurSel(tab, 9), -1);

  // The characters take two bytes each: three and the terminator make 7 bytes, a fourth would need
  // 9.
  char text[8];
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessage(tab, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 118);
  EXPECT_STREQ(text, "マップ") << "cut to the buffer, whole characters";

  RECT r{0, 0, 360, 260};
  TabCtrl_AdjustRect(tab, FALSE, &r);
  EXPECT_GT(r.top, 10) << "below the row of tabs";
  // TRUE undoes FALSE: the page area grows back into a control of the size it came from.
  TabCtrl_AdjustRect(tab, TRUE, &r);
  EXPECT_EQ(r.right - r.left, 360);
  EXPECT_EQ(r.bottom - r.top, 260);
}

class ToolTipTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 350});
    button = Make(WS_CHILD | WS_VISIBLE, RECT{7, 5, 29, 27}, owner, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      if (m == WM_MOUSEMOVE) ++buttonMoves;
      return Default(w, m, wp, lp);
    });
    tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    // TTF_IDISHWND makes the id a window handle, so no rectangle is needed; TTF_SUBCLASS lets the
    // tooltip watch the mouse itself, without relayed messages.
    TOOLINFO byWindow{sizeof(TOOLINFO), TTF_IDISHWND | TTF_SUBCLASS, owner, reinterpret_cast<UINT_PTR>(button), {},
                      nullptr, const_cast<char*>("戦闘"), 0};
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&byWindow)));
    TOOLINFO byRect{sizeof(TOOLINFO), TTF_SUBCLASS, owner, 7, RECT{100, 100, 150, 150}, nullptr,
                    const_cast<char*>("射撃"), 0};
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&byRect)));
  }
  POINT InClient(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }
  bool TipShows(const char* text) { return IsWindowVisible(tip) && platform::ReadWindowText(tip) == text; }

  HWND owner = nullptr, button = nullptr, tip = nullptr;
  int buttonMoves = 0;
};

TEST_F(ToolTipTest, TipShowsAfterTheHoverDelayAndHidesWhenTheMouseLeaves) {
  platform::MoveMouseTo(InClient(button, 5, 5));
  EXPECT_GT(buttonMoves, 0) << "the subclassed button still sees its mouse";
  platform::RunFor(300);
  EXPECT_FALSE(IsWindowVisible(tip)) << "not before the delay";
  // The tip is hidden at 300 and shown at 600, so the delay must end in between.
  platform::RunFor(300);
  EXPECT_TRUE(TipShows("戦闘"));
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_GT(r.top, InClient(button, 5, 5).y) << "below the pointer";

  // Leaving the tool for a part of the window that is no tool hides it.
  platform::MoveMouseTo(InClient(owner, 250, 200));
  platform::RunFor(200);
  EXPECT_FALSE(IsWindowVisible(tip));

  // A rectangle tool of the window has its own text; a click hides the tip at once.
  platform::MoveMouseTo(InClient(owner, 120, 120));
  platform::RunFor(600);
  EXPECT_TRUE(TipShows("射撃"));
  // (121, 121) is still inside the tool, so it is the click that hides the tip.
  platform::Click(owner, 121, 121);
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ToolTipTest, TipPopsAfterItsTimeAndToolsGoWithTheirWindow) {
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(2000, 0));
  platform::MoveMouseTo(InClient(button, 5, 5));
  platform::RunFor(600);
  EXPECT_TRUE(IsWindowVisible(tip));
  // The tip came up within the first 600, so by now it has been up for more than its 2000.
  platform::RunFor(2100);
  EXPECT_FALSE(IsWindowVisible(tip));

  // An inactive tooltip shows nothing.
  SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
  platform::MoveMouseTo(InClient(owner, 120, 120));
  platform::RunFor(600);
  EXPECT_FALSE(IsWindowVisible(tip));

  // Switching the tooltip off keeps its tools; destroying the button then removes that one and
  // leaves the rectangle.
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  DestroyWindow(button);
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

}  // namespace
