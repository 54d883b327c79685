// Tooltips: tools by window or rectangle, the hover delay, the tip window and the subclass that
// watches a tool's mouse messages.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"
#include "win/comctl.h"

namespace platform::controls {
namespace {

// Drives a tooltip window from relayed mouse messages and three timers. TTM_RELAYEVENT, sent by
// the program or by SubclassProc, brings a tool's mouse messages to Relay, which finds the tool
// under the mouse and starts the initial delay. When that ends, Show measures, places and displays
// the tip, and Hide or Reset takes it away again. Each tooltip has its own TipState, made in
// WM_NCCREATE and freed in WM_NCDESTROY, while the map of subclassed windows is common to all
// tooltips and guarded by g_mutex.
constexpr UINT_PTR kShowTimer = 1;   // the initial delay is over
constexpr UINT_PTR kWatchTimer = 2;  // is the mouse still on the tool?
constexpr UINT_PTR kPopTimer = 3;    // the tip has shown long enough
constexpr UINT kWatchPeriod = 100;

// hwnd and id together identify a tool. With TTF_IDISHWND the id is itself a window handle and
// that whole window is the tool; otherwise the tool is rect, in hwnd's client coordinates.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::string text;
};

// current is an index into tools, so erasing a tool could leave it naming another one; TTM_DELTOOL
// and SubclassProc call Reset before they erase. It stays set while shown is false during the
// initial delay and after the tip has timed out.
struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  UINT initial = 500;
  UINT autopop = 5000;
  int current = -1;  // the tool under the mouse
  bool shown = false;
  HFONT font = nullptr;
};

// The windows a tooltip subclassed, with the procedure it replaced.
struct Subclass {
  HWND tooltip;
  WNDPROC previous;
};
std::mutex g_mutex;
std::map<HWND, Subclass>& Subclasses() {
  // Allocated once and never freed, so a window procedure still running at program exit finds a
  // live map. Callers hold g_mutex.
  static auto* map = new std::map<HWND, Subclass>;
  return *map;
}

HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

// The tool's area on the screen.
RECT ToolScreenRect(const Tool& t) {
  RECT r{};
  HWND w = ToolWindow(t);
  if (t.flags & TTF_IDISHWND) {
    GetWindowRect(w, &r);
  } else {
    r = t.rect;
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
  }
  return r;
}

// Tools are tried in the order they are stored, so the earlier one wins where two overlap.
// PtInRect leaves out the right and bottom edges: a tool from x 10 to 50 ends at 49.
int ToolAt(const TipState& s, POINT screen) {
  for (std::size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    if (!IsWindowVisible(ToolWindow(t))) continue;
    RECT r = ToolScreenRect(t);
    if (PtInRect(&r, screen)) return static_cast<int>(i);
  }
  return -1;
}

int FindTool(const TipState& s, const TOOLINFO& info) {
  for (std::size_t i = 0; i < s.tools.size(); ++i) {
    if (s.tools[i].hwnd == info.hwnd && s.tools[i].id == info.uId) return static_cast<int>(i);
  }
  return -1;
}

// Keeps current and the watch timer. Relay therefore ignores further moves over the same tool, and
// a tip that timed out stays away until the mouse leaves the tool or a button message resets it.
void Hide(HWND tip, TipState& s) {
  KillTimer(tip, kPopTimer);
  if (s.shown) {
    s.shown = false;
    ShowWindow(tip, SW_HIDE);
  }
}

void Reset(HWND tip, TipState& s) {
  Hide(tip, s);
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kWatchTimer);
  s.current = -1;
}

void Show(HWND tip, TipState& s) {
  if (s.current < 0 || !s.active) return;
  const Tool& t = s.tools[static_cast<std::size_t>(s.current)];
  SetWindowText(tip, t.text.c_str());
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  SIZE size{};
  GetTextExtentPoint32(dc, t.text.c_str(), static_cast<int>(t.text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  POINT cursor;
  GetCursorPos(&cursor);
  int w = size.cx + 8, h = size.cy + 6;
  int x = cursor.x, y = cursor.y + 20;
  if (t.flags & TTF_CENTERTIP) {
    RECT r = ToolScreenRect(t);
    x = (r.left + r.right - w) / 2;
    y = r.bottom + 2;
  }
  // With a tip 100 wide on a screen of 640, x ends up between 0 and 540. The inner max matters for
  // a tip wider than the screen: std::clamp needs an upper limit no smaller than the lower one.
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
  SetWindowPos(tip, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  s.shown = true;
  // Setting a running timer restarts it, so a tip refreshed by TTM_UPDATETIPTEXT gets its full
  // time again.
  SetTimer(tip, kPopTimer, s.autopop, nullptr);
}

// What the tool's mouse messages mean to the tip.
void Relay(HWND tip, TipState& s, const MSG& m) {
  if (!s.active) return;
  if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
    int tool = ToolAt(s, m.pt);
    if (tool == s.current) return;
    Reset(tip, s);
    if (tool < 0) return;
    s.current = tool;
    SetTimer(tip, kShowTimer, s.initial, nullptr);
    SetTimer(tip, kWatchTimer, kWatchPeriod, nullptr);
    return;
  }
  if ((m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK) ||
      (m.message >= WM_NCLBUTTONDOWN && m.message <= WM_NCMBUTTONDBLCLK)) {
    Reset(tip, s);
  }
}

// Relays mouse messages to the tooltip, then passes the message on to the procedure it replaced.
// The entry is copied so that g_mutex is free during SendMessage: other code here takes the same
// mutex, and one thread can't lock a std::mutex twice.
LRESULT SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Subclass sub{};
  {
    std::lock_guard lock(g_mutex);
    auto it = Subclasses().find(window);
    if (it == Subclasses().end()) return DefWindowProc(window, message, wParam, lParam);
    sub = it->second;
  }
  if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK)) {
    MSG m{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    // Relay compares screen positions, but a client mouse message carries client coordinates in
    // lParam, so the cursor's position is used instead.
    GetCursorPos(&m.pt);
    if (IsWindow(sub.tooltip)) SendMessage(sub.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  if (message == WM_NCDESTROY) {
    if (IsWindow(sub.tooltip)) {
      // The tools of a window that goes go with it.
      if (TipState* s = StateOf<TipState>(sub.tooltip)) {
        Reset(sub.tooltip, *s);
        std::erase_if(s->tools, [&](const Tool& t) { return ToolWindow(t) == window; });
      }
    }
    std::lock_guard lock(g_mutex);
    Subclasses().erase(window);
  }
  return CallWindowProc(sub.previous, window, message, wParam, lParam);
}

void SubclassTool(HWND tip, HWND window) {
  std::lock_guard lock(g_mutex);
  // A window already listed must not be subclassed again: SetWindowLongPtr could return
  // SubclassProc itself as the previous procedure, and it would then call itself without end.
  if (!IsWindow(window) || Subclasses().count(window)) return;
  auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  Subclasses()[window] = Subclass{tip, previous};
}

void Unsubclass(HWND tip, HWND window) {
  std::lock_guard lock(g_mutex);
  auto it = Subclasses().find(window);
  if (it == Subclasses().end() || it->second.tooltip != tip) return;
  // The old procedure goes back only while SubclassProc is the current one; otherwise this would
  // cut out a procedure installed on top of it.
  if (IsWindow(window) && GetWindowLongPtr(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc)) {
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
  }
  Subclasses().erase(it);
}

void Paint(HWND tip, TipState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(tip, &ps);
  RECT r;
  GetClientRect(tip, &r);
  FillSysColour(dc, r, COLOR_INFOBK);
  HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  std::string text = TextOf(tip);
  DrawText(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(tip, &ps);
}

}  // namespace

LRESULT ToolTipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    MakeState<TipState>(tip);
    return DefWindowProc(tip, message, wParam, lParam);
  }
  TipState* s = StateOf<TipState>(tip);
  if (!s) return DefWindowProc(tip, message, wParam, lParam);
  LRESULT handled = 0;
  if (HandleCommonMessage(tip, message, wParam, lParam, s->font, handled)) return handled;
  switch (message) {
    case TTM_ADDTOOL: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      if (!info || !IsWindow(info->hwnd)) return FALSE;
      Tool t;
      t.flags = info->uFlags;
      t.hwnd = info->hwnd;
      t.id = info->uId;
      t.rect = info->rect;
      if (info->lpszText && !IS_INTRESOURCE(info->lpszText)) t.text = info->lpszText;
      if ((t.flags & TTF_IDISHWND) && !IsWindow(reinterpret_cast<HWND>(t.id))) return FALSE;
      int old = FindTool(*s, *info);
      // Adding a known tool again replaces it in place, so current stays valid.
      if (old >= 0) s->tools[static_cast<std::size_t>(old)] = t;
      else s->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) SubclassTool(tip, ToolWindow(t));
      return TRUE;
    }
    case TTM_DELTOOL: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      int i = info ? FindTool(*s, *info) : -1;
      if (i < 0) return 0;
      Reset(tip, *s);
      HWND window = ToolWindow(s->tools[static_cast<std::size_t>(i)]);
      s->tools.erase(s->tools.begin() + i);
      bool still = std::any_of(s->tools.begin(), s->tools.end(), [&](const Tool& t) { return ToolWindow(t) == window; });
      // The window stays subclassed while another tool still uses it.
      if (!still) Unsubclass(tip, window);
      return 0;
    }
    case TTM_NEWTOOLRECT:
    case TTM_UPDATETIPTEXT: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      int i = info ? FindTool(*s, *info) : -1;
      if (i < 0) return 0;
      Tool& t = s->tools[static_cast<std::size_t>(i)];
      if (message == TTM_NEWTOOLRECT) t.rect = info->rect;
      else t.text = info->lpszText && !IS_INTRESOURCE(info->lpszText) ? info->lpszText : "";
      if (s->shown && s->current == i) Show(tip, *s);
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) Reset(tip, *s);
      return 0;
    case TTM_SETDELAYTIME: {
      // The delay is a signed 16-bit number, and a negative one restores the default.
      // TTDT_AUTOMATIC sets both times: 300 gives a delay of 300 ms and a tip of 3000 ms, -1 gives
      // 500 and 5000.
      int ms = static_cast<SHORT>(LOWORD(static_cast<WPARAM>(lParam)));
      if (wParam == TTDT_INITIAL) s->initial = ms < 0 ? 500u : static_cast<UINT>(ms);
      if (wParam == TTDT_AUTOPOP) s->autopop = ms < 0 ? 5000u : static_cast<UINT>(ms);
      if (wParam == TTDT_AUTOMATIC) {
        s->initial = ms < 0 ? 500u : static_cast<UINT>(ms);
        s->autopop = s->initial * 10;
      }
      return 0;
    }
    case TTM_RELAYEVENT:
      if (lParam) Relay(tip, *s, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP:
      Hide(tip, *s);
      return 0;
    case WM_TIMER: {
      if (wParam == kShowTimer) {
        KillTimer(tip, kShowTimer);
        Show(tip, *s);
      } else if (wParam == kWatchTimer) {
        POINT p;
        GetCursorPos(&p);
        // The watch also runs during the initial delay, so leaving the tool early cancels the tip
        // before it appears.
        if (s->current < 0 || ToolAt(*s, p) != s->current) Reset(tip, *s);
      } else if (wParam == kPopTimer) {
        Hide(tip, *s);
      }
      return 0;
    }
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(tip, *s);
      return 0;
    case WM_DESTROY:
      // Where two tools share a window, the second call finds no entry and does nothing.
      for (const Tool& t : s->tools) Unsubclass(tip, ToolWindow(t));
      s->tools.clear();
      return 0;
    case WM_NCDESTROY:
      FreeState<TipState>(tip);
      return DefWindowProc(tip, message, wParam, lParam);
    default: return DefWindowProc(tip, message, wParam, lParam);
  }
}

}  // namespace platform::controls
