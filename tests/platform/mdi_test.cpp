// MDI: children inside the client, activation, icons, maximising, cascade and tile, the window
// menu and the MDI keys.
#include <gtest/gtest.h>

#include <vector>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "user/nonclient.h"
#include "user/window_manager.h"
#include "win/mdi.h"
#include "win/menu.h"

namespace {

// Builds a frame window with an MDICLIENT inside it and drives the children by messages, synthetic
// clicks and queued keys, then reads back positions, styles and the active child. SetUp has a
// fixed order: child class and window menu first, then the frame, the client that takes the menu,
// and a WM_SIZE that lays the client out before its area is measured. Positions are compared in
// the client's coordinates. The activation list is a global because the children's window
// procedure is a plain function.
std::vector<std::pair<HWND, HWND>> g_activations;  // (deactivated, activated) as the children heard it

LRESULT ChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Both the child losing activation and the one gaining it receive this message, with the gaining
  // one in lp. Recording it just where lp is the receiver gives one entry per change instead of
  // two.
  if (m == WM_MDIACTIVATE && reinterpret_cast<HWND>(lp) == w) {
    g_activations.emplace_back(reinterpret_cast<HWND>(wp), reinterpret_cast<HWND>(lp));
  }
  return DefMDIChildProc(w, m, wp, lp);
}

RECT RectIn(HWND parent, HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  // A null source window means screen coordinates. The rectangle is passed as two points, its
  // top-left and bottom-right corners.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class MdiTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The list outlives a single test, so entries from the previous one have to go.
    g_activations.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = ChildProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A class may name a system colour in place of a brush, as the colour's index plus one; the
    // one keeps index 0 from looking like a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "MdiTestChild";
    RegisterClass(&wc);
    windowMenu = CreatePopupMenu();
    AppendMenu(windowMenu, MF_STRING, 2036, "重ねて表示(&C)");
    // The lambda reads the client member at each message rather than copying it. While the frame
    // is being created the member is still null, and DefFrameProc gets null for the client.
    frame = Make(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr,
                 [this](HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefFrameProc(w, client, m, wp, lp); });
    // The client appends its list of children to windowMenu, and numbers them from 2950: the first
    // child gets 2950, the second 2951.
    CLIENTCREATESTRUCT ccs{windowMenu, 2950};
    client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0,
                            frame, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1)), nullptr, &ccs);
    ASSERT_NE(client, nullptr);
    SendMessage(frame, WM_SIZE, SIZE_RESTORED, 0);  // the frame's default fills its client area
    // Measured after the layout. A test that changes the frame's client area, as by adding a menu
    // bar, has to lay out and measure again.
    GetClientRect(client, &area);
  }

  // r holds edges in client coordinates, while the create structure wants a position and a size:
  // the default {10, 10, 210, 160} becomes a child of 200 by 150 at (10, 10). The result is the
  // window that WM_MDICREATE answers with.
  HWND Child(const char* title, DWORD style = 0, RECT r = RECT{10, 10, 210, 160}) {
    MDICREATESTRUCT mcs{"MdiTestChild", title, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, style, 0};
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  // maximised, when given, receives whether the active child is maximised; a null pointer leaves
  // that out.
  HWND Active(BOOL* maximised = nullptr) {
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
  }

  HMENU windowMenu = nullptr;
  HWND frame = nullptr;
  HWND client = nullptr;
  RECT area{};
};

TEST_F(MdiTest, ChildMinimisesToAnIconInsideTheClientAndRestores) {
  HWND map = Child("マップ");
  HWND table = Child("部隊表", 0, RECT{100, 60, 400, 300});
  ASSERT_TRUE(map && table);
  EXPECT_EQ(GetParent(map), client);
  EXPECT_EQ(GetDlgCtrlID(map), 2950);
  EXPECT_EQ(GetDlgCtrlID(table), 2951);
  EXPECT_EQ(Active(), table) << "a new child is activated";
  // Taken before minimising, to show below that the restore brings back the normal position and
  // not the icon's.
  RECT before = RectIn(client, table);

  SendMessage(table, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(table));
  RECT icon = RectIn(client, table);
  EXPECT_EQ(icon.bottom, area.bottom) << "along the bottom of the client";
  EXPECT_EQ(icon.left, 0);
  EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXMINIMIZED));
  EXPECT_EQ(Active(), map) << "the other child takes over";

  SendMessage(table, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(table));
  RECT after = RectIn(client, table);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(Active(), table);
  // Minimising the table had made the map active, so the restore is heard as a change from map to
  // table.
  EXPECT_EQ(g_activations.back(), std::make_pair(map, table));
}

TEST_F(MdiTest, ChildMadeMinimisedIsAnIconAndNotActivated) {
  HWND map = Child("マップ");
  HWND nation = Child("陣営情報", WS_MINIMIZE);
  EXPECT_TRUE(IsIconic(nation));
  EXPECT_TRUE(IsWindowVisible(nation));
  EXPECT_EQ(Active(), map);

  // Maximising an icon brings it back maximised over the whole client.
  SendMessage(nation, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  BOOL maximised = FALSE;
  EXPECT_EQ(Active(&maximised), nation);
  EXPECT_TRUE(maximised);
  RECT client_{};
  GetClientRect(nation, &client_);
  EXPECT_GE(client_.right, area.right - 2 * GetSystemMetrics(SM_CXFRAME));
  SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(nation), 0);
  EXPECT_FALSE(IsZoomed(nation));
}

TEST_F(MdiTest, AClientWithAllChildStylesGivesChildrenTheirOwnFrameAndBoxes) {
  // The style has neither a sizing frame nor a maximise box, so if a child shows either of them,
  // the client added it.
  constexpr DWORD kFixed = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const DWORD plain = static_cast<DWORD>(GetWindowLong(Child("部隊表", kFixed), GWL_STYLE));
  EXPECT_TRUE(plain & WS_THICKFRAME) << "a client without the style gives every child the overlapped frame";
  EXPECT_TRUE(plain & WS_MAXIMIZEBOX);
  // The style belongs to the client and is consulted when a child is created, so it has to be set
  // before the second child is made.
  SetWindowLong(client, GWL_STYLE, GetWindowLong(client, GWL_STYLE) | MDIS_ALLCHILDSTYLES);
  const DWORD own = static_cast<DWORD>(GetWindowLong(Child("陣営情報", kFixed), GWL_STYLE));
  EXPECT_FALSE(own & (WS_THICKFRAME | WS_MAXIMIZEBOX));
  EXPECT_TRUE(own & WS_MINIMIZEBOX);
  EXPECT_TRUE(own & WS_CHILD);
}

TEST_F(MdiTest, MaximisedChildFillsTheClientAndPutsItsBoxesOnTheFramesMenuBar) {
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), "ウィンドウ(&W)");
  SetMenu(frame, bar);
  // The menu bar takes height from the frame's client area. Without another layout and
  // measurement, area would still describe the taller client.
  SendMessage(frame, WM_SIZE, SIZE_RESTORED, 0);
  GetClientRect(client, &area);
  HWND map = Child("マップ");
  EXPECT_TRUE(platform::Empty(platform::MenuBarChildPartsOf(frame).close));
  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(map), 0);
  // Follows the corner of the child's client area through screen coordinates into the MDI client.
  // A result of (0, 0) means that the child's border and caption lie outside the visible part.
  POINT origin{0, 0};
  ClientToScreen(map, &origin);
  ScreenToClient(client, &origin);
  RECT inner;
  GetClientRect(map, &inner);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0) << "the caption lies above the client";
  EXPECT_EQ(inner.right, area.right);
  EXPECT_EQ(inner.bottom, area.bottom);

  platform::MenuBarChildParts parts = platform::MenuBarChildPartsOf(frame);
  ASSERT_EQ(parts.child, map);
  RECT wr;
  GetWindowRect(frame, &wr);
  // The part rectangles count from the frame window's corner, hence the added wr.left and wr.top.
  // The click lands midway across the box, three pixels below its top.
  platform::ClickAt(POINT{wr.left + (parts.restore.left + parts.restore.right) / 2, wr.top + parts.restore.top + 3});
  EXPECT_FALSE(IsZoomed(map));
  EXPECT_EQ(platform::MenuBarChildPartsOf(frame).child, nullptr);

  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(map), 0);
  // Restoring the child took the boxes off the bar, so their places are read again after it is
  // maximised a second time.
  parts = platform::MenuBarChildPartsOf(frame);
  platform::ClickAt(POINT{wr.left + (parts.close.left + parts.close.right) / 2, wr.top + parts.close.top + 3});
  EXPECT_FALSE(IsWindow(map));
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, CascadeAndTilePlaceTheChildren) {
  HWND a = Child("一");
  HWND b = Child("二");
  HWND c = Child("三");
  HWND icon = Child("四", WS_MINIMIZE);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);

  ASSERT_TRUE(SendMessage(client, WM_MDICASCADE, 0, 0));
  // One step is a caption and a frame border, which leaves the caption of the window beneath in
  // view. The three children start at 0, step and twice step.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The active child ends on top, last in the cascade.
  struct Place {
    HWND w;
    int offset;
  };
  for (Place p : {Place{b, 0}, Place{c, step}, Place{a, 2 * step}}) {
    RECT r = RectIn(client, p.w);
    EXPECT_EQ(r.left, p.offset);
    EXPECT_EQ(r.top, p.offset);
    EXPECT_LE(r.right, area.right);
  }
  EXPECT_EQ(GetWindow(client, GW_CHILD), a) << "on top";
  EXPECT_TRUE(IsIconic(icon));
  EXPECT_EQ(RectIn(client, icon).bottom, area.bottom);

  // Tiling side by side: no overlap, the whole width used, above the icon row.
  struct Tiling {
    WPARAM how;
    bool sideBySide;
  };
  for (Tiling t : {Tiling{MDITILE_VERTICAL, true}, Tiling{MDITILE_HORIZONTAL, false}}) {
    ASSERT_TRUE(SendMessage(client, WM_MDITILE, t.how, 0));
    std::vector<RECT> rs{RectIn(client, a), RectIn(client, b), RectIn(client, c)};
    long covered = 0;
    for (std::size_t i = 0; i < rs.size(); ++i) {
      // No two tiles may overlap, so the sum of their areas is the area really covered and can be
      // compared with the free space.
      covered += (rs[i].right - rs[i].left) * (rs[i].bottom - rs[i].top);
      EXPECT_LE(rs[i].bottom, area.bottom - GetSystemMetrics(SM_CYMINIMIZED));
      for (std::size_t j = i + 1; j < rs.size(); ++j) {
        RECT x;
        // IntersectRect answers false for rectangles that merely share an edge, so neighbouring
        // tiles may touch.
        EXPECT_FALSE(IntersectRect(&x, &rs[i], &rs[j])) << "tile " << t.how << " windows " << i << ", " << j;
      }
    }
    long free = area.right * (area.bottom - GetSystemMetrics(SM_CYMINIMIZED));
    // A tenth of the space is allowed for, since dividing it among three windows need not come out
    // even.
    EXPECT_GT(covered, free * 9 / 10) << "tile " << t.how;
    RECT first = rs[0], second = rs[1];
    if (t.sideBySide) {
      EXPECT_TRUE(first.left != second.left || first.top != second.top);
    }
  }

  // Icons moved away line up again along the bottom.
  SetWindowPos(icon, nullptr, 300, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessage(client, WM_MDIICONARRANGE, 0, 0);
  RECT r = RectIn(client, icon);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, area.bottom);
}

TEST_F(MdiTest, ActivationByMessageByClickAndAfterDestruction) {
  HWND a = Child("一", 0, RECT{0, 0, 200, 150});
  HWND b = Child("二", 0, RECT{300, 200, 500, 350});
  SetActiveWindow(frame);
  EXPECT_EQ(Active(), b);

  // A click inside the inactive child activates it.
  platform::Click(a, 20, 20);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetFocus(), a);

  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), b);
  // Ids follow the position in the list: b had 2951 and moves to 2950 once a is gone.
  EXPECT_EQ(GetDlgCtrlID(b), 2950) << "the ids close up";
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, WindowMenuListsTheChildrenAndActivatesTheChosenOne) {
  HWND a = Child("マップ");
  HWND b = Child("部隊表");
  ASSERT_EQ(GetMenuItemCount(windowMenu), 4);  // own item, separator, two children
  char text[32];
  GetMenuString(windowMenu, 2950, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&1 マップ");
  EXPECT_EQ(GetMenuState(windowMenu, 2951, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED) << "the active one is checked";

  // The frame's default procedure recognises the id as a child's, and activates that child: 2950
  // is a, the first one made.
  SendMessage(frame, WM_COMMAND, 2950, 0);
  EXPECT_EQ(Active(), a);
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(GetMenuItemCount(windowMenu), 3);
}

TEST_F(MdiTest, ControlF6MovesOnAndControlF4Closes) {
  HWND a = Child("一");
  HWND b = Child("二");
  SetFocus(b);
  // Keys go down in the given order and up in reverse, so Control is still held when the function
  // key arrives. The queue is then emptied, offering each message to the MDI accelerators first;
  // one they take must not be dispatched as well.
  auto press = [&](std::initializer_list<int> keys) {
    for (int k : keys) platform::DeliverKey(k, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) platform::DeliverKey(*it, false);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateMDISysAccel(client, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  };
  // Function key codes are consecutive, so VK_F1 + 5 is F6 and VK_F1 + 3 below is F4.
  press({VK_CONTROL, VK_F1 + 5});
  EXPECT_EQ(Active(), a);
  press({VK_CONTROL, VK_F1 + 3});
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), b);
}

}  // namespace
