// Helpers the controls share.
#include "user/controls/control_base.h"

#include <algorithm>

namespace platform::controls {

// These helpers keep no state of their own: they work on the window handle or DC passed in, and
// the control's font goes through HandleCommonMessage by reference. Messages to the parent are
// sent, not posted, so its handler finishes before NotifyParent or ParentColours returns.
// ControlFont is where a null font turns into the stock GUI font. The drawing helpers use system
// colour brushes, which callers must not delete.
void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
              reinterpret_cast<LPARAM>(control));
}

HBRUSH ParentColours(HWND control, UINT message, HDC dc) {
  bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  // Set before the parent is asked, so that a parent that returns a brush without touching the DC
  // still leaves sensible colours.
  SetTextColor(dc, GetSysColor((IsWindowEnabled(control) || !window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
  HWND parent = GetParent(control);
  if (parent) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (brush) return brush;
  }
  // The parent may have changed the DC and still returned no brush, so the defaults are set again
  // to match the brush below.
  SetTextColor(dc, GetSysColor((IsWindowEnabled(control) || !window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
  return GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE);
}

HFONT ControlFont(HFONT set) { return set ? set : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

std::string TextOf(HWND window) {
  int n = GetWindowTextLength(window);
  // GetWindowText counts the terminator in its size, hence the extra byte; the resize then cuts to
  // what was copied, 0 on failure.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void FillSysColour(HDC dc, const RECT& rect, int colourIndex) { FillRect(dc, &rect, GetSysColorBrush(colourIndex)); }

void SysLine(HDC dc, int x0, int y0, int x1, int y1, int colourIndex) {
  // A zero extent becomes one pixel: (5, 3) to (20, 3) fills 5, 3, 20, 4.
  RECT r{x0, y0, x1 > x0 ? x1 : x0 + 1, y1 > y0 ? y1 : y0 + 1};
  FillSysColour(dc, r, colourIndex);
}

void DrawButtonFace(HDC dc, const RECT& rect, bool pressed) {
  FillSysColour(dc, rect, COLOR_3DFACE);
  RECT r = rect;
  if (pressed) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
    return;
  }
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

void DrawSunkenWell(HDC dc, const RECT& rect) {
  RECT r = rect;
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
}

LRESULT PaintControl(HWND control, const std::function<void(HDC)>& paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  paint(dc);
  EndPaint(control, &ps);
  return 0;
}

int FontHeight(HWND control, HFONT font) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, ControlFont(font));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return std::max(1, static_cast<int>(tm.tmHeight));
}

bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result) {
  switch (message) {
    case WM_SETFONT:
      font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<WPARAM>(lParam))) InvalidateRect(window, nullptr, TRUE);
      result = 0;
      return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(font); return true;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      result = 0;
      return true;
    default: return false;
  }
}

}  // namespace platform::controls
