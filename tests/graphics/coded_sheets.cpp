/*
 * Paints 8-bit sheets whose pixels are numbers to be read back, then hands them to the renderer.
 * The painters go through Put and share a single colour table, so a pixel taken from a canvas can
 * be turned into its index again by CodedIndex. InstallCodedSheets gathers the map's sheets into
 * one MapSheets and passes it to UseMapSheets.
 */
#include "coded_sheets.h"

#include <cstdlib>

#include "graphics/sheet_layout.h"

namespace {

const std::array<RGBQUAD, 256>& Table() {
  // Built on the first call and kept for the program's life, so the pointer CodedColours returns
  // stays valid. RGBQUAD lists blue first: index 2 is {14, 253, 2}, and red alone already tells
  // the indexes apart.
  static const std::array<RGBQUAD, 256> table = [] {
    std::array<RGBQUAD, 256> t{};
    for (int i = 1; i < 256; ++i) t[i] = {static_cast<BYTE>(7 * i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
    return t;
  }();
  return table;
}

// Rows are stored bottom-up and padded to 4 bytes: in a 6 x 3 strip the stride is 8, so (1, 0)
// lands at byte 2 * 8 + 1 = 17. Nothing is clipped; x and y must lie inside the sheet.
void Put(PackedDib* dib, int x, int y, BYTE v) {
  int stride = (dib->biWidth + 3) & ~3;
  DibPixels(dib)[static_cast<std::size_t>(std::abs(dib->biHeight) - 1 - y) * stride + x] = v;
}

}  // namespace

const RGBQUAD* CodedColours() { return Table().data(); }

COLORREF CodedColour(BYTE index) {
  const RGBQUAD& q = Table()[index];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

int CodedIndex(COLORREF c) {
  for (int i = 1; i < 256; ++i) {
    // White matches no index (255 has green 0), so an untouched white canvas also reads as 0.
    if (CodedColour(static_cast<BYTE>(i)) == c) return i;
  }
  return 0;
}

PackedDibPtr CodedSheet(int size, int columns, int rows, int row) {
  PackedDibPtr dib(CreatePackedDib8(columns * size, rows * size, CodedColours()));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Put(dib.get(), c * size, r * size + row, static_cast<BYTE>(1 + c));
      Put(dib.get(), c * size + 1, r * size + row, static_cast<BYTE>(1 + r));
    }
  }
  return dib;
}

// The seven rows differ within a size, so pieces drawn over one another in a hex keep separate
// codes.
CodeRows CodeRowsOf(int size) {
  if (size == 32) return {4, 6, 8, 10, 12, 14, 18};
  return {2, 3, 4, 5, 6, 7, 9};
}

PackedDibPtr CodedMarkSheet() {
  PackedDibPtr dib(CreatePackedDib8(MARK_SHEET_WIDTH, MARK_SHEET_HEIGHT, CodedColours()));
  PackedDib* d = dib.get();
  MarkRect r{};
  for (int n = 0; n < 10; ++n) {
    MarkSource(MARK_DIGIT, 32, n, r);
    Put(d, r.x, r.y, static_cast<BYTE>(CODE_DIGIT + n + 1));
  }
  MarkSource(MARK_CARRY, 32, 0, r);
  Put(d, r.x, r.y, CODE_CARRY);
  MarkSource(MARK_ACTED, 32, 0, r);
  Put(d, r.x, r.y, CODE_ACTED);
  for (int size : {32, 16}) {
    CodeRows rows = CodeRowsOf(size);
    struct {
      MarkKind kind;
      int row;
      BYTE code;
    } marks[] = {{MARK_CANDIDATE, rows.candidate, CODE_CANDIDATE},
                 {MARK_CENTRE, rows.centre, CODE_CENTRE},
                 {MARK_MOVE, rows.move, CODE_MOVE},
                 {MARK_RANGE, rows.range, CODE_RANGE}};
    for (const auto& m : marks) {
      MarkSource(m.kind, size, 0, r);
      Put(d, r.x, r.y + m.row, m.code);
    }
    MarkSource(MARK_FOG, size, 0, r);
    // The box is filled with its key first; the two codes must come after, or the fill would erase
    // them.
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) Put(d, r.x + x, r.y + y, 255);
    }
    Put(d, r.x, r.y + rows.fog, CODE_FOG);
    Put(d, r.x + 4, r.y + rows.fog, CODE_FOG_BLACK);
    MarkSource(MARK_HEX_MASK, size, 0, r);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (IsInsideHex(size, x, y)) Put(d, r.x + x, r.y + y, 255);
      }
    }
  }
  return dib;
}

void InstallCodedSheets(int unitRows) {
  MapSheets s{};
  // release() keeps the smart pointers from freeing blocks that the installed sheets go on using.
  s.terrain32 = CodedSheet(32, TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, CodeRowsOf(32).site).release();
  s.terrain16 = CodedSheet(16, TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, CodeRowsOf(16).site).release();
  s.unit32 = CodedSheet(32, UNIT_SHEET_COLUMNS, unitRows, CodeRowsOf(32).unit).release();
  s.unit16 = CodedSheet(16, UNIT_SHEET_COLUMNS, unitRows, CodeRowsOf(16).unit).release();
  s.marks = CodedMarkSheet().release();
  s.scratch32 = CreatePackedDib8(32, 32, CodedColours());
  s.scratch16 = CreatePackedDib8(16, 16, CodedColours());
  PackedDibPtr small(CreatePackedDib8(120, 12, CodedColours()));
  for (int n = 1; n <= 10; ++n) Put(small.get(), 12 * (n - 1), 0, static_cast<BYTE>(n));
  s.smallMarks = DibToBitmap(small.get(), nullptr, DIB_RGB_COLORS);
  UseMapSheets(s);
}

PackedDibPtr CodedStrip(int tiles) {
  PackedDibPtr dib(CreatePackedDib8(3 * tiles, 3, CodedColours()));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3 * tiles; ++x) Put(dib.get(), x, y, static_cast<BYTE>(1 + x / 3));
  }
  return dib;
}
