/*
 * Checks the conversions between map cells, map pixels and view pixels for hexes in shifted rows.
 * Rows lie three quarters of a cell apart and odd rows start half a cell further right. The
 * geometry is one shared record: SetViewGeometry derives its sizes from the cell size, then the
 * tests set the scroll origin and visible counts that the conversions read. Scroll origins are
 * kept even, so a row of the view is odd exactly when its map row is.
 */
#include "graphics/view_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/recording_host.h"
#include "graphics/sheet_layout.h"

namespace {

struct Hit {
  int size;
  u16 column, row;  // scroll origin
  int px, py;
  // The cell is relative to the scroll origin, so -1 is a valid answer when the view is scrolled:
  // pixel (31, 1) misses at origin (0, 0) but gives (0, -1) at (2, 2).
  int result, x, y;
};

TEST(PixelToCell, AnswersTheCellUnderAPixel) {
  const Hit hits[] = {
      {32, 0, 0, 16, 0, 1, 0, 0},   {32, 0, 0, 1, 1, 0, -1, -1},  {32, 0, 0, 31, 1, 0, -1, -1},
      {32, 2, 2, 31, 1, 1, 0, -1},  {32, 0, 0, 20, 31, 1, 0, 1},  {32, 0, 0, 16, 30, 1, 0, 0},
      {32, 0, 0, 48, 25, 1, 1, 0},  {32, 0, 0, 15, 24, 1, 0, 0},  {32, 0, 0, 2063, 0, 0, -1, -1},
      {16, 0, 0, 8, 0, 1, 0, 0},    {16, 0, 0, 0, 11, 1, 0, 0},   {16, 0, 0, 0, 12, 0, -1, -1},
      {16, 0, 0, 8, 12, 1, 0, 0},   {16, 0, 0, 8, 15, 1, 0, 0},   {16, 0, 0, 8, 16, 1, 0, 1},   {16, 4, 0, 1, 14, 1, -1, 1},
      {32, 0, 0, -1, 5, 0, -1, -1},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(testing::Message() << h.size << " (" << h.px << ", " << h.py << ")");
    SetViewGeometry(64, h.size);
    GetViewGeometry()->scrollColumn = h.column;
    GetViewGeometry()->scrollRow = h.row;
    // Starting from 7 shows that a miss writes -1 to both outputs.
    int x = 7, y = 7;
    EXPECT_EQ(PixelToCell(h.px, h.py, &x, &y), h.result);
    EXPECT_EQ(x, h.x);
    EXPECT_EQ(y, h.y);
  }
}

// The hexes of a block of cells drawn row by row in the hex shape of the tiles give every pixel of
// the block the cell that the hit test names.
TEST(PixelToCell, AgreesWithTheHexShapeOverABlockOfCells) {
  for (int size : {32, 16}) {
    SCOPED_TRACE(size);
    SetViewGeometry(64, size);
    GetViewGeometry()->scrollColumn = 10;
    // An even origin row keeps the parity used for the shift below true for the view, and the
    // distance from the map's edge makes column -1 a real cell.
    GetViewGeometry()->scrollRow = 10;
    const int cells = 8, pitch = size - size / 4;
    const int width = cells * size + size, height = cells * pitch + size;
    std::vector<int> painted(static_cast<std::size_t>(width * height), -1);
    // One row and column beyond the block, and column -1, are painted too, since their hexes reach
    // into the pixels compared.
    for (int row = 0; row < cells + 1; ++row) {
      for (int column = -1; column < cells + 1; ++column) {
        int left = column * size + (row & 1 ? size / 2 : 0), top = row * pitch;
        for (int ly = 0; ly < size; ++ly) {
          for (int lx = 0; lx < size; ++lx) {
            int px = left + lx, py = top + ly;
            if (IsInsideHex(size, lx, ly) && px >= 0 && px < width && py < height) {
              // Column and row are packed into one number: column 3, row 5 is 305.
              painted[static_cast<std::size_t>(py * width + px)] = column * 100 + row;
            }
          }
        }
      }
    }
    // The top quarter cell is skipped because row -1, which is not painted, reaches down into it.
    for (int py = size / 4; py < cells * pitch; ++py) {
      for (int px = size / 2; px < cells * size; ++px) {
        int x = 0, y = 0;
        ASSERT_EQ(PixelToCell(px, py, &x, &y), 1);
        ASSERT_EQ(painted[static_cast<std::size_t>(py * width + px)], x * 100 + y) << px << ", " << py;
      }
    }
  }
}

TEST(ViewGeometry, SizesFollowTheCellSize) {
  SetViewGeometry(64, 32);
  EXPECT_EQ(GetViewGeometry()->rowPitch, 24u);
  // 64 x 32 plus the half cell by which odd rows stick out; the height is 64 x 24 plus the last
  // row's remaining 8.
  EXPECT_EQ(GetViewGeometry()->mapPixelWidth, 2064u);
  EXPECT_EQ(GetViewGeometry()->mapPixelHeight, 1544u);
  // A cell size of 7 is not taken over; the geometry falls back to 16.
  SetViewGeometry(64, 7);
  EXPECT_EQ(GetViewGeometry()->cellSize, 16u);
  EXPECT_EQ(GetViewGeometry()->rowPitch, 12u);
  EXPECT_EQ(GetViewGeometry()->mapPixelWidth, 1032u);
  EXPECT_EQ(GetViewGeometry()->mapPixelHeight, 772u);
  int px = 0, py = 0;
  CellToPixel(3, 5, &px, &py);
  // Row 5 is odd: 3 x 16 + 8 = 56, and 5 x 12 = 60.
  EXPECT_EQ(px, 56);
  EXPECT_EQ(py, 60);
  GetViewGeometry()->scrollColumn = 2;
  GetViewGeometry()->scrollRow = 2;
  POINT p{};
  CellToScreen(nullptr, 3, 5, &p);
  // The origin (2, 2) takes off 2 x 16 and 2 x 12 pixels: 56 - 32 = 24 and 60 - 24 = 36.
  EXPECT_EQ(p.x, 24);
  EXPECT_EQ(p.y, 36);
  CellToViewPixel(3, 5, &px, &py);
  EXPECT_EQ(px, 24) << "relative to the scroll origin (2, 2); row 3 of the view is odd";
  EXPECT_EQ(py, 36);
  CellCentrePixel(3, 5, &px, &py);
  EXPECT_EQ(px, 56 + 8) << "map pixels, not scrolled";
  EXPECT_EQ(py, 60 + 8);
  int column = 0, row = 0;
  PixelToScrollOrigin(100, 50, &column, &row);
  EXPECT_EQ(column, 6) << "100 / 16";
  EXPECT_EQ(row, 4) << "50 / 12";
}

TEST(ScrollCellIntoView, OriginsAreNeverOddNorNegative) {
  RecordingHost host;
  for (int visible : {9, 10, 13, 20}) {
    SetViewGeometry(64, 32);
    MapViewGeometry& g = *GetViewGeometry();
    g.visibleColumns = g.visibleRows = static_cast<u32>(visible);
    // With 9 or 13 visible the limit is odd (55 or 51), so rounding to an even origin must not
    // step past it.
    g.maxScrollColumn = g.maxScrollRow = static_cast<u16>(64 - visible);
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 64; y += 7) {
        ScrollCellIntoView(x, y, 1);
        SCOPED_TRACE(testing::Message() << visible << ": " << x << ", " << y);
        ASSERT_EQ(g.scrollColumn % 2, 0);
        ASSERT_EQ(g.scrollRow % 2, 0);
        ASSERT_LE(g.scrollColumn, g.maxScrollColumn);
        ASSERT_LE(g.scrollRow, g.maxScrollRow);
      }
    }
  }
  // The checks below need an origin near the top left again, so the geometry is set up afresh
  // after the loop.
  SetViewGeometry(64, 32);
  MapViewGeometry& g = *GetViewGeometry();
  g.visibleColumns = g.visibleRows = 10;
  g.maxScrollColumn = g.maxScrollRow = 54;
  host.calls.clear();
  ScrollCellIntoView(3, 3, 0);  // in view: nothing
  EXPECT_TRUE(host.calls.empty());
  // Half the view, 5, is taken off each coordinate: 30 - 5 = 25 and 41 - 5 = 36.
  ScrollCellIntoView(30, 41, 0);
  EXPECT_EQ(g.scrollColumn, 26);  // 25 made even
  EXPECT_EQ(g.scrollRow, 36);
  ASSERT_EQ(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].what, "ScrollMapTo");
  EXPECT_EQ(host.calls[0].text, "26, 36");
  EXPECT_EQ(host.calls[1].what, "NotifyHqViewMoved");
  // The view now covers columns 26 to 35 and rows 36 to 45, so column 36 is the first one outside.
  EXPECT_EQ(IsCellInView(26, 45), 1);
  EXPECT_EQ(IsCellInView(36, 45), 0);
}

}  // namespace
