// Sprite pictures of the battle display (TVRF files: "TVRF", u16 width, u16 height, then
// width x height 16-bit 5-5-5 pixels, the top half the colour image and the bottom half its mask)
// and the scene's cache of 14 of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/records.h"

inline constexpr int FIGHT_SPRITE_SLOTS = 14;
inline constexpr std::size_t FIGHT_SPRITE_HEADER = 8;
// A mask pixel: 0xFFFF transparent, 0 opaque.
inline constexpr u16 FIGHT_MASK_CLEAR = 0xFFFF;

// One picture: width x height colour pixels and as many mask pixels, rows top-down, and the same
// mirrored left to right (so that a picture shown the other way round is read forwards too).
struct FightSprite {
  int kind = 0;  // FIGHT_SPRITE_, 0 for an empty slot
  int id = -1;
  std::string name;
  int width = 0;
  int height = 0;  // of the picture: half the file's
  std::vector<u16> pixels;
  std::vector<u16> mirrored;

  bool Empty() const { return pixels.empty(); }
  const u16* Colour() const { return pixels.data(); }
  const u16* Mask() const { return pixels.data() + static_cast<std::size_t>(width) * height; }
  // Column x of a mirrored row is column width - 1 - x of the picture's.
  const u16* MirroredColour() const { return mirrored.data(); }
  const u16* MirroredMask() const { return mirrored.data() + static_cast<std::size_t>(width) * height; }
  void Clear() { *this = FightSprite(); }
  // Makes the mirrored copy of the pixels.
  void Mirror();
};

// Reads a TVRF image: the magic, non-zero sizes, an even height and exactly the pixels the header
// gives, nothing more. False with the sprite emptied for anything else.
bool ParseFightSprite(const void* image, std::size_t size, FightSprite& out);
// The same for a file (a game path), which is not read when its size does not match its header.
bool LoadFightSprite(const char* path, FightSprite& out);

// A rectangle of a sprite clipped to the picture: the part of (x, y, w, h) inside it, and how far
// its top-left corner moved (dx, dy >= 0).
struct SpriteRect {
  int x, y, w, h;
  int dx, dy;
};
// False when nothing of the rectangle lies inside the picture (or the sprite is empty).
bool ClipToSprite(const FightSprite& sprite, int x, int y, int w, int h, SpriteRect& out);

// The 14 slots of a scene, handed out in order and freed together at its end. A picture is
// loaded once: asking again for the same file gives the slot that holds it.
class FightSpriteCache {
 public:
  // The slot of (kind, id, variant) from the folder (a game path ending in a separator): the one
  // that already holds its file, else the next free slot loaded from the file; -1 when the file is
  // not in the tables, does not load, or every slot is taken.
  int Find(const std::string& folder, int kind, int id, int variant);
  const FightSprite* Slot(int slot) const;
  int Used() const { return next_; }
  void FreeAll();

 private:
  FightSprite slots_[FIGHT_SPRITE_SLOTS];
  int next_ = 0;
};
