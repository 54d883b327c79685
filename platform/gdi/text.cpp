// Fonts as objects and text output: TextOut, DrawText, extents and metrics, horizontal and in
// quarter turns, in the DC's colours and background mode.
#include <algorithm>
#include <cstring>

#include "gdi/font.h"
#include "gdi/gdi_objects.h"
#include "user/window_manager.h"
#include "win/text.h"

namespace platform::gdi {
namespace {

// With no font selected, a zeroed LOGFONT is realised, so drawing and measuring still have a font.
std::shared_ptr<RealFont> FontOf(const Dc& dc) {
  LOGFONT log = dc.s.font ? dc.s.font->log : LOGFONT{};
  return RealiseFont(log);
}

// A point of the unrotated text frame (x along the baseline, y down) turned q quarter turns
// counter-clockwise on the screen.
POINT Turn(int x, int y, int q) {
  // With y pointing down, one turn sends (10, 0) to (0, -10): text that ran right now runs up the
  // screen.
  switch (q) {
    case 1: return POINT{y, -x};
    case 2: return POINT{-x, -y};
    case 3: return POINT{-y, x};
    default: return POINT{x, y};
  }
}

int Extent(RealFont& font, const std::vector<TextChar>& chars) {
  int w = 0;
  for (const TextChar& c : chars) w += font.Advance(c);
  return w;
}

// One output line of DrawText, with the width measured when it was split off so that alignment
// need not measure it again.
struct Line {
  std::string text;
  int width = 0;
};

// Removes the & prefixes ("&&" stays one &).
std::string WithoutPrefixes(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A double-byte character is copied as a pair, so its trail byte is not examined on its own.
    if (platform::IsSjisLeadByte(c) && i + 1 < s.size()) {
      out += s.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '&') {
      // "&File" becomes "File" and "a&&b" becomes "a&b"; a lone & at the end is dropped.
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

// Draws the run with its reference point at logical (x, y), as TextOut does.
void DrawTextRun(const Dc& dc, const Target& t, int x, int y, const char* text, int length, RECT* changed,
                 const RECT* clipTo) {
  // All positions are worked out in an unrotated frame relative to the reference point, and
  // toScreen turns them at the end, so alignment needs no cases for rotation.
  auto font = FontOf(dc);
  const TEXTMETRIC& tm = font->Metrics();
  auto chars = DecodeSjis(text, length);
  LOGFONT log = dc.s.font ? dc.s.font->log : LOGFONT{};
  int q = QuarterTurns(log);
  bool upright = UprightDoubleByte(log);
  int width = Extent(*font, chars);
  // The pen position on the baseline in the unrotated frame, from the reference point.
  int px = 0;
  // By default the reference point is the top of the cell, which puts the baseline one ascent
  // below it.
  int py = tm.tmAscent;
  UINT align = dc.s.align;
  // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider masks
  // must be compared in full and first. A centred run 50 wide starts at -25.
  if ((align & TA_CENTER) == TA_CENTER) px = -width / 2;
  else if (align & TA_RIGHT) px = -width;
  if ((align & TA_BASELINE) == TA_BASELINE) py = 0;
  else if (align & TA_BOTTOM) py = -tm.tmDescent;
  POINT ref{x + t.origin.x, y + t.origin.y};

  std::vector<RECT> clip = t.clip;
  // clipTo is in logical coordinates like x and y, so it is shifted by the same origin before it
  // narrows each clip rectangle. Rectangles left empty drop out.
  if (clipTo) {
    RECT limit{clipTo->left + t.origin.x, clipTo->top + t.origin.y, clipTo->right + t.origin.x, clipTo->bottom + t.origin.y};
    std::vector<RECT> in;
    for (const RECT& c : clip) {
      RECT r;
      if (Intersect(c, limit, r)) in.push_back(r);
    }
    clip.swap(in);
  }
  // An empty changed rectangle is replaced rather than joined, so its corner values do not count.
  auto touch = [&](const RECT& r) { *changed = Empty(*changed) ? r : Union(*changed, r); };
  const PixelView& v = t.view;
  auto fill = [&](RECT box, std::uint32_t value) {
    for (const RECT& c : clip) {
      RECT p;
      if (!Intersect(box, c, p)) continue;
      touch(p);
      for (int yy = p.top; yy < p.bottom; ++yy) {
        for (int xx = p.left; xx < p.right; ++xx) v.Write(xx, yy, value);
      }
    }
  };
  auto inClip = [&](int xx, int yy) {
    for (const RECT& c : clip) {
      if (xx >= c.left && xx < c.right && yy >= c.top && yy < c.bottom) return true;
    }
    return false;
  };
  auto toScreen = [&](int fx, int fy) {
    POINT p = Turn(fx, fy, q);
    return POINT{ref.x + p.x, ref.y + p.y};
  };
  // The cell box of the text, as the opaque background fills it.
  POINT a = toScreen(px, py - tm.tmAscent), b = toScreen(px + width, py + tm.tmDescent);
  // Turning can swap the corners, hence min and max. With width 50, ascent 12, descent 4 and
  // default alignment, one turn takes (0, 0) and (50, 16) to (0, 0) and (16, -50), giving a box
  // from (0, -50) to (16, 0).
  RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // The background must go down before the glyphs, or it would cover them.
  if (dc.s.bkMode == OPAQUE) fill(box, PixelOfColour(v, PlainColour(dc, dc.s.background)));

  std::uint32_t ink = PixelOfColour(v, PlainColour(dc, dc.s.text));
  // The box of the glyph pixels written, added to the changed rectangle once.
  RECT inked{v.width, v.height, 0, 0};
  int pen = px;
  for (const TextChar& c : chars) {
    auto g = font->GlyphOf(c);
    // An upright double-byte glyph in rotated text stands in its cell as it would horizontally.
    bool keep = upright && c.bytes == 2 && q != 0;
    if (q == 0) {
      // Unrotated: the glyph's box clipped once per clip rectangle, its rows written straight.
      const int gx0 = ref.x + pen + g->left, gy0 = ref.y + py + g->top;
      // Clamping to the surface here lets the loops below write rows without a test per pixel.
      const RECT glyphBox{std::max(gx0, 0), std::max(gy0, 0), std::min(gx0 + g->width, v.width),
                          std::min(gy0 + g->height, v.height)};
      for (const RECT& c : clip) {
        RECT p;
        if (!Intersect(glyphBox, c, p)) continue;
        bool any = false;
        for (int yy = p.top; yy < p.bottom; ++yy) {
          // Coverage is stored row by row, so clipped rows and columns must be skipped. For a
          // glyph 8 wide at (20, 100), pixel (22, 103) reads offset 3 * 8 + 2 = 26.
          const BYTE* cover = g->coverage.data() + static_cast<std::size_t>((yy - gy0) * g->width + (p.left - gx0));
          BYTE* row = v.bits == 8 ? v.Row(yy) : nullptr;
          for (int xx = p.left; xx < p.right; ++xx, ++cover) {
            // Any non-zero coverage writes the full ink; there is no blending with what lies
            // below.
            if (!*cover) continue;
            any = true;
            if (row) {
              row[xx] = static_cast<BYTE>(ink);
            } else {
              v.Write(xx, yy, ink);
            }
          }
        }
        // Grows by the whole clipped glyph box, which may be a little larger than the pixels
        // written but saves tracking each one.
        if (any) {
          inked = RECT{std::min(inked.left, p.left), std::min(inked.top, p.top), std::max(inked.right, p.right),
                       std::max(inked.bottom, p.bottom)};
        }
      }
      pen += g->advance;
      continue;
    }
    // Rotated glyphs are placed pixel by pixel, since their rows no longer run along the rows of
    // the surface.
    for (int gy = 0; gy < g->height; ++gy) {
      for (int gx = 0; gx < g->width; ++gx) {
        if (!g->coverage[static_cast<std::size_t>(gy * g->width + gx)]) continue;
        POINT s;
        if (keep) {
          POINT cell = toScreen(pen, py - tm.tmAscent);  // the cell's first corner
          POINT far = toScreen(pen + g->advance, py + tm.tmDescent);
          // The smaller coordinates of the turned cell give its upper left corner on the screen;
          // from there the glyph is laid out as in horizontal text, without turning its pixels.
          s = POINT{std::min(cell.x, far.x) + g->left + gx, std::min(cell.y, far.y) + tm.tmAscent + g->top + gy};
        } else {
          s = toScreen(pen + g->left + gx, py + g->top + gy);
        }
        // No clipped box was made on this path, so each pixel is tested against the surface and
        // the clip.
        if (s.x < 0 || s.y < 0 || s.x >= v.width || s.y >= v.height || !inClip(s.x, s.y)) continue;
        if (v.bits == 8) {
          v.Row(s.y)[s.x] = static_cast<BYTE>(ink);
        } else {
          v.Write(s.x, s.y, ink);
        }
        // Right and bottom are exclusive, hence the + 1.
        inked = RECT{std::min(inked.left, s.x), std::min(inked.top, s.y), std::max(inked.right, s.x + 1),
                     std::max(inked.bottom, s.y + 1)};
      }
    }
    pen += g->advance;
  }
  // The box starts inverted, so left < right holds only after a glyph pixel was written. A run of
  // blanks adds nothing here.
  if (inked.left < inked.right) touch(inked);
  // A one-pixel row just below the baseline, as wide as the run, drawn for unrotated text only;
  // fill records the change itself.
  if (log.lfUnderline && q == 0) fill(RECT{ref.x + px, ref.y + py + 1, ref.x + px + width, ref.y + py + 2}, ink);
}

}  // namespace platform::gdi

using platform::gdi::Canvas;
using platform::gdi::FindDc;

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  auto f = std::make_shared<platform::gdi::Font>();
  f->log = *font;
  // The caller's name may fill the array with no terminator, and later reads treat it as a string.
  f->log.lfFaceName[sizeof f->log.lfFaceName - 1] = '\0';
  return static_cast<HFONT>(platform::gdi::AddObject(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONT log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies one byte less than the array holds, so the zero from the initialisation ends a long
  // name.
  if (faceName) std::strncpy(log.lfFaceName, faceName, sizeof log.lfFaceName - 1);
  return CreateFontIndirect(&log);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  auto d = FindDc(dc);
  if (!d || !metrics) return FALSE;
  auto font = platform::gdi::FontOf(*d);
  *metrics = font->Metrics();
  // From here on, the values the LOGFONT asked for are laid over the metrics of the realised font.
  metrics->tmCharSet = d->s.font ? d->s.font->log.lfCharSet : SHIFTJIS_CHARSET;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFF;
  metrics->tmDefaultChar = '?';
  metrics->tmBreakChar = ' ';
  metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
  if (d->s.font) {
    metrics->tmItalic = d->s.font->log.lfItalic;
    metrics->tmUnderlined = d->s.font->log.lfUnderline;
    metrics->tmStruckOut = d->s.font->log.lfStrikeOut;
    // Only the family in the high four bits is taken from the request; the pitch bits stay those
    // of the real font.
    metrics->tmPitchAndFamily |= static_cast<BYTE>(d->s.font->log.lfPitchAndFamily & 0xF0);
  }
  return TRUE;
}

int GetTextFace(HDC dc, int size, LPSTR faceName) {
  auto d = FindDc(dc);
  if (!d) return 0;
  // The name asked for wins over that of the font actually realised.
  std::string name = d->s.font && d->s.font->log.lfFaceName[0] ? d->s.font->log.lfFaceName
                                                                : platform::gdi::FontOf(*d)->FaceName();
  // The size returned for a null buffer counts the terminator, while the copied length below does
  // not. A six-letter name in a buffer of 6 is cut to five letters and returns 5.
  if (!faceName) return static_cast<int>(name.size()) + 1;
  if (size <= 0) return 0;
  std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(faceName, name.data(), n);
  faceName[n] = '\0';
  return static_cast<int>(n);
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size) {
  auto d = FindDc(dc);
  // A null text is accepted when the length is zero, and measures zero wide and one line high.
  if (!d || !size || length < 0 || (!text && length > 0)) return FALSE;
  auto font = platform::gdi::FontOf(*d);
  size->cx = platform::gdi::Extent(*font, platform::gdi::DecodeSjis(text, length));
  size->cy = font->Metrics().tmHeight;
  return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int length, SIZE* size) {
  return GetTextExtentPoint32(dc, text, length, size);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  if (length < 0 || (!text && length > 0)) return FALSE;
  Canvas c(dc);
  if (!c.dc) return FALSE;
  // With a valid DC but a canvas that is not ok, the call draws nothing and still succeeds.
  if (!c.ok) return TRUE;
  platform::gdi::DrawTextRun(*c.dc, c.target, x, y, text, length, &c.changed, nullptr);
  return TRUE;
}

int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  auto d = FindDc(dc);
  if (!d) return 0;
  // A negative length means the text is zero-terminated.
  std::string all = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  // Prefixes go before any measuring, so they take no part in widths or line breaks.
  if (!(format & DT_NOPREFIX)) all = platform::gdi::WithoutPrefixes(all);
  auto font = platform::gdi::FontOf(*d);
  int lineHeight = font->Metrics().tmHeight;
  int boxWidth = rect->right - rect->left;

  auto widthOf = [&](const std::string& s) {
    return platform::gdi::Extent(*font, platform::gdi::DecodeSjis(s.data(), static_cast<int>(s.size())));
  };
  std::vector<platform::gdi::Line> lines;
  auto addLine = [&](std::string s) {
    if (format & DT_EXPANDTABS) {
      std::string expanded;
      int x = 0;
      // Tab stops lie eight average widths apart. The lower bounds of 1 here and for the space
      // keep the division valid and the padding loop finite.
      int stop = std::max(1L, static_cast<long>(font->Metrics().tmAveCharWidth) * 8);
      int space = std::max(1, font->Advance(platform::gdi::TextChar{U' ', 1}));
      for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(s[i]);
        if (ch == '\t') {
          // Moves to the next stop even from exactly on one. With stops of 64 and x at 70, next is
          // 128; spaces 8 wide are added until x reaches it, eight of them, ending at 134.
          int next = (x / stop + 1) * stop;
          while (x < next) expanded += ' ', x += space;
          continue;
        }
        int n = platform::IsSjisLeadByte(ch) && i + 1 < s.size() ? 2 : 1;
        expanded += s.substr(i, static_cast<std::size_t>(n));
        x += widthOf(s.substr(i, static_cast<std::size_t>(n)));
        i += static_cast<std::size_t>(n - 1);
      }
      s = expanded;
    }
    // DT_SINGLELINE overrides DT_WORDBREAK.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
      lines.push_back({s, widthOf(s)});
      return;
    }
    // Greedy breaks after a space or between characters of which one is double-byte; a double-byte
    // character is never split.
    std::size_t start = 0;
    while (start < s.size()) {
      std::size_t end = start, lastBreak = std::string::npos;
      int w = 0;
      while (end < s.size()) {
        unsigned char ch = static_cast<unsigned char>(s[end]);
        std::size_t n = platform::IsSjisLeadByte(ch) && end + 1 < s.size() ? 2 : 1;
        int cw = widthOf(s.substr(end, n));
        // The first character is taken even if it is wider than the box, so every round moves
        // forward.
        if (w + cw > boxWidth && end > start) break;
        w += cw;
        end += n;
        if (ch == ' ' || n == 2 || (end < s.size() && platform::IsSjisLeadByte(static_cast<unsigned char>(s[end])))) {
          lastBreak = end;
        }
      }
      // Goes back to the last break only if text remains; a word too long for the box is cut where
      // it stopped fitting. With a box of 50 and characters 10 wide, "ab cdefgh" splits into "ab",
      // "cdefg" and "h".
      if (end < s.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
      std::string piece = s.substr(start, end - start);
      while (!piece.empty() && piece.back() == ' ') piece.pop_back();
      lines.push_back({piece, widthOf(piece)});
      // Spaces at the break belong to neither line, so the next one starts with a visible
      // character.
      start = end;
      while (start < s.size() && s[start] == ' ') ++start;
    }
  };
  if (format & DT_SINGLELINE) {
    addLine(all);
  } else {
    std::size_t start = 0;
    // The extra step at i == size closes the last line, which has no line break after it.
    for (std::size_t i = 0; i <= all.size(); ++i) {
      if (i < all.size() && platform::IsSjisLeadByte(static_cast<unsigned char>(all[i])) && i + 1 < all.size()) {
        ++i;
        continue;
      }
      if (i == all.size() || all[i] == '\n' || all[i] == '\r') {
        addLine(all.substr(start, i - start));
        // A CR LF pair counts as one break, so "a\r\nb" gives two lines.
        if (i + 1 < all.size() && all[i] == '\r' && all[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
  }
  int height = lineHeight * static_cast<int>(lines.size());
  // Measuring only: right and bottom are set to fit the lines, left and top stay, and nothing is
  // drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  Canvas c(dc);
  if (!c.ok) return height;
  // DrawText places each line from its top-left corner, whatever the DC's alignment.
  UINT align = c.dc->s.align;
  // DrawTextRun reads the alignment from the DC and would shift the lines a second time. The old
  // value must be restored after the loop, so no return may come between.
  c.dc->s.align = TA_LEFT | TA_TOP;
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  for (const auto& l : lines) {
    int x = rect->left;
    // In a box 100 wide, a line of 40 starts 30 in. A line wider than the box gets a negative
    // offset and hangs over both sides, where the clip cuts it unless DT_NOCLIP is set.
    if (format & DT_CENTER) x = rect->left + (boxWidth - l.width) / 2;
    else if (format & DT_RIGHT) x = rect->right - l.width;
    platform::gdi::DrawTextRun(*c.dc, c.target, x, top, l.text.data(), static_cast<int>(l.text.size()), &c.changed, clip);
    top += lineHeight;
  }
  c.dc->s.align = align;
  return height;
}
