// The map view's geometry: cells of 32 or 16 pixels in offset rows (odd rows half a cell to the
// right), pixel and cell conversions, the hex hit test and scrolling a cell into view.
//
// A hex of size S has its top-left corner at (x S + (y odd ? S/2 : 0), y (S - S/4)); its top S/4
// rows are the two slanted upper edges, the rest is its rectangle down to the next row's band.
#pragma once

#include "model/records.h"
#include "win/user.h"

struct MapViewGeometry {
  u32 mapWidth;         // cells; as many rows as columns
  u32 cellSize;         // S: 32 or 16
  u32 columnPitch;      // S
  u32 rowPitch;         // S - S/4
  u32 hqCellWidth;      // HQ map pixels per cell, across and down
  u32 hqCellHeight;
  u16 scrollColumn;     // always even
  u16 scrollRow;        // always even
  u32 visibleColumns;   // set by the map view from its client size
  u32 visibleRows;
  u32 unused1;
  u32 unused2;
  u32 mapPixelWidth;    // width S + S/2
  u32 mapPixelHeight;   // row pitch width + S/4
  u16 maxScrollColumn;  // set by the map view
  u16 maxScrollRow;
  u16 doubleCell;       // 2 S, not read
  u16 doubleRowPitch;   // 2 row pitch, not read
  // The drawn area of the last full redraw.
  u16 drawnColumn;
  u16 drawnRow;
  u32 drawnColumns;
  u32 drawnRows;
  u32 drawnUnused1;
  u32 drawnUnused2;
  u32 drawnPixelWidth;
  u32 drawnPixelHeight;
};

MapViewGeometry* GetViewGeometry();
// Fills the sizes for a map width and a cell size (32, or 16 for any other value) and scrolls to
// (0, 0).
void SetViewGeometry(u32 mapWidth, u32 cellSize);
// The cell's top-left corner in map pixels.
void CellToPixel(int x, int y, int* px, int* py);
// The cell's top-left corner relative to the scroll origin, converted from the map view's client
// area (window) to the screen.
void CellToScreen(HWND mapView, int x, int y, POINT* point);
// The same in the map view's client pixels.
void CellToViewPixel(int x, int y, int* px, int* py);
// The cell's centre in map pixels: its top-left corner plus S/2 both ways.
void CellCentrePixel(int x, int y, int* px, int* py);
// The scroll origin at a map pixel: column px / column pitch, row py / row pitch.
void PixelToScrollOrigin(int px, int py, int* column, int* row);
// The cell under a client pixel, relative to the scroll origin. 0 with both -1 when the cell
// (origin added) lies off the map.
int PixelToCell(int px, int py, int* x, int* y);
// The cell whose hexagon holds a pixel of hexes of size laid out from (0, 0), unchecked: -1 left of
// the first column or above the first row.
void HexUnderPixel(int size, int px, int py, int* x, int* y);
int IsCellInView(int x, int y);
// Scrolls so that the cell is shown: nothing when it is in view and force is 0. The new origin is
// never odd nor negative; the map view scrolls there and the HQ map hears of it.
void ScrollCellIntoView(int x, int y, int force);
// The scroll origin the map view asks for (kept even, within 0..largest).
void SetViewScrollOrigin(u16 column, u16 row);
