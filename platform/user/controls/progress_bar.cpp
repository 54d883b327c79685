// Progress bars: a range, a position and a step, drawn as blocks (or smooth) in a sunken well.
#include <algorithm>

#include "user/controls/builtin_classes.h"
#include "user/controls/control_base.h"

namespace platform::controls {
namespace {

// Each progress window owns one ProgressState, created at WM_NCCREATE and freed at WM_NCDESTROY.
// Messages change it through ProgressProc, and WM_PAINT hands it to Paint, which only reads it.
// The set, delta and step messages share SetPos, while a range change clamps the position itself,
// so low <= pos <= high holds whenever Paint runs.
struct ProgressState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
};

void Paint(HWND w, const ProgressState& s, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  HBRUSH back = s.back == CLR_DEFAULT ? GetSysColorBrush(COLOR_3DFACE) : CreateSolidBrush(s.back);
  FillRect(dc, &r, back);
  // System colour brushes belong to Windows, so only a brush created here is deleted.
  if (s.back != CLR_DEFAULT) DeleteObject(back);
  InflateRect(&r, -1, -1);
  bool vertical = (GetWindowLong(w, GWL_STYLE) & PBS_VERTICAL) != 0;
  int length = vertical ? r.bottom - r.top : r.right - r.left;
  // An empty range (low equal to high) would otherwise divide by zero.
  int span = std::max(1, s.high - s.low);
  // The product is taken in 64 bits because length times a wide range can exceed an int. With
  // length 200, range 0 to 100 and pos 35, filled is 70 pixels.
  int filled = static_cast<int>(static_cast<long long>(length) * (s.pos - s.low) / span);
  HBRUSH bar = s.bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(s.bar);
  bool smooth = (GetWindowLong(w, GWL_STYLE) & PBS_SMOOTH) != 0;
  int thick = vertical ? r.right - r.left : r.bottom - r.top;
  // A smooth bar is one block as long as the well, so the loop runs at most once. Otherwise a
  // thickness of 15 gives blocks of 10, starting at 0, 12, 24 and so on.
  int block = smooth ? length : std::max(2, thick * 2 / 3);
  for (int at = 0; at < filled; at += block + (smooth ? 0 : 2)) {
    int end = std::min(filled, at + block);
    // A block that would cross the end of the well is drawn right up to the edge, even if filled
    // stops short of it.
    if (!smooth && at + block > length) end = length;
    RECT piece = vertical ? RECT{r.left, r.bottom - end, r.right, r.bottom - at}
                          : RECT{r.left + at, r.top, r.left + end, r.bottom};
    FillRect(dc, &piece, bar);
  }
  if (s.bar != CLR_DEFAULT) DeleteObject(bar);
}

int SetPos(HWND w, ProgressState& s, int pos) {
  int old = s.pos;
  s.pos = std::max(s.low, std::min(pos, s.high));
  if (s.pos != old) InvalidateRect(w, nullptr, TRUE);
  return old;
}

}  // namespace

LRESULT ProgressProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    MakeState<ProgressState>(w);
    return DefWindowProc(w, message, wParam, lParam);
  }
  ProgressState* s = StateOf<ProgressState>(w);
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE has made the state.
  if (!s) return DefWindowProc(w, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY: FreeState<ProgressState>(w); return DefWindowProc(w, message, wParam, lParam);
    // Paint fills the whole client area, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: return PaintControl(w, [&](HDC dc) { Paint(w, *s, dc); });
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // Packed before the limits are overwritten; each keeps only its low 16 bits.
      LRESULT old = MAKELRESULT(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
      if (message == PBM_SETRANGE) {
        s->low = LOWORD(static_cast<WPARAM>(lParam));
        s->high = HIWORD(static_cast<WPARAM>(lParam));
      } else {
        s->low = static_cast<int>(wParam);
        s->high = static_cast<int>(lParam);
      }
      if (s->high < s->low) std::swap(s->low, s->high);
      s->pos = std::max(s->low, std::min(s->pos, s->high));
      InvalidateRect(w, nullptr, TRUE);
      return old;
    }
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{s->low, s->high};
      return wParam ? s->low : s->high;
    case PBM_SETPOS: return SetPos(w, *s, static_cast<int>(wParam));
    case PBM_DELTAPOS: return SetPos(w, *s, s->pos + static_cast<int>(wParam));
    case PBM_GETPOS: return s->pos;
    case PBM_SETSTEP: {
      int old = s->step;
      s->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Past the end it starts again from the bottom.
      int next = s->pos + s->step;
      // With range 0 to 100 and step 10, 95 goes to 105 and wraps to 5.
      if (next > s->high) next = s->low + (next - s->high);
      // A negative step wraps the other way: 5 with step -10 gives -5, then 95.
      if (next < s->low) next = s->high - (s->low - next);
      return SetPos(w, *s, next);
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s->bar;
      s->bar = static_cast<COLORREF>(lParam);
      InvalidateRect(w, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = s->back;
      s->back = static_cast<COLORREF>(lParam);
      InvalidateRect(w, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    default: break;
  }
  return DefWindowProc(w, message, wParam, lParam);
}

}  // namespace platform::controls
