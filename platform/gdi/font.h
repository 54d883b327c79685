// Realised fonts: the face a LOGFONT asks for, its metrics and its glyphs, rasterised once and
// cached. Faces come from FreeType (IPA Gothic and IPA Mincho), or from the layer's built-in face
// whose metrics are fixed:
//   character height h = -lfHeight or lfHeight (no internal leading; 12 when 0),
//   ascent h - h / 4, descent h / 4, single-byte characters h / 2 wide, double-byte ones h wide,
//   average width h / 2, maximum width h; each glyph is the outline of its box inset by one pixel
//   (a bar across the middle for double-byte ones); spaces and control characters are blank.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace platform::gdi {

struct Glyph {
  int left = 0;  // of the bitmap, from the pen position on the baseline (x right, y down)
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;            // along the baseline
  std::vector<BYTE> coverage;  // width x height, 1 where the glyph is drawn, rows top-down
};

// One character of a Shift-JIS text.
struct TextChar {
  char32_t code;
  int bytes;  // 1 or 2
};
std::vector<TextChar> DecodeSjis(const char* text, int length);

class RealFont {
 public:
  virtual ~RealFont() = default;
  const TEXTMETRIC& Metrics() const { return metrics_; }
  const std::string& FaceName() const { return faceName_; }  // Shift-JIS
  // The glyph, unrotated. Safe to keep while drawing.
  virtual std::shared_ptr<const Glyph> GlyphOf(const TextChar& c) = 0;
  int Advance(const TextChar& c) { return GlyphOf(c)->advance; }

 protected:
  TEXTMETRIC metrics_{};
  std::string faceName_;
};

// The realised font for a LOGFONT (shared between DCs and threads).
std::shared_ptr<RealFont> RealiseFont(const LOGFONT& font);
// Quarter turns counter-clockwise of the escapement (2700: 3, the text runs down).
int QuarterTurns(const LOGFONT& font);
// Whether double-byte characters stay upright in rotated text ("@" faces).
bool UprightDoubleByte(const LOGFONT& font);

}  // namespace platform::gdi
