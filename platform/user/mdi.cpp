// Multiple-document windows: the MDICLIENT class, DefFrameProc, DefMDIChildProc and the MDI keys.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "user/menu.h"
#include "user/window_manager.h"
#include "user/controls/builtin_classes.h"
#include "user/mdi_client.h"
#include "win/mdi.h"
#include "win/menu.h"

namespace platform {
namespace {

// Keeps a record for each MDI client window of its children, its active child and its window menu,
// and runs the client, frame and child window procedures on that record. Messages reach
// MdiClientProc, DefFrameProc or DefMDIChildProc, which pass creation, activation, arranging and
// loss of children to the helpers in the unnamed namespace. Activate is the one place that makes a
// child active, and it ends by rebuilding the window menu. The records sit in one map under one
// mutex, which is let go before messages are sent, since their handlers come back into the same
// helpers.
struct ClientState {
  // Null when the client has no window menu; RebuildWindowMenu then does nothing.
  HMENU windowMenu = nullptr;
  UINT firstChild = 0;
  std::vector<HWND> children;  // in creation order: child i has id firstChild + i
  HWND active = nullptr;
};

// Guards the map and every ClientState in it. It is not recursive, so code that holds it must not
// call ActiveOf, ChildrenOf, Activate or anything that sends messages leading to them; doing so
// would lock the same thread out.
std::mutex g_mutex;
std::map<HWND, ClientState>& Clients() {
  // Allocated once and not deleted, so the map can still be used by windows that go away while
  // static objects are being destroyed.
  static auto* clients = new std::map<HWND, ClientState>;
  return *clients;
}

// Call with g_mutex held, and drop the pointer before unlocking: WM_DESTROY of the client erases
// the entry it points to.
ClientState* StateOf(HWND client) {
  auto it = Clients().find(client);
  return it == Clients().end() ? nullptr : &it->second;
}

HWND ClientOf(HWND child) { return GetParent(child); }

// Returns a copy, so callers can send messages and move windows without the lock while the stored
// list changes. Dead windows are dropped from the copy only. An unknown client gives an empty
// list.
std::vector<HWND> ChildrenOf(HWND client) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(g_mutex);
    ClientState* s = StateOf(client);
    if (s) children = s->children;
  }
  std::erase_if(children, [](HWND c) { return !IsWindow(c); });
  return children;
}

HWND ActiveOf(HWND client) {
  std::lock_guard lock(g_mutex);
  ClientState* s = StateOf(client);
  return s ? s->active : nullptr;
}

// The window menu lists the children after a separator; a menu bar given as the window menu is
// left as it is.
void RebuildWindowMenu(HWND client) {
  HMENU menu;
  UINT first;
  std::vector<HWND> children;
  HWND active;
  {
    // Everything needed is copied out here, because reading the titles below can run the
    // children's own window procedures.
    std::lock_guard lock(g_mutex);
    ClientState* s = StateOf(client);
    if (!s || !s->windowMenu) return;
    menu = s->windowMenu;
    first = s->firstChild;
    children = s->children;
    active = s->active;
  }
  {
    Menu* m = LookupMenu(menu);
    if (!m || m->bar) return;
  }
  std::vector<MenuItem> items = MenuItemsOf(menu);
  // Runs from the end because deleting by position shifts the items after it; the positions still
  // to be visited stay right.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const MenuItem& item = items[static_cast<std::size_t>(i)];
    bool listed = !item.submenu && !(item.flags & MF_SEPARATOR) && item.id >= first && item.id < first + 0x100;
    // The separator is added with the id of the first child, which is how it is told from the
    // separators that belong to the menu itself.
    bool mark = (item.flags & MF_SEPARATOR) && item.id == first;
    if (listed || mark) DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
  }
  if (children.empty()) return;
  AppendMenu(menu, MF_SEPARATOR, first, nullptr);
  // Only nine children are listed, so each mnemonic is a single digit: the first one, titled
  // Notes, reads "&1 Notes".
  for (std::size_t i = 0; i < children.size() && i < 9; ++i) {
    std::string title = "&" + std::to_string(i + 1) + " ";
    int n = GetWindowTextLength(children[i]);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    GetWindowText(children[i], text.data(), n + 1);
    // The buffer had one byte more for the terminating zero, which must not stay inside the
    // string.
    text.resize(static_cast<std::size_t>(n));
    title += text;
    AppendMenu(menu, MF_STRING | (children[i] == active ? MF_CHECKED : 0), first + static_cast<UINT>(i), title.c_str());
  }
}

void SetCaptionLook(HWND child, bool active) { SendMessage(child, WM_NCACTIVATE, active ? TRUE : FALSE, 0); }

// Deactivates the old child, raises the new one and tells both. A null child leaves the client
// with no active one. A window that is not in the children list is ignored, so CreateChild has to
// list a child before activating it.
void Activate(HWND client, HWND child) {
  HWND old;
  {
    std::lock_guard lock(g_mutex);
    ClientState* s = StateOf(client);
    if (!s) return;
    if (child && std::find(s->children.begin(), s->children.end(), child) == s->children.end()) return;
    old = s->active;
    if (old == child) return;
    // Set before any message goes out: when a handler calls Activate again for the same child, the
    // test above finds it active already and the recursion ends.
    s->active = child;
  }
  if (old && IsWindow(old)) {
    SetCaptionLook(old, false);
    SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  if (child) {
    // A maximised child hands its maximised state on to the one that follows it.
    if (old && IsWindow(old) && IsZoomed(old) && !IsZoomed(child)) {
      ShowWindow(old, SW_RESTORE);
      ShowWindow(child, SW_MAXIMIZE);
    }
    // The active child is brought to the top of the z-order, which NextChild counts on when it
    // picks a neighbour.
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetCaptionLook(child, true);
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    HWND top = GetAncestor(child, GA_ROOT);
    // Focus moves only when the frame is the active window, so activating a child in a background
    // frame does not pull the keyboard away from another window.
    if (GetActiveWindow() == top) SetFocus(child);
  }
  RebuildWindowMenu(client);
}

// The next (or previous) child in z-order that is visible, after the active one.
HWND NextChild(HWND client, HWND from, bool previous) {
  std::vector<HWND> order;
  for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsWindowVisible(c) && (GetWindowLong(c, GWL_EXSTYLE) & WS_EX_MDICHILD)) order.push_back(c);
  }
  if (order.size() < 2) return nullptr;
  auto it = std::find(order.begin(), order.end(), from);
  if (it == order.end()) return order.front();
  if (previous) return order.back();  // the bottom one comes up
  return *(it + 1 == order.end() ? order.begin() : it + 1);
}

// Used when the active child is minimised. The successor is looked up while the leaving child
// still has its place in the z-order. The active field is cleared before Activate, which then
// finds no old child and sends the leaving one nothing.
void ActivateAfterLoss(HWND client, HWND leaving) {
  HWND next = NextChild(client, leaving, false);
  if (next == leaving) next = nullptr;
  {
    std::lock_guard lock(g_mutex);
    ClientState* s = StateOf(client);
    if (s && s->active == leaving) s->active = nullptr;
  }
  if (next) Activate(client, next);
}

RECT ClientArea(HWND client) {
  RECT r;
  GetClientRect(client, &r);
  return r;
}

struct Placement {
  std::vector<HWND> normal;  // visible, not minimised
  std::vector<HWND> icons;
};

// Sorts the visible children into icons and normal windows, restoring maximised ones on the way so
// that they can be given a new place and size. Disabled windows are left out on request, but
// disabled icons are still counted because they take up room.
Placement Arrangeable(HWND client, bool skipDisabled) {
  Placement p;
  HWND active = ActiveOf(client);
  for (HWND c : ChildrenOf(client)) {
    if (!IsWindowVisible(c)) continue;
    if (IsIconic(c)) {
      p.icons.push_back(c);
    } else if (!skipDisabled || IsWindowEnabled(c)) {
      if (IsZoomed(c)) ShowWindow(c, SW_RESTORE);
      p.normal.push_back(c);
    }
  }
  // The active child ends on top of a cascade.
  auto it = std::find(p.normal.begin(), p.normal.end(), active);
  // Moves the active child to the end and keeps the order of the rest: A, B, C, D with B active
  // becomes A, C, D, B.
  if (it != p.normal.end()) std::rotate(it, it + 1, p.normal.end());
  return p;
}

void ArrangeIcons(HWND client) {
  RECT area = ClientArea(client);
  int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  // At least one per row, so a client narrower than an icon does not lead to a division by zero
  // below.
  int perRow = std::max(1, static_cast<int>(area.right) / cx);
  int i = 0;
  for (HWND c : ChildrenOf(client)) {
    if (!IsWindowVisible(c) || !IsIconic(c)) continue;
    // Rows fill from left to right and grow upwards from the bottom edge. With three per row, a
    // client 400 high and icons 30 high, the fourth icon (i = 3) goes to x = 0, y = 400 - 2 * 30 =
    // 340.
    int x = (i % perRow) * cx, y = area.bottom - (i / perRow + 1) * cy;
    SetWindowPos(c, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ++i;
  }
}

// The height the icons' rows take at the bottom of the client.
int IconRows(HWND client, std::size_t icons) {
  if (!icons) return 0;
  RECT area = ClientArea(client);
  int perRow = std::max(1, static_cast<int>(area.right) / GetSystemMetrics(SM_CXMINIMIZED));
  // Rounds up to whole rows: four icons at three per row give (4 + 2) / 3 = 2 rows.
  return static_cast<int>((icons + static_cast<std::size_t>(perRow) - 1) / static_cast<std::size_t>(perRow)) *
         GetSystemMetrics(SM_CYMINIMIZED);
}

int CascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

void Cascade(HWND client, bool skipDisabled) {
  Placement p = Arrangeable(client, skipDisabled);
  ArrangeIcons(client);
  RECT area = ClientArea(client);
  int bottom = area.bottom - IconRows(client, p.icons.size());
  int step = CascadeStep();
  int n = static_cast<int>(p.normal.size());
  // Windows shrink by one step for each one after the first, but not below three quarters of the
  // area. At 800 wide with a step of 30, three windows are 740 wide; ten would come to 530 and are
  // held at 600.
  int width = std::max(area.right * 3 / 4, area.right - step * (n - 1));
  int height = std::max(bottom * 3 / 4, bottom - step * (n - 1));
  for (int i = 0; i < n; ++i) {
    // The offset wraps to the corner before a window would pass the edge. In an area of 800 by 600
    // with a step of 30, ten windows are 600 by 450, so the modulus is min(200, 150) + 30 = 180:
    // offsets run from 0 to 150 and the seventh window starts at 0 again. The outer max keeps the
    // modulus from falling below one step.
    int offset = (i * step) % std::max(step, std::min(area.right - width, bottom - height) + step);
    SetWindowPos(p.normal[static_cast<std::size_t>(i)], HWND_TOP, offset, offset, width, height, SWP_NOACTIVATE);
  }
}

void Tile(HWND client, WPARAM how) {
  Placement p = Arrangeable(client, (how & MDITILE_SKIPDISABLED) != 0);
  ArrangeIcons(client);
  int n = static_cast<int>(p.normal.size());
  if (!n) return;
  RECT area = ClientArea(client);
  int width = area.right, height = area.bottom - IconRows(client, p.icons.size());
  // Vertical tiling puts the windows side by side; horizontal stacks them.
  int lines = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  int i = 0;
  for (int line = 0; line < lines && i < n; ++line) {
    // The first n % lines lines take one window more. Five windows in three lines are split 2, 2,
    // 1.
    int inLine = n / lines + (line < n % lines ? 1 : 0);
    for (int k = 0; k < inLine; ++k, ++i) {
      RECT r;
      if (horizontal) {
        int lineHeight = height / lines;
        // Multiplying before dividing makes neighbours share an edge and spreads the remainder: a
        // width of 100 for three windows is cut at 0, 33, 66 and 100.
        r = RECT{k * width / inLine, line * lineHeight, (k + 1) * width / inLine, (line + 1) * lineHeight};
      } else {
        int lineWidth = width / lines;
        r = RECT{line * lineWidth, k * height / inLine, (line + 1) * lineWidth, (k + 1) * height / inLine};
      }
      SetWindowPos(p.normal[static_cast<std::size_t>(i)], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

HWND CreateChild(HWND client, const MDICREATESTRUCT& mcs) {
  UINT id;
  {
    std::lock_guard lock(g_mutex);
    ClientState* s = StateOf(client);
    if (!s) return nullptr;
    // The next free id, in step with the position push_back gives the child below; DefFrameProc
    // turns a menu command back into a child by that same sum.
    id = s->firstChild + static_cast<UINT>(s->children.size());
  }
  // A client made with MDIS_ALLCHILDSTYLES gives its children the frame and boxes they ask for.
  DWORD style = mcs.style | WS_CHILD | WS_CLIPSIBLINGS;
  if (!(GetWindowLong(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES)) {
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  }
  // The show state is held back until the child is in the list; it is read again from mcs.style at
  // the end.
  style &= ~(WS_POPUP | WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  int x = mcs.x, y = mcs.y, cx = mcs.cx, cy = mcs.cy;
  RECT area = ClientArea(client);
  if (x == CW_USEDEFAULT || cx == CW_USEDEFAULT) {
    int step = CascadeStep();
    int n = static_cast<int>(ChildrenOf(client).size());
    // A default x sets y as well. Each new child goes one step further until half the client's
    // height, then wraps: with a step of 30 and a height of 400, the eighth (n = 7) lands at 210 %
    // 200 = 10.
    if (x == CW_USEDEFAULT) x = y = (n * step) % std::max(step, static_cast<int>(area.bottom) / 2);
    if (cx == CW_USEDEFAULT) {
      cx = std::max(100, static_cast<int>(area.right) * 3 / 4);
      cy = std::max(60, static_cast<int>(area.bottom) * 3 / 4);
    }
  }
  // The MDICREATESTRUCT itself is passed as the creation parameter, so the child's WM_CREATE finds
  // it in lpCreateParams. The lock is free here because creation already sends messages to the
  // child.
  HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs.szClass, mcs.szTitle, style, x, y, cx, cy, client,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), mcs.hOwner,
                              const_cast<MDICREATESTRUCT*>(&mcs));
  if (!child) return nullptr;
  {
    std::lock_guard lock(g_mutex);
    if (ClientState* s = StateOf(client)) s->children.push_back(child);
  }
  // A child created minimised does not become active, so the menu has to be rebuilt here instead
  // of by Activate.
  if (mcs.style & WS_MINIMIZE) {
    ShowWindow(child, SW_SHOWMINNOACTIVE);
    RebuildWindowMenu(client);
  } else {
    ShowWindow(child, SW_SHOWNA);
    if (mcs.style & WS_MAXIMIZE) ShowWindow(child, SW_MAXIMIZE);
    Activate(client, child);
  }
  return child;
}

// Can be reached several times for one child, from WM_MDIDESTROY, WM_PARENTNOTIFY and the child's
// own WM_DESTROY. The first call does the work and later ones return because the child is no
// longer listed.
void ForgetChild(HWND client, HWND child) {
  bool wasActive = false;
  {
    std::lock_guard lock(g_mutex);
    ClientState* s = StateOf(client);
    if (!s) return;
    auto it = std::find(s->children.begin(), s->children.end(), child);
    if (it == s->children.end()) return;
    s->children.erase(it);
    wasActive = s->active == child;
    if (wasActive) s->active = nullptr;
    // The children after it move down one id.
    for (std::size_t i = 0; i < s->children.size(); ++i) {
      // Keeps id equal to firstChild + index. With A, B, C at 100, 101, 102, losing B gives C the
      // id 101.
      SetWindowLongPtr(s->children[i], GWLP_ID, static_cast<LONG_PTR>(s->firstChild + i));
    }
  }
  if (wasActive) {
    HWND next = NextChild(client, child, false);
    if (next && next != child) Activate(client, next);
  }
  RebuildWindowMenu(client);
}

}  // namespace

namespace controls {

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      auto* ccs = cs ? static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      std::lock_guard lock(g_mutex);
      ClientState& s = Clients()[client];
      if (ccs) {
        s.windowMenu = ccs->hWindowMenu;
        s.firstChild = ccs->idFirstChild;
      }
      return 0;
    }
    case WM_DESTROY: {
      std::lock_guard lock(g_mutex);
      // From here on StateOf gives null for this client, and the helpers return early for children
      // that go after it.
      Clients().erase(client);
      return 0;
    }
    case WM_MDICREATE:
      return lParam ? reinterpret_cast<LRESULT>(CreateChild(client, *reinterpret_cast<MDICREATESTRUCT*>(lParam))) : 0;
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wParam);
      // The parent test keeps a handle that belongs to another client from being destroyed through
      // this one.
      if (IsWindow(child) && GetParent(child) == client) DestroyWindow(child);
      ForgetChild(client, child);
      return 0;
    }
    case WM_MDIACTIVATE: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (IsWindow(child) && GetParent(child) == client) Activate(client, child);
      return 0;
    }
    case WM_MDIGETACTIVE: {
      HWND active = ActiveOf(client);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active);
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT: {
      HWND from = wParam ? reinterpret_cast<HWND>(wParam) : ActiveOf(client);
      HWND next = NextChild(client, from, lParam != 0);
      if (next) {
        // Going forward sends the old child to the bottom, so repeated calls visit all children:
        // A, B, C becomes B, C, A. Going back needs no such move, since the bottom child simply
        // comes up.
        if (!lParam && from) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Activate(client, next);
      }
      return 0;
    }
    case WM_MDIMAXIMIZE:
      ShowWindow(reinterpret_cast<HWND>(wParam), SW_MAXIMIZE);
      return 0;
    case WM_MDIRESTORE:
      ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
      return 0;
    case WM_MDICASCADE:
      Cascade(client, (wParam & MDITILE_SKIPDISABLED) != 0);
      return TRUE;
    case WM_MDITILE:
      Tile(client, wParam);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIcons(client);
      return 0;
    case WM_MDISETMENU: {
      std::lock_guard lock(g_mutex);
      ClientState* s = StateOf(client);
      if (!s) return 0;
      HMENU old = s->windowMenu;
      // A null lParam keeps the present menu and just reports it.
      if (lParam) s->windowMenu = reinterpret_cast<HMENU>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_SIZE: {
      // A maximised child follows the client's size; the icons stay along the bottom.
      if (HWND active = ActiveOf(client); active && IsZoomed(active)) {
        MINMAXINFO info;
        SendMinMaxInfo(active, info);
        SetWindowPos(active, nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x, info.ptMaxSize.y,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      ArrangeIcons(client);
      return 0;
    }
    case WM_SETFOCUS:
      if (HWND active = ActiveOf(client); active && IsWindow(active)) SetFocus(active);
      return 0;
    case WM_PARENTNOTIFY:
      // Also catches children whose window procedure does not hand WM_DESTROY to DefMDIChildProc.
      if (LOWORD(wParam) == WM_DESTROY) ForgetChild(client, reinterpret_cast<HWND>(lParam));
      return 0;
    default:
      return DefWindowProc(client, message, wParam, lParam);
  }
}

}  // namespace controls

HWND InactiveMdiChildOf(HWND window) {
  for (HWND w = window; w; w = GetParent(w)) {
    // Ends the climb at a top-level window. A dialog owned by an MDI child therefore gives null,
    // as GetParent would otherwise lead on to its owner.
    if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) return nullptr;
    if (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_MDICHILD) {
      HWND client = GetParent(w);
      return ActiveOf(client) == w ? nullptr : w;
    }
  }
  return nullptr;
}

HWND MaximisedMdiChildOf(HWND frame) {
  std::vector<HWND> clients;
  {
    std::lock_guard lock(g_mutex);
    // Only the handles are gathered under the lock, because ActiveOf in the loop below takes it
    // again.
    for (auto& [client, state] : Clients()) {
      if (state.active) clients.push_back(client);
    }
  }
  for (HWND client : clients) {
    if (GetParent(client) != frame) continue;
    HWND active = ActiveOf(client);
    if (active && IsWindow(active) && IsZoomed(active)) return active;
  }
  return nullptr;
}

}  // namespace platform

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      if (client) {
        UINT id = LOWORD(wParam);
        std::vector<HWND> children = platform::ChildrenOf(client);
        UINT first;
        {
          std::lock_guard lock(platform::g_mutex);
          platform::ClientState* s = platform::StateOf(client);
          first = s ? s->firstChild : 0;
        }
        // Ids from first up to the number of children belong to the window menu; other commands go
        // on to DefWindowProc.
        if (id >= first && id < first + children.size()) {
          HWND child = children[id - first];
          if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
          platform::Activate(client, child);
          return 0;
        }
      }
      return DefWindowProc(frame, message, wParam, lParam);
    }
    case WM_SIZE:
      // A minimised frame leaves the client at its size, so the children are not laid out for an
      // empty area.
      if (client && wParam != SIZE_MINIMIZED) {
        RECT r;
        GetClientRect(frame, &r);
        MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
      }
      return 0;
    case WM_SETFOCUS:
      if (client) SetFocus(client);
      return 0;
    default:
      return DefWindowProc(frame, message, wParam, lParam);
  }
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = platform::ClientOf(child);
  switch (message) {
    case WM_SYSCOMMAND:
      // The low four bits of a WM_SYSCOMMAND wParam are used by the system and must be masked off
      // before comparing.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          ShowWindow(child, SW_SHOWMINNOACTIVE);
          // If ShowWindow has already led to WM_SIZE below, the active child has changed by now
          // and this test keeps the loss from being handled twice.
          if (platform::ActiveOf(client) == child) platform::ActivateAfterLoss(client, child);
          return 0;
        case SC_MAXIMIZE:
          // Also from an icon: it comes back maximised.
          ShowWindow(child, SW_MAXIMIZE);
          platform::Activate(client, child);
          return 0;
        case SC_RESTORE:
          ShowWindow(child, SW_RESTORE);
          platform::Activate(client, child);
          return 0;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        default:
          return DefWindowProc(child, message, wParam, lParam);
      }
    case WM_MOUSEACTIVATE: {
      LRESULT r = DefWindowProc(child, message, wParam, lParam);
      platform::Activate(client, child);
      return r;
    }
    case WM_CHILDACTIVATE:
      platform::Activate(client, child);
      return 0;
    case WM_SETTEXT: {
      // The default handling stores the new title first; the menu rebuilt after it reads the title
      // back from the window.
      LRESULT r = DefWindowProc(child, message, wParam, lParam);
      platform::RebuildWindowMenu(client);
      return r;
    }
    case WM_DESTROY:
      platform::ForgetChild(client, child);
      return DefWindowProc(child, message, wParam, lParam);
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED && platform::ActiveOf(client) == child) platform::ActivateAfterLoss(client, child);
      DrawMenuBar(GetParent(client));  // a maximised child's boxes come onto the frame's bar or leave it
      return DefWindowProc(child, message, wParam, lParam);
    case WM_GETMINMAXINFO: {
      // Maximised, the caption lies above the client's top edge as the borders lie outside.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      int caption = GetSystemMetrics(SM_CYCAPTION);
      // Position and size change by the same amount, so the bottom edge stays put: y = -4 with
      // height 408 ends at 404, and with a caption of 20 so do y = -24 and height 428.
      info->ptMaxPosition.y -= caption;
      info->ptMaxSize.y += caption;
      return 0;
    }
    default:
      return DefWindowProc(child, message, wParam, lParam);
  }
}

BOOL TranslateMDISysAccel(HWND client, MSG* message) {
  if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
  // GetKeyState is negative while a key is down, so this lets through Ctrl without Alt.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  HWND active = platform::ActiveOf(client);
  if (!active || !IsWindowEnabled(active)) return FALSE;
  int key = static_cast<int>(message->wParam);
  // Ctrl+F4 closes the active child and, below, Ctrl+F6 moves to the next one, or to the previous
  // one with Shift. TRUE tells the message loop that the key has been used up.
  if (key == VK_F1 + 3) {
    SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  if (key == VK_F1 + 5) {
    SendMessage(active, WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
    return TRUE;
  }
  return FALSE;
}
