// Pens and brushes: solid, styled and wide pens; solid, hollow, pattern and system-colour brushes.
#include <mutex>

#include "gdi/gdi_objects.h"

namespace platform::gdi {

// A brush argument may be a system colour index plus one instead of a handle: COLOR_WINDOW + 1 is
// 6 and yields the colour of index 5. That brush is built anew per call with no handle, and lives
// as long as its shared_ptr. Zero falls outside the range and goes to Find.
std::shared_ptr<Brush> BrushOfArgument(HBRUSH brush) {
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value >= 1 && value <= COLOR_INFOBK + 1) {
    auto b = std::make_shared<Brush>();
    b->colour = GetSysColor(static_cast<int>(value - 1));
    return b;
  }
  return Find<Brush>(brush, Kind::kBrush);
}

// Converts the brush to pixel values of this target once, so the result fits only surfaces of the
// same format.
BrushPainter::BrushPainter(const Dc& dc, const Brush& brush, const Target& target) {
  hollow = brush.style == BS_NULL;
  // A pattern brush with no pixels is painted as a solid one. A hollow brush gets a solid value
  // too, so hollow has to be tested first.
  if (brush.style != BS_PATTERN || brush.pattern.empty()) {
    solid = PixelOfColour(target.view, PlainColour(dc, brush.colour));
    return;
  }
  patterned = true;
  w = brush.patternWidth;
  h = brush.patternHeight;
  origin = target.origin;
  pixels.resize(brush.pattern.size());
  std::uint32_t fore = PixelOfColour(target.view, PlainColour(dc, dc.s.text));
  std::uint32_t back = PixelOfColour(target.view, PlainColour(dc, dc.s.background));
  COLORREF last = CLR_INVALID;
  std::uint32_t lastPixel = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    COLORREF c = brush.pattern[i];
    // Monochrome patterns hold bits, not colours: 0 takes the DC's text colour and 1 its
    // background colour, both as they are when the painter is built.
    if (brush.monoPattern) {
      pixels[i] = c ? back : fore;
      continue;
    }
    // Remembers the last conversion, so a run of equal pixels is converted once.
    if (c != last) last = c, lastPixel = PixelOfColour(target.view, c);
    pixels[i] = lastPixel;
  }
}

}  // namespace platform::gdi

using platform::gdi::Brush;
using platform::gdi::Pen;

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto p = std::make_shared<Pen>();
  // Widths of zero or below become one pixel.
  p->width = std::max(width, 1);
  // Styled pens are cosmetic: wider ones draw solid.
  p->style = (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) ? PS_SOLID : style;
  p->colour = colour;
  return static_cast<HPEN>(platform::gdi::AddObject(p));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto b = std::make_shared<Brush>();
  b->colour = colour;
  return static_cast<HBRUSH>(platform::gdi::AddObject(b));
}

// The pixels are copied now, so later drawing into the bitmap does not alter the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = platform::gdi::Find<platform::gdi::Bitmap>(bitmap, platform::gdi::Kind::kBitmap);
  if (!source || source->width <= 0 || source->height <= 0) return nullptr;
  auto b = std::make_shared<Brush>();
  b->style = BS_PATTERN;
  b->source = bitmap;
  b->patternWidth = source->width;
  b->patternHeight = source->height;
  platform::gdi::PixelView v = source->View();
  b->monoPattern = v.monochrome;
  b->pattern.resize(static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height));
  for (int y = 0; y < v.height; ++y) {
    for (int x = 0; x < v.width; ++x) {
      // Monochrome pixels stay raw for BrushPainter to colour. Others become COLORREFs, which no
      // longer depend on the bitmap's format. Rows are packed without padding: in a pattern 8
      // wide, (3, 2) lands at 2 * 8 + 3 = 19.
      std::uint32_t p = v.Read(x, y);
      b->pattern[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.width) + static_cast<std::size_t>(x)] =
          v.monochrome ? p : platform::gdi::ColourOfPixel(v, p);
    }
  }
  return static_cast<HBRUSH>(platform::gdi::AddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    // For BS_PATTERN the lbHatch field carries the bitmap handle.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
  }
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > COLOR_INFOBK) return nullptr;
  static std::mutex mutex;
  static HBRUSH* brushes = new HBRUSH[COLOR_INFOBK + 1]{};
  // The lock covers both the test and the creation, so two threads asking for one index get the
  // same handle. The colour is read at the first request, and later calls share that brush.
  std::lock_guard lock(mutex);
  if (!brushes[index]) {
    auto b = std::make_shared<Brush>();
    b->colour = GetSysColor(index);
    b->stock = true;
    brushes[index] = static_cast<HBRUSH>(platform::gdi::AddObject(b));
  }
  return brushes[index];
}
