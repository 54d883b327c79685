// The map view's drawing: the 8-bit back buffer the map view window copies to the screen, the
// cells drawn into it (units, strength digits, carrying and acted marks, fog, reachable cells,
// candidate cells, the electronic-warfare range) over the visible part of the map image, and the
// marks one at a time.
//
// The shell's map view window drives it: CreateMapBackBuffer at every WM_SIZE, BuildMapImage
// (map_image.h) after a map is opened and at every zoom change, RenderMapView when the map must be
// drawn again, PaintMapView from WM_PAINT, DestroyMapBackBuffer when the window goes.
#pragma once

#include "model/records.h"
#include "win/gdi.h"

// The back buffer: an 8-bit DIB section of width x height in the map view colour table, selected
// into a memory DC of its own; every call after the first makes a new bitmap in the same DC. Its
// pixels start black. Null when it cannot be made.
HDC CreateMapBackBuffer(int width, int height);
// Deletes the back buffer's bitmap and DC (the map image stays).
void DeleteBackBufferDC(HDC dc);
// Deletes the back buffer and frees the map image.
void DestroyMapBackBuffer();
HDC GetBackBufferDC();
// The back buffer's header (a negative height for rows stored top-down) and pixels; null without
// one.
BITMAPINFOHEADER* GetBackBufferHeader();
BYTE* GetBackBufferPixels();
// The display's recommended row order for 8-bit pictures, which a new back buffer DC keeps:
// 1 top-down, 0 bottom-up (as when the display names none, the default).
void SetRecommendedRowOrder(int topDown);

// The drawn area of the next full redraw: the scroll origin, the visible cells plus one.
void SetDrawnArea();
// A full redraw: the drawn area, the visible part of the map image copied into the back buffer
// (black beyond the map), every cell over it, then the labels.
void RenderMapView();
// Copies a rectangle of the back buffer to dc at the same place.
void PaintMapView(HDC dc, const RECT& rect);

// Every cell of the drawn area and a border of one cell, after the cell view records are
// computed anew. The back buffer must hold the map image's drawn part.
void DrawWholeMap();
// One cell again at its place relative to the scroll origin: its hex from the map image, then its
// unit and marks (no acted flag of its own and no range mark).
void DrawMapCell(int x, int y);
// The unit icon of a weapon in its nation's column at a view position; the row is the weapon's
// icon number at the zoom, row 0 when that row lies beyond the sheet. flag is not read.
void DrawUnitAt(int vx, int vy, u16 weapon, u16 nation, int flag);
// The cell's hexagon of the map image into the back buffer at its place relative to the scroll
// origin; the box's corners keep what the neighbouring cells drew.
void RedrawHexFromImage(int x, int y);
void CopyAllHexesToBackBuffer();

// Marks at a cell's top-left corner in the view. The strength digit, the carrying mark and the
// acted flag exist at 32 pixels only; the move and range marks show only in the action phase.
void PutHexOverlayUnitFlag(int vx, int vy);
void PutHexOverlayMove(int vx, int vy);
void PutHexOverlayRange(int vx, int vy);
void PutHexOverlayFog(int vx, int vy);
void PutHexOverlayCandidate(int vx, int vy);
void PutHexOverlayCentre(int vx, int vy);
// The strength digit (1 to 10, while the count option is on), the carrying mark for carries and
// again for holds, and the acted flag.
void PutHexUnitMarks(int vx, int vy, u16 strength, int carries, int holds, int acted);

// The view position of a cell's top-left corner relative to the scroll origin.
void CellToView(int x, int y, int* vx, int* vy);
