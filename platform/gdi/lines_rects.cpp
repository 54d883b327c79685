// Lines, rectangles, edges and single pixels, with Win32's rules for which pixels are drawn.
#include <algorithm>
#include <cstdlib>

#include "gdi/gdi_objects.h"
#include "user/window_manager.h"

namespace platform::gdi {

// Members start in declaration order, so target is already empty when ResolveTarget fills it.
// Callers tell two failures apart: a null dc means a bad handle, while a dc without ok means there
// is nothing to draw on, which most of them report as success.
Canvas::Canvas(HDC handle) : dc(FindDc(handle)) { ok = dc && ResolveTarget(*dc, target); }

// The first rectangle replaces the all-zero start value, because merging with that could stretch
// the reported area to (0, 0).
void Canvas::Touch(const RECT& r) { changed = Empty(changed) ? r : Union(changed, r); }

// A null painter stands for operations that ignore the pattern, such as 0x55; the pattern then
// counts as 0, and so does the source.
void FillRop(Canvas& canvas, const RECT& r, const BrushPainter* painter, BYTE rop3) {
  const PixelView& v = canvas.target.view;
  std::uint32_t mask = v.Mask();
  canvas.ForEachClipped(r, [&](const RECT& p) {
    // A plain copy of one colour needs no look at the old pixel, and at 8 and 32 bits a pixel
    // fills a whole unit, so a row can be filled in one go.
    if (rop3 == 0xF0 && painter && !painter->patterned && (v.bits == 32 || v.bits == 8)) {
      for (int y = p.top; y < p.bottom; ++y) {
        if (v.bits == 8) {
          std::fill_n(v.Row(y) + p.left, p.right - p.left, static_cast<BYTE>(painter->solid));
        } else {
          auto* row = reinterpret_cast<std::uint32_t*>(v.Row(y));
          std::fill(row + p.left, row + p.right, painter->solid);
        }
      }
      return;
    }
    for (int y = p.top; y < p.bottom; ++y) {
      for (int x = p.left; x < p.right; ++x) {
        std::uint32_t pat = painter ? painter->At(x, y) : 0;
        // ApplyRop works on all 32 bits. Inverting the 4-bit pixel 5 gives 0xFFFFFFFA, and the
        // mask brings it back to 10.
        v.Write(x, y, ApplyRop(rop3, pat, 0, v.Read(x, y)) & mask);
      }
    }
  });
}

namespace {

// Draws the pixels of a pen along lines, keeping the position in the pen's style across segments.
class PenPlotter {
 public:
  // Needs a canvas with a DC. The colours are converted once here, and pen_ is a reference, so the
  // pen must stay selected while the plotter lives.
  PenPlotter(Canvas& c) : c_(c), pen_(*c.dc->s.pen) {
    colour_ = PixelOfColour(c.target.view, PlainColour(*c.dc, pen_.colour));
    gap_ = PixelOfColour(c.target.view, PlainColour(*c.dc, c.dc->s.background));
    opaqueGaps_ = c.dc->s.bkMode == OPAQUE;
    // Runs of pixels, alternately drawn and gap, beginning with drawn. Styles not listed keep an
    // empty pattern and are plotted without gaps.
    switch (pen_.style) {
      case PS_DASH: pattern_ = {18, 6}; break;
      case PS_DOT: pattern_ = {3, 3}; break;
      case PS_DASHDOT: pattern_ = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: pattern_ = {9, 3, 3, 3, 3, 3}; break;
      default: break;
    }
  }
  bool Draws() const { return pen_.style != PS_NULL; }

  // From a to b, leaving out b.
  void Line(POINT a, POINT b) {
    if (!Draws()) return;
    // Bresenham's line for all directions: dx is kept positive and dy negative. From (0, 0) to (3,
    // 1), err starts at 2 and the pixels are (0, 0), (1, 0) and (2, 1).
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    // Stopping before b lets joined segments plot their shared point once; a line with a equal to
    // b plots nothing.
    while (x != b.x || y != b.y) {
      Plot(x, y);
      // Taken before either step, so that both tests see the same error; when both hold, the move
      // is diagonal.
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  }

 private:
  void Plot(int x, int y) {
    bool on = true;
    if (!pattern_.empty()) {
      int period = 0;
      for (int n : pattern_) period += n;
      // The step counts before any clipping, so hidden pixels still use up the style and dashes
      // stay in place. For PS_DASHDOT, step 16 of 24 loses 9 and then 6, leaving 1 in the third
      // run, which is drawn.
      int at = step_++ % period;
      for (std::size_t i = 0; i < pattern_.size(); ++i) {
        if (at < pattern_[i]) {
          on = (i % 2) == 0;
          break;
        }
        at -= pattern_[i];
      }
      if (!on && !opaqueGaps_) return;
    }
    std::uint32_t value = on ? colour_ : gap_;
    int tx = x + c_.target.origin.x, ty = y + c_.target.origin.y;
    // The thin pen checks the clip and reports its change itself; the wide one gets both from
    // ForEachClipped.
    if (pen_.width <= 1) {
      if (!InClip(c_.target, tx, ty)) return;
      c_.target.view.Write(tx, ty, value);
      c_.Touch(RECT{tx, ty, tx + 1, ty + 1});
      return;
    }
    // Width 3 reaches one pixel to each side. An even width has its extra pixel to the right and
    // below: width 4 covers tx - 1 to tx + 2.
    int half = (pen_.width - 1) / 2;
    RECT square{tx - half, ty - half, tx - half + pen_.width, ty - half + pen_.width};
    const PixelView& v = c_.target.view;
    c_.ForEachClipped(square, [&](const RECT& p) {
      for (int yy = p.top; yy < p.bottom; ++yy) {
        for (int xx = p.left; xx < p.right; ++xx) v.Write(xx, yy, value);
      }
    });
  }

  Canvas& c_;
  const Pen& pen_;
  std::uint32_t colour_ = 0;
  std::uint32_t gap_ = 0;
  bool opaqueGaps_ = true;
  std::vector<int> pattern_;
  int step_ = 0;
};

RECT Normalised(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

void FillWithBrush(Canvas& c, const RECT& logical, const Brush& brush, BYTE rop3) {
  BrushPainter painter(*c.dc, brush, c.target);
  // A hollow brush leaves the pixels alone under pattern copy and pattern XOR. Codes that need no
  // pattern, such as 0x00 or 0x55, still take effect.
  if (painter.hollow && (rop3 == 0xF0 || rop3 == 0x5A)) return;
  FillRop(c, c.ToTarget(logical), &painter, rop3);
}

void FillSolidColour(Canvas& c, const RECT& logical, COLORREF colour) {
  // A local brush that never enters the handle table; it only has to outlive the painter made from
  // it.
  Brush b;
  b.colour = colour;
  FillWithBrush(c, logical, b, 0xF0);
}

}  // namespace
}  // namespace platform::gdi

using platform::gdi::Canvas;

BOOL LineTo(HDC dc, int x, int y) {
  Canvas c(dc);
  if (!c.dc) return FALSE;
  POINT from = c.dc->s.position;
  // The position moves even when nothing can be drawn. Each call makes its own plotter, so a dash
  // pattern starts afresh with each LineTo.
  c.dc->s.position = POINT{x, y};
  if (c.ok) platform::gdi::PenPlotter(c).Line(from, POINT{x, y});
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  Canvas c(dc);
  if (!c.dc) return FALSE;
  if (!c.ok) return TRUE;
  // One plotter for all segments carries the dash pattern round the corners. The DC's current
  // position is neither used nor moved.
  platform::gdi::PenPlotter pen(c);
  for (int i = 1; i < count; ++i) pen.Line(points[i - 1], points[i]);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  Canvas c(dc);
  if (!c.dc) return FALSE;
  if (!c.ok) return TRUE;
  RECT r = platform::gdi::Normalised(left, top, right, bottom);
  platform::gdi::PenPlotter pen(c);
  // For (0, 0, 10, 10) the interior is pixels 1 to 8 inside a frame on 0 and 9. With a null pen it
  // is 0 to 8, one short at the right and bottom.
  int inset = pen.Draws() ? 1 : 0;
  RECT inside{r.left + inset, r.top + inset, r.right - 1, r.bottom - 1};
  if (inside.right > inside.left && inside.bottom > inside.top) {
    platform::gdi::FillWithBrush(c, inside, *c.dc->s.brush, 0xF0);
  }
  if (pen.Draws() && r.right > r.left && r.bottom > r.top) {
    POINT corners[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                        {r.left, r.top}};
    // In a 1 x 1 box all corners coincide and Line would plot nothing; in other thin boxes it
    // would run over the same pixels twice. They are filled as one solid bar instead.
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
      platform::gdi::FillWithBrush(c, r, [&] {
        platform::gdi::Brush b;
        b.colour = c.dc->s.pen->colour;
        return b;
      }(), 0xF0);
    } else {
      // Each side leaves out its end, which the next side starts with, so a one-pixel pen visits
      // each corner once.
      for (int i = 1; i < 5; ++i) pen.Line(corners[i - 1], corners[i]);
    }
  }
  return TRUE;
}

int FillRect(HDC dc, LPCRECT rect, HBRUSH brush) {
  auto b = platform::gdi::BrushOfArgument(brush);
  if (!rect || !b) return 0;
  Canvas c(dc);
  if (!c.dc) return 0;
  // The rectangle is not normalised: a reversed or empty one draws nothing and still returns 1.
  if (c.ok) platform::gdi::FillWithBrush(c, *rect, *b, 0xF0);
  return 1;
}

int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush) {
  auto b = platform::gdi::BrushOfArgument(brush);
  if (!rect || !b) return 0;
  Canvas c(dc);
  if (!c.dc) return 0;
  const RECT& r = *rect;
  if (!c.ok || r.right <= r.left || r.bottom <= r.top) return 1;
  // The sides overlap at the corners, which does no harm because a pattern copy gives the same
  // pixel twice.
  for (RECT side : {RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                    RECT{r.left, r.top, r.left + 1, r.bottom}, RECT{r.right - 1, r.top, r.right, r.bottom}}) {
    platform::gdi::FillWithBrush(c, side, *b, 0xF0);
  }
  return 1;
}

BOOL InvertRect(HDC dc, LPCRECT rect) {
  if (!rect) return FALSE;
  Canvas c(dc);
  if (!c.dc) return FALSE;
  if (c.ok) platform::gdi::FillRop(c, c.ToTarget(*rect), nullptr, 0x55);
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  Canvas c(dc);
  if (!c.dc) return FALSE;
  if (c.ok) {
    // A negative size extends to the left or up: x = 10 with width -4 covers 6 to 9.
    RECT r = platform::gdi::Normalised(x, y, x + width, y + height);
    // The ternary code sits in bits 16 to 23 of the operation: PATCOPY, 0x00F00021, gives 0xF0.
    platform::gdi::FillWithBrush(c, r, *c.dc->s.brush, static_cast<BYTE>(rop >> 16));
  }
  return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  Canvas c(dc);
  if (!c.dc) return FALSE;
  RECT r = *rect;
  // Each ring: the colour of its top and left sides, then of its bottom and right sides.
  struct Ring {
    int light, dark;
  };
  std::vector<Ring> rings;
  if (flags & BF_MONO) {
    rings.push_back({COLOR_WINDOWFRAME, COLOR_WINDOWFRAME});
  } else if (flags & BF_FLAT) {
    rings.push_back({COLOR_BTNSHADOW, COLOR_BTNSHADOW});
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) rings.push_back({COLOR_BTNFACE, COLOR_BTNFACE});
  } else {
    // Outer ring first, since the loop below works inwards. EDGE_RAISED has both raised bits and
    // so gives two rings.
    if (edge & BDR_RAISEDOUTER) rings.push_back({COLOR_3DLIGHT, COLOR_3DDKSHADOW});
    else if (edge & BDR_SUNKENOUTER) rings.push_back({COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT});
    if (edge & BDR_RAISEDINNER) rings.push_back({COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW});
    else if (edge & BDR_SUNKENINNER) rings.push_back({COLOR_3DDKSHADOW, COLOR_3DLIGHT});
  }
  for (const auto& ring : rings) {
    if (r.right <= r.left || r.bottom <= r.top) break;
    if (c.ok) {
      if (flags & BF_TOP) platform::gdi::FillSolidColour(c, RECT{r.left, r.top, r.right, r.top + 1}, GetSysColor(ring.light));
      if (flags & BF_LEFT) platform::gdi::FillSolidColour(c, RECT{r.left, r.top, r.left + 1, r.bottom}, GetSysColor(ring.light));
      // Drawn after the top and left, so the dark colour wins the two corners they share.
      if (flags & BF_BOTTOM) {
        platform::gdi::FillSolidColour(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(ring.dark));
      }
      if (flags & BF_RIGHT) {
        platform::gdi::FillSolidColour(c, RECT{r.right - 1, r.top, r.right, r.bottom}, GetSysColor(ring.dark));
      }
    }
    // Only the requested sides move in, and they do so even when nothing is drawn, so BF_ADJUST
    // gives the same answer. Two full rings turn (0, 0, 20, 20) into (2, 2, 18, 18).
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if ((flags & BF_MIDDLE) && c.ok && r.right > r.left && r.bottom > r.top) {
    platform::gdi::FillSolidColour(c, r, GetSysColor(COLOR_BTNFACE));
  }
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, LPCRECT rect) {
  if (!rect) return FALSE;
  Canvas c(dc);
  if (!c.dc) return FALSE;
  const RECT& r = *rect;
  if (!c.ok || r.right <= r.left || r.bottom <= r.top) return TRUE;
  // Every other pixel of the frame inverted: drawing it twice takes it away.
  const auto& v = c.target.view;
  // The parity comes from logical coordinates, so the same rectangle picks the same pixels on the
  // second call.
  auto flip = [&](int x, int y) {
    if (((x + y) & 1) != 0) return;
    int tx = x + c.target.origin.x, ty = y + c.target.origin.y;
    if (!platform::gdi::InClip(c.target, tx, ty)) return;
    v.Write(tx, ty, ~v.Read(tx, ty) & v.Mask());
    c.Touch(RECT{tx, ty, tx + 1, ty + 1});
  };
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    // A frame one pixel high has a single row; flipping it again would cancel the first flip.
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  // The corners belong to the rows above, so the columns leave them out for the same reason.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  Canvas c(dc);
  if (!c.ok) return CLR_INVALID;
  int tx = x + c.target.origin.x, ty = y + c.target.origin.y;
  if (!platform::gdi::InClip(c.target, tx, ty)) return CLR_INVALID;
  std::uint32_t p = platform::gdi::PixelOfColour(c.target.view, platform::gdi::PlainColour(*c.dc, colour));
  c.target.view.Write(tx, ty, p);
  c.Touch(RECT{tx, ty, tx + 1, ty + 1});
  // Returns the colour really stored: on a 16-bit target RGB(100, 100, 100) comes back as RGB(99,
  // 99, 99).
  return platform::gdi::ColourOfPixel(c.target.view, p);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto d = platform::gdi::FindDc(dc);
  // Resolved without a Canvas, because reading changes nothing that FinishTarget would have to
  // show.
  platform::gdi::Target t;
  if (!d || !platform::gdi::ResolveTarget(*d, t)) return CLR_INVALID;
  int tx = x + t.origin.x, ty = y + t.origin.y;
  if (!platform::gdi::InClip(t, tx, ty)) return CLR_INVALID;
  return platform::gdi::ColourOfPixel(t.view, t.view.Read(tx, ty));
}
