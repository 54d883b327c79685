// Picture utilities that no feature of the game uses: a blank block with the standard VGA
// colours, a colour table from a palette or as palette indices, pixels remapped to a palette's
// nearest colours (8 and 4 bits, plain or run-length encoded), a stretched copy of a bitmap onto a
// DC, a block made from a bitmap and a BMP writer in pieces; and the two text helpers of the same
// set, a right-aligned decimal and a string of the program's string table.
#pragma once

#include <cstddef>

#include "graphics/dib.h"

// A blank bottom-up block of width x height at 1, 4, 8 or 24 bits, pixels 0, whose colour table
// repeats the 16 standard VGA colours (none at 24 bits). Null for another depth or size.
PackedDib* CreateDefaultDib(int width, int height, int bits);
// The colour table from the palette's entries, as many as both hold (the rest black). 1 when set.
int SetDibColoursFromPalette(PackedDib* dib, HPALETTE palette);
// The colour table as the palette index words 0, 1, 2, ... of a DIB_PAL_COLORS picture (the
// words fill the first half of the table). 1 when set.
int SetDibPaletteIndices(PackedDib* dib);
// Every pixel of an 8- or 4-bit block, plain or run-length encoded (RLE8, RLE4), becomes the index
// of the palette entry nearest to its colour among the entries its depth can index, and the colour
// table takes those entries. 1 when remapped; 0 for another format or an encoded stream that runs
// out of the block (the pixels may then be remapped in part).
int RemapDibToPalette(PackedDib* dib, HPALETTE palette);
// The bitmap's rectangle (sx, sy, sw, sh) stretched onto (x, y, width, height) of the DC. 1 when
// drawn.
int StretchBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sx, int sy, int sw, int sh);
// An 8-bit block of the bitmap's pixels as indices of the palette's colours (its colour table);
// null when they could not be had.
PackedDib* DibFromBitmap(HBITMAP bitmap, HPALETTE palette);
// The BMP file of the block, written through the file in pieces of 32,768 bytes at most. 1 when
// every byte was written.
int WriteDibInPieces(FileObject& file, const PackedDib* dib);

// value right-aligned in width characters, padded with blanks, or with zeros after the sign; cut
// to the size bytes of out with its zero. Returns out.
char* FormatDecimal(char* out, std::size_t size, long value, int width, int zeros);
// The string id of the program's string table in a static buffer of 255 characters and the zero;
// "" when there is none. The buffer is rewritten by the next call.
const char* LoadStringStatic(UINT id);
