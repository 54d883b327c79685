// The pixel routines every part of a scene draws through: keyed and blended copies of sprite
// rectangles, filled rectangles and the background, into a side's 480 x 280 play area. Play
// coordinates are the same on both sides (the enemy to the left); the attacker's window shows its
// play area mirrored left to right, so that the two windows face each other.
#pragma once

#include "realfight/pictures.h"
#include "realfight/sprites.h"

// A side's play area in its off-screen picture.
struct FightCanvas {
  const FightPicture* picture = nullptr;
  bool mirrored = false;  // the attacker's side: play column c is picture column 487 - c
};

// The canvas of a side (0 the attacker, 1 the defender) of the scene.
FightCanvas FightCanvasOf(int side);

// Copies the w x h rectangle at (sx, sy) of the sprite to play position (x, y), keyed by its mask:
// destination = (destination AND mask) + colour. The rectangle is clipped to the play area and to
// the sprite. With keep clear its columns are read from the last to the first (the picture faces
// the other way). Nothing for an empty sprite.
void PutMaskedSprite(const FightCanvas& canvas, const FightSprite* sprite, int x, int y, int w, int h, int sx, int sy,
                     bool keep);
// The same rectangle in stored orientation, each opaque pixel level/16 of the sprite's colour and
// (16 - level)/16 of the destination; level 16 is the keyed copy, levels outside 1..16 draw nothing.
void PutBlendedSprite(const FightCanvas& canvas, const FightSprite* sprite, int x, int y, int w, int h, int sx, int sy,
                      int level);
// Fills the play rectangle x0 <= x < x1, y0 <= y < y1 with one colour.
void FillFightRect(const FightCanvas& canvas, int x0, int y0, int x1, int y1, u16 colour);
// Copies a background to the play area as stored, unmirrored on both sides, from its column
// start on, continuing with its column 0 past its last column (start -1: its top-left 480 x 280,
// no wrapping).
void CopyFightBackground(const FightCanvas& canvas, const FightPicture& background, int start);

// One row of a blend: each pixel of dst where mask is 0 becomes level/16 of colour and the rest of
// itself; reversed reads colour and mask from their last pixel back. Level 1..15.
void BlendSpriteRow(u16* dst, const u16* colour, const u16* mask, int n, int level, bool reversed);
// level/16 of a 5-5-5 colour, each channel scaled apart by shifts (level 0..16).
u16 ScaleFightColour(u16 colour, int level);

// The same routines by sprite slot and side, as the scene's renderers call them.
void PutMaskedSprite(int slot, int x, int y, int w, int h, int sx, int sy, int side, bool keep);
void PutBlendedSprite(int slot, int x, int y, int w, int h, int sx, int sy, int level, int side);
void FillFightRect(int x0, int y0, int x1, int y1, u16 colour, int side);
// The side's background (or its second background), still or scrolling 20 pixels a frame, wrapping
// at the background's own width: leftwards on the attacker's window, rightwards on the defender's.
void DrawFightBackground(int frame, int side, bool scroll, bool second);

// A sprite rectangle a routine reads: where it lands in play coordinates and what it reads, both
// clipped to the play area but not to the sprite (sprite null for an empty slot).
struct FightSpriteRequest {
  int side;
  int slot;
  const FightSprite* sprite;
  int x, y;          // the visible part's top-left corner
  int sx, sy, w, h;  // the source rectangle it reads
  int level;         // 16 for a keyed copy, 1..15 for a blend
  bool keep;
};
// Sees every request of the slot routines that shows anything, before it is drawn; null stops.
// For the checks of the data set and the tests.
using FightSpriteObserver = void (*)(void* context, const FightSpriteRequest& request);
void SetFightSpriteObserver(FightSpriteObserver observer, void* context);
