// Block transfers: BitBlt and StretchBlt between DCs of any depths, with every raster operation,
// clipped to the target's clip and to the source's pixels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_objects.h"
#include "user/window_manager.h"

namespace platform::gdi {
namespace {

// Turns source pixels into target pixels: through a table for indexed sources, as they stand
// between equal formats, through the colour otherwise.
class Converter {
 public:
  // Chooses the way of converting once for a whole transfer, so the work per pixel stays small. It
  // keeps references to both views, which must outlive it.
  Converter(const Dc& targetDc, const PixelView& target, const Dc& sourceDc, const PixelView& source)
      : target_(target), source_(source) {
    if (target.monochrome || (target.bits == 1 && source.bits != 1)) {
      // Colour to monochrome: the source's background colour becomes 1.
      toMono_ = !(source.bits == 1 && (source.monochrome || target.monochrome));
      // The background is turned into a source pixel value once, so pixels are compared without
      // finding their colours. One bit to one bit with a monochrome side copies the bits instead.
      if (toMono_) sourceBackground_ = PixelOfColour(source, PlainColour(sourceDc, sourceDc.s.background));
      else identity_ = true;
      return;
    }
    if (source.Indexed()) {
      table_ = true;
      int n = 1 << source.bits;
      // Assumed for equal depths and withdrawn at the first entry whose colours differ.
      identity_ = target.bits == source.bits && !source.monochrome;
      for (int i = 0; i < n; ++i) {
        if (source.monochrome) {
          // A monochrome bitmap has no colours of its own: 1 takes the target DC's background
          // colour and 0 its text colour.
          COLORREF c = PlainColour(targetDc, i ? targetDc.s.background : targetDc.s.text);
          lut_[i] = PixelOfColour(target, c);
          identity_ = false;
          continue;
        }
        const RGBQUAD& q = source.colours[i];
        // Equal colours at the same index keep that index, even if the table holds the colour
        // elsewhere too. After a first mismatch the remaining entries are looked up by colour.
        if (identity_ && target.colours) {
          const RGBQUAD& t = target.colours[i];
          if (t.rgbRed == q.rgbRed && t.rgbGreen == q.rgbGreen && t.rgbBlue == q.rgbBlue) {
            lut_[i] = static_cast<std::uint32_t>(i);
            continue;
          }
        }
        identity_ = false;
        lut_[i] = PixelOfColour(target, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
      }
      if (identity_) {
        for (int i = 0; i < n; ++i) lut_[i] = static_cast<std::uint32_t>(i);
      }
      return;
    }
    // 24-bit and 32-bit pixels have the same value for a colour, so they pass unchanged.
    // CopyRowFast must still compare depths, as their bytes are spaced differently.
    identity_ = (target.bits == source.bits) || (target.bits >= 24 && source.bits >= 24);
  }

  bool Identity() const { return identity_; }
  bool Table() const { return table_; }
  const std::uint32_t* Lut() const { return lut_; }

  std::uint32_t operator()(std::uint32_t s) const {
    if (toMono_) return s == sourceBackground_ ? 1u : 0u;
    if (table_) return lut_[s & 0xFFu];
    if (identity_) return s;
    // The flag is needed because 0 is a real pixel value and could not mark an empty cache.
    if (cacheValid_ && cacheKey_ == s) return cacheValue_;
    cacheKey_ = s;
    cacheValue_ = PixelOfColour(target_, ColourOfPixel(source_, s));
    cacheValid_ = true;
    return cacheValue_;
  }

 private:
  const PixelView& target_;
  const PixelView& source_;
  bool toMono_ = false;
  std::uint32_t sourceBackground_ = 0;
  bool table_ = false;
  bool identity_ = false;
  std::uint32_t lut_[256] = {};
  mutable bool cacheValid_ = false;
  mutable std::uint32_t cacheKey_ = 0, cacheValue_ = 0;
};

// The code is a truth table of 8 bits, indexed by pattern (4), source (2) and target (1). The
// shift lays the entries with source 1 over those with source 0, and a difference means the source
// matters. For 0xCC, 0x33 ^ 0xCC = 0xFF gives true; for 0xF0, 0x3C ^ 0xF0 = 0xCC, masked by 0x33,
// gives false.
bool UsesSource(BYTE rop3) { return (((rop3 >> 2) ^ rop3) & 0x33) != 0; }
// The same test with the pattern bit: 0xF0 gives true and 0xCC false.
bool UsesPattern(BYTE rop3) { return (((rop3 >> 4) ^ rop3) & 0x0F) != 0; }

// A copy of a rectangle of a view, for transfers within one surface.
struct Snapshot {
  std::vector<BYTE> bytes;
  PixelView view;
};

// The rectangle must lie within the view. The copy keeps the depth and colours but has its own
// top-down rows starting at 0, and out.view points into out.bytes, so the two must stay together.
void TakeSnapshot(const PixelView& from, const RECT& r, Snapshot& out) {
  std::size_t stride = DibStride(r.right - r.left, from.bits);
  out.bytes.assign(stride * static_cast<std::size_t>(r.bottom - r.top), 0);
  out.view = from;
  out.view.top = out.bytes.data();
  out.view.pitch = static_cast<std::ptrdiff_t>(stride);
  out.view.width = r.right - r.left;
  out.view.height = r.bottom - r.top;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) out.view.Write(x - r.left, y - r.top, from.Read(x, y));
  }
}

// One row of a plain copy: the fast paths of the game's copies (8 to 32 through the table, equal
// formats as bytes, 5-5-5 to 32).
bool CopyRowFast(const Converter& conv, const PixelView& dst, int dx, int dy, const PixelView& src, int sx, int sy,
                 int n) {
  if (dst.bits == 32 && src.bits == 8 && conv.Table()) {
    auto* out = reinterpret_cast<std::uint32_t*>(dst.Row(dy)) + dx;
    const BYTE* in = src.Row(sy) + sx;
    const std::uint32_t* lut = conv.Lut();
    for (int i = 0; i < n; ++i) out[i] = lut[in[i]];
    return true;
  }
  // Below 8 bits pixels share bytes, so a run may not start on a byte boundary and is left to the
  // slow loop.
  if (conv.Identity() && dst.bits == src.bits && dst.bits >= 8) {
    std::size_t bytes = static_cast<std::size_t>(dst.bits / 8);
    std::memmove(dst.Row(dy) + static_cast<std::size_t>(dx) * bytes, src.Row(sy) + static_cast<std::size_t>(sx) * bytes,
                 static_cast<std::size_t>(n) * bytes);
    return true;
  }
  if (dst.bits == 32 && src.bits == 16) {
    auto* out = reinterpret_cast<std::uint32_t*>(dst.Row(dy)) + dx;
    const BYTE* in = src.Row(sy) + 2 * sx;
    for (int i = 0; i < n; ++i) {
      std::uint16_t v;
      std::memcpy(&v, in + 2 * i, 2);
      out[i] = (static_cast<std::uint32_t>(Expand5((v >> 10) & 31u)) << 16) |
               (static_cast<std::uint32_t>(Expand5((v >> 5) & 31u)) << 8) | Expand5(v & 31u);
    }
    return true;
  }
  // Nothing has been written at this point, so the caller can do the row pixel by pixel.
  return false;
}

// Returns FALSE when a needed DC does not exist; a transfer that has nothing to draw counts as
// success.
BOOL Blit(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int widthSrc, int heightSrc,
          DWORD rop, bool stretch) {
  // The operation is in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
  BYTE rop3 = static_cast<BYTE>(rop >> 16);
  Canvas c(dc);
  if (!c.dc) return FALSE;
  // Without a source in the operation the source handle is not looked at, so it may be null.
  if (!UsesSource(rop3)) {
    if (!c.ok) return TRUE;
    BrushPainter painter(*c.dc, *c.dc->s.brush, c.target);
    RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    FillRop(c, c.ToTarget(r), &painter, rop3);
    return TRUE;
  }
  auto srcDc = FindDc(source);
  Target st;
  if (!srcDc || !ResolveTarget(*srcDc, st)) return srcDc ? TRUE : FALSE;
  if (!c.ok || width == 0 || height == 0 || widthSrc == 0 || heightSrc == 0) return TRUE;

  // Two negative extents cancel out; the image is mirrored when just one of them is negative.
  bool flipX = (width < 0) != (widthSrc < 0);
  bool flipY = (height < 0) != (heightSrc < 0);
  int dw = std::abs(width), dh = std::abs(height), sw = std::abs(widthSrc), sh = std::abs(heightSrc);
  // A negative extent runs back from its start, which it includes: (x, -w) covers x - w + 1 to x.
  auto first = [](int at, int extent) { return extent < 0 ? at + extent + 1 : at; };
  // With x 10 and width -4 the first column is 7, so columns 7 to 10 are covered.
  int left = first(x, width), top = first(y, height);
  RECT dest = c.ToTarget(RECT{left, top, left + dw, top + dh});
  POINT srcOrigin{first(xSrc, widthSrc) + st.origin.x, first(ySrc, heightSrc) + st.origin.y};

  const PixelView* src = &st.view;
  Snapshot snapshot;
  bool sameSurface = st.view.top == c.target.view.top;
  RECT srcRect{srcOrigin.x, srcOrigin.y, srcOrigin.x + sw, srcOrigin.y + sh};
  RECT readable;
  if (!Intersect(srcRect, RECT{0, 0, st.view.width, st.view.height}, readable)) return TRUE;
  // Within one surface the writes could change source pixels not yet read, so these are copied
  // first. The origin moves into the copy's coordinates and may stay negative: a source starting
  // at -5 has readable.left 0 and remains at -5.
  if (sameSurface) {
    TakeSnapshot(st.view, readable, snapshot);
    src = &snapshot.view;
    srcOrigin.x -= readable.left;
    srcOrigin.y -= readable.top;
    readable = RECT{0, 0, snapshot.view.width, snapshot.view.height};
  }

  // Created after src is settled, because it keeps a reference to that view.
  Converter conv(*c.dc, c.target.view, *srcDc, *src);
  const PixelView& dv = c.target.view;
  // Operations that invert set bits above the pixel's depth as well; the mask removes them before
  // writing.
  std::uint32_t mask = dv.Mask();
  bool pattern = UsesPattern(rop3);
  std::unique_ptr<BrushPainter> painter;
  if (pattern) painter = std::make_unique<BrushPainter>(*c.dc, *c.dc->s.brush, c.target);

  // The source column and row of a target pixel.
  auto sourceX = [&](int tx) {
    int i = tx - dest.left;
    // Takes the source pixel under the centre of the target pixel. From 2 to 4 columns this gives
    // 0, 0, 1, 1, and from 4 to 2 it gives 1, 3. The 64-bit product avoids overflow.
    int j = stretch ? static_cast<int>((2LL * i + 1) * sw / (2LL * dw)) : i;
    if (flipX) j = sw - 1 - j;
    return srcOrigin.x + j;
  };
  auto sourceY = [&](int ty) {
    int i = ty - dest.top;
    int j = stretch ? static_cast<int>((2LL * i + 1) * sh / (2LL * dh)) : i;
    if (flipY) j = sh - 1 - j;
    return srcOrigin.y + j;
  };

  RECT target = dest;
  if (!stretch) {
    // Only where the source has pixels.
    RECT mapped = Offset(readable, dest.left - srcOrigin.x, dest.top - srcOrigin.y);
    if (!Intersect(target, mapped, target)) return TRUE;
  }
  c.ForEachClipped(target, [&](const RECT& p) {
    for (int ty = p.top; ty < p.bottom; ++ty) {
      int sy = sourceY(ty);
      if (sy < readable.top || sy >= readable.bottom) continue;
      // The target was cut to the readable source above, so the whole run can be read without a
      // test for each pixel.
      if (!stretch && !flipX && rop3 == 0xCC && CopyRowFast(conv, dv, p.left, ty, *src, sourceX(p.left), sy, p.right - p.left)) {
        continue;
      }
      for (int tx = p.left; tx < p.right; ++tx) {
        int sx = sourceX(tx);
        // When stretching, target pixels whose source lies outside the surface keep their value.
        if (sx < readable.left || sx >= readable.right) continue;
        std::uint32_t s = conv(src->Read(sx, sy));
        if (rop3 == 0xCC) {
          dv.Write(tx, ty, s);
          continue;
        }
        std::uint32_t pat = painter ? painter->At(tx, ty) : 0;
        dv.Write(tx, ty, ApplyRop(rop3, pat, s, dv.Read(tx, ty)) & mask);
      }
    }
  });
  return TRUE;
}

}  // namespace
}  // namespace platform::gdi

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
  return platform::gdi::Blit(dc, x, y, width, height, source, xSrc, ySrc, width, height, rop, false);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop) {
  // Equal extents need no scaling and so can use the fast row copies.
  bool plain = width == widthSrc && height == heightSrc;
  return platform::gdi::Blit(dc, x, y, width, height, source, xSrc, ySrc, widthSrc, heightSrc, rop, !plain);
}
