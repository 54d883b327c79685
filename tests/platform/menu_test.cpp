// Menus changed at run time, popup menus with owner-drawn items and nested submenus, the menu bar
// in the frame and the system menu, driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "user/nonclient.h"
#include "win/gdi.h"
#include "win/menu.h"
#include "win/controls.h"
#include "win/resource.h"

namespace {

// Plays the user's part on real menus and checks what the owner window was told. A menu runs its
// own loop and does not return until it closes, so a test hands AnswerNextMenu a script
// beforehand; the script feeds keys and clicks to the open popup. MakeOwner's window procedure
// records commands, popup openings, measuring and drawing in the fixture's lists, which the tests
// compare afterwards. Chosen commands can arrive as posted messages, so tests run the queue until
// idle before they read those lists.
void Key(int vk) {
  platform::DeliverKey(vk, true);
  platform::DeliverKey(vk, false);
}

void ClickScreen(POINT p) {
  // The pointer moves there before the button goes down, as a real mouse would, and p is in screen
  // coordinates.
  platform::DeliverMouseMove(p);
  platform::DeliverButton(p, VK_LBUTTON, true);
  platform::DeliverButton(p, VK_LBUTTON, false);
}

// The screen centre of item i of an open popup (all items of the menu font's height).
POINT PopupItemPoint(HWND popup, int i) {
  // Two pixels of border, 18 for each item above, and 9 to reach the middle: item 2 is clicked at
  // 2 + 36 + 9 = 47. An item of another height higher up would shift the result.
  POINT p{20, 2 + 18 * i + 9};
  ClientToScreen(popup, &p);
  return p;
}

// A copy of the fields the tests look at, since the structure behind WM_DRAWITEM is valid only
// while the message is handled.
struct Drawn {
  UINT itemID;
  UINT action;
  UINT state;
  UINT_PTR data;
};

class MenuTest : public DesktopTest {
 protected:
  // An owner window that records what the menu loop tells it.
  HWND MakeOwner(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    return Make(style, RECT{100, 100, 500, 400}, nullptr, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      switch (m) {
        // The whole wParam is kept, so a test can also check that the high word is 0.
        case WM_COMMAND: commands.push_back(wp); return 0;
        case WM_SYSCOMMAND:
          // Opening a menu by keyboard is itself a system command and would clutter the list. The
          // low four bits are masked off for the comparison because the system uses them itself;
          // the value recorded is the unmasked one, so an item with id 100 is stored as 100.
          if ((wp & 0xFFF0) != SC_KEYMENU) sysCommands.push_back(wp);
          return Default(w, m, wp, lp);
        case WM_INITMENU: initMenus.push_back(reinterpret_cast<HMENU>(wp)); return 0;
        case WM_INITMENUPOPUP:
          initPopups.push_back(reinterpret_cast<HMENU>(wp));
          // The hook runs while the popup is about to open, so changes it makes to the items
          // already count for this showing.
          if (onInitPopup) onInitPopup(reinterpret_cast<HMENU>(wp));
          return 0;
        case WM_MEASUREITEM: {
          auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
          EXPECT_EQ(mis->CtlType, ODT_MENU);
          mis->itemWidth = 120;
          mis->itemHeight = 18;
          // The item's data identifies it, so the list shows the order in which items were
          // measured.
          measured.push_back(mis->itemData);
          return TRUE;
        }
        case WM_DRAWITEM: {
          auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
          EXPECT_EQ(dis->CtlType, ODT_MENU);
          EXPECT_NE(dis->hDC, nullptr);
          drawn.push_back(Drawn{dis->itemID, dis->itemAction, dis->itemState, dis->itemData});
          return TRUE;
        }
        default: return Default(w, m, wp, lp);
      }
    });
  }

  std::vector<WPARAM> commands, sysCommands;
  std::vector<HMENU> initMenus, initPopups;
  std::vector<UINT_PTR> measured;
  std::vector<Drawn> drawn;
  std::function<void(HMENU)> onInitPopup;
};

TEST_F(MenuTest, ItemsChangeAtRunTimeAndMissingItemsAreIgnored) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 2001, "新規(&N)"));
  ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 2006, "終了(&X)"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "ファイル(&F)"));
  // The popup held 2001, a separator and 2006; the new item goes in front of 2006 and so takes
  // position 2.
  ASSERT_TRUE(InsertMenu(file, 2006, MF_BYCOMMAND | MF_STRING, 2005, "設定"));

  EXPECT_EQ(GetMenuItemID(file, 2), 2005u) << "inserted before the command";
  // The answer is the state before the call, so MF_GRAYED here means that the item was grey until
  // now. CheckMenuItem below answers in the same way.
  EXPECT_EQ(EnableMenuItem(bar, 2006, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED) << "found inside the popup";
  EXPECT_EQ(GetMenuState(file, 2006, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(CheckMenuItem(bar, 2001, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  ASSERT_TRUE(ModifyMenu(bar, 2001, MF_BYCOMMAND | MF_STRING, 2001, "拡大表示(&Z)"));
  char text[32];
  GetMenuString(file, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "拡大表示(&Z)");
  EXPECT_EQ(GetMenuState(file, 2001, MF_BYCOMMAND) & MF_CHECKED, 0u) << "a modified item takes the new flags";

  // The items the game names that a menu lacks change nothing.
  EXPECT_EQ(EnableMenuItem(bar, 2099, MF_BYCOMMAND | MF_GRAYED), 0xFFFFFFFFu);
  EXPECT_EQ(CheckMenuItem(bar, 2099, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_FALSE(ModifyMenu(bar, 2099, MF_BYCOMMAND | MF_STRING, 2099, "x"));
  EXPECT_EQ(GetMenuItemCount(file), 4);

  EXPECT_TRUE(DeleteMenu(bar, 2005, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file), 3);
  // Removing detaches the popup without destroying it. Destroying the bar therefore leaves file
  // alone, and it needs a DestroyMenu of its own.
  EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(file)) << "a removed popup stays the caller's";
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_TRUE(DestroyMenu(file));
}

TEST_F(MenuTest, OwnerDrawnPopupWithNestedSubmenusChoosesByKeyboard) {
  HWND owner = MakeOwner();
  HMENU inner = CreatePopupMenu();
  // For an owner-drawn item the last argument is no text but a value that comes back as itemData.
  // The numbers tag the items by level: 11 to 13 in the first popup, 21 and 22 in the second, 31
  // in the third.
  AppendMenu(inner, MF_OWNERDRAW, 2103, reinterpret_cast<LPCSTR>(31));
  HMENU middle = CreatePopupMenu();
  AppendMenu(middle, MF_OWNERDRAW, 2101, reinterpret_cast<LPCSTR>(21));
  AppendMenu(middle, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(inner), reinterpret_cast<LPCSTR>(22));
  HMENU top = CreatePopupMenu();
  AppendMenu(top, MF_OWNERDRAW, 2100, reinterpret_cast<LPCSTR>(11));
  AppendMenu(top, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(middle), reinterpret_cast<LPCSTR>(12));
  AppendMenu(top, MF_OWNERDRAW | MF_GRAYED, 2104, reinterpret_cast<LPCSTR>(13));

  platform::AnswerNextMenu([](HWND popup) {
    EXPECT_NE(popup, nullptr);
    Key(VK_DOWN);   // 11
    Key(VK_DOWN);   // 12, the carrier
    Key(VK_RIGHT);  // opens 21, 22
    Key(VK_DOWN);   // 22, a carrier inside a carrier
    Key(VK_RIGHT);  // opens 31
    Key(VK_RETURN);
  });
  // Without TPM_RETURNCMD the result tells only that the call succeeded; the command itself
  // reaches the owner through its queue, which the next line empties.
  EXPECT_TRUE(TrackPopupMenu(top, TPM_LEFTALIGN, 200, 200, 0, owner, nullptr));
  platform::RunUntilIdle();

  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], MAKEWPARAM(2103, 0));
  EXPECT_EQ(initMenus, std::vector<HMENU>{top});
  EXPECT_EQ(initPopups, (std::vector<HMENU>{top, middle, inner}));
  // A popup's items are measured when it opens, greyed ones included, so the tags come level by
  // level in the order of opening.
  EXPECT_EQ(measured, (std::vector<UINT_PTR>{11, 12, 13, 21, 22, 31}));
  EXPECT_EQ(platform::FindWindowByClass("#32768"), nullptr) << "the popups are gone";

  // The first popup is painted whole, then redrawn item by item as the selection moves.
  auto find = [&](UINT_PTR data, UINT action, UINT state) {
    for (const Drawn& d : drawn) {
      // The state has to match exactly, so a lookup with 0 finds an item drawn neither selected
      // nor greyed.
      if (d.data == data && d.action == action && d.state == state) return true;
    }
    return false;
  };
  EXPECT_TRUE(find(11, ODA_DRAWENTIRE, 0));
  EXPECT_TRUE(find(13, ODA_DRAWENTIRE, ODS_GRAYED));
  EXPECT_TRUE(find(11, ODA_SELECT, ODS_SELECTED));
  EXPECT_TRUE(find(11, ODA_SELECT, 0)) << "deselected when the selection moves on";
  EXPECT_TRUE(find(12, ODA_SELECT, ODS_SELECTED));
  EXPECT_TRUE(find(22, ODA_SELECT, ODS_SELECTED));
  for (const Drawn& d : drawn) {
    if (d.data == 12) {
      // An item that opens a submenu has no command id; its itemID is the submenu's handle, cut to
      // the width of a UINT.
      EXPECT_EQ(d.itemID, static_cast<UINT>(reinterpret_cast<UINT_PTR>(middle)));
    }
  }
  // Destroying a menu also destroys the submenus attached to it, so middle and inner need no call
  // of their own.
  DestroyMenu(top);
}

TEST_F(MenuTest, DismissalSendsNothing) {
  HWND owner = MakeOwner();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 2100, "一番目");
  AppendMenu(menu, MF_STRING, 2101, "二番目");

  struct Case {
    const char* how;
    std::function<void(HWND)> script;
  };
  const Case cases[] = {
      {"escape", [](HWND) { Key(VK_DOWN), Key(VK_ESCAPE); }},
      {"click outside", [](HWND) { ClickScreen(POINT{700, 600}); }},
      {"EndMenu", [](HWND) { EndMenu(); }},
  };
  for (const Case& c : cases) {
    platform::AnswerNextMenu(c.script);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 0) << c.how;
    // A script serves one menu, so it is given again for the second call. That call lacks
    // TPM_RETURNCMD and could send a command, which is why the queue runs dry before the list is
    // checked.
    platform::AnswerNextMenu(c.script);
    TrackPopupMenu(menu, 0, 200, 200, 0, owner, nullptr);
    platform::RunUntilIdle();
    EXPECT_TRUE(commands.empty()) << c.how;
  }
  DestroyMenu(menu);
}

TEST_F(MenuTest, AnotherThreadsSendIsAnsweredWhileAMenuIsOpen) {
  std::atomic<LRESULT> answer{0};
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr,
                    [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      if (m == WM_USER + 5) return static_cast<LRESULT>(wp) * 2;
                      if (m == WM_USER + 6) EndMenu();  // posted once the send came back
                      return Default(w, m, wp, lp);
                    });
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 2100, "一番目");
  // Declared outside the script, so that the thread outlives it and can be joined before owner and
  // answer go out of scope.
  std::thread worker;
  platform::AnswerNextMenu([&](HWND) {
    worker = std::thread([&] {
      // This blocks until the thread that owns the window handles the message, and that thread is
      // inside the menu's loop. With 21 sent, the owner answers 42. The message that closes the
      // menu is posted only afterwards, so the menu cannot close before the answer is back.
      answer = SendMessage(owner, WM_USER + 5, 21, 0);
      PostMessage(owner, WM_USER + 6, 0, 0);
    });
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 0);
  worker.join();
  EXPECT_EQ(answer.load(), 42);
  DestroyMenu(menu);
}

TEST_F(MenuTest, MouseChoosesAnEnabledItemAndGreyedItemsStayOpen) {
  HWND owner = MakeOwner();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 2100, "一番目");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 2101, "二番目");
  AppendMenu(menu, MF_STRING, 2102, "三番目\tF5");

  platform::AnswerNextMenu([](HWND popup) {
    // The greyed item leaves the menu open, which is what lets the second click reach item 2 and
    // return 2102.
    ClickScreen(PopupItemPoint(popup, 1));  // greyed: nothing happens
    ClickScreen(PopupItemPoint(popup, 2));
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 2102);
  platform::RunUntilIdle();
  EXPECT_TRUE(commands.empty()) << "TPM_RETURNCMD sends nothing";

  // A mnemonic chooses at once.
  HMENU keyed = CreatePopupMenu();
  AppendMenu(keyed, MF_STRING, 2200, "拡大(&Z)");
  AppendMenu(keyed, MF_STRING, 2201, "枠(&F)");
  // The letter after the ampersand in "枠(&F)" picks the item without Enter.
  platform::AnswerNextMenu([](HWND) { Key('F'); });
  EXPECT_EQ(TrackPopupMenu(keyed, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 2201);

  // Enter chooses and leaves no character behind for the window with the focus.
  int chars = 0;
  HWND typing = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr,
                     [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
                       if (m == WM_CHAR) ++chars;
                       return Default(w, m, wp, lp);
                     });
  // This window has the focus, so a character made from the Enter key would be counted here.
  SetFocus(typing);
  platform::AnswerNextMenu([](HWND) {
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  EXPECT_EQ(TrackPopupMenu(keyed, TPM_RETURNCMD, 200, 200, 0, typing, nullptr), 2200);
  // Lets a character still waiting in the queue arrive before the count is checked.
  platform::RunUntilIdle();
  EXPECT_EQ(chars, 0);
  DestroyMenu(menu);
  DestroyMenu(keyed);
}

TEST_F(MenuTest, MenuBarOpensItsPopupsAfterTheOwnerUpdatesThem) {
  HWND frame = MakeOwner();
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(182));
  ASSERT_TRUE(SetMenu(frame, bar));
  HMENU file = GetSubMenu(bar, 0);
  HMENU view = GetSubMenu(bar, 1);
  onInitPopup = [&](HMENU popup) {
    // Command 2003 is the file popup's item 1, so the first scripted click meets an item greyed a
    // moment earlier, during this very opening.
    if (popup == file) EnableMenuItem(popup, 2003, MF_BYCOMMAND | MF_GRAYED);
  };
  RECT wr;
  GetWindowRect(frame, &wr);
  std::vector<RECT> titles = platform::MenuBarItemRects(frame, platform::MenuItemsOf(bar));
  ASSERT_EQ(titles.size(), 2u);
  auto title = [&](int i) {
    // The title rectangles count from the window's corner, so wr turns their centres into screen
    // points.
    return POINT{wr.left + (titles[i].left + titles[i].right) / 2, wr.top + (titles[i].top + titles[i].bottom) / 2};
  };

  // Click the title, then a greyed item (nothing), then an enabled one.
  platform::AnswerNextMenu([](HWND popup) {
    ClickScreen(PopupItemPoint(popup, 1));
    ClickScreen(PopupItemPoint(popup, 0));
  });
  platform::ClickAt(title(0));
  EXPECT_EQ(initMenus, std::vector<HMENU>{bar});
  EXPECT_EQ(initPopups, std::vector<HMENU>{file});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], MAKEWPARAM(2001, 0)) << "a menu command has 0 in the high word";

  // Keyboard: Alt+V opens the second popup; Down and Enter choose its second item.
  commands.clear();
  initPopups.clear();
  SetFocus(frame);
  platform::AnswerNextMenu([](HWND) {
    // Opened from the keyboard, the popup already has its first item selected, so one Down reaches
    // the second, 40008. In a popup from TrackPopupMenu the first Down selects the first item.
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  platform::PressKeys({VK_MENU, 'V'});
  EXPECT_EQ(initPopups, std::vector<HMENU>{view});
  EXPECT_EQ(commands, std::vector<WPARAM>{40008});

  // Moving right from the first popup opens the next one; Esc twice leaves without a command.
  commands.clear();
  initPopups.clear();
  platform::AnswerNextMenu([](HWND) {
    // The file popup has no submenu to enter at its first item, so Right goes on to the next
    // title. The first Esc closes that popup, the second leaves the bar.
    Key(VK_RIGHT);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  });
  platform::PressKeys({VK_MENU, 'F'});
  EXPECT_EQ(initPopups, (std::vector<HMENU>{file, view}));
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, MenuBarIsDrawnInTheFrame) {
  HWND frame = MakeOwner();
  SetMenu(frame, LoadMenu(nullptr, MAKEINTRESOURCE(182)));
  platform::RunUntilIdle();
  RECT wr;
  GetWindowRect(frame, &wr);
  RECT bar = platform::MenuBarRect(frame);
  std::vector<RECT> titles = platform::MenuBarItemRects(frame, platform::MenuItemsOf(GetMenu(frame)));
  // Menu colour beside the titles, and ink inside the first title.
  EXPECT_EQ(platform::DesktopPixel(wr.left + bar.right - 5, wr.top + bar.top + 3), GetSysColor(COLOR_MENU));
  int ink = 0;
  for (int x = titles[0].left; x < titles[0].right; ++x) {
    for (int y = titles[0].top; y < titles[0].bottom; ++y) {
      // Counts pixels of the exact text colour. The bound of 10 below asks for some lettering
      // without depending on the font's shapes.
      if (platform::DesktopPixel(wr.left + x, wr.top + y) == GetSysColor(COLOR_MENUTEXT)) ++ink;
    }
  }
  EXPECT_GT(ink, 10);
  // WM_NCHITTEST takes screen coordinates, so the window's corner is added to a point three pixels
  // inside the second title.
  POINT p{wr.left + titles[1].left + 3, wr.top + titles[1].top + 3};
  EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTMENU);
}

TEST_F(MenuTest, SystemMenuItemsAddedAtRunTimeSendSysCommand) {
  HWND window = MakeOwner();
  HMENU system = GetSystemMenu(window, FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetSystemMenu(window, FALSE), system) << "one copy per window";
  ASSERT_TRUE(InsertMenu(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, 100, "&Input1"));
  int count = GetMenuItemCount(system);
  // Close is the last item, at count - 1, so the new one stands at count - 2.
  EXPECT_EQ(GetMenuItemID(system, count - 2), 100u) << "before the close item";

  // The mnemonic of "&Input1" picks the added item, whose id then arrives as a system command
  // rather than as WM_COMMAND.
  platform::AnswerNextMenu([](HWND) { Key('I'); });
  SetFocus(window);
  platform::PressKeys({VK_MENU, VK_SPACE});
  EXPECT_EQ(sysCommands, std::vector<WPARAM>{100});
  EXPECT_EQ(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << "a normal window restores nothing";
  // Passing TRUE puts the standard system menu back and answers null instead of a handle.
  EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
}

TEST_F(MenuTest, CaptionBoxesMinimiseMaximiseAndClose) {
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, {}, 0, "表題");
  RECT wr;
  GetWindowRect(window, &wr);
  platform::CaptionParts parts = platform::CaptionPartsOf(window);
  auto centre = [&](const RECT& r) { return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2}; };
  platform::ClickAt(centre(parts.maximize));
  EXPECT_TRUE(IsZoomed(window));
  // Maximising moves the window and its boxes, so both the corner and the parts are read afresh
  // before the next click. The centre lambda refers to wr and picks up the new corner.
  GetWindowRect(window, &wr);
  parts = platform::CaptionPartsOf(window);
  platform::ClickAt(centre(parts.maximize));
  EXPECT_FALSE(IsZoomed(window)) << "the box restores a maximised window";
  GetWindowRect(window, &wr);
  parts = platform::CaptionPartsOf(window);
  platform::ClickAt(centre(parts.close));
  EXPECT_FALSE(IsWindow(window));
}

// A drag whose input is all queued first, for the sizing loop that the press starts.
void QueuedDrag(HWND window, POINT from, POINT to) {
  // Both points are turned into screen coordinates before the press, as the client's origin may
  // move during the drag.
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  platform::DeliverMouseMove(from);
  platform::DeliverButton(from, VK_LBUTTON, true);
  platform::DeliverMouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
  platform::DeliverMouseMove(to);
  platform::DeliverButton(to, VK_LBUTTON, false);
  // The press starts a loop that does not return until the button is released, so the moves and
  // the release must already be queued when it is handled.
  platform::RunUntilIdle();
}

TEST_F(MenuTest, BordersSizeTheWindowWithinItsTrackingSize) {
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
  RECT client;
  GetClientRect(window, &client);
  // The bottom-right corner, two pixels outside the client area.
  QueuedDrag(window, POINT{client.right + 2, client.bottom + 2}, POINT{client.right + 52, client.bottom + 32});
  RECT r;
  GetWindowRect(window, &r);
  // The corner was dragged by (50, 30), so the window of 400 by 300 becomes 450 by 330.
  EXPECT_EQ(r.right - r.left, 450);
  EXPECT_EQ(r.bottom - r.top, 330);
  EXPECT_EQ(r.left, 100) << "the opposite corner stays";

  // The left edge pulled far to the right stops at the smallest width, the right edge in place.
  QueuedDrag(window, POINT{-2, 100}, POINT{598, 100});
  GetWindowRect(window, &r);
  // The left edge is pulled 600 pixels to the right, more than the width of 450, so the smallest
  // width stops it. The right edge stays at 100 + 450 = 550.
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(r.right, 550);
}

}  // namespace
