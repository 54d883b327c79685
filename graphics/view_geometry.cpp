/*
 * Holds the one geometry of the hex map view and converts between map cells, view cells, pixels
 * and scroll origins. SetViewGeometry sets the sizes; the visible counts and scroll limits are
 * reached through GetViewGeometry and must be set before the scrolling functions are used. Rows
 * lie three quarters of a cell apart, and odd rows are shifted half a cell to the right. Scroll
 * origins are kept even, so that a row has the same parity, and so the same shift, in the view as
 * on the map.
 */
#include "graphics/view_geometry.h"

#include "model/host.h"
#include "win/user.h"

namespace {

MapViewGeometry g_view = {};

// An odd origin is made even by going one further, or one back when that passes the largest.
u16 EvenOrigin(int value, int largest) {
  if (value < 0) value = 0;
  if (value & 1) {
    // With a largest of 10, 5 becomes 6; with a largest of 5, 6 is too far and 4 is taken.
    value += 1;
    if (value > largest) value -= 2;
  }
  return static_cast<u16>(value < 0 ? 0 : value);
}

}  // namespace

MapViewGeometry* GetViewGeometry() { return &g_view; }

void SetViewGeometry(u32 mapWidth, u32 cellSize) {
  // Any size but 32 becomes 16.
  u32 s = cellSize == 32 ? 32 : 16;
  g_view.mapWidth = mapWidth;
  g_view.cellSize = s;
  g_view.columnPitch = s;
  g_view.rowPitch = s - s / 4;
  g_view.hqCellWidth = g_view.hqCellHeight = 3;
  g_view.unused1 = g_view.unused2 = 0;
  // The extra half cell is the shift of odd rows, and the quarter below is the foot of the last
  // row: a map of width 10 at size 32 is 336 x 248. The map is square, so mapWidth counts its rows
  // too.
  g_view.mapPixelWidth = mapWidth * s + s / 2;
  g_view.mapPixelHeight = g_view.rowPitch * mapWidth + s / 4;
  g_view.doubleCell = static_cast<u16>(2 * s);
  g_view.doubleRowPitch = static_cast<u16>(2 * g_view.rowPitch);
  g_view.scrollColumn = g_view.scrollRow = 0;
}

// Measured from the map's corner, without the scroll origin; CellToViewPixel takes that into
// account.
void CellToPixel(int x, int y, int* px, int* py) {
  int s = static_cast<int>(g_view.cellSize);
  if (px) *px = x * s + ((y & 1) ? s / 2 : 0);
  if (py) *py = y * static_cast<int>(g_view.rowPitch);
}

void CellToScreen(HWND mapView, int x, int y, POINT* point) {
  if (!point) return;
  int px = 0, py = 0;
  CellToViewPixel(x, y, &px, &py);
  point->x = px;
  point->y = py;
  if (mapView) ClientToScreen(mapView, point);
}

void CellToViewPixel(int x, int y, int* px, int* py) {
  int s = static_cast<int>(g_view.cellSize);
  // Cells left of or above the view give negative values, not wrapped ones, as the subtraction is
  // done in int.
  int cx = x - g_view.scrollColumn, cy = y - g_view.scrollRow;
  if (px) *px = cx * s + ((cy & 1) ? s / 2 : 0);
  if (py) *py = cy * static_cast<int>(g_view.rowPitch);
}

void CellCentrePixel(int x, int y, int* px, int* py) {
  int s = static_cast<int>(g_view.cellSize);
  int left = 0, top = 0;
  CellToPixel(x, y, &left, &top);
  if (px) *px = left + s / 2;
  if (py) *py = top + s / 2;
}

void PixelToScrollOrigin(int px, int py, int* column, int* row) {
  // The pitches are 0 until SetViewGeometry has run. The result may be odd; SetViewScrollOrigin
  // makes it even.
  if (column) *column = g_view.columnPitch ? px / static_cast<int>(g_view.columnPitch) : 0;
  if (row) *row = g_view.rowPitch ? py / static_cast<int>(g_view.rowPitch) : 0;
}

void HexUnderPixel(int size, int px, int py, int* outX, int* outY) {
  const int s = size, q = s / 4, h = s / 2;
  int x = -1, y = -1;
  if (s > 0 && px >= 0 && py >= 0) {
    y = py / (s - q);
    int shifted = px - ((y & 1) ? h : 0);
    // Left of an odd row's first hex the column is -1; division alone would round to 0.
    x = shifted < 0 ? -1 : shifted / s;
    int ly = py - y * (s - q);
    int lx = px - (x * s + ((y & 1) ? h : 0));
    // The top quarter of a row's band is shared with the slanted feet of the row above. At size
    // 32, pixel (20, 26) falls in cell (0, 1) with lx 4 and ly 2; t = 4 is less than 12, so it
    // belongs to (0, 0).
    if (ly < q) {
      int t = ly * (h / q);
      bool odd = y & 1;
      if (lx < h && t < h - lx) {
        // The upper-left neighbour is one column back from an even row but in the same column from
        // an odd one; to the upper right it is the other way round.
        if (!odd) x -= 1;
        y -= 1;
      } else if (lx >= h && t < lx - h) {
        if (odd) x += 1;
        y -= 1;
      }
    }
  }
  if (outX) *outX = x;
  if (outY) *outY = y;
}

int PixelToCell(int px, int py, int* outX, int* outY) {
  int x, y;
  HexUnderPixel(static_cast<int>(g_view.cellSize), px, py, &x, &y);
  // Tested again because the -1 of a pixel outside, added to a scroll origin of 4, would pass as
  // map column 3.
  const bool inside = g_view.cellSize > 0 && px >= 0 && py >= 0;
  int width = static_cast<int>(g_view.mapWidth);
  int mapX = x + g_view.scrollColumn, mapY = y + g_view.scrollRow;
  if (!inside || mapX < 0 || mapX >= width || mapY < 0 || mapY >= width) {
    if (outX) *outX = -1;
    if (outY) *outY = -1;
    return 0;
  }
  // The bounds were tested on the map, but the answer counts from the scroll origin. At the left
  // of an odd row outX can be -1 with a result of 1.
  if (outX) *outX = x;
  if (outY) *outY = y;
  return 1;
}

int IsCellInView(int x, int y) {
  return g_view.scrollColumn <= x && x < static_cast<int>(g_view.scrollColumn + g_view.visibleColumns) &&
         g_view.scrollRow <= y && y < static_cast<int>(g_view.scrollRow + g_view.visibleRows);
}

void SetViewScrollOrigin(u16 column, u16 row) {
  // Limited first and made even after, since the limit itself may be odd.
  g_view.scrollColumn = EvenOrigin(column > g_view.maxScrollColumn ? g_view.maxScrollColumn : column, g_view.maxScrollColumn);
  g_view.scrollRow = EvenOrigin(row > g_view.maxScrollRow ? g_view.maxScrollRow : row, g_view.maxScrollRow);
}

void ScrollCellIntoView(int x, int y, int force) {
  if (IsCellInView(x, y) && !force) return;
  int halfColumns = static_cast<int>(g_view.visibleColumns / 2), halfRows = static_cast<int>(g_view.visibleRows / 2);
  int width = static_cast<int>(g_view.mapWidth);
  int maxColumn = g_view.maxScrollColumn, maxRow = g_view.maxScrollRow;
  // Centres the cell, held to the ends of the map: width 100 with 20 visible columns puts column
  // 50 at origin 40.
  int column = x < halfColumns ? 0 : x > width - halfColumns ? maxColumn : x - halfColumns;
  int row = y < halfRows ? 0 : y > maxRow ? maxRow : y - halfRows;
  // With an odd number of visible columns the centred column can pass the largest by one.
  column = EvenOrigin(column > maxColumn ? maxColumn : column, maxColumn);
  row = EvenOrigin(row > maxRow ? maxRow : row, maxRow);
  g_view.scrollColumn = static_cast<u16>(column);
  g_view.scrollRow = static_cast<u16>(row);
  // The host is called after g_view holds the new origin, and also when the origin has not
  // changed.
  GetGameHost().ScrollMapTo(static_cast<u16>(column), static_cast<u16>(row));
  GetGameHost().NotifyHqViewMoved();
}
