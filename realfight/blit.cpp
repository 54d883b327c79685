#include "realfight/blit.h"

#include <algorithm>
#include <cstring>

#include "realfight/records.h"
#include "realfight/state.h"

namespace {

FightSpriteObserver g_observer = nullptr;
void* g_observerContext = nullptr;

// The part of a rectangle's columns k (0..w) and rows r (0..h) that is drawn.
struct Span {
  int k0, k1, r0, r1;
  int Columns() const { return k1 - k0; }
};

bool Usable(const FightCanvas& canvas) {
  const FightPicture* p = canvas.picture;
  return p && !p->Empty() && p->width >= FIGHT_WIDTH && p->height >= FIGHT_HEIGHT;
}

// The columns and rows of a w x h rectangle at play (x, y) inside the play area.
bool PlaySpan(int x, int y, int w, int h, Span& s) {
  s.k0 = std::max(0, -x);
  s.k1 = static_cast<int>(std::min<long long>(w, static_cast<long long>(FIGHT_PLAY_WIDTH) - x));
  s.r0 = std::max(0, -y);
  s.r1 = static_cast<int>(std::min<long long>(h, static_cast<long long>(FIGHT_PLAY_HEIGHT) - y));
  return s.k1 > s.k0 && s.r1 > s.r0;
}

// Narrows a span to the columns and rows whose source pixels lie inside the sprite: column k reads
// source column sx + k in stored orientation, sx + w - 1 - k otherwise.
bool SpriteSpan(const FightSprite& sprite, int w, int sx, int sy, bool keep, Span& s) {
  const long long sw = sprite.width, lx = sx, lw = w;
  if (keep) {
    s.k0 = static_cast<int>(std::max<long long>(s.k0, -lx));
    s.k1 = static_cast<int>(std::min<long long>(s.k1, sw - lx));
  } else {
    s.k0 = static_cast<int>(std::max<long long>(s.k0, lx + lw - sw));
    s.k1 = static_cast<int>(std::min<long long>(s.k1, lx + lw));
  }
  s.r0 = static_cast<int>(std::max<long long>(s.r0, -static_cast<long long>(sy)));
  s.r1 = static_cast<int>(std::min<long long>(s.r1, static_cast<long long>(sprite.height) - sy));
  return s.k1 > s.k0 && s.r1 > s.r0;
}

// The lowest source column a span reads.
int SourceColumn(const Span& s, int w, int sx, bool keep) { return keep ? sx + s.k0 : sx + w - s.k1; }

// The picture column of the span's first destination pixel (destination pixels run left to right).
int PictureColumn(const FightCanvas& canvas, const Span& s, int x) {
  return canvas.mirrored ? FIGHT_PLAY_X + FIGHT_PLAY_WIDTH - x - s.k1 : FIGHT_PLAY_X + x + s.k0;
}

u16* PlayRow(const FightCanvas& canvas, int y) { return canvas.picture->Row(FIGHT_PLAY_Y + y); }

void MaskRow(u16* __restrict dst, const u16* __restrict colour, const u16* __restrict mask, int n) {
  for (int j = 0; j < n; ++j) dst[j] = static_cast<u16>((dst[j] & mask[j]) + colour[j]);
}

// Where a row of n pixels from source column x starts, read forwards: in the picture, or for a
// row read from its last pixel back, in the mirrored picture.
struct SourceRow {
  const u16* colour;
  const u16* mask;
};
SourceRow RowOf(const FightSprite& sprite, int y, int x, int n, bool reversed) {
  const std::size_t w = static_cast<std::size_t>(sprite.width);
  if (reversed) {
    const std::size_t at = static_cast<std::size_t>(y) * w + (w - static_cast<std::size_t>(x) - static_cast<std::size_t>(n));
    return {sprite.MirroredColour() + at, sprite.MirroredMask() + at};
  }
  const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
  return {sprite.Colour() + at, sprite.Mask() + at};
}

// The channel-safe masks of a colour's k/16: the bits of k pick halves, quarters, eighths and
// sixteenths, each shifted down without borrowing from the channel below.
struct Weights {
  u16 half, quarter, eighth, sixteenth;
};

Weights WeightsOf(int k) {
  return {static_cast<u16>(k & 8 ? 0x7BDE : 0), static_cast<u16>(k & 4 ? 0x739C : 0),
          static_cast<u16>(k & 2 ? 0x6318 : 0), static_cast<u16>(k & 1 ? 0x4210 : 0)};
}

// Kept in 16 bits throughout, so that a vector register holds eight pixels.
inline u16 Scaled(u16 c, const Weights& w) {
  return static_cast<u16>(static_cast<u16>((c & w.half) >> 1) + static_cast<u16>((c & w.quarter) >> 2) +
                          static_cast<u16>((c & w.eighth) >> 3) + static_cast<u16>((c & w.sixteenth) >> 4));
}

template <bool kReversed>
inline void BlendRow(u16* __restrict dst, const u16* __restrict colour, const u16* __restrict mask, int n, Weights own,
              Weights rest) {
  for (int j = 0; j < n; ++j) {
    const int i = kReversed ? n - 1 - j : j;
    const u16 d = dst[j], m = mask[i];
    const u16 mixed = static_cast<u16>(Scaled(colour[i], own) + Scaled(d, rest));
    dst[j] = static_cast<u16>((d & m) | (mixed & static_cast<u16>(~m)));
  }
}

void Notify(int side, int slot, const FightSprite* sprite, int x, int y, int w, int h, int sx, int sy, int level,
            bool keep) {
  if (!g_observer) return;
  Span s;
  if (!PlaySpan(x, y, w, h, s)) return;
  const FightSpriteRequest request{side, slot, sprite, x + s.k0, y + s.r0, SourceColumn(s, w, sx, keep), sy + s.r0,
                                   s.Columns(), s.r1 - s.r0, level, keep};
  g_observer(g_observerContext, request);
}

const FightSprite* SpriteOf(int slot) { return FightState().sprites.Slot(slot); }

}  // namespace

FightCanvas FightCanvasOf(int side) {
  RealFightState& st = FightState();
  if (side < 0 || side > 1) return {};
  return {&st.offscreen[side], side == FIGHT_SIDE_ATTACKER};
}

u16 ScaleFightColour(u16 colour, int level) {
  if (level >= 16) return colour;
  return Scaled(colour, WeightsOf(std::max(level, 0)));
}

void BlendSpriteRow(u16* dst, const u16* colour, const u16* mask, int n, int level, bool reversed) {
  if (level < 1 || level > 15) return;
  // Levels above 8 weigh the destination less: the same sum with the roles of the two swapped.
  const Weights own = WeightsOf(level), rest = WeightsOf(16 - level);
  if (reversed) {
    BlendRow<true>(dst, colour, mask, n, own, rest);
  } else {
    BlendRow<false>(dst, colour, mask, n, own, rest);
  }
}

void PutMaskedSprite(const FightCanvas& canvas, const FightSprite* sprite, int x, int y, int w, int h, int sx, int sy,
                     bool keep) {
  Span s;
  if (!sprite || sprite->Empty() || !Usable(canvas) || !PlaySpan(x, y, w, h, s) ||
      !SpriteSpan(*sprite, w, sx, sy, keep, s)) {
    return;
  }
  const int n = s.Columns();
  const int column = PictureColumn(canvas, s, x);
  const int source = SourceColumn(s, w, sx, keep);
  const bool reversed = keep == canvas.mirrored;
  for (int r = s.r0; r < s.r1; ++r) {
    const SourceRow from = RowOf(*sprite, sy + r, source, n, reversed);
    MaskRow(PlayRow(canvas, y + r) + column, from.colour, from.mask, n);
  }
}

void PutBlendedSprite(const FightCanvas& canvas, const FightSprite* sprite, int x, int y, int w, int h, int sx, int sy,
                      int level) {
  if (level == 16) {
    PutMaskedSprite(canvas, sprite, x, y, w, h, sx, sy, true);
    return;
  }
  Span s;
  if (level < 1 || level > 15 || !sprite || sprite->Empty() || !Usable(canvas) || !PlaySpan(x, y, w, h, s) ||
      !SpriteSpan(*sprite, w, sx, sy, true, s)) {
    return;
  }
  const int n = s.Columns();
  const int column = PictureColumn(canvas, s, x);
  const int source = SourceColumn(s, w, sx, true);
  const Weights own = WeightsOf(level), rest = WeightsOf(16 - level);
  for (int r = s.r0; r < s.r1; ++r) {
    const SourceRow from = RowOf(*sprite, sy + r, source, n, canvas.mirrored);
    BlendRow<false>(PlayRow(canvas, y + r) + column, from.colour, from.mask, n, own, rest);
  }
}

void FillFightRect(const FightCanvas& canvas, int x0, int y0, int x1, int y1, u16 colour) {
  if (!Usable(canvas)) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, FIGHT_PLAY_WIDTH);
  y1 = std::min(y1, FIGHT_PLAY_HEIGHT);
  if (x1 <= x0 || y1 <= y0) return;
  const int column = canvas.mirrored ? FIGHT_PLAY_X + FIGHT_PLAY_WIDTH - x1 : FIGHT_PLAY_X + x0;
  for (int y = y0; y < y1; ++y) std::fill_n(PlayRow(canvas, y) + column, x1 - x0, colour);
}

void CopyFightBackground(const FightCanvas& canvas, const FightPicture& background, int start) {
  if (!Usable(canvas) || background.Empty() || background.width <= 0) return;
  const int rows = std::min(background.height, FIGHT_PLAY_HEIGHT);
  const int width = background.width;
  for (int y = 0; y < rows; ++y) {
    u16* dst = PlayRow(canvas, y) + FIGHT_PLAY_X;
    const u16* src = background.Row(y);
    if (start < 0) {
      std::memcpy(dst, src, sizeof(u16) * static_cast<std::size_t>(std::min(width, FIGHT_PLAY_WIDTH)));
      continue;
    }
    int column = start % width, filled = 0;
    while (filled < FIGHT_PLAY_WIDTH) {
      const int n = std::min(FIGHT_PLAY_WIDTH - filled, width - column);
      std::memcpy(dst + filled, src + column, sizeof(u16) * static_cast<std::size_t>(n));
      filled += n;
      column = 0;
    }
  }
}

void PutMaskedSprite(int slot, int x, int y, int w, int h, int sx, int sy, int side, bool keep) {
  const FightSprite* sprite = SpriteOf(slot);
  Notify(side, slot, sprite, x, y, w, h, sx, sy, 16, keep);
  PutMaskedSprite(FightCanvasOf(side), sprite, x, y, w, h, sx, sy, keep);
}

void PutBlendedSprite(int slot, int x, int y, int w, int h, int sx, int sy, int level, int side) {
  if (level < 1 || level > 16) return;
  const FightSprite* sprite = SpriteOf(slot);
  Notify(side, slot, sprite, x, y, w, h, sx, sy, level, true);
  PutBlendedSprite(FightCanvasOf(side), sprite, x, y, w, h, sx, sy, level);
}

void FillFightRect(int x0, int y0, int x1, int y1, u16 colour, int side) {
  FillFightRect(FightCanvasOf(side), x0, y0, x1, y1, colour);
}

void DrawFightBackground(int frame, int side, bool scroll, bool second) {
  RealFightState& st = FightState();
  if (side < 0 || side > 1) return;
  const RealFightSide& s = st.sides[side];
  const int slot = second ? s.secondBackgroundSlot : s.backgroundSlot;
  const FightPicture* picture = slot >= 0 && slot < FIGHT_BACKGROUND_SLOTS ? &st.backgrounds[slot].picture : nullptr;
  const FightPicture& out = st.offscreen[side];
  // Where no background covers it, the play area shows the frame picture's middle.
  const bool covers = picture && !picture->Empty() && picture->height >= FIGHT_PLAY_HEIGHT &&
                      (scroll || picture->width >= FIGHT_PLAY_WIDTH);
  if (!covers) {
    CopyFightPictureRect(st.framePictures[side], out, FIGHT_PLAY_X, FIGHT_PLAY_Y, FIGHT_PLAY_X + FIGHT_PLAY_WIDTH,
                         FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT);
  }
  if (!picture || picture->Empty() || picture->width <= 0) return;
  const FightPicture& background = *picture;
  int start = -1;
  if (scroll) {
    // The scenery passes 20 pixels a frame and wraps at the picture's own width.
    const int width = background.width;
    const int o = static_cast<int>((static_cast<long long>(std::max(frame, 0)) * 20) % width);
    start = side == FIGHT_SIDE_ATTACKER ? o : (width - o) % width;
  }
  CopyFightBackground(FightCanvasOf(side), background, start);
}

void SetFightSpriteObserver(FightSpriteObserver observer, void* context) {
  g_observer = observer;
  g_observerContext = context;
}
