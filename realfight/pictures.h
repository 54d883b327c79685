// The battle display's bitmaps: 16-bit (5-5-5) DIB sections held by memory device contexts, for the
// two off-screen pictures and for the backgrounds, frame pictures and category icons, which are
// read from BMP files and turned to 16 bits on loading so that a frame copies them row by row.
#pragma once

#include "model/records.h"
#include "win/gdi.h"

struct FightPicture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;  // the DC's first bitmap, selected back before deleting
  u16* bits = nullptr;         // bottom-up rows
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels a row

  bool Empty() const { return bits == nullptr; }
  // Row y counted from the top.
  u16* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(height - 1 - y) * stride; }
};

// A cleared width x height picture; false (and nothing made) when the layer refuses it.
bool MakeFightPicture(int width, int height, FightPicture& out);
// Frees the DC and the bitmap (when there are any) and empties the record.
void FreeFightPicture(FightPicture& picture);
// Loads a BMP file (a game path) into a new picture of its size; false, with out empty, when the
// file is missing or no BMP file the layer's reader takes.
bool LoadFightPicture(const char* path, FightPicture& out);

// Two pictures of the same size and row length.
inline bool SameShape(const FightPicture& a, const FightPicture& b) {
  return !a.Empty() && !b.Empty() && a.width == b.width && a.height == b.height && a.stride == b.stride;
}
// Copies the rectangle x0 <= x < x1, y0 <= y < y1 of a picture into another of the same shape.
void CopyFightPictureRect(const FightPicture& from, const FightPicture& to, int x0, int y0, int x1, int y1);
