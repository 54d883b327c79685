// The menu loop: popup menus opened by TrackPopupMenu, from a window's menu bar or as its system
// menu, with nested popups, owner-drawn items, mouse and keyboard navigation.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "user/controls/builtin_classes.h"
#include "user/menu.h"
#include "user/nonclient.h"
#include "user/window_manager.h"
#include "win/automation.h"
#include "win/menu.h"
#include "win/controls.h"

namespace platform {
namespace {

// Tracks a menu modally. A MenuLoop on the entry point's stack holds the owner, the stack of open
// popups and the outcome; the entry point sends the start messages, opens a popup or highlights a
// bar item, and lets RunLoop turn the thread's messages into mouse, key and character actions.
// Those actions end the loop by setting done, and the command goes out only after the popups are
// closed. While the loop runs it is published in t_loop, where popup painting and EndMenu find it.
// Popups are measured and painted from a copy of the items taken at opening.
constexpr char kPopupClass[] = "#32768";
constexpr int kCheckColumn = 18;   // left of the text: the check mark
constexpr int kArrowColumn = 16;   // right of the text: the submenu arrow
// Added only when some item has an accelerator: labels and accelerators are measured as two
// separate columns.
constexpr int kAcceleratorGap = 24;
constexpr int kSeparatorHeight = 8;
constexpr int kPad = 2;            // inside the popup's border

// items is a snapshot, so a menu changed while it is shown keeps its old look here. rects runs
// parallel to items, and selected indexes both, or is -1 for no selection.
struct OpenPopup {
  HMENU menu = nullptr;
  HWND window = nullptr;
  std::vector<MenuItem> items;
  std::vector<RECT> rects;  // client coordinates
  int selected = -1;
};

// State of one tracking run. open is a stack: index 0 is the top popup and each later one was
// opened from the one before it, so popups are closed from the back. barItems and barRects are
// parallel.
struct MenuLoop {
  HWND owner = nullptr;
  UINT flags = 0;
  bool notify = true;
  bool system = false;      // the system menu: commands go as WM_SYSCOMMAND
  HMENU bar = nullptr;      // the menu bar being tracked, or null for a popup
  std::vector<MenuItem> barItems;
  std::vector<RECT> barRects;  // screen coordinates
  // Index into barItems, or -1. It can be set with no popup open, which is how the keyboard walks
  // along the bar.
  int barHot = -1;
  std::vector<OpenPopup> open;
  bool done = false;
  // Tells a choice from a dismissal, since both set done; only Choose sets it.
  bool chosen = false;
  UINT command = 0;
};

// Set by RunLoop, and briefly by TrackMenuBar for a mnemonic. The entry points refuse to start
// while it is set, so a thread tracks one menu at a time.
thread_local MenuLoop* t_loop = nullptr;

bool IsGreyed(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }
// Greyed items pass too: they can be highlighted, but Choose and OpenSubmenu then refuse them.
bool IsSelectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }

// Handlers the tests give to the next menu loops, run inside them.
std::mutex g_handlerMutex;
// Use only under g_handlerMutex. The queue is never deleted, so it outlives static destruction at
// exit.
std::deque<std::function<void(HWND)>>& MenuHandlers() {
  static auto* handlers = new std::deque<std::function<void(HWND)>>;
  return *handlers;
}
std::map<UINT_PTR, std::function<void(HWND)>>& PendingMenuRuns() {
  static auto* runs = new std::map<UINT_PTR, std::function<void(HWND)>>;
  return *runs;
}

// Killing the timer first makes it one-shot, even if the handler itself pumps messages. The
// handler gets the top popup's window, or null when only the bar is active.
void RunPendingMenuHandler(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::function<void(HWND)> run;
  {
    std::lock_guard lock(g_handlerMutex);
    auto it = PendingMenuRuns().find(id);
    if (it == PendingMenuRuns().end()) return;
    // Moved out under the lock but run after its release, so a handler may itself call
    // AnswerNextMenu without a deadlock.
    run = std::move(it->second);
    PendingMenuRuns().erase(it);
  }
  HWND popup = t_loop && !t_loop->open.empty() ? t_loop->open.front().window : nullptr;
  run(popup);
}

// Takes at most one handler per loop, oldest first. The timer delays it until RunLoop is pumping
// messages, where the default branch dispatches WM_TIMER to the callback.
void StartMenuHandler() {
  std::function<void(HWND)> handler;
  {
    std::lock_guard lock(g_handlerMutex);
    if (MenuHandlers().empty()) return;
    handler = std::move(MenuHandlers().front());
    MenuHandlers().pop_front();
  }
  // With no window, SetTimer chooses the id, and that id is the only link to the handler. The
  // callback needs a dispatch on this thread, so the map entry below is in place before it runs.
  UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, RunPendingMenuHandler);
  std::lock_guard lock(g_handlerMutex);
  PendingMenuRuns()[id] = std::move(handler);
}

// Draws one item of an open popup into dc (the popup's client area).
void DrawPopupItem(MenuLoop& loop, OpenPopup& popup, int index, HDC dc, UINT action) {
  const MenuItem& item = popup.items[static_cast<std::size_t>(index)];
  RECT r = popup.rects[static_cast<std::size_t>(index)];
  bool selected = index == popup.selected;
  bool greyed = IsGreyed(item);
  if (item.flags & MF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    // For a popup item the owner gets the submenu handle, cut to 32 bits, in place of a command
    // id.
    dis.itemID = item.submenu ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(item.submenu)) : item.id;
    dis.itemAction = action;
    dis.itemState = (selected ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                    ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
    // With ODT_MENU this field carries the menu handle, not a window.
    dis.hwndItem = reinterpret_cast<HWND>(popup.menu);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = item.data;
    SendMessage(loop.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  } else if (item.flags & MF_SEPARATOR) {
    HBRUSH menuBrush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    FillRect(dc, &r, menuBrush);
    DeleteObject(menuBrush);
    // A two-pixel band around the middle: a row from 10 to 18 gives 13 to 15.
    RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  } else {
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    // Grey wins over the highlight, so a selected greyed item keeps grey text on the highlight
    // colour.
    COLORREF ink = GetSysColor(greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    MenuText text = SplitMenuText(item.text);
    RECT label{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    DrawMenuLabel(dc, item.text, label, false);
    if (!text.accelerator.empty()) {
      // Shares the label's rectangle, set to its right edge; Layout reserved width for both
      // columns. DT_NOPREFIX keeps an ampersand literal.
      DrawText(dc, text.accelerator.c_str(), -1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    if (item.flags & MF_CHECKED) {
      // A tick in the check column.
      HPEN pen = CreatePen(PS_SOLID, 1, ink);
      HGDIOBJ old = SelectObject(dc, pen);
      int x = r.left + 5, y = (r.top + r.bottom) / 2;
      // The stroke is drawn twice, one pixel lower the second time, to make the tick two pixels
      // thick.
      for (int t = 0; t < 2; ++t) {
        MoveToEx(dc, x, y - 1 + t, nullptr);
        LineTo(dc, x + 2, y + 1 + t);
        LineTo(dc, x + 7, y - 4 + t);
      }
      // The pen must leave the DC before it is deleted.
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  }
  if (item.submenu) {
    // The arrow of a submenu, also beside an owner-drawn item.
    COLORREF ink = GetSysColor(greyed ? COLOR_GRAYTEXT : selected && !(item.flags & MF_OWNERDRAW) ? COLOR_HIGHLIGHTTEXT
                                                                                                   : COLOR_MENUTEXT);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ old = SelectObject(dc, pen);
    int x = r.right - kArrowColumn + 5, y = (r.top + r.bottom) / 2;
    // LineTo leaves out its end point, so the four columns are 7, 5, 3 and 1 pixels high and form
    // a triangle pointing right.
    for (int d = 0; d < 4; ++d) {
      MoveToEx(dc, x + d, y - 3 + d, nullptr);
      LineTo(dc, x + d, y + 4 - d);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

// Gives null when no loop is running. The pointer goes into loop.open and is valid only until a
// popup is opened or closed.
OpenPopup* PopupOfWindow(HWND window) {
  if (!t_loop) return nullptr;
  for (OpenPopup& p : t_loop->open) {
    if (p.window == window) return &p;
  }
  return nullptr;
}

}  // namespace

namespace controls {

// Only paints: RunLoop handles the mouse messages itself and does not dispatch them here. A window
// with no entry in the running loop gets just its background.
LRESULT MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Keeps the activation where it was when a popup is clicked.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      if (OpenPopup* p = PopupOfWindow(window)) {
        for (std::size_t i = 0; i < p->items.size(); ++i) {
          DrawPopupItem(*t_loop, *p, static_cast<int>(i), dc, ODA_DRAWENTIRE);
        }
      }
      EndPaint(window, &ps);
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace controls

namespace {

// Measures the items: text by the menu font, owner-drawn ones by their owner.
void Layout(MenuLoop& loop, OpenPopup& popup, int& width, int& height) {
  // No popup window exists yet, so a memory DC with the menu font does the measuring.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // A font 16 high with SM_CYMENU at 20 gives max(22, 19) = 22.
  int textHeight = std::max<int>(tm.tmHeight + 6, GetSystemMetrics(SM_CYMENU) - 1);
  int labelWidth = 0, acceleratorWidth = 0, drawnWidth = 0;
  std::vector<int> heights;
  for (const MenuItem& item : popup.items) {
    if (item.flags & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_MENU;
      mis.itemID = item.id;
      // Set beforehand, so an owner that fills in only the width gets a normal text row.
      mis.itemHeight = static_cast<UINT>(textHeight);
      mis.itemData = item.data;
      SendMessage(loop.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      heights.push_back(static_cast<int>(mis.itemHeight));
      drawnWidth = std::max(drawnWidth, static_cast<int>(mis.itemWidth) + (item.submenu ? kArrowColumn : 0));
    } else if (item.flags & MF_SEPARATOR) {
      heights.push_back(kSeparatorHeight);
    } else {
      MenuText text = SplitMenuText(item.text);
      SIZE size{};
      GetTextExtentPoint32(dc, text.label.c_str(), static_cast<int>(text.label.size()), &size);
      labelWidth = std::max<int>(labelWidth, size.cx);
      if (!text.accelerator.empty()) {
        GetTextExtentPoint32(dc, text.accelerator.c_str(), static_cast<int>(text.accelerator.size()), &size);
        acceleratorWidth = std::max<int>(acceleratorWidth, size.cx);
      }
      heights.push_back(textHeight);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  // A widest label of 80 and accelerator of 40 give 18 + 80 + 24 + 40 + 16 = 178; with no
  // accelerators it is 18 + 80 + 16 = 114.
  int textWidth = kCheckColumn + labelWidth + (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) + kArrowColumn;
  int inner = std::max({textWidth, drawnWidth, 40});
  popup.rects.clear();
  // Rows are stacked without gaps: heights 22, 8 and 22 give 2-24, 24-32 and 32-54, and a window
  // height of 54 + 2 + 2 = 58. Every row has the full inner width, so the highlight and the hit
  // test span the popup.
  int y = kPad;
  for (int h : heights) {
    popup.rects.push_back(RECT{kPad, y, kPad + inner, y + h});
    y += h;
  }
  // rects are client coordinates but this is the window's size, so one border pixel per side is
  // added: inner 178 gives 184.
  width = inner + 2 * kPad + 2;   // the border
  height = y + kPad + 2;
}

// An item with a submenu is reported by its position, others by command id. With nothing selected,
// id and flags are both 0.
void SendMenuSelect(MenuLoop& loop, const OpenPopup& popup) {
  if (!loop.notify) return;
  UINT id = 0, flags = 0;
  if (popup.selected >= 0) {
    const MenuItem& item = popup.items[static_cast<std::size_t>(popup.selected)];
    id = item.submenu ? static_cast<UINT>(popup.selected) : item.id;
    flags = item.flags | (loop.system ? 0x2000u : 0);
  }
  SendMessage(loop.owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
              reinterpret_cast<LPARAM>(popup.menu));
}

// Opens menu at a screen point (TPM_ alignment); position is its place in the parent menu.
void OpenMenu(MenuLoop& loop, HMENU menu, int position, POINT at, UINT align, const RECT* avoid) {
  // Sent before the items are copied, so changes the owner makes to the menu in this message are
  // shown.
  if (loop.notify) {
    SendMessage(loop.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(static_cast<WORD>(position), loop.system ? 1 : 0));
  }
  // The owner may have called EndMenu while handling the message. This and the exits below open
  // nothing; callers notice by the size of loop.open.
  if (loop.done) return;
  OpenPopup popup;
  popup.menu = menu;
  popup.items = MenuItemsOf(menu);
  if (popup.items.empty()) return;
  int width = 0, height = 0;
  Layout(loop, popup, width, height);
  int x = at.x, y = at.y;
  if (align & TPM_RIGHTALIGN) x -= width;
  else if (align & TPM_CENTERALIGN) x -= width / 2;
  if (align & TPM_BOTTOMALIGN) y -= height;
  else if (align & TPM_VCENTERALIGN) y -= height / 2;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // A submenu flips to the left of its parent, overlapping it by 3 pixels: on a screen 1000 wide,
  // a parent starting at 850 and a width of 120 give x = 733. Other popups are pushed back to the
  // screen edge.
  if (x + width > sw) x = avoid ? avoid->left - width + 3 : sw - width;
  if (y + height > sh) y = sh - height;
  // Clamped last, so a popup larger than the screen still shows its top left corner.
  x = std::max(x, 0);
  y = std::max(y, 0);
  popup.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupClass, "",
                                WS_POPUP | WS_BORDER, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
  if (!popup.window) return;
  // Kept here because popup is moved from on the next line.
  HWND window = popup.window;
  // The window is still hidden, so its first paint already finds this entry. Growing the vector
  // can move the entries: references into loop.open do not survive a call of OpenMenu.
  loop.open.push_back(std::move(popup));
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Closes the deepest popups until keep remain; 0 closes all. Each entry leaves the stack before
// its window is destroyed, so messages sent during the destruction no longer find it.
void ClosePopupsAfter(MenuLoop& loop, std::size_t keep) {
  while (loop.open.size() > keep) {
    HWND w = loop.open.back().window;
    loop.open.pop_back();
    DestroyWindow(w);
  }
}

// Redraws the two items whose selection changed, as the owner expects for owner-drawn ones.
void Select(MenuLoop& loop, std::size_t level, int index) {
  OpenPopup& p = loop.open[level];
  // Repeated mouse moves over one item thus cause no redraw and no further WM_MENUSELECT.
  if (p.selected == index) return;
  int old = p.selected;
  // Changed before the drawing, because DrawPopupItem takes the highlight from it: the old row
  // comes out plain, the new one highlighted. An index of -1 only clears the old row.
  p.selected = index;
  HDC dc = GetDC(p.window);
  if (dc) {
    if (old >= 0) DrawPopupItem(loop, p, old, dc, ODA_SELECT);
    if (index >= 0) DrawPopupItem(loop, loop.open[level], index, dc, ODA_SELECT);
    ReleaseDC(p.window, dc);
  }
  SendMenuSelect(loop, loop.open[level]);
}

void OpenSubmenu(MenuLoop& loop, std::size_t level, bool selectFirst);

// The first item may be greyed; only separators are passed over. A popup of separators alone keeps
// no selection.
void SelectFirst(MenuLoop& loop, std::size_t level) {
  OpenPopup& p = loop.open[level];
  for (std::size_t i = 0; i < p.items.size(); ++i) {
    if (IsSelectable(p.items[i])) {
      Select(loop, level, static_cast<int>(i));
      return;
    }
  }
}

void OpenSubmenu(MenuLoop& loop, std::size_t level, bool selectFirst) {
  OpenPopup& p = loop.open[level];
  if (p.selected < 0) return;
  const MenuItem& item = p.items[static_cast<std::size_t>(p.selected)];
  if (!item.submenu || IsGreyed(item)) return;
  // Drops a submenu opened earlier from this level, so the new one lands at level + 1. Popping
  // from the back leaves p valid.
  ClosePopupsAfter(loop, level + 1);
  RECT wr;
  GetWindowRect(p.window, &wr);
  RECT r = p.rects[static_cast<std::size_t>(p.selected)];
  // Overlaps the parent by 3 pixels and puts the submenu's first row level with the parent's item,
  // to within a pixel: a parent with right 300 and top 100 and an item at 24 give (297, 121).
  POINT at{wr.right - 3, wr.top + r.top - kPad - 1};
  // Copied out before OpenMenu, whose push can leave p and item dangling.
  HMENU sub = item.submenu;
  int position = p.selected;
  OpenMenu(loop, sub, position, at, 0, &wr);
  // The size shows whether a popup really opened: from level 0 there must now be two.
  if (selectFirst && loop.open.size() == level + 2) SelectFirst(loop, level + 1);
}

// Greyed items, separators and items with a submenu are ignored and the menu stays up. A valid
// choice is only recorded; the command is sent or returned after the loop.
void Choose(MenuLoop& loop, const MenuItem& item) {
  if (IsGreyed(item) || item.submenu || (item.flags & MF_SEPARATOR)) return;
  loop.chosen = true;
  loop.command = item.id;
  loop.done = true;
}

// Opens the popup of bar item index (closing another), or chooses a command on the bar itself.
void OpenBarItem(MenuLoop& loop, int index, bool selectFirst) {
  if (index < 0 || index >= static_cast<int>(loop.barItems.size())) return;
  ClosePopupsAfter(loop, 0);
  loop.barHot = index;
  PaintMenuBar(loop.owner, index);
  const MenuItem& item = loop.barItems[static_cast<std::size_t>(index)];
  // An item without a submenu, or a greyed one, is only highlighted here; callers that want a
  // command taken call Choose.
  if (!item.submenu || IsGreyed(item)) return;
  const RECT& r = loop.barRects[static_cast<std::size_t>(index)];
  OpenMenu(loop, item.submenu, index, POINT{r.left, r.bottom}, 0, nullptr);
  if (selectFirst && !loop.open.empty()) SelectFirst(loop, 0);
}

// Moves the highlight alone; open popups are left as they are.
void HotBarItem(MenuLoop& loop, int index) {
  loop.barHot = index;
  PaintMenuBar(loop.owner, index);
}

// The open popup (deepest first) and item under a screen point.
bool HitPopup(MenuLoop& loop, POINT p, std::size_t& level, int& index) {
  // The deepest popup comes first because a submenu overlaps its parent. The decrement inside the
  // test lets the unsigned index run down to 0 and stop.
  for (std::size_t l = loop.open.size(); l-- > 0;) {
    OpenPopup& popup = loop.open[l];
    RECT wr;
    GetWindowRect(popup.window, &wr);
    if (!PtInRect(&wr, p)) continue;
    level = l;
    // Over the border or a separator the index stays -1 but the point still counts as inside, so a
    // click there does not dismiss the menu.
    index = -1;
    POINT c = p;
    ScreenToClient(popup.window, &c);
    for (std::size_t i = 0; i < popup.rects.size(); ++i) {
      if (PtInRect(&popup.rects[i], c) && IsSelectable(popup.items[i])) index = static_cast<int>(i);
    }
    return true;
  }
  return false;
}

int HitBar(MenuLoop& loop, POINT p) {
  for (std::size_t i = 0; i < loop.barRects.size(); ++i) {
    if (PtInRect(&loop.barRects[i], p) && IsSelectable(loop.barItems[i])) return static_cast<int>(i);
  }
  return -1;
}

// Moving to another item closes the deeper popups and opens that item's submenu, if it has one.
// Index -1 clears the selection the same way.
void OnMouseMove(MenuLoop& loop, POINT p) {
  std::size_t level;
  int index;
  if (HitPopup(loop, p, level, index)) {
    if (loop.open[level].selected == index) return;  // what is open below stays open
    ClosePopupsAfter(loop, level + 1);
    Select(loop, level, index);
    OpenSubmenu(loop, level, false);
    return;
  }
  int bar = loop.bar ? HitBar(loop, p) : -1;
  // The bar follows the mouse only once a popup is open; before that a click or a key is needed.
  if (bar >= 0 && bar != loop.barHot && !loop.open.empty()) OpenBarItem(loop, bar, false);
}

// Popup items act on release, bar titles open on press, so one press, drag and release can pick a
// command.
void OnButton(MenuLoop& loop, POINT p, bool down) {
  std::size_t level;
  int index;
  if (HitPopup(loop, p, level, index)) {
    if (!down && index >= 0) {
      // A copy, since Select and OpenSubmenu send messages and can change loop.open.
      const MenuItem item = loop.open[level].items[static_cast<std::size_t>(index)];
      if (item.submenu) {
        Select(loop, level, index);
        OpenSubmenu(loop, level, false);
      } else {
        Choose(loop, item);
      }
    }
    return;
  }
  int bar = loop.bar ? HitBar(loop, p) : -1;
  if (bar >= 0) {
    // Releasing on a title with a submenu does nothing; otherwise the click that opened the popup
    // would end at once. A command on the bar is chosen here.
    if (!down) {
      if (!loop.barItems[static_cast<std::size_t>(bar)].submenu) Choose(loop, loop.barItems[static_cast<std::size_t>(bar)]);
      return;
    }
    if (bar == loop.barHot && !loop.open.empty()) {
      loop.done = true;  // a second click on the open title closes the menu
    } else {
      OpenBarItem(loop, bar, false);
    }
    return;
  }
  // A release outside is ignored, as it may belong to the click that brought the menu up.
  if (down) loop.done = true;  // a click outside dismisses the menu
}

// Finds the next item that is no separator, wrapping at the ends. With five items, 4 goes down to
// 0; from -1, down gives 0 and up gives (5 - 1 + 5) % 5 = 4. After n tries, or with no items, from
// is returned.
int Step(const OpenPopup& p, int from, int direction) {
  int n = static_cast<int>(p.items.size());
  int i = from;
  for (int tries = 0; tries < n; ++tries) {
    i = ((i < 0 ? (direction > 0 ? -1 : n) : i) + direction + n) % n;
    if (IsSelectable(p.items[static_cast<std::size_t>(i)])) return i;
  }
  return from;
}

// Keys act on the deepest popup, or on the bar when none is open.
void OnKey(MenuLoop& loop, int key) {
  bool inBar = loop.bar != nullptr;
  switch (key) {
    case VK_ESCAPE:
      // Esc goes back one step at a time: the deepest submenu, then the bar's popup with its title
      // left highlighted, then the whole menu.
      if (loop.open.size() > 1) {
        ClosePopupsAfter(loop, loop.open.size() - 1);
      } else if (inBar && !loop.open.empty()) {
        ClosePopupsAfter(loop, 0);
        HotBarItem(loop, loop.barHot);
      } else {
        loop.done = true;
      }
      return;
    case VK_MENU:
    // This is F10. Like Alt it leaves a tracked bar, and both are ignored in a plain popup.
    case VK_F1 + 9:
      if (inBar) loop.done = true;
      return;
    case VK_UP:
    case VK_DOWN: {
      if (loop.open.empty()) {
        if (inBar) OpenBarItem(loop, loop.barHot, true);
        return;
      }
      std::size_t level = loop.open.size() - 1;
      Select(loop, level, Step(loop.open[level], loop.open[level].selected, key == VK_DOWN ? 1 : -1));
      return;
    }
    case VK_RIGHT: {
      if (!loop.open.empty()) {
        std::size_t level = loop.open.size() - 1;
        OpenPopup& p = loop.open[level];
        // A greyed submenu also uses up the key: nothing opens and the bar does not move on.
        if (p.selected >= 0 && p.items[static_cast<std::size_t>(p.selected)].submenu) {
          OpenSubmenu(loop, level, true);
          return;
        }
      }
      if (inBar && !loop.barItems.empty()) {
        int n = static_cast<int>(loop.barItems.size());
        int next = (loop.barHot + 1) % n;
        // With no popup open only the highlight moves; otherwise the neighbour's popup replaces
        // the open one.
        if (loop.open.empty()) HotBarItem(loop, next);
        else OpenBarItem(loop, next, true);
      }
      return;
    }
    case VK_LEFT: {
      if (loop.open.size() > 1) {
        ClosePopupsAfter(loop, loop.open.size() - 1);
        return;
      }
      if (inBar && !loop.barItems.empty()) {
        int n = static_cast<int>(loop.barItems.size());
        // Adding n keeps the value from going negative: with three items, 0 goes to (0 - 1 + 3) %
        // 3 = 2.
        int previous = (loop.barHot - 1 + n) % n;
        if (loop.open.empty()) HotBarItem(loop, previous);
        else OpenBarItem(loop, previous, true);
      }
      return;
    }
    case VK_RETURN: {
      if (loop.open.empty()) {
        if (inBar && loop.barHot >= 0) {
          const MenuItem item = loop.barItems[static_cast<std::size_t>(loop.barHot)];
          if (item.submenu) OpenBarItem(loop, loop.barHot, true);
          else Choose(loop, item);
        }
        return;
      }
      std::size_t level = loop.open.size() - 1;
      OpenPopup& p = loop.open[level];
      if (p.selected < 0) return;
      const MenuItem item = p.items[static_cast<std::size_t>(p.selected)];
      if (item.submenu) OpenSubmenu(loop, level, true);
      else Choose(loop, item);
      return;
    }
    default: return;
  }
}

// Compares the upper-cased low byte with the mnemonics of the deepest popup, or of the bar when
// none is open. The first match acts at once, so a later item with the same letter is not reached.
// No match beeps and leaves the menu up.
void OnChar(MenuLoop& loop, int c) {
  int wanted = std::toupper(c & 0xFF);
  if (loop.open.empty()) {
    if (!loop.bar) return;
    for (std::size_t i = 0; i < loop.barItems.size(); ++i) {
      if (MnemonicOf(loop.barItems[i].text) == wanted) {
        if (loop.barItems[i].submenu) OpenBarItem(loop, static_cast<int>(i), true);
        else Choose(loop, loop.barItems[i]);
        return;
      }
    }
    MessageBeep(0);
    return;
  }
  std::size_t level = loop.open.size() - 1;
  OpenPopup& p = loop.open[level];
  for (std::size_t i = 0; i < p.items.size(); ++i) {
    if (p.items[i].flags & MF_OWNERDRAW) continue;
    if (MnemonicOf(p.items[i].text) != wanted) continue;
    Select(loop, level, static_cast<int>(i));
    // Looked up again and copied, because Select has sent messages to the owner.
    const MenuItem item = loop.open[level].items[i];
    if (item.submenu) OpenSubmenu(loop, level, true);
    else Choose(loop, item);
    return;
  }
  MessageBeep(0);
}

// Runs the loop until a choice or a dismissal; messages that are not the menu's are dispatched.
void RunLoop(MenuLoop& loop) {
  MenuLoop* outer = t_loop;
  t_loop = &loop;
  HWND oldCapture = GetCapture();
  // Brings mouse input outside the owner's window to this thread, so a click elsewhere in reach
  // can dismiss the menu.
  SetCapture(loop.owner);
  StartMenuHandler();
  MSG m;
  while (!loop.done) {
    // A dispatched message may have destroyed the owner.
    if (!IsWindow(loop.owner)) break;
    if (!GetMessage(&m, nullptr, 0, 0)) {
      // Puts WM_QUIT back, so the application's own message loop sees it after the menu is gone.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    switch (m.message) {
      case WM_MOUSEMOVE:
      // m.pt is in screen coordinates for client and non-client messages alike, so both kinds
      // share one handler.
      case WM_NCMOUSEMOVE: OnMouseMove(loop, m.pt); break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
      case WM_NCMBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_NCLBUTTONDBLCLK: OnButton(loop, m.pt, true); break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_NCLBUTTONUP:
      case WM_NCRBUTTONUP: OnButton(loop, m.pt, false); break;
      case WM_MBUTTONUP:
      case WM_NCMBUTTONUP: break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: OnKey(loop, static_cast<int>(m.wParam)); break;
      case WM_CHAR:
      case WM_SYSCHAR: OnChar(loop, static_cast<int>(m.wParam)); break;
      case WM_KEYUP:
      case WM_SYSKEYUP: break;
      default:
        TranslateMessage(&m);
        DispatchMessage(&m);
        break;
    }
    // Letters and signs become characters for the mnemonics; Enter and Esc leave nothing behind.
    bool printable = (m.wParam >= '0' && m.wParam <= 'Z') || m.wParam >= static_cast<WPARAM>(VK_OEM_1);
    if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && printable && !loop.done) TranslateMessage(&m);
  }
  // Every way out of the loop comes through here, so no popup outlives it.
  ClosePopupsAfter(loop, 0);
  // Released only if the owner still has the capture; a dispatched handler may have given it to
  // another window.
  if (GetCapture() == loop.owner) ReleaseCapture();
  if (oldCapture && oldCapture != loop.owner && IsWindow(oldCapture)) SetCapture(oldCapture);
  t_loop = outer;
  if (loop.bar) PaintMenuBar(loop.owner, -1);
}

// Goes out before the items are read, so the owner can still update the menu in WM_INITMENU.
void SendStart(MenuLoop& loop, HMENU menu) {
  if (!loop.notify) return;
  SendMessage(loop.owner, WM_ENTERMENULOOP, loop.bar ? FALSE : TRUE, 0);
  SendMessage(loop.owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
}

// The command is posted, not sent: the owner handles it after WM_EXITMENULOOP and once tracking
// has returned to its message loop.
void Deliver(MenuLoop& loop) {
  if (loop.notify) SendMessage(loop.owner, WM_EXITMENULOOP, loop.bar ? FALSE : TRUE, 0);
  if (!loop.chosen || !IsWindow(loop.owner)) return;
  // Ids from 0xF000 up go as WM_SYSCOMMAND from an ordinary menu too.
  if (loop.system || loop.command >= 0xF000u) {
    PostMessage(loop.owner, WM_SYSCOMMAND, loop.command, 0);
  } else {
    PostMessage(loop.owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(loop.command), 0), 0);
  }
}

// The system menus by window.
std::mutex g_systemMutex;
// Use only under g_systemMutex. The map owns the menus.
std::map<HWND, HMENU>& SystemMenus() {
  static auto* menus = new std::map<HWND, HMENU>;
  return *menus;
}

// Greys what the window's state and styles do not allow.
void UpdateSystemMenu(HWND window, HMENU menu) {
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  bool iconic = (style & WS_MINIMIZE) != 0, zoomed = (style & WS_MAXIMIZE) != 0;
  // SC_CLOSE is never touched and stays enabled. A maximized window gets restore enabled, and
  // move, size and maximize greyed.
  auto set = [&](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, iconic || zoomed);
  set(SC_MOVE, !zoomed);
  set(SC_SIZE, !iconic && !zoomed && (style & WS_THICKFRAME));
  set(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX));
  set(SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX));
}

}  // namespace

int MenuBarHotItem(HWND window) {
  return t_loop && t_loop->bar && t_loop->owner == window ? t_loop->barHot : -1;
}

// The queue is shared by all threads: the next loop to start, on whichever thread, takes the
// oldest handler.
void AnswerNextMenu(std::function<void(HWND popup)> handler) {
  std::lock_guard lock(g_handlerMutex);
  MenuHandlers().push_back(std::move(handler));
}

void TrackMenuBar(HWND window, POINT screen, bool byMouse, int key) {
  HMENU bar = GetMenu(window);
  if (!bar || t_loop) return;
  MenuLoop loop;
  loop.owner = window;
  loop.bar = bar;
  SendStart(loop, bar);
  loop.barItems = MenuItemsOf(bar);
  RECT wr;
  GetWindowRect(window, &wr);
  loop.barRects = MenuBarItemRects(window, loop.barItems);
  // Moves the rectangles from window to screen coordinates, to match the mouse points in HitBar.
  for (RECT& r : loop.barRects) r = Offset(r, wr.left, wr.top);
  if (loop.barItems.empty()) return;
  if (byMouse) {
    int hit = HitBar(loop, screen);
    if (hit < 0) return;
    OpenBarItem(loop, hit, false);
  } else if (key) {
    // Published before RunLoop would do it, so EndMenu works while OnChar opens a popup. It must
    // be null again, as RunLoop saves it as the outer loop.
    t_loop = &loop;
    OnChar(loop, key);
    t_loop = nullptr;
    if (loop.open.empty() && !loop.done) return;  // no item has that mnemonic
  } else {
    HotBarItem(loop, 0);
  }
  // A mnemonic of a command on the bar has already set done, so the loop is skipped and the choice
  // delivered.
  if (!loop.done) RunLoop(loop);
  Deliver(loop);
}

void TrackSystemMenu(HWND window, POINT screen) {
  if (t_loop) return;
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  // Refreshed at each opening, because the cached menu keeps its greying from the last time.
  UpdateSystemMenu(window, menu);
  MenuLoop loop;
  loop.owner = window;
  loop.system = true;
  SendStart(loop, menu);
  OpenMenu(loop, menu, 0, screen, 0, nullptr);
  if (!loop.open.empty() && !loop.done) RunLoop(loop);
  Deliver(loop);
}

}  // namespace platform

// Builds the menu at the first request and gives the same handle afterwards, so an application's
// changes to it last. With revert it is destroyed and null returned; the next call builds a fresh
// one.
HMENU GetSystemMenu(HWND window, BOOL revert) {
  if (!IsWindow(window)) return nullptr;
  std::lock_guard lock(platform::g_systemMutex);
  auto& menus = platform::SystemMenus();
  // Forget the menus of windows that are gone.
  for (auto it = menus.begin(); it != menus.end();) {
    if (!IsWindow(it->first)) {
      DestroyMenu(it->second);
      it = menus.erase(it);
    } else {
      ++it;
    }
  }
  auto it = menus.find(window);
  if (revert) {
    if (it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return nullptr;
  }
  if (it != menus.end()) return it->second;
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, SC_RESTORE, "元のサイズに戻す(&R)");
  AppendMenu(menu, MF_STRING, SC_MOVE, "移動(&M)");
  AppendMenu(menu, MF_STRING, SC_SIZE, "サイズ変更(&S)");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, "最小化(&N)");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "最大化(&X)");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "閉じる(&C)\tAlt+F4");
  menus[window] = menu;
  return menu;
}

// The unnamed parameters are ignored. Returns only when the menu is gone.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu) || !IsWindow(owner) || platform::t_loop) return FALSE;
  platform::MenuLoop loop;
  loop.owner = owner;
  loop.flags = flags;
  loop.notify = !(flags & TPM_NONOTIFY);
  platform::SendStart(loop, menu);
  platform::OpenMenu(loop, menu, 0, POINT{x, y}, flags, nullptr);
  // Nothing was shown: the menu is empty, a handler ended it, or the window could not be made.
  if (loop.open.empty()) {
    if (loop.notify) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    return FALSE;
  }
  if (!loop.done) platform::RunLoop(loop);
  // The command is returned instead of posted; 0 means dismissed, so a command with id 0 looks the
  // same.
  if (flags & TPM_RETURNCMD) {
    if (loop.notify) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    return loop.chosen ? static_cast<BOOL>(loop.command) : 0;
  }
  platform::Deliver(loop);
  return TRUE;
}

// Ends only a loop of the calling thread, as a dismissal unless a command was already chosen.
BOOL EndMenu() {
  if (!platform::t_loop) return FALSE;
  platform::t_loop->done = true;
  // Wakes GetMessage, which could otherwise wait on an empty queue and never test done.
  PostMessage(nullptr, WM_NULL, 0, 0);
  return TRUE;
}
