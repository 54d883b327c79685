// Buttons: owner drawing, clicks and their notification, check boxes, radio groups, group boxes.
#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "win/controls.h"

namespace {

// Plays mouse and key input at buttons and compares what their parent was told, and what state or
// pixels the buttons show, with exact expectations. A test makes the parent first, then its
// buttons as children; the parent's window procedure appends to drawn_ and commands_, which the
// test reads back. Both lists grow until cleared, so a test that looks at one step empties them
// before it.
class Buttons : public DesktopTest {
 protected:
  struct Drawn {
    UINT type, id, action, state;
  };
  // A parent that records WM_DRAWITEM and the BN_ notifications.
  HWND MakeParent() {
    return Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr,
                [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                  if (m == WM_DRAWITEM) {
                    // The structure belongs to the sender and lasts only as long as the message,
                    // so its fields are copied out.
                    const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                    drawn_.push_back({d->CtlType, d->CtlID, d->itemAction, d->itemState});
                    return TRUE;
                  }
                  // The low word is the control's id and the high word its notification, so a
                  // click on button 7 is kept as {7, BN_CLICKED}.
                  if (m == WM_COMMAND) commands_.emplace_back(LOWORD(wp), HIWORD(wp));
                  return Default(h, m, wp, lp);
                });
  }
  HWND Button(HWND parent, DWORD style, int id, RECT r, const char* text = "") {
    return MakeControl(WC_BUTTON, text, style, r, parent, id);
  }
  // Turns a point of the window's client area into the screen point that the mouse helpers take;
  // it may lie outside the window, as (100, 100) does for a button of 50 by 30.
  static POINT At(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
  }
  std::vector<Drawn> drawn_;
  std::vector<std::pair<int, int>> commands_;
};

TEST_F(Buttons, AnOwnerDrawnButtonGetsItsStatesInDrawItem) {
  HWND parent = MakeParent();
  HWND b = Button(parent, BS_OWNERDRAW, 20041, RECT{10, 10, 60, 40});
  UpdateWindow(parent);
  ASSERT_FALSE(drawn_.empty());
  EXPECT_EQ(drawn_.back().type, ODT_BUTTON);
  EXPECT_EQ(drawn_.back().id, 20041u);
  EXPECT_EQ(drawn_.back().action, ODA_DRAWENTIRE);
  EXPECT_EQ(drawn_.back().state, 0u);

  struct Step {
    const char* what;
    std::function<void()> act;
    UINT action, state;
  };
  // The order matters, as each step starts from the state the last one left: the focus comes with
  // the press and stays, while ODS_SELECTED follows the pointer until the release.
  const Step steps[] = {
      {"pressed", [&] { platform::PressButtonAt(At(b, 5, 5), VK_LBUTTON); }, ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
      {"dragged off", [&] { platform::MoveMouseTo(At(b, 100, 100)); }, ODA_SELECT, ODS_FOCUS},
      {"back on", [&] { platform::MoveMouseTo(At(b, 6, 6)); }, ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
      {"released", [&] { platform::ReleaseButtonAt(At(b, 6, 6), VK_LBUTTON); }, ODA_SELECT, ODS_FOCUS},
      {"disabled",
       [&] {
         EnableWindow(b, FALSE);
         UpdateWindow(parent);
       },
       ODA_DRAWENTIRE, ODS_DISABLED},
  };
  for (const Step& s : steps) {
    // Cleared so that back() is a drawing of this step and not a leftover; a step may draw several
    // times and its last one counts.
    drawn_.clear();
    s.act();
    ASSERT_FALSE(drawn_.empty()) << s.what;
    EXPECT_EQ(drawn_.back().action, s.action) << s.what;
    EXPECT_EQ(drawn_.back().state, s.state) << s.what;
  }
  EXPECT_EQ(commands_, (std::vector<std::pair<int, int>>{{20041, BN_CLICKED}})) << "one click, on the release";
}

TEST_F(Buttons, AReleaseOffTheButtonIsNoClick) {
  HWND parent = MakeParent();
  HWND b = Button(parent, BS_PUSHBUTTON, 7, RECT{10, 10, 60, 40}, "OK");
  platform::Drag(b, POINT{5, 5}, POINT{200, 100});
  EXPECT_TRUE(commands_.empty());
  // The release came outside, yet it must still end the capture and the pushed look, or the clicks
  // below would start from a wrong state.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  platform::Click(b, 5, 5);
  SendMessage(b, BM_CLICK, 0, 0);
  platform::PressKeyAt(b, VK_SPACE);
  EXPECT_EQ(commands_, (std::vector<std::pair<int, int>>{{7, BN_CLICKED}, {7, BN_CLICKED}, {7, BN_CLICKED}}));
  SendMessage(b, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "a push button has no check";
}

TEST_F(Buttons, ARadioGroupIsExclusiveAndEndsAtTheNextGroup) {
  HWND parent = MakeParent();
  HWND box = Button(parent, BS_GROUPBOX, 10, RECT{0, 0, 200, 100}, "国");
  HWND r1 = Button(parent, BS_AUTORADIOBUTTON | WS_GROUP, 11, RECT{10, 20, 90, 36}, "青");
  HWND r2 = Button(parent, BS_AUTORADIOBUTTON, 12, RECT{10, 40, 90, 56}, "赤");
  HWND r3 = Button(parent, BS_AUTORADIOBUTTON, 13, RECT{10, 60, 90, 76}, "黄");
  HWND other = Button(parent, BS_AUTORADIOBUTTON | WS_GROUP, 14, RECT{100, 20, 190, 36}, "別");
  // Checking by message sends no BN_CLICKED, which is why 14 is missing from the list of commands
  // below.
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  HWND group[] = {r1, r2, r3};
  for (HWND chosen : group) {
    platform::Click(chosen, 3, 3);  // through the group box, which lies above them
    for (HWND r : group) EXPECT_EQ(SendMessage(r, BM_GETCHECK, 0, 0), r == chosen ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
  }
  EXPECT_EQ(commands_, (std::vector<std::pair<int, int>>{{11, BN_CLICKED}, {12, BN_CLICKED}, {13, BN_CLICKED}}));
  EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Buttons, CheckBoxesToggleOnlyWhenTheyAreAutomatic) {
  HWND parent = MakeParent();
  struct Case {
    DWORD style;
    std::vector<UINT> after;  // the check after each of three clicks
  };
  // The parent does nothing on a click, so a plain BS_CHECKBOX stays unchecked; the three-state
  // box needs all three clicks to come round to unchecked again.
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_AUTOCHECKBOX | BS_PUSHLIKE, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
  };
  for (const Case& c : cases) {
    HWND b = Button(parent, c.style, 30, RECT{10, 10, 120, 30}, "音を鳴らす");
    commands_.clear();
    for (UINT expected : c.after) {
      platform::Click(b, 4, 4);
      EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), expected) << c.style;
    }
    EXPECT_EQ(commands_.size(), 3u) << "each click notifies";
    // The next style reuses the id and the place, so this button must be gone first.
    DestroyWindow(b);
  }
}

TEST_F(Buttons, PressedFaceAndTextChanges) {
  HWND parent = MakeParent();
  HWND b = Button(parent, BS_PUSHBUTTON, 7, RECT{10, 10, 90, 40}, "生産");
  UpdateWindow(parent);
  platform::RunUntilIdle();
  POINT corner = At(b, 0, 0);
  // The parent sits at the screen's corner without a frame, so the button starts at (10, 10) and
  // this reads (11, 11), before and during the press.
  COLORREF raised = platform::DesktopPixel(corner.x + 1, corner.y + 1);
  platform::PressButtonAt(At(b, 20, 10), VK_LBUTTON);
  COLORREF pressed = platform::DesktopPixel(corner.x + 1, corner.y + 1);
  platform::ReleaseButtonAt(At(b, 20, 10), VK_LBUTTON);
  EXPECT_NE(raised, pressed) << "the face sinks while the button is down";
  SetWindowText(b, "中止");
  EXPECT_EQ(platform::ReadWindowText(b), "中止");
}

}  // namespace
