/*
 * Turns a piece's kind, owner and framing into its place on a sheet. Each lookup checks its
 * arguments, then fills out and returns true, or returns false and leaves out untouched. The cell
 * lookups answer in columns and rows, to be multiplied by the cell size, while MarkSource answers
 * in pixels.
 */
#include "graphics/sheet_layout.h"

namespace {

// The cell of piece 0 for each owner; the other three follow to its right, so owner 5's piece 2 is
// at column 2, row 15.
constexpr SheetCell kPortOrigin[SHEET_OWNERS] = {{8, 13}, {0, 14}, {4, 14}, {8, 14}, {12, 14},
                                                 {0, 15}, {4, 15}, {8, 15}, {12, 15}, {16, 15}};

bool Put(SheetCell& out, int column, int row) {
  out = {column, row};
  return true;
}

}  // namespace

bool TerrainTileCell(unsigned kind, bool framed, SheetCell& out) {
  int extra = framed ? 2 : 0;
  if (kind >= 1 && kind <= 15) return Put(out, static_cast<int>(kind) - 1, extra);
  // Kind 20 framed gives column 4, row 3.
  if (kind >= 16 && kind <= 26) return Put(out, static_cast<int>(kind) - 16, 1 + extra);
  return false;
}

bool SiteTileCell(unsigned type, unsigned owner, SheetCell& out) {
  if (type < SITE_TYPE_FIRST || type >= 42) return false;
  int column = static_cast<int>(type) - SITE_TYPE_FIRST;
  // Must come before the range tests, which would refuse this owner.
  if (owner == NO_NATION) owner = 0;
  if (owner <= 8) return Put(out, column, static_cast<int>(owner) + 4);
  // The rule owner + 4 would give row 13, where columns 8 to 11 hold owner 0's port pieces.
  if (owner == 9) return Put(out, column, 17);
  return false;
}

bool BridgeTileCell(unsigned owner, bool framed, SheetCell& out) {
  if (owner == NO_NATION) owner = 0;
  if (owner >= SHEET_OWNERS) return false;
  // Columns 12 to 21, to the right of terrain kinds 16 to 26, which end at column 10 of the same
  // rows.
  return Put(out, 12 + static_cast<int>(owner), framed ? 3 : 1);
}

bool PortPieceCell(unsigned owner, unsigned piece, SheetCell& out) {
  if (owner == NO_NATION) owner = 0;
  if (owner >= SHEET_OWNERS || piece > 3) return false;
  return Put(out, kPortOrigin[owner].column + static_cast<int>(piece), kPortOrigin[owner].row);
}

bool RuinedPortCell(unsigned piece, SheetCell& out) {
  if (piece > 3) return false;
  return Put(out, 22, static_cast<int>(piece));
}

bool RuinedBridgeCell(unsigned owner, bool framed, SheetCell& out) {
  if (owner == NO_NATION) owner = 0;
  if (owner >= SHEET_OWNERS) return false;
  // Site tiles end at column 14, so these two columns are free beside them.
  return Put(out, framed ? 16 : 15, static_cast<int>(owner) + 4);
}

bool RuinedSiteCell(unsigned type, SheetCell& out) {
  if (type < SITE_TYPE_FIRST || type >= 42) return false;
  return Put(out, static_cast<int>(type) - SITE_TYPE_FIRST, 16);
}

bool MarkSource(MarkKind kind, int size, int index, MarkRect& out) {
  // Any size other than 32 is treated as 16.
  bool big = size == 32;
  switch (kind) {
    case MARK_DIGIT:
      if (!big || index < 0 || index > 9) return false;
      // Index 9 starts at x = 108 and ends where the carry mark begins, at 120.
      out = {12 * index, 0, 12, 12};
      return true;
    case MARK_CARRY:
      if (!big) return false;
      out = {120, 0, 16, 12};
      return true;
    case MARK_CANDIDATE: out = big ? MarkRect{0, 12, 32, 32} : MarkRect{64, 12, 16, 16}; return true;
    case MARK_CENTRE: out = big ? MarkRect{32, 12, 32, 32} : MarkRect{80, 12, 16, 16}; return true;
    case MARK_ACTED:
      if (!big) return false;
      out = {96, 12, 8, 9};
      return true;
    case MARK_MOVE: out = big ? MarkRect{0, 44, 32, 32} : MarkRect{32, 44, 16, 16}; return true;
    case MARK_FOG: out = big ? MarkRect{56, 44, 32, 32} : MarkRect{120, 44, 16, 16}; return true;
    case MARK_HEX_MASK: out = big ? MarkRect{88, 44, 32, 32} : MarkRect{120, 60, 16, 16}; return true;
    case MARK_RANGE: out = big ? MarkRect{0, 76, 32, 32} : MarkRect{32, 76, 16, 16}; return true;
    default: return false;
  }
}
