// The map editor's tools over the renderer's map block: paint a cell's terrain, owner and roads,
// lines and rectangles of cells, copy and paste, erase, pick a cell's terrain and owner, join two
// cells by a road, and the place names of the block. Each change redraws the hexes it touched into
// the renderer's target image (DrawHex, with the size and sheets set for the renderer). No command
// of the program opens the editor; its window calls these.
#pragma once

#include "model/records.h"

enum : int {
  EDITTOOL_PAINT = 0,
  EDITTOOL_LINE = 1,
  EDITTOOL_RECTANGLE = 2,
  EDITTOOL_COPY = 3,  // a drag copies the rectangle, a click pastes it with its corner there
  EDITTOOL_ERASE = 4,
  EDITTOOL_PICK = 5,
};

// The editor's directions, index 0..5: W, SW, SE, E, NE, NW.
inline constexpr int kEditorDx[2][6] = {{-1, -1, 0, 1, 0, -1}, {-1, 0, 1, 1, 1, 0}};
inline constexpr int kEditorDy[6] = {0, 1, 1, 0, -1, -1};

// Back to the paint tool, plain terrain of nobody without roads, no corner, no copy, joining on.
void ResetMapEditor();
void SetEditorTool(int tool);
int GetEditorTool();
// What paint, line, rectangle and erase lay down: terrain, owner (10 nobody) and road bits (0:
// paint keeps each cell's own roads; with the line tool, non-zero lays a road along the line).
void SetEditorPaint(u16 terrain, u16 owner, u16 roads);
void GetEditorPaint(u16* terrain, u16* owner, u16* roads);
// Automatic joining: a painted cell's neighbours take new coast pieces and are redrawn.
void SetEditorAutoJoin(int on);

// The left button at a pixel of the renderer's image, and its release; the pixel is turned into a
// cell by the hex hit test at the renderer's hex size. Outside the map nothing happens.
void EditorClick(int px, int py);
void EditorRelease(int px, int py);
// The cell under a pixel of the renderer's image; 0 off the map.
int EditorCellAt(int px, int py, int* x, int* y);

// A cell painted: its old site removed, for terrain below 27 its coast and decoration pieces
// cleared, terrain, owner and roads set, a new site for a site's terrain, and the hex redrawn.
// Outside the map, for a terrain kind beyond the table or an owner above 10 nothing happens.
void PaintCell(int x, int y, u16 terrain, u16 owner, u16 roads);
// Sets in a the road bit towards b and in b the bit towards a, and redraws both; 0 when they are
// not neighbours.
int ConnectRoad(int ax, int ay, int bx, int by);
// The cells along the shortest way from one cell to another, each painted.
void PaintLine(int fromX, int fromY, int toX, int toY);
// A road along that way: each step joined to the next, the terrain kept.
void LayRoad(int fromX, int fromY, int toX, int toY);
void PaintRectangle(int x1, int y1, int x2, int y2);
// Copies a rectangle of cells (terrain, owner, road bits), and pastes it with its top-left corner
// at a cell (cells beyond the map are left out).
void CopyCells(int x1, int y1, int x2, int y2);
void PasteCells(int x, int y);
// The hexes marked for redrawing, drawn again; the marks cleared.
void RedrawDirtyHexes();
int IsHexDirty(int x, int y);
// The picker's code of a cell: terrain | owner << 8; 65535 off the map. The pick tool takes both.
u32 InspectCell(int x, int y);

// The block's sites counted by owner 1..9 and type 27..42.
void CountEditorSites();
const u16 (*GetEditorSiteCounts())[SITE_TYPE_COUNT];

// The block's place names (index 0..199).
int FindFreePlaceName();                 // the first without a position; -1 when none
int FindPlaceNameAt(int x, int y);       // -1 when none
void ClearPlaceName(int index);
void GetPlaceName(int index, char* out);  // out holds 33 bytes
void SetPlaceName(int index, const char* name);
void GetPlaceNamePosition(int index, u16* x, u16* y);
void SetPlaceNamePosition(int index, u16 x, u16 y);
void GetPlaceNameWords(int index, u16* first, u16* second);
void SetPlaceNameWords(int index, u16 first, u16 second);
