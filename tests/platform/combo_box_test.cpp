// Drop-down list combo boxes and progress bars.
#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "win/controls.h"

namespace {

// Opens, cancels and chooses in drop-down lists by mouse, keys and letters, and steps and paints a
// progress bar. MakeCombo builds a parent that logs notification codes in codes_ and owner-drawn
// rows in drawn_, and a combo box with id 9 that already holds three rows. The dropped list is a
// window of its own, which ListOf finds by class. Tests act on these windows and then compare
// selection, codes and drawings; the logs grow until a test clears them.
class ComboBoxes : public DesktopTest {
 protected:
  HWND MakeCombo(DWORD style = 0) {
    parent_ = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr,
                   [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_COMMAND) codes_.push_back(HIWORD(wp));
                     if (m == WM_DRAWITEM) {
                       const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                       drawn_.emplace_back(d->itemID, d->itemState);
                       EXPECT_EQ(d->CtlType, ODT_COMBOBOX);
                       EXPECT_EQ(d->CtlID, 9u);
                       return TRUE;
                     }
                     if (m == WM_MEASUREITEM) {
                       // Asked for while an owner-drawn combo box sets itself up; the 18 comes
                       // back through CB_GETITEMHEIGHT in the owner-draw test.
                       reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 18;
                       return TRUE;
                     }
                     return Default(h, m, wp, lp);
                   });
    // The height of 120 covers field and dropped list together, and without CBS_SORT the rows keep
    // the order they are added in, 0 to 2.
    HWND c = MakeControl(WC_COMBOBOX, "", WS_TABSTOP | CBS_DROPDOWNLIST | style, RECT{10, 10, 160, 130}, parent_, 9);
    for (const char* t : {"なし", "少し", "多い"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    return c;
  }
  static HWND ListOf() { return platform::FindWindowByClass("ComboLBox"); }
  HWND parent_ = nullptr;
  std::vector<WORD> codes_;
  std::vector<std::pair<UINT, UINT>> drawn_;
};

TEST_F(ComboBoxes, ClickingOpensTheListAndARowChoosesIt) {
  HWND combo = MakeCombo();
  RECT field;
  GetWindowRect(combo, &field);
  EXPECT_LT(field.bottom - field.top, 40) << "the field is one row high; the rest is the list's";
  platform::Click(combo, 5, 5);
  HWND list = ListOf();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  RECT drop;
  GetWindowRect(list, &drop);
  EXPECT_EQ(drop.top, field.bottom) << "below the field";
  EXPECT_EQ(GetActiveWindow(), parent_) << "the list takes no activation";
  int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Two whole rows down and 2 pixels in is the third row, index 2: with rows 16 high, y = 34 lies
  // in 32 to 47.
  platform::Click(list, 5, row * 2 + 2);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  // The choice is reported after the list has closed, so CBN_SELCHANGE comes last.
  EXPECT_EQ(codes_, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  char text[16];
  SendMessage(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "多い");
}

TEST_F(ComboBoxes, EscapeAndAClickOutsideCancelAndArrowsChooseWhileClosed) {
  HWND combo = MakeCombo();
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  SetFocus(combo);
  platform::PressKeys({VK_F1 + 3});  // F4 drops it
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // This moves the highlight in the open list to row 1; Escape must throw that away and leave row
  // 0.
  platform::PressKeys({VK_DOWN});
  platform::PressKeys({VK_ESCAPE});
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0) << "cancelled";
  platform::Click(combo, 5, 5);
  platform::Click(parent_, 250, 250);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  codes_.clear();
  // The focus is still on the combo box, and going from 0 to 1 shows that the click outside kept
  // row 0 too.
  platform::PressKeys({VK_DOWN});
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(codes_, std::vector<WORD>{CBN_SELCHANGE});
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("多い")), 2);
}

TEST_F(ComboBoxes, ALetterChoosesTheNextRowStartingWithIt) {
  HWND combo = MakeCombo();
  for (const char* t : {"Blue", "Red", "black"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SetFocus(combo);
  codes_.clear();
  platform::TypeText("b");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
  // Blue, Red and black are rows 3, 4 and 5. The search starts after the current row, so from 3 it
  // passes Red and stops at 5.
  platform::TypeText("B");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 5) << "the next one, regardless of case";
  // No row starts with it, so the selection stays and no third code is sent.
  platform::TypeText("x");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 5);
  EXPECT_EQ(codes_, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboBoxes, AnOwnerDrawnFieldIsDrawnAsTheComboBoxsOwnRow) {
  HWND combo = MakeCombo(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  drawn_.clear();
  UpdateWindow(parent_);
  ASSERT_FALSE(drawn_.empty());
  EXPECT_EQ(drawn_.back().first, 1u);
  EXPECT_TRUE(drawn_.back().second & ODS_COMBOBOXEDIT);
  platform::Click(combo, 5, 5);
  drawn_.clear();
  InvalidateRect(ListOf(), nullptr, TRUE);
  UpdateWindow(ListOf());
  EXPECT_EQ(drawn_.size(), 3u) << "the dropped rows go to the combo box's parent";
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 18);
}

class ProgressBars : public DesktopTest {};

TEST_F(ProgressBars, RangePositionAndSteps) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100});
  HWND bar = MakeControl(PROGRESS_CLASS, "", PBS_SMOOTH, RECT{10, 10, 212, 30}, parent, 1223);
  EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 200)), MAKELRESULT(0, 100));
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 300, 0), 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 200) << "kept in the range";
  SendMessage(bar, PBM_SETPOS, 190, 0);
  SendMessage(bar, PBM_SETSTEP, 20, 0);
  // 190 + 20 = 210 is 10 past the end of 200, and the bar goes on from 10.
  SendMessage(bar, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 10) << "a step past the end starts again";
  SendMessage(bar, PBM_DELTAPOS, 90, 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 100);
  PBRANGE range{};
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 200);
  EXPECT_EQ(range.iHigh, 200);
  SendMessage(bar, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
  UpdateWindow(parent);
  platform::RunUntilIdle();
  // Half of the well is filled: the bar's colour up to its middle, the face after it.
  EXPECT_EQ(platform::DesktopPixel(10 + 50, 20), RGB(255, 0, 0));
  // The bar spans x = 10 to 212 with its middle at 111, so 60 is in the filled half and 160 in the
  // empty one.
  EXPECT_EQ(platform::DesktopPixel(10 + 150, 20), GetSysColor(COLOR_3DFACE));
}

}  // namespace
