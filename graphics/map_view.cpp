/*
 * Composes the visible part of the map in an 8-bit memory bitmap, from which painting copies
 * rectangles to the window. A full redraw notes the drawn area, copies that part of the map image,
 * lays units, marks and overlays over it from the cell view records, and ends with the labels. A
 * single cell is redrawn by first restoring its hexagon from the map image. One shared record
 * holds the buffer, and drawing does nothing until its pixels exist. Positions come from the view
 * geometry, which must be current before a redraw.
 */
#include "graphics/map_view.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/blit.h"
#include "graphics/draw_host.h"
#include "graphics/map_image.h"
#include "graphics/map_labels.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/tables.h"

namespace {

// The pixels belong to the bitmap and go with it. The original is the bitmap the DC was created
// with, kept so that it can be put back before ours is deleted.
struct BackBuffer {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ original = nullptr;
  BITMAPINFOHEADER header{};
  BYTE* pixels = nullptr;
  bool topDown = false;
};
BackBuffer g_back;
// Read when a buffer DC is created, so a change has no effect until the present DC has been
// deleted.
int g_recommendedTopDown = 0;

// Any cell size other than 32 is drawn as 16.
int CellSize() { return GetViewGeometry()->cellSize == 32 ? 32 : 16; }
bool Big() { return CellSize() == 32; }

bool Ready() { return g_back.pixels && GetMapImage(); }

// A rectangle of a sheet keyed into the back buffer; nothing unless it lies wholly on the sheet.
void PutFromSheet(const PackedDib* sheet, int sx, int sy, int width, int height, int vx, int vy, BYTE key) {
  if (!g_back.pixels || !sheet || sx < 0 || sy < 0 || sx + width > sheet->biWidth ||
      sy + height > std::abs(sheet->biHeight)) {
    return;
  }
  BlitDib(&g_back.header, g_back.pixels, vx, vy, width, height, DibPixels(sheet), sheet, sx, sy, key, 1);
}

void PutMark(MarkKind kind, int index, int vx, int vy, BYTE key = TRANSPARENT_INDEX_ZERO) {
  MarkRect r{};
  if (!MarkSource(kind, CellSize(), index, r)) return;
  PutFromSheet(GetMapSheets().marks, r.x, r.y, r.width, r.height, vx, vy, key);
}

bool InActionPhase() { return GetGameState()->phase == PHASE_ACTION; }

// The unit and its marks of a cell whose record is up to date.
void DrawUnitAndMarks(const CellViewRecord& v, int vx, int vy) {
  // Strength stays 0 for a cell without a unit, which suppresses the digit; the other marks follow
  // the flags alone.
  u16 strength = 0;
  if (v.weapon != NO_INDEX) {
    DrawUnitAt(vx, vy, v.weapon, v.nation, v.flags);
    strength = v.strength;
  }
  PutHexUnitMarks(vx, vy, strength, v.flags & CELLVIEW_CARRIES, v.flags & CELLVIEW_HOLDS, v.flags & CELLVIEW_ACTED);
}

}  // namespace

HDC CreateMapBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (!g_back.dc) {
    g_back.dc = CreateCompatibleDC(nullptr);
    if (!g_back.dc) return nullptr;
    g_back.topDown = g_recommendedTopDown != 0;
  }
  // BITMAPINFO declares a single colour, so the storage is sized by hand for 256.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  BITMAPINFOHEADER& h = bi->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = g_back.topDown ? -height : height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  h.biClrUsed = h.biClrImportant = 256;
  // The bitmap takes its colours when it is created. The map view table must be filled before
  // this, and later changes to it need a new buffer.
  std::memcpy(bi->bmiColors, GetMapViewColourTable(), 256 * sizeof(RGBQUAD));
  void* bits = nullptr;
  // The old bitmap is untouched until the new one exists, so a failed resize returns null but
  // leaves the former buffer in use.
  HBITMAP bitmap = CreateDIBSection(g_back.dc, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return nullptr;
  HGDIOBJ previous = SelectObject(g_back.dc, bitmap);
  // The first selection hands back the DC's own bitmap; later ones hand back our previous bitmap,
  // which must not replace it.
  if (!g_back.original) g_back.original = previous;
  // Deleted only after the new bitmap took its place, because a bitmap cannot be deleted while
  // selected into a DC.
  if (g_back.bitmap) DeleteObject(g_back.bitmap);
  g_back.bitmap = bitmap;
  g_back.header = h;
  // Rows are padded to a multiple of four bytes: a width of 101 takes 104 bytes a row.
  g_back.header.biSizeImage = static_cast<DWORD>(((width + 3) & ~3) * height);
  g_back.pixels = static_cast<BYTE*>(bits);
  std::memset(g_back.pixels, 0, g_back.header.biSizeImage);
  return g_back.dc;
}

// A DC other than the back buffer's is ignored. Selecting the original bitmap first frees ours for
// deletion.
void DeleteBackBufferDC(HDC dc) {
  if (!dc || dc != g_back.dc) return;
  if (g_back.original) SelectObject(g_back.dc, g_back.original);
  if (g_back.bitmap) DeleteObject(g_back.bitmap);
  DeleteDC(g_back.dc);
  g_back = BackBuffer{};
}

void DestroyMapBackBuffer() {
  DeleteBackBufferDC(g_back.dc);
  FreeMapImage();
}

HDC GetBackBufferDC() { return g_back.dc; }
BITMAPINFOHEADER* GetBackBufferHeader() { return g_back.pixels ? &g_back.header : nullptr; }
BYTE* GetBackBufferPixels() { return g_back.pixels; }
void SetRecommendedRowOrder(int topDown) { g_recommendedTopDown = topDown ? 1 : 0; }

// The half-cell shift follows the distance from the scroll row, not the map row as in the map
// image; the two agree while the scroll row is even. At 32 pixels with the origin at column 2, row
// 4, cell (5, 7) has dy = 3 and vx = 96 + 16 = 112. The row just above the origin, dy = -1, is
// shifted as well.
void CellToView(int x, int y, int* vx, int* vy) {
  const MapViewGeometry& g = *GetViewGeometry();
  int s = CellSize(), dy = y - g.scrollRow;
  if (vx) *vx = (x - g.scrollColumn) * s + ((dy & 1) ? s / 2 : 0);
  if (vy) *vy = dy * static_cast<int>(g.rowPitch);
}

void SetDrawnArea() {
  MapViewGeometry& g = *GetViewGeometry();
  g.drawnColumn = g.scrollColumn;
  g.drawnRow = g.scrollRow;
  // One more than the visible count, for cells cut by the right and bottom edges.
  g.drawnColumns = g.visibleColumns + 1;
  g.drawnRows = g.visibleRows + 1;
  g.drawnUnused1 = g.drawnUnused2 = 0;
  g.drawnPixelWidth = g.drawnColumns * g.columnPitch;
  g.drawnPixelHeight = g.drawnRows * g.rowPitch;
}

void RenderMapView() {
  const PackedDib* image = GetMapImage();
  if (!image || !g_back.pixels) return;
  SetDrawnArea();
  const MapViewGeometry& g = *GetViewGeometry();
  int width = g_back.header.biWidth, height = std::abs(g_back.header.biHeight);
  int sx = g.scrollColumn * CellSize(), sy = g.scrollRow * static_cast<int>(g.rowPitch);
  // Where the view runs past the image the copy leaves pixels unwritten, and without clearing they
  // would show the previous redraw.
  if (sx + width > image->biWidth || sy + height > std::abs(image->biHeight)) {
    std::memset(g_back.pixels, 0, g_back.header.biSizeImage);
  }
  BlitDib(&g_back.header, g_back.pixels, 0, 0, width, height, DibPixels(image), image, sx, sy, 0, 0);
  DrawWholeMap();
  // Labels come last so that they lie over the units and marks.
  RebuildMapLabels(g_back.dc);
}

void PaintMapView(HDC dc, const RECT& r) {
  if (!dc || !g_back.dc) return;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, g_back.dc, r.left, r.top, SRCCOPY);
}

void DrawWholeMap() {
  if (!Ready()) return;
  UpdateCellViewRecords();
  const MapViewGeometry& g = *GetViewGeometry();
  const int s = CellSize(), pitch = static_cast<int>(g.rowPitch);
  // The border catches shifted and overlapping cells at the edges. With drawn column 10 and 21
  // drawn columns, the loop covers 9 to 31, clipped to the map.
  const int firstColumn = std::max(0, g.drawnColumn - 1), firstRow = std::max(0, g.drawnRow - 1);
  const int lastColumn = std::min<int>(MAP_SIZE - 1, g.drawnColumn + static_cast<int>(g.drawnColumns));
  const int lastRow = std::min<int>(MAP_SIZE - 1, g.drawnRow + static_cast<int>(g.drawnRows));
  const bool candidates = GetCandidateMarksShown() != 0;
  for (int y = firstRow; y <= lastRow; ++y) {
    const int dy = y - g.drawnRow, vy = dy * pitch, shift = (dy & 1) ? s / 2 : 0;
    for (int x = firstColumn; x <= lastColumn; ++x) {
      const CellViewRecord& v = *GetCellViewRecord(x, y);
      const int vx = (x - g.drawnColumn) * s + shift;
      // Whatever is drawn later lies on top: the fog goes over the unit, and the move, candidate
      // and range marks over the fog.
      DrawUnitAndMarks(v, vx, vy);
      if (v.flags & CELLVIEW_ACTED) PutHexOverlayUnitFlag(vx, vy);
      if (!(v.flags & CELLVIEW_SEEN)) PutHexOverlayFog(vx, vy);
      if (v.flags & CELLVIEW_REACHABLE) PutHexOverlayMove(vx, vy);
      if ((v.flags & CELLVIEW_CANDIDATE) && candidates) PutHexOverlayCandidate(vx, vy);
      if (v.flags & CELLVIEW_EW_RANGE) PutHexOverlayRange(vx, vy);
    }
  }
}

void DrawMapCell(int x, int y) {
  if (!Ready() || !IsOnMap(x, y)) return;
  UpdateCellViewRecords();
  // Restoring the hexagon first wipes the old unit and marks, which keyed drawing alone would
  // leave showing through.
  RedrawHexFromImage(x, y);
  int vx, vy;
  // Counts from the scroll origin, while DrawWholeMap counts from the drawn origin. They match
  // only until the view scrolls without a full redraw.
  CellToView(x, y, &vx, &vy);
  const CellViewRecord& v = *GetCellViewRecord(x, y);
  DrawUnitAndMarks(v, vx, vy);
  if (!(v.flags & CELLVIEW_SEEN)) PutHexOverlayFog(vx, vy);
  if (v.flags & CELLVIEW_REACHABLE) PutHexOverlayMove(vx, vy);
  // Unlike the full redraw, this also holds the candidate mark back while input is blocked.
  if ((v.flags & CELLVIEW_CANDIDATE) && GetCandidateMarksShown() && !IsInputBlocked()) PutHexOverlayCandidate(vx, vy);
}

// Nations count from 1 and columns from 0, so nation 3 at 32 pixels starts at x = 64. A weapon or
// nation out of range draws nothing.
void DrawUnitAt(int vx, int vy, u16 weapon, u16 nation, int) {
  const int s = CellSize();
  const PackedDib* sheet = Big() ? GetMapSheets().unit32 : GetMapSheets().unit16;
  if (!sheet || weapon >= WEAPON_COUNT || nation < 1 || nation > UNIT_SHEET_COLUMNS) return;
  const WeaponRecord& w = GetWeaponTable()[weapon];
  const int top = UnitSheetTop(s, Big() ? w.icon32 : w.icon16);
  PutFromSheet(sheet, (nation - 1) * s, top, s, s, vx, vy, TRANSPARENT_INDEX_ZERO);
}

void RedrawHexFromImage(int x, int y) {
  const MapSheets& sheets = GetMapSheets();
  PackedDib* scratch = Big() ? sheets.scratch32 : sheets.scratch16;
  PackedDib* image = GetMapImage();
  MarkRect mask{};
  if (!Ready() || !scratch || !sheets.marks || !IsOnMap(x, y) || !MarkSource(MARK_HEX_MASK, CellSize(), 0, mask)) return;
  const int s = CellSize();
  int px, py, vx, vy;
  CellToPixel(x, y, &px, &py);
  CellToView(x, y, &vx, &vy);
  // The hexagon is cut out in a scratch picture first. The second copy skips index zero, so the
  // pixels around the hexagon do not reach the buffer.
  CopyThroughHexMask(scratch, 0, 0, s, s, image, px, py, sheets.marks, mask.x, mask.y, TRANSPARENT_INDEX_WHITE,
                     TRANSPARENT_INDEX_ZERO);
  BlitDib(&g_back.header, g_back.pixels, vx, vy, s, s, DibPixels(scratch), scratch, 0, 0, TRANSPARENT_INDEX_ZERO, 1);
}

void CopyAllHexesToBackBuffer() {
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) RedrawHexFromImage(x, y);
  }
}

void PutHexOverlayUnitFlag(int vx, int vy) { PutMark(MARK_ACTED, 0, vx + 2, vy + 16); }

void PutHexOverlayMove(int vx, int vy) {
  if (InActionPhase()) PutMark(MARK_MOVE, 0, vx, vy);
}

void PutHexOverlayRange(int vx, int vy) {
  if (InActionPhase()) PutMark(MARK_RANGE, 0, vx, vy);
}

// Keyed on white rather than zero, so the mark's index-zero pixels are drawn here.
void PutHexOverlayFog(int vx, int vy) { PutMark(MARK_FOG, 0, vx, vy, TRANSPARENT_INDEX_WHITE); }
void PutHexOverlayCandidate(int vx, int vy) { PutMark(MARK_CANDIDATE, 0, vx, vy); }
void PutHexOverlayCentre(int vx, int vy) { PutMark(MARK_CENTRE, 0, vx, vy); }

void PutHexUnitMarks(int vx, int vy, u16 strength, int carries, int holds, int acted) {
  if (!Big()) return;
  // The digits start at 1, so strength 10 uses index 9; 0 or anything above 10 shows none.
  if (strength >= 1 && strength <= 10 && GetDrawHost().OptionSwitch(OPT_COUNT)) PutMark(MARK_DIGIT, strength - 1, vx + 20, vy + 16);
  if (carries) PutMark(MARK_CARRY, 0, vx + 8, vy);
  // Same picture and place as for carries, so a unit with both looks like a unit with one.
  if (holds) PutMark(MARK_CARRY, 0, vx + 8, vy);
  if (acted) PutMark(MARK_ACTED, 0, vx + 2, vy + 16);
}
