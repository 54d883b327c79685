/*
 * Keeps one 8-bit picture of the map in memory and paints site tiles over its terrain.
 * BuildMapImage drops the old picture, loads the one for the view's cell size and paints the tiles
 * of the whole map; later changes of a single cell go through DrawTerrainCell or
 * DrawCapitalAsCity. Both ways end in PutTile, which does nothing without a picture. The tile size
 * is read from the view geometry at each call, so a change of cell size needs a rebuild before
 * more tiles are painted.
 */
#include "graphics/map_image.h"

#include <algorithm>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/draw_host.h"
#include "graphics/map_render.h"
#include "graphics/map_view.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/tables.h"
#include "support/program_folder.h"

namespace {

PackedDib* g_image = nullptr;

int CellSize() { return GetViewGeometry()->cellSize == 32 ? 32 : 16; }

const PackedDib* TerrainSheet() {
  return CellSize() == 32 ? GetMapSheets().terrain32 : GetMapSheets().terrain16;
}

// One cell of the zoom's terrain sheet, keyed with 0, into the image at the cell's map position.
void PutTile(int x, int y, bool found, const SheetCell& cell) {
  // The cell is taken by reference because callers fill it in the same call that passes it. The
  // arguments may be evaluated in either order; a copy could be made before the lookup had written
  // to it.
  const PackedDib* sheet = TerrainSheet();
  if (!found || !g_image || !sheet) return;
  int s = CellSize(), px, py;
  CellToPixel(x, y, &px, &py);
  // Sheet cells are counted in tiles: column 3, row 2 at 32 pixels starts at 96, 64.
  BlitSheetCellKeyed(g_image, px, py, s, s, sheet, cell.column * s, cell.row * s, 0, 0, TRANSPARENT_INDEX_ZERO);
}

const SiteRecord* DestroyedSiteOn(const MapCell& cell) {
  if (cell.site >= SITE_COUNT) return nullptr;
  const SiteRecord& s = GetSiteTable()[cell.site];
  // A record of type NO_INDEX is not a ruin, even with durability 0.
  return s.type != NO_INDEX && s.durability == 0 ? &s : nullptr;
}

// A site kind's cell of nobody (owner 10) is drawn in nobody's tiles too: the map image holds no
// tile for any site kind, so skipping it would leave a hole in the map.
void PaintCell(int x, int y) {
  const MapCell& cell = *GetMapCell(x, y);
  if (cell.terrain < SITE_TYPE_FIRST || cell.terrain > SITETYPE_BRIDGE) return;
  const bool framed = GetMapRenderHexFrame() != 0;
  const bool ruined = DestroyedSiteOn(cell) != nullptr;
  SheetCell tile{};
  if (cell.terrain == SITETYPE_PORT) {
    // Water on bits 0 and 1 gives mask 3, which is port piece 1.
    unsigned piece = static_cast<unsigned>(GetLinkTileOrigin(GetLinkNeighbourMask(x, y)));
    PutTile(x, y, PortPieceCell(cell.owner, piece, tile), tile);
    // The ruin goes on last, and its pixels of index 0 let the site tile below show through.
    if (ruined) PutTile(x, y, RuinedPortCell(piece, tile), tile);
  } else if (cell.terrain == SITETYPE_BRIDGE) {
    PutTile(x, y, BridgeTileCell(cell.owner, framed, tile), tile);
    if (ruined) PutTile(x, y, RuinedBridgeCell(cell.owner, framed, tile), tile);
  } else {
    PutTile(x, y, SiteTileCell(cell.terrain, cell.owner, tile), tile);
    if (ruined) PutTile(x, y, RuinedSiteCell(cell.terrain, tile), tile);
  }
}

}  // namespace

PackedDib* LoadMapImageFile(int cellSize) {
  std::string path = std::string(GetProgramFolder()) + MAP_IMAGE_FILES[cellSize == 32 ? 0 : 1];
  PackedDib* dib = LoadDib(path.c_str(), 1);
  if (dib && dib->biBitCount == 8) {
    RemapDIBPalette(dib);
    return dib;
  }
  // A picture that loaded with a depth other than 8 bits ends here too and has to be released.
  FreeDib(dib);
  GetGameHost().MessageBox("テンポラリーファイル作成に失敗しました。強制終了します。", GetDrawHost().ProgramTitle().c_str(),
                           HOST_MB_OK);
  GetDrawHost().QuitWithoutSaving();
  return nullptr;
}

void BuildMapImage() {
  ShowWaitCursor(1);
  FreeMapImage();
  g_image = LoadMapImageFile(CellSize());
  if (g_image) {
    CopyAllHexesToBackBuffer();
    PaintOwnedTiles();
  }
  ShowWaitCursor(0);
}

void FreeMapImage() {
  FreeDib(g_image);
  g_image = nullptr;
}

PackedDib* GetMapImage() { return g_image; }

void PaintOwnedTiles() {
  if (!g_image) return;
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) PaintCell(x, y);
  }
}

void DrawTerrainCell(int x, int y) {
  if (IsOnMap(x, y)) PaintCell(x, y);
}

void DrawCapitalAsCity(int x, int y) {
  if (!IsOnMap(x, y)) return;
  SheetCell tile{};
  PutTile(x, y, SiteTileCell(SITETYPE_LARGE_CITY, 0, tile), tile);
  if (DestroyedSiteOn(*GetMapCell(x, y))) PutTile(x, y, RuinedSiteCell(SITETYPE_LARGE_CITY, tile), tile);
}

int GetLinkNeighbourMask(int x, int y) {
  if (!IsOnMap(x, y)) return -1;
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(static_cast<u16>(x), static_cast<u16>(y), around);
  // The first kind with a neighbour decides alone, so bits of two kinds are not mixed: kind 9 at
  // bit 1 and shallow sea at bits 2 and 3 give mask 2.
  for (u16 water : {u16{9}, u16{TERRAIN_SHALLOW_SEA}, u16{TERRAIN_SHOAL}, u16{4}}) {
    int mask = 0;
    for (int d = 0; d < HEXDIR_COUNT; ++d) {
      if (around[d].terrain == water) mask |= 1 << d;
    }
    if (mask) return mask;
  }
  return -1;
}

int GetLinkTileOrigin(int mask) {
  // Row n lists the masks of piece n + 1, and -2 only fills up a row, as negative masks have
  // already returned. Mask 12 gives piece 2, mask 6 piece 3, and an unlisted mask such as 5 piece
  // 0.
  static constexpr int kPieces[3][9] = {{1, 2, 3, 7, 35, 39, 47, 51, 55},
                                        {8, 12, 24, 28, 30, 56, 62, 70, -2},
                                        {4, 6, 14, 15, 31, -2, -2, -2, -2}};
  if (mask < 0) return 0;
  for (int piece = 0; piece < 3; ++piece) {
    if (std::find(std::begin(kPieces[piece]), std::end(kPieces[piece]), mask) != std::end(kPieces[piece])) {
      return piece + 1;
    }
  }
  return 0;
}
