/*
 * Paints one-line status panes and keeps the text of the map view's special pane. StatusBarProc
 * serves the class: each pane's text is its window text and its font handle lies in its extra
 * bytes, so panes do not affect one another. MakeStatusStrip puts StatusStripProc in front of it
 * for one pane, which then paints from g_strip and passes its other messages on. SetMapStatusText
 * also works without a pane, but MakeStatusStrip resets the text to a space.
 */
#include "shell/status_bar.h"

#include <cstring>
#include <string>

#include "graphics/text_utils.h"
#include "shell/map_view.h"
#include "win/dialog.h"
#include "win/text.h"

namespace {

constexpr COLORREF kPaneGrey = RGB(192, 192, 192);
constexpr int FONT_OFFSET = 0;  // the window bytes that keep the pane's font

struct StripState {
  char text[STATUS_TEXT_SIZE] = " ";
  COLORREF colour = 0;
  WNDPROC classProcedure = nullptr;
  HWND pane = nullptr;
};
StripState g_strip;

HFONT PaneFont(HWND window) { return reinterpret_cast<HFONT>(GetWindowLongPtr(window, FONT_OFFSET)); }

// Measures with the font that Paint draws with, the system font when none was set, so that the
// widths match what is on screen.
int TextWidth(HWND window, const char* text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, PaneFont(window) ? PaneFont(window) : GetStockObject(SYSTEM_FONT));
  SIZE size{};
  GetTextExtentPoint32(dc, text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0, &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  char text[STATUS_TEXT_SIZE] = {};
  GetWindowText(window, text, sizeof text);
  RECT r;
  GetClientRect(window, &r);
  InflateRect(&r, -2, 0);
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  // Low bits 1 centre and 2 align right; 0 and 3 both fall to the left.
  const UINT align = (style & 3) == STATUSBAR_CENTRE ? DT_CENTER : (style & 3) == STATUSBAR_RIGHT ? DT_RIGHT : DT_LEFT;
  HGDIOBJ old = SelectObject(dc, PaneFont(window) ? PaneFont(window) : GetStockObject(SYSTEM_FONT));
  SetBkColor(dc, kPaneGrey);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawText(dc, text, -1, &r, align | DT_SINGLELINE | DT_VCENTER);
  SelectObject(dc, old);
  EndPaint(window, &ps);
}

// Draws on the window DC, whose origin is the window's outer corner, because the border lies
// outside the client area. Grey on the top and left with white on the bottom and right makes the
// pane look sunken.
void PaintSunkenBorder(HWND window) {
  HDC dc = GetWindowDC(window);
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128)), white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, grey);
  MoveToEx(dc, 0, h - 1, nullptr);
  LineTo(dc, 0, 0);
  LineTo(dc, w, 0);
  SelectObject(dc, white);
  MoveToEx(dc, w - 1, 1, nullptr);
  LineTo(dc, w - 1, h - 1);
  LineTo(dc, 0, h - 1);
  // The white pen must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(grey);
  DeleteObject(white);
  ReleaseDC(window, dc);
}

}  // namespace

int RegisterStatusBarClass(HINSTANCE instance) {
  WNDCLASS existing;
  // A class that is already registered counts as success, so a repeated call does no harm.
  if (GetClassInfo(instance, kStatusBarClass, &existing)) return 1;
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StatusBarProc;
  // Room for the font handle at FONT_OFFSET; without it WM_SETFONT could not store one.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kStatusBarClass;
  return RegisterClass(&wc) ? 1 : 0;
}

LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      char old[STATUS_TEXT_SIZE] = {};
      GetWindowText(window, old, sizeof old);
      const char* text = reinterpret_cast<const char*>(lParam);
      // The old text must be measured before DefWindowProc replaces it. A narrower text, such as
      // "9" after "100", needs the background erased to remove the leftovers; otherwise the opaque
      // drawing covers the old text without flicker.
      const bool narrower = TextWidth(window, text) < TextWidth(window, old);
      const LRESULT r = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, narrower ? TRUE : FALSE);
      return r;
    }
    case WM_SETFONT:
      // Only the handle is kept. The pane never deletes the font, so its sender must keep it alive
      // while the pane uses it.
      SetWindowLongPtr(window, FONT_OFFSET, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(GetWindowLongPtr(window, FONT_OFFSET));
    case WM_PAINT: Paint(window); return 0;
    case WM_NCPAINT: {
      // The default drawing goes first, or it would paint over the sunken frame.
      const LRESULT r = DefWindowProc(window, message, wParam, lParam);
      if (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & STATUSBAR_SUNKEN) PaintSunkenBorder(window);
      return r;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void MakeStatusStrip(HWND pane) {
  if (!pane) return;
  g_strip.pane = pane;
  // The replaced procedure is saved because StatusStripProc forwards to it.
  g_strip.classProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StatusStripProc)));
  SetMapStatusText(" ", 0);
}

LRESULT StatusStripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetTextColor(dc, g_strip.colour);
    disptext(dc, 2, 1, g_strip.text, 14, 0, 1);
    EndPaint(window, &ps);
    return 0;
  }
  // Forgotten on destruction so that SetMapStatusText stops repainting it; the message still goes
  // on to the class procedure.
  if (message == WM_DESTROY && window == g_strip.pane) g_strip.pane = nullptr;
  WNDPROC procedure = g_strip.classProcedure ? g_strip.classProcedure : StatusBarProc;
  return CallWindowProc(procedure, window, message, wParam, lParam);
}

void SetMapStatusText(const char* text, COLORREF colour) {
  // Copied first, so a caller may pass the pointer from GetMapStatusText back in.
  const std::string whole = text ? text : "";
  // One byte is left for the terminator. A two-byte character that would straddle the limit is
  // dropped whole, leaving 254 bytes.
  const std::size_t n = platform::SjisPrefixLength(whole, STATUS_TEXT_SIZE - 1);
  std::memcpy(g_strip.text, whole.data(), n);
  g_strip.text[n] = 0;
  g_strip.colour = colour;
  if (g_strip.pane && IsWindow(g_strip.pane)) InvalidateRect(g_strip.pane, nullptr, TRUE);
}

const char* GetMapStatusText() { return g_strip.text; }
