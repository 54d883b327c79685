// Windows: creation and destruction, the tree, window longs and subclassing, texts, geometry,
// positions and the minimised and maximised states.
#include <algorithm>
#include <cstring>

#include "fixtures/desktop.h"

namespace {

using platform::TakeMessageTrace;
using platform::TraceMessages;

// Adds no state of its own to DesktopTest; it gives these tests their suite name.
class Windows : public DesktopTest {};

// The trace can hold other messages of the teardown too, so the order test keeps these two.
bool IsDestroyMessage(UINT m) { return m == WM_DESTROY || m == WM_NCDESTROY; }

// The popup is owned by the frame and not its child, so it is finished completely before the frame
// gets its first message. Within the tree WM_DESTROY goes from parent to child, and WM_NCDESTROY
// comes back from child to parent.
TEST_F(Windows, DestroyingAWindowWithChildrenSendsTheMessagesInOrder) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 300, 300});
  HWND a = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, frame);
  HWND a1 = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, a);
  HWND b = Make(WS_CHILD | WS_VISIBLE, RECT{60, 0, 90, 50}, frame);
  HWND popup = Make(WS_POPUP | WS_VISIBLE, RECT{400, 10, 450, 60}, frame);
  // Tracing starts after the windows are made, which keeps their creation out of the list.
  TraceMessages(true);
  ASSERT_TRUE(DestroyWindow(frame));
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& t : TakeMessageTrace()) {
    if (IsDestroyMessage(t.message)) seen.emplace_back(t.window, t.message);
  }
  std::vector<std::pair<HWND, UINT>> expected = {
      {popup, WM_DESTROY}, {popup, WM_NCDESTROY},  // owned windows go first
      {frame, WM_DESTROY}, {a, WM_DESTROY},     {a1, WM_DESTROY},  {b, WM_DESTROY},
      {a1, WM_NCDESTROY},  {a, WM_NCDESTROY},   {b, WM_NCDESTROY}, {frame, WM_NCDESTROY},
  };
  EXPECT_EQ(seen, expected);
  for (HWND h : {frame, a, a1, b, popup}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, AWindowIsStillAWindowDuringItsDestroyMessage) {
  BOOL alive = FALSE;
  // Neither 0 nor 5, so the check below cannot pass unless the send inside WM_DESTROY really took
  // place.
  LRESULT sent = -1;
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_DESTROY) {
      alive = IsWindow(h);
      // This send re-enters the same procedure, which answers WM_USER with 5 while the window is
      // being destroyed.
      sent = SendMessage(h, WM_USER, 0, 0);
    }
    if (m == WM_USER) return 5;
    return Default(h, m, wp, lp);
  });
  DestroyWindow(w);
  EXPECT_TRUE(alive);
  EXPECT_EQ(sent, 5);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0) << "gone after WM_NCDESTROY";
}

TEST_F(Windows, CreationFailsCleanly) {
  // Answering WM_CREATE with -1 makes CreateWindowEx destroy the window and return null.
  HWND refused = Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return m == WM_CREATE ? -1 : Default(h, m, wp, lp);
  });
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(Make(WS_CHILD, RECT{0, 0, 1, 1}), nullptr) << "a child needs a parent";
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  EXPECT_FALSE(UnregisterClass("NoSuchClass", nullptr));
}

// A class stays registered while a window of it exists. The last call must succeed both as the
// check and to take the class away again, as registering the name a second time fails.
TEST_F(Windows, AClassWithWindowsCannotBeUnregistered) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "RnShortLivedWinClass";
  wc.cbWndExtra = 8;
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND w = CreateWindowEx(0, "rnshortlivedwinclass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr) << "class names match regardless of case";
  EXPECT_FALSE(UnregisterClass("RnShortLivedWinClass", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("RnShortLivedWinClass", nullptr));
}

// Two subclass procedures over the class's: each handles its own message and passes the rest on.
WNDPROC g_original;
// The procedure that SecondSubclass replaced. These are globals because a WNDPROC is a plain
// function pointer and cannot carry captured state.
WNDPROC g_first;
std::vector<std::string> g_calls;

// Logs before passing on, so g_calls shows the order in which the procedures were entered. It
// needs g_original set before any message it does not handle arrives.
LRESULT FirstSubclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 1) {
    g_calls.push_back("first");
    return 1;
  }
  g_calls.push_back("first passes");
  return CallWindowProc(g_original, w, m, wp, lp);
}

// The outer link: it passes on to g_first, not to the class's procedure, so FirstSubclass is not
// skipped.
LRESULT SecondSubclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 2) {
    g_calls.push_back("second");
    return 2;
  }
  g_calls.push_back("second passes");
  return CallWindowProc(g_first, w, m, wp, lp);
}

// SetWindowLongPtr returns the procedure it replaces, and that becomes the next link.
// SecondSubclass is installed last and so sees each message first: WM_USER + 2 stops there,
// WM_USER + 1 goes one link further, and WM_USER + 3 reaches the window's own procedure.
TEST_F(Windows, ASubclassChainPassesOnWhatItDoesNotHandle) {
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 3) {
      g_calls.push_back("original");
      return 3;
    }
    return Default(h, m, wp, lp);
  });
  g_calls.clear();
  g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FirstSubclass)));
  g_first = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondSubclass)));
  EXPECT_EQ(g_first, FirstSubclass);
  EXPECT_EQ(SendMessage(w, WM_USER + 2, 0, 0), 2);
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 1);
  EXPECT_EQ(SendMessage(w, WM_USER + 3, 0, 0), 3);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"second", "second passes", "first", "second passes", "first passes",
                                               "original"}));
  // Putting the original back removes both subclasses at once, so WM_USER + 1 now falls through to
  // the default answer, 0.
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
  g_calls.clear();
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 0) << "unsubclassed";
  EXPECT_TRUE(g_calls.empty());
}

// An access must end within the 6 extra bytes: a LONG at 2 ends at 6 and fits, one at 3 would end
// at 7. The word at 4 reads 0x1234 because the low half of 0x12345678 is stored first.
TEST_F(Windows, ExtraWordsAndLongsStayWithinTheClassesBytes) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "RnExtraWinClass";
  wc.cbWndExtra = 6;
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "RnExtraWinClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // The 0 here is the old value, as extra bytes start at zero. Failure also returns 0, so the
  // failing calls below are told apart by GetLastError.
  EXPECT_EQ(SetWindowLong(w, 2, 0x12345678), 0);
  EXPECT_EQ(GetWindowLong(w, 2), 0x12345678);
  EXPECT_EQ(GetWindowWord(w, 4), 0x1234);
  EXPECT_EQ(SetWindowLong(w, 3, 1), 0) << "past the end";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongPtr(w, 0), 0) << "8 bytes do not fit in 6";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  SetWindowLongPtr(w, GWLP_USERDATA, 77);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 77);
  EXPECT_EQ(SetWindowLong(w, GWLP_WNDPROC, 1), 0) << "a LONG would cut the procedure's address";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProc));
  DestroyWindow(w);
  UnregisterClass("RnExtraWinClass", nullptr);
}

// The size includes the terminator. Size 4 leaves room for 3 bytes, which would be "AB" and the
// lead byte 0x93, so the text is cut back to "AB" and the result is 2.
TEST_F(Windows, TextIsCutWithoutSplittingADoubleByteCharacter) {
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, {}, 0, "AB\x93\xfa\x96\x7b");  // "AB" + two double-byte
  struct Case {
    int size;
    const char* expected;
  } cases[] = {{1, ""}, {3, "AB"}, {4, "AB"}, {5, "AB\x93\xfa"}, {6, "AB\x93\xfa"}, {7, "AB\x93\xfa\x96\x7b"}};
  for (const Case& c : cases) {
    char buffer[16];
    // Filled with a letter, so that a missing terminator is not hidden by zeros already in the
    // buffer.
    std::memset(buffer, 'x', sizeof buffer);
    int n = GetWindowText(w, buffer, c.size);
    EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
  }
  // The length is in bytes: two letters and two double-byte characters make 6.
  EXPECT_EQ(GetWindowTextLength(w), 6);
  SetWindowText(w, "new");
  EXPECT_EQ(platform::ReadWindowText(w), "new");
}

// The rectangle asked for is 200 x 150 at (100, 100). AdjustWindowRectEx grows it outwards by the
// frame, and a window made with the result must have that client area again, in both size and
// place.
TEST_F(Windows, AdjustWindowRectGivesTheClientAreaAsked) {
  const DWORD styles[] = {WS_OVERLAPPEDWINDOW, WS_POPUP, WS_POPUP | WS_BORDER, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          WS_POPUP | WS_THICKFRAME | WS_CAPTION, WS_OVERLAPPED | WS_VSCROLL};
  for (DWORD style : styles) {
    for (DWORD ex : {DWORD{0}, WS_EX_CLIENTEDGE, WS_EX_TOOLWINDOW}) {
      RECT r{100, 100, 300, 250};
      AdjustWindowRectEx(&r, style, FALSE, ex);
      HWND w = Make(style, r, nullptr, {}, ex);
      RECT client;
      GetClientRect(w, &client);
      // AdjustWindowRectEx makes no room for a scroll bar, so WS_VSCROLL takes its width out of
      // the 200 asked for.
      int vscroll = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
      EXPECT_EQ(client.right + vscroll, 200) << std::hex << style << " " << ex;
      EXPECT_EQ(client.bottom, 150) << std::hex << style << " " << ex;
      POINT origin{0, 0};
      ClientToScreen(w, &origin);
      EXPECT_EQ(origin.x, 100);
      EXPECT_EQ(origin.y, 100);
      DestroyWindow(w);
    }
  }
}

// Each step inwards adds the window's position and then its border of 1 pixel. The inner client
// origin is therefore at x = 50 + 1 + 20 + 1 + 5 = 77 and y = 40 + 1 + 30 + 1 + 6 = 78 on the
// screen.
TEST_F(Windows, PointsMapBetweenNestedWindows) {
  HWND frame = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{50, 40, 450, 340});
  HWND child = Make(WS_CHILD | WS_BORDER | WS_VISIBLE, RECT{20, 30, 120, 130}, frame);
  HWND inner = Make(WS_CHILD | WS_VISIBLE, RECT{5, 6, 25, 26}, child);
  POINT p{1, 2};
  ClientToScreen(inner, &p);
  EXPECT_EQ(p.x, 50 + 1 + 20 + 1 + 5 + 1);
  EXPECT_EQ(p.y, 40 + 1 + 30 + 1 + 6 + 2);
  // Takes off the frame's position and border, 51, so 78 becomes 27.
  ScreenToClient(frame, &p);
  EXPECT_EQ(p.x, 20 + 1 + 5 + 1);
  POINT q[2] = {{0, 0}, {10, 10}};
  // The points are changed in place, and the shift applied is returned with x in the low word and
  // y in the high word: 20 + 1 + 5 = 26 and 30 + 1 + 6 = 37.
  int offset = MapWindowPoints(inner, frame, q, 2);
  EXPECT_EQ(q[1].x, 10 + 26);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(offset)), 26);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(offset)), 37);
  RECT r;
  GetWindowRect(child, &r);
  // The window rectangle includes the child's own border, so the left edge is 50 + 1 + 20 = 71 and
  // the width stays 100.
  EXPECT_EQ(r.left, 71);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(WindowFromPoint(POINT{77, 78}), inner);
  // The point is in the frame's client coordinates, and the search looks at direct children
  // without going deeper.
  EXPECT_EQ(ChildWindowFromPoint(frame, POINT{25, 35}), child);
}

// Passing the frame as parent makes a WS_POPUP window owned and not a child. GetParent answers the
// frame for both kinds, while IsChild and GW_CHILD see the real children and GA_ROOTOWNER follows
// the owner.
TEST_F(Windows, TreeAndZOrderQueries) {
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, {}, 0, "Tv2001MainWin");
  HWND popup = Make(WS_POPUP | WS_VISIBLE, RECT{10, 10, 50, 50}, frame);
  HWND a = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, frame, {}, 0, "", 7);
  HWND b = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, frame, {}, 0, "", 8);
  EXPECT_EQ(GetParent(a), frame);
  EXPECT_EQ(GetParent(popup), frame) << "the owner of a popup";
  EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
  EXPECT_EQ(GetWindow(frame, GW_CHILD), a) << "children keep the order they were made in";
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetDlgItem(frame, 7), a);
  EXPECT_EQ(GetDlgCtrlID(b), 8);
  EXPECT_TRUE(IsChild(frame, a));
  EXPECT_FALSE(IsChild(frame, popup));
  EXPECT_EQ(FindWindow("DesktopTestClass", "Tv2001MainWin"), frame);
  EXPECT_EQ(FindWindow(nullptr, "nothing"), nullptr);
  EXPECT_EQ(platform::FindWindowById(frame, 8), b);
  EXPECT_EQ(GetAncestor(a, GA_ROOT), frame);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), frame);
  // The owned popup stays above its owner when the owner comes to the top.
  HWND other = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 5, 5});
  EXPECT_EQ(GetTopWindow(nullptr), other);
  // Raising the frame brings its popup along, so the popup ends on top, the frame directly under
  // it, and the other window below both.
  BringWindowToTop(frame);
  EXPECT_EQ(GetTopWindow(nullptr), popup);
  EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), frame);
}

TEST_F(Windows, AWindowThatForcesItselfToTheBottomStaysThere) {
  HWND frame = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 400, 400});
  HWND view = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frame, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_WINDOWPOSCHANGING) {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      pos->hwndInsertAfter = HWND_BOTTOM;
      // With SWP_NOZORDER set the new hwndInsertAfter would be ignored, so the flag has to be
      // cleared too.
      pos->flags &= ~SWP_NOZORDER;
    }
    return Default(h, m, wp, lp);
  });
  HWND other = Make(WS_CHILD | WS_VISIBLE, RECT{50, 50, 150, 150}, frame);
  // The call asks for the top, but the handler rewrites the request before it is applied, and the
  // view ends below its sibling.
  BringWindowToTop(view);
  EXPECT_EQ(GetWindow(frame, GW_CHILD), other);
  EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), view);
}

// Moving to 95 passes the limit of 90, so the handler moves the window to 100 from inside WM_MOVE.
// That sends a second, nested WM_MOVE, which is counted but starts no further move because
// snapping is set. Hence moves is 2.
TEST_F(Windows, MoveWindowInsideWmMoveReentersAndSettles) {
  int moves = 0;
  bool snapping = false;
  HWND palette = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_MOVE) {
      ++moves;
      // Snaps to x = 100 once, guarded against its own move.
      if (!snapping && static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lp))) > 90) {
        snapping = true;
        MoveWindow(h, 100, 20, 50, 50, TRUE);
        snapping = false;
      }
    }
    return Default(h, m, wp, lp);
  });
  // Clears whatever creating the window may have counted.
  moves = 0;
  MoveWindow(palette, 95, 10, 50, 50, TRUE);
  RECT r;
  GetWindowRect(palette, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(moves, 2);
  moves = 0;
  MoveWindow(palette, 100, 20, 50, 50, TRUE);
  EXPECT_EQ(moves, 0) << "no WM_MOVE when nothing moved";
}

// The tracking sizes clamp an ordinary resize: 100 x 100 becomes 200 x 150, and 900 x 900 becomes
// 500 x 400. The maximised window takes ptMaxSize and ptMaxPosition instead, and its expected
// width of 640 is above the tracking limit of 500.
TEST_F(Windows, MinMaxInfoLimitsTheSizeAndGivesTheMaximisedOne) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 300, 300}, nullptr, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_GETMINMAXINFO) {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize = POINT{200, 150};
      info->ptMaxTrackSize = POINT{500, 400};
      info->ptMaxSize = POINT{640, 480};
      info->ptMaxPosition = POINT{5, 6};
    }
    return Default(h, m, wp, lp);
  });
  struct Case {
    int cx, cy, expectCx, expectCy;
  } cases[] = {{100, 100, 200, 150}, {300, 200, 300, 200}, {900, 900, 500, 400}};
  for (const Case& c : cases) {
    SetWindowPos(w, nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, c.expectCx);
    EXPECT_EQ(r.bottom - r.top, c.expectCy);
  }
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right - r.left, 640);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  // The last case in the table asked for 900 and was held to 500, so that is the size restored.
  EXPECT_EQ(r.right - r.left, 500) << "back to the last normal size";
}

// Minimising the frame sends its visible popups WM_SHOWWINDOW with SW_PARENTCLOSING, and restoring
// it sends SW_PARENTOPENING. The default procedure does the hiding and showing, so a popup that
// keeps the message to itself stays as it was.
TEST_F(Windows, MinimisingHidesOwnedPopupsAndRestoringShowsThemThroughDefWindowProc) {
  std::vector<WPARAM> sizes;
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SIZE) sizes.push_back(wp);
    return Default(h, m, wp, lp);
  });
  HWND palette = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{500, 0, 600, 100}, frame);
  std::vector<LPARAM> reasons;
  HWND stubborn = Make(WS_POPUP | WS_VISIBLE, RECT{500, 200, 600, 300}, frame, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SHOWWINDOW && lp == SW_PARENTOPENING) {
      reasons.push_back(lp);
      return 0;  // keeps itself hidden
    }
    // A zero lp means a plain ShowWindow call, as when the popup is created visible, so it is left
    // out of the list.
    if (m == WM_SHOWWINDOW && lp) reasons.push_back(lp);
    return Default(h, m, wp, lp);
  });
  // Never visible, so restoring the frame must not bring it up.
  HWND hidden = Make(WS_POPUP, RECT{0, 0, 10, 10}, frame);
  // Drops the WM_SIZE messages of the frame's creation, so the check sees exactly one from the
  // minimising.
  sizes.clear();
  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(frame));
  EXPECT_EQ(sizes, std::vector<WPARAM>{SIZE_MINIMIZED});
  EXPECT_FALSE(IsWindowVisible(palette));
  EXPECT_FALSE(IsWindowVisible(stubborn));
  ShowWindow(frame, SW_RESTORE);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_TRUE(IsWindowVisible(palette));
  EXPECT_FALSE(IsWindowVisible(stubborn)) << "it did not pass SW_PARENTOPENING on";
  EXPECT_FALSE(IsWindowVisible(hidden)) << "only what the minimising hid comes back";
  EXPECT_EQ(reasons, (std::vector<LPARAM>{SW_PARENTCLOSING, SW_PARENTOPENING}));
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right - r.left, 400);
}

// The window has no handler of its own for these commands, so DefWindowProc carries them out.
// SC_CLOSE goes by way of WM_CLOSE, whose default destroys the window.
TEST_F(Windows, SysCommandMinimisesAndClosesByDefault) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200});
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(w));
  SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w)) << "WM_CLOSE's default destroys the window";
}

// The result is whether the window was visible before the call, not whether the call worked.
// WM_SHOWWINDOW is sent when visibility changes, so the four calls give two messages, one TRUE and
// one FALSE.
TEST_F(Windows, ShowWindowSendsShowWindowAndAnswersTheOldVisibility) {
  std::vector<WPARAM> shows;
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_SHOWWINDOW) shows.push_back(wp);
    return Default(h, m, wp, lp);
  });
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(ShowWindow(w, SW_HIDE));
  EXPECT_EQ(shows, (std::vector<WPARAM>{TRUE, FALSE}));
}

}  // namespace
