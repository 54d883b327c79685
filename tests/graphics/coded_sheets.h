// Coded map sheets: each cell of a sheet draws only its code, 1 + its column and 1 + its row, in
// two pixels of one row of its box, so a picture drawn from the sheets shows which cell each piece
// came from. Every other pixel is the key 0 (255 for the fog mark, which is keyed with 255). The
// colours are distinct and only index 0 is black.
#pragma once

#include <array>

#include "graphics/dib.h"
#include "graphics/sheets.h"

// Index i: (i, 255 - i, 7 i) with index 0 black.
const RGBQUAD* CodedColours();
COLORREF CodedColour(BYTE index);
// The index whose colour c is (0 for black or a colour of none).
int CodedIndex(COLORREF c);

// A sheet of columns x rows cells of size whose cell (c, r) carries 1 + c, 1 + r at (0, row) and
// (1, row) of its box.
PackedDibPtr CodedSheet(int size, int columns, int rows, int row);

// The box row each piece of the map view writes its code into, by cell size.
struct CodeRows {
  int site, unit, candidate, centre, move, fog, range;
};
CodeRows CodeRowsOf(int size);
// Codes of the marks: the digit n writes 100 + n, the others their own number.
enum : BYTE {
  CODE_DIGIT = 100,
  CODE_CARRY = 120,
  CODE_ACTED = 130,
  CODE_CANDIDATE = 140,
  CODE_CENTRE = 150,
  CODE_MOVE = 160,
  CODE_FOG = 170,
  CODE_FOG_BLACK = 0,  // the fog mark also draws one black pixel, at (4, fog row)
  CODE_RANGE = 180,
};
// The marks sheet: each mark writes its code at (0, 0) of its rectangle, or (0, code row) for the
// 32 x 32 and 16 x 16 marks; the hex masks are the real hexes.
PackedDibPtr CodedMarkSheet();

// Every sheet coded: terrain with its code in the site row, units in the unit row, the marks,
// blank scratch hexes, and the small marks strip whose mark n writes n at its (0, 0). Installed
// with UseMapSheets.
void InstallCodedSheets(int unitRows);

// The HQ tile strip: tile k (3 x 3 at x = 3 k) filled with index 1 + k; tiles tiles long.
PackedDibPtr CodedStrip(int tiles);
