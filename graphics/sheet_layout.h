// Where each piece lies on the map sheets, by cell size S (32 or 16), and the hex shape the tiles
// are drawn in. The drawing code and the data set's art both read this one layout.
#pragma once

#include "model/records.h"

// The hex of a cell in its S x S box: the top S/4 rows are the two upper slanted edges, then the
// straight sides, then the lower slanted edges down to the box's foot. A pixel of the box is
// inside when its top-left corner lies on or inside the edges; the hexes of a map drawn row by row
// then tile it exactly as the hit test of the map view divides it.
constexpr bool IsInsideHex(int size, int lx, int ly) {
  int q = size / 4, h = size / 2;
  if (lx < 0 || ly < 0 || lx >= size || ly >= size) return false;
  if (ly < q) return lx < h ? 2 * ly >= h - lx : 2 * ly >= lx - h;
  if (ly < size - q) return true;
  int below = ly - (size - q);
  return lx < h ? 2 * below < lx : 2 * below < size - lx;
}

// Terrain sheets ("ter32.bmp", "ter16.bmp"): 24 x 18 cells.
inline constexpr int TERRAIN_SHEET_COLUMNS = 24;
inline constexpr int TERRAIN_SHEET_ROWS = 18;
// Owners of site pictures: 0 nobody, 1..8 the nations, 9 the civil side; 10 is nobody too.
inline constexpr int SHEET_OWNERS = 10;

struct SheetCell {
  int column;
  int row;
};

// Terrain kinds 1..26: kinds 1-15 on row 0, 16-26 on row 1; framed two rows further down.
bool TerrainTileCell(unsigned kind, bool framed, SheetCell& out);
// Site tiles, type 27..41: column type - 27, row owner + 4 (owner 0..8); the civil side's row is
// 17; an owner of 10 takes owner 0's row.
bool SiteTileCell(unsigned type, unsigned owner, SheetCell& out);
// Bridges (site type 42): row 1 (framed: 3), column 12 + owner for owners 0..9.
bool BridgeTileCell(unsigned owner, bool framed, SheetCell& out);
// Port pieces 0..3 of an owner, side by side from the owner's origin.
bool PortPieceCell(unsigned owner, unsigned piece, SheetCell& out);
// Ruined port pieces 0..3: column 22, rows 0-3.
bool RuinedPortCell(unsigned piece, SheetCell& out);
// Ruined bridges: column 15 (framed: 16), row owner + 4, owners 0..9.
bool RuinedBridgeCell(unsigned owner, bool framed, SheetCell& out);
// Ruined sites of type 27..41: row 16, column type - 27.
bool RuinedSiteCell(unsigned type, SheetCell& out);

// Coast sheets ("Beach_32.bmp", "Beach_16.bmp"): 6 x 2 cells; column p the edge towards W, SW,
// SE, E, NE, NW; row 1 framed.
inline constexpr int COAST_SHEET_COLUMNS = 6;
inline constexpr int COAST_SHEET_ROWS = 2;
// Road sheets ("Road_32.bmp", "Road_16.bmp"): 64 join masks x 6 rows (roads, rivers, deep
// rivers, then the three framed). Mask bits: W 0, SW 1, SE 2, E 3, NE 4, NW 5.
inline constexpr int ROAD_SHEET_COLUMNS = 64;
inline constexpr int ROAD_SHEET_ROWS = 6;
enum : int { ROADROW_ROAD = 0, ROADROW_RIVER = 1, ROADROW_DEEP_RIVER = 2, ROADROW_FRAMED = 3 };

// Unit sheets ("unit32.bmp", "unit16.bmp"): column nation - 1, row the icon number.
inline constexpr int UNIT_SHEET_COLUMNS = 9;

// The marks sheet (resource 8011 and "Rnmark8.bmp"): 136 x 108 pixels.
inline constexpr int MARK_SHEET_WIDTH = 136;
inline constexpr int MARK_SHEET_HEIGHT = 108;
struct MarkRect {
  int x, y, width, height;
};
enum MarkKind : int {
  MARK_DIGIT = 0,  // strength digits 1..10: index n - 1
  MARK_CARRY,
  MARK_CANDIDATE,
  MARK_CENTRE,
  MARK_ACTED,
  MARK_MOVE,
  MARK_FOG,       // keyed with 255
  MARK_HEX_MASK,  // 255 inside the hex
  MARK_RANGE,
  MARK_KIND_COUNT,
};
// The mark's place at cell size 32 or 16; false where the size has none. index picks a digit.
bool MarkSource(MarkKind kind, int size, int index, MarkRect& out);

// The HQ tile strip ("HQTERA.BMP"): tiles of 3 x 3 in a row, tile k at x = 3 k; room for every tile
// the HQ map and the briefing's summary ask for (an unowned site asks for its terrain + 34, up to
// 75).
inline constexpr int HQ_TILE_COUNT = 76;

// Resource numbers of the sheets and pictures.
inline constexpr u16 RES_MARK_SHEET = 8011;
inline constexpr u16 RES_SCRATCH_HEX_32 = 8012;
inline constexpr u16 RES_SCRATCH_HEX_16 = 8013;
inline constexpr u16 RES_SMALL_MARKS = 8020;
