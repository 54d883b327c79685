// List boxes: owner-drawn rows of fixed and variable height, item data, selection and its
// notifications, the top index, multiple columns scrolled sideways, redrawing switched off.
#include <map>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "win/controls.h"

namespace {

// Checks list boxes from two sides: what they answer to LB_ messages, and what they send to their
// parent. MakeList builds a parent whose handler supplies row heights and appends measurements,
// draws and notification codes to the fixture's vectors. A test then changes the list by messages,
// clicks or keys and reads both sides. The vectors grow through the whole test, so they are
// cleared before a step that must be counted alone. A test that calls MakeList in a loop destroys
// parent_ first, since the next call overwrites it.
class ListBoxes : public DesktopTest {
 protected:
  // A copy of the draw request, because the DRAWITEMSTRUCT is only valid while its message is
  // handled.
  struct Drawn {
    UINT item, action, state;
    ULONG_PTR data;
    RECT rect;
  };
  // A parent that answers WM_MEASUREITEM (height 20, or the item data for variable rows) and
  // records WM_DRAWITEM and the notifications.
  HWND MakeList(DWORD style, RECT r) {
    parent_ = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr,
                   [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_MEASUREITEM) {
                       auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
                       measured_.push_back(mi->itemID);
                       // An item data of 30 gives a row of 30 pixels and 0 gives 20, so variable
                       // lists take their row heights straight from the values added.
                       mi->itemHeight = mi->itemData ? static_cast<UINT>(mi->itemData) : 20;
                       return TRUE;
                     }
                     if (m == WM_DRAWITEM) {
                       const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                       EXPECT_EQ(d->CtlType, ODT_LISTBOX);
                       drawn_.push_back({d->itemID, d->itemAction, d->itemState, d->itemData, d->rcItem});
                       return TRUE;
                     }
                     // The high word of wParam is the notification code. The message still goes on
                     // to the default handling.
                     if (m == WM_COMMAND) codes_.push_back(HIWORD(wp));
                     return Default(h, m, wp, lp);
                   });
    // Without LBS_NOTIFY a list box does not send LBN_SELCHANGE and LBN_DBLCLK, so each list gets
    // it.
    return MakeControl(WC_LISTBOX, "", LBS_NOTIFY | style, r, parent_, 3000);
  }
  // An owner-drawn list without LBS_HASSTRINGS keeps the value itself as item data. A list with
  // strings reads it as a pointer to text, so plain numbers belong only in the first kind.
  static LRESULT Add(HWND list, LPARAM value) { return SendMessage(list, LB_ADDSTRING, 0, value); }
  static LRESULT AddText(HWND list, const char* text) { return Add(list, reinterpret_cast<LPARAM>(text)); }
  // Searches from the newest record back, so it gives the latest draw of the row, or null if there
  // is none. The pointer goes into drawn_ and is lost when that vector is cleared or grows.
  const Drawn* LastDrawOf(UINT item) const {
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
      if (it->item == item) return &*it;
    }
    return nullptr;
  }
  HWND parent_ = nullptr;
  std::vector<UINT> measured_;
  std::vector<Drawn> drawn_;
  std::vector<WORD> codes_;
};

TEST_F(ListBoxes, FixedOwnerDrawnRowsCarryTheirDataAndSelection) {
  HWND list = MakeList(LBS_OWNERDRAWFIXED, RECT{10, 10, 210, 110});
  // The question comes at creation, before there are rows, and still names item 0.
  EXPECT_EQ(measured_, std::vector<UINT>{0}) << "one measure for a fixed list";
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
  for (LPARAM data : {1101, 1102, 1103, 1104}) Add(list, data);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 1103);
  ULONG_PTR text = 0;
  // For such a list LB_GETTEXT copies the item data into the buffer and returns its size in bytes
  // instead of a text length.
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(&text)), static_cast<LRESULT>(sizeof text));
  EXPECT_EQ(text, 1104u) << "without strings the text is the item data";
  UpdateWindow(parent_);
  ASSERT_NE(LastDrawOf(2), nullptr);
  EXPECT_EQ(LastDrawOf(2)->data, 1103u);
  // Two rows of 20 pixels lie above row 2.
  EXPECT_EQ(LastDrawOf(2)->rect.top, 40);
  EXPECT_EQ(LastDrawOf(2)->action, static_cast<UINT>(ODA_DRAWENTIRE));

  drawn_.clear();
  platform::Click(list, 5, 45);  // row 2
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  ASSERT_NE(LastDrawOf(2), nullptr);
  EXPECT_EQ(LastDrawOf(2)->state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  // codes_ is not cleared in this test, so this and the later counts run over all the clicks so
  // far.
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LBN_SELCHANGE), 1);
  platform::Click(list, 5, 45);
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LBN_SELCHANGE), 1) << "the same row again changes nothing";
  platform::Click(list, 5, 45);  // a second click soon after is a double click
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LBN_DBLCLK), 1);

  drawn_.clear();
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // No UpdateWindow comes in between, so the list has to redraw the old and the new row while it
  // handles LB_SETCURSEL.
  ASSERT_NE(LastDrawOf(2), nullptr);
  EXPECT_EQ(LastDrawOf(2)->state & ODS_SELECTED, 0u) << "the old row is drawn plain";
  EXPECT_EQ(LastDrawOf(0)->state & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LBN_SELCHANGE), 1) << "LB_SETCURSEL does not notify";
  // Four rows of 20 end at 80, so 95 hits no row and the selection stays at 0.
  platform::Click(list, 5, 95);  // below the rows: nothing
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
}

TEST_F(ListBoxes, AListOfFixedRowsShowsWholeRowsUnlessToldOtherwise) {
  struct Case {
    DWORD style;
    int height;
  };
  // Of 70 pixels a fixed list keeps 60, three whole rows of 20. LBS_NOINTEGRALHEIGHT leaves the
  // height alone, and variable rows have no common height to round to.
  for (Case c : {Case{LBS_OWNERDRAWFIXED, 60}, Case{LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 70},
                 Case{LBS_OWNERDRAWVARIABLE, 70}}) {
    HWND list = MakeList(c.style, RECT{10, 10, 210, 80});  // 70 pixels for rows of 20
    RECT r;
    GetClientRect(list, &r);
    EXPECT_EQ(r.bottom, c.height) << c.style;
    // Takes the list with it, before the next round puts a new window in parent_.
    DestroyWindow(parent_);
  }
}

TEST_F(ListBoxes, VariableRowsAreMeasuredOneByOne) {
  HWND list = MakeList(LBS_OWNERDRAWVARIABLE, RECT{10, 10, 210, 110});
  // Drops whatever was asked during creation, so that the record holds one entry for each row
  // added.
  measured_.clear();
  for (LPARAM height : {10, 30, 15}) Add(list, height);
  EXPECT_EQ(measured_, (std::vector<UINT>{0, 1, 2}));
  RECT r{};
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  // The rows are 10, 30 and 15 high, so row 2 starts at 10 + 30 = 40 and ends at 55.
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.bottom, 55);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 1, 0), 30);
  // Row 1 covers 10 to 39, so this is its last pixel.
  EXPECT_EQ(LOWORD(static_cast<WPARAM>(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(3, 39)))), 1);
  // The high word is 1 when the point hits no row. 90 is past the last row's end at 55 but still
  // inside the list.
  EXPECT_EQ(HIWORD(static_cast<WPARAM>(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(3, 90)))), 1)
      << "past the rows";
}

TEST_F(ListBoxes, AMultiColumnListScrollsSideways) {
  // 60-pixel columns of three 20-pixel rows; two columns show.
  HWND list =
      MakeList(LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | WS_HSCROLL, RECT{0, 0, 130, 60 + GetSystemMetrics(SM_CYHSCROLL)});
  SendMessage(list, LB_SETCOLUMNWIDTH, 60, 0);
  for (int i = 0; i < 20; ++i) Add(list, 500 + i);
  RECT r{};
  SendMessage(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r));
  // Rows fill a column from the top before the next begins. Item 4 is in column 1 at row 1, hence
  // 60 and 20.
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 20);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_HORZ, &si);
  // Twenty rows in threes need seven columns, and the range counts columns from 0. The page is the
  // two whole columns that fit into 130 pixels.
  EXPECT_EQ(si.nMax, 6) << "seven columns";
  EXPECT_EQ(si.nPage, 2u);

  // One scroll request and the top index it must lead to. The thumb is a column number and matters
  // only for the two thumb codes.
  struct Step {
    WORD code;
    int thumb;
    int top;
  };
  const Step steps[] = {
      {SB_LINERIGHT, 0, 3}, {SB_PAGERIGHT, 0, 9},
      {SB_LINELEFT, 0, 6},  {SB_THUMBPOSITION, 6, 15},  // no further than the last two columns
      {SB_LEFT, 0, 0},      {SB_THUMBTRACK, 2, 6},
  };
  // The position carries over from step to step: column 1, then a page of two to 3, back to 2,
  // then thumb 6 held at column 5, which is row 15. Each top index is three times the column.
  for (const Step& s : steps) {
    SendMessage(list, WM_HSCROLL, MAKEWPARAM(s.code, static_cast<WORD>(s.thumb)), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), s.top) << s.code;
    GetScrollInfo(list, SB_HORZ, &si);
    EXPECT_EQ(si.nPos, s.top / 3);
  }
  // Finishes the painting left over from scrolling, so that drawn_ then holds only the full redraw
  // asked for below.
  UpdateWindow(parent_);
  drawn_.clear();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  ASSERT_NE(LastDrawOf(6), nullptr);
  EXPECT_EQ(LastDrawOf(6)->rect.left, 0) << "the first shown column starts at the left edge";
  EXPECT_EQ(LastDrawOf(5), nullptr) << "a row scrolled away is not drawn";
  // The keyboard moves by rows across columns and brings the choice into view.
  SetFocus(list);
  SendMessage(list, LB_SETCURSEL, 11, 0);
  platform::PressKeys({VK_RIGHT});
  // Right moves one column, three rows on, from 11 to 14. Row 14 is in column 4 and the view
  // showed columns 2 and 3, so it shifts by one and starts at row 9.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 14);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 9);
}

TEST_F(ListBoxes, NothingIsDrawnWhileRedrawingIsOff) {
  HWND list = MakeList(LBS_OWNERDRAWFIXED, RECT{10, 10, 210, 110});
  // Gets the first painting out of the way, so that a later draw can only come from the changes
  // below.
  UpdateWindow(parent_);
  drawn_.clear();
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 3; ++i) Add(list, 10 + i);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  platform::RunUntilIdle();
  EXPECT_TRUE(drawn_.empty());
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  platform::RunUntilIdle();
  // Three draws for three rows: the changes made meanwhile are not replayed one by one, yet the
  // selection made then shows.
  EXPECT_EQ(drawn_.size(), 3u);
  EXPECT_EQ(LastDrawOf(1)->state & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
}

TEST_F(ListBoxes, TheTopIndexFollowsTheSelectionAndTheScrollBar) {
  HWND list = MakeList(LBS_OWNERDRAWFIXED | WS_VSCROLL, RECT{10, 10, 210, 70});  // three rows show
  for (int i = 0; i < 10; ++i) Add(list, i + 1);
  SendMessage(list, LB_SETTOPINDEX, 9, 0);
  // With ten rows and three in view, 10 - 3 = 7 is the highest top index, so the 9 asked for is
  // cut down.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7) << "the last rows fill the box";
  SendMessage(list, LB_SETCURSEL, 1, 0);
  // Row 1 was above the view, so selecting it scrolls up just far enough to make it the top row.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  // A page is one row less than the three in view, so the top goes from 1 to 3 and old row 3 stays
  // visible.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 3);
  SetFocus(list);
  codes_.clear();
  platform::PressKeys({VK_END});
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 9);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7);
  platform::PressKeys({VK_UP});
  // Unlike LB_SETCURSEL, each key that moves the selection notifies the parent: End to row 9 and
  // Up to row 8.
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LBN_SELCHANGE), 2);
  // A press on the bar's lower arrow scrolls a row.
  RECT bar;
  GetWindowRect(list, &bar);
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  // A screen point just inside the lower right corner of the window, where the vertical bar has
  // its arrow.
  POINT arrow{bar.right - 3, bar.bottom - 3};
  platform::DeliverMouseMove(arrow);
  platform::DeliverButton(arrow, VK_LBUTTON, true);
  // The release is queued before the press is handled, so the arrow does not go on scrolling after
  // the first row.
  platform::DeliverButton(arrow, VK_LBUTTON, false);
  platform::RunUntilIdle();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
}

TEST_F(ListBoxes, TheScrollBarShowsOnlyWhileTheRowsDoNotFit) {
  struct Case {
    DWORD style;
    std::vector<bool> shown;  // after each of four rows is added, three rows fitting
  };
  const Case cases[] = {
      {LBS_OWNERDRAWFIXED | WS_VSCROLL, {false, false, false, true}},
      {LBS_OWNERDRAWFIXED | WS_VSCROLL | LBS_DISABLENOSCROLL, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    HWND list = MakeList(c.style, RECT{10, 10, 210, 70});
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
      Add(list, i + 1);
      // The list shows and hides its bar by changing its own WS_VSCROLL bit, so the style tells
      // whether the bar is there.
      shown.push_back((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0);
    }
    EXPECT_EQ(shown, c.shown) << c.style;
    SendMessage(list, LB_DELETESTRING, 0, 0);
    // Three rows are left, so the state must equal that after the third add: hidden normally,
    // still shown with LBS_DISABLENOSCROLL.
    EXPECT_EQ((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0, c.shown[2]) << "gone again";
    DestroyWindow(parent_);
  }
}

TEST_F(ListBoxes, StringsSortFindAndDelete) {
  HWND list = MakeList(LBS_SORT, RECT{10, 10, 210, 110});
  for (const char* t : {"戦車", "Bomber", "apc", "Cruiser"}) AddText(list, t);
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    char text[32];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    order.emplace_back(text);
  }
  // Sorting ignores case; by plain byte values "Bomber" would come before "apc".
  EXPECT_EQ(order, (std::vector<std::string>{"apc", "Bomber", "Cruiser", "戦車"}));
  // A start of -1 searches from the first row. LB_FINDSTRING matches a beginning and
  // LB_FINDSTRINGEXACT the whole text, both without regard to case.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("cr")), 2);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("APC")), 0);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
  SetFocus(list);
  platform::TypeText("c");  // a letter chooses the row that starts with it
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(std::count(codes_.begin(), codes_.end(), LBN_SELCHANGE), 1);
  SendMessage(list, LB_SETCURSEL, 3, 0);
  // The answer is the number of rows left.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "the selection moves with its row";
  // The length counts bytes: two characters of two bytes each in Shift-JIS.
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), 4);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(&order)), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 7, 0), LB_ERR);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxes, ExtendedSelectionTakesControlAndShiftClicks) {
  HWND list = MakeList(LBS_EXTENDEDSEL, RECT{10, 10, 210, 210});
  SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), FALSE);
  // These rows are not owner-drawn, so their height follows the font. It is read after WM_SETFONT,
  // and the clicks below aim one pixel into a row.
  int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  for (const char* t : {"a", "b", "c", "d", "e"}) AddText(list, t);
  auto selected = [&] {
    std::vector<int> rows(5);
    // The answer is the number of rows copied, which cuts the buffer of five down to the selected
    // ones.
    rows.resize(static_cast<size_t>(SendMessage(list, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(rows.data()))));
    return rows;
  };
  platform::Click(list, 3, h + 1);
  platform::DeliverKey(VK_SHIFT, true);
  // The plain click on row 1 set the anchor, so Shift extends the selection from there to row 3.
  platform::Click(list, 3, 3 * h + 1);
  platform::DeliverKey(VK_SHIFT, false);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  platform::AdvanceClock(1000);  // no double click
  platform::DeliverKey(VK_CONTROL, true);
  // Control toggles just row 2, which was selected, and leaves rows 1 and 3 alone.
  platform::Click(list, 3, 2 * h + 1);
  platform::DeliverKey(VK_CONTROL, false);
  EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR) << "not for a list of several choices";
}

}  // namespace
