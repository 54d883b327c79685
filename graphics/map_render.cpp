/*
 * Draws the map block's terrain twice, with 32-pixel and then 16-pixel hexes, and saves each
 * result as a bitmap in the program folder. A pass sets the hex size, binds its target and sheets,
 * fills the background, works out the coast pieces and then draws the cells. These steps hand
 * their data on through one shared state, so they depend on that order. Coast pieces are stored
 * per cell beforehand, while river and road joins are worked out from the cells as each hex is
 * drawn. The map block must stay allocated until the second pass ends.
 */
#include "graphics/map_render.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/blit.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "model/file_io.h"
#include "model/files.h"
#include "model/hex.h"
#include "model/map_block.h"
#include "support/program_folder.h"
#include "win/kernel.h"

namespace {

// The image pointers are borrowed: during a load they point at locals of LoadMapAndRender, which
// clears them after each pass. The overlap is a quarter of the size, and SetHexSize changes the
// two together.
struct RenderState {
  int size = 32;
  int overlap = 8;
  DibImage* target = nullptr;
  DibImage* terrain = nullptr;
  DibImage* coast = nullptr;
  DibImage* road32 = nullptr;
  DibImage* road16 = nullptr;
  int hexFrame = 0;
  // Piece numbers in both layers start at 1, so that 0 can mean no piece.
  u16 coastLayer[MAP_CELLS][MAP_LAYER_ENTRIES] = {};
  u16 decorationLayer[MAP_CELLS][MAP_LAYER_ENTRIES] = {};
};
RenderState g_render;

const MapCell* BlockCells() {
  u8* block = GetMapBlock();
  return block ? reinterpret_cast<const MapCell*>(block + IMAGE_CELLS_AT) : nullptr;
}

// The cell is copied out because the block is plain bytes behind a cast pointer. The position is
// not checked here; callers pass cells on the map.
u16 TerrainAt(const MapCell* cells, int x, int y) {
  MapCell cell;
  std::memcpy(&cell, cells + y * MAP_SIZE + x, sizeof cell);
  return cell.terrain;
}

// Rivers do not count as water, so a water cell gets a coast piece towards a river cell too.
bool IsWater(unsigned t) { return t == 4 || t == 5 || t == 6 || t == 9; }
bool IsRiver(unsigned t) { return t == 7 || t == 8; }

// One S x S cell of a sheet at the hex; a cell outside the sheet draws nothing.
void PutCell(const DibImage* sheet, int x, int y, int column, int row) {
  int s = g_render.size;
  // The whole-number division also refuses a partial cell at the sheet's right or bottom edge.
  if (!sheet || column < 0 || row < 0 || column >= sheet->GetDIBWidth() / s || row >= sheet->GetDIBHeight() / s) return;
  QmDIBitBlt(g_render.target, x, y, s, s, sheet, column * s, row * s, TRANSPARENT_INDEX_ZERO);
}

// The neighbour in list direction d (SE, E, NE, NW, W, SW) with the edge check.
bool Neighbour(int x, int y, unsigned d, int& nx, int& ny) {
  // Works on copies, so nx and ny stay untouched when there is no neighbour.
  u16 ux = static_cast<u16>(x), uy = static_cast<u16>(y);
  if (!GetNeighbourCell(ux, uy, d)) return false;
  nx = ux;
  ny = uy;
  return true;
}

// Road bits NE, E, SE, NW, W, SW as the join mask's edges.
constexpr int kRoadWeights[6] = {16, 8, 4, 32, 1, 2};

}  // namespace

u16* GetCoastLayer() { return &g_render.coastLayer[0][0]; }
u16* GetDecorationLayer() { return &g_render.decorationLayer[0][0]; }
void SetMapRenderHexFrame(int on) { g_render.hexFrame = on ? 1 : 0; }
int GetMapRenderHexFrame() { return g_render.hexFrame; }

void SetHexSize(int size) {
  g_render.size = size == 32 ? 32 : 16;
  g_render.overlap = g_render.size / 4;
}

int GetHexSize() { return g_render.size; }
DibImage* GetRenderTarget() { return g_render.target; }

void SetRenderSheets(DibImage* target, DibImage* terrain, DibImage* coast, DibImage* road32, DibImage* road16) {
  g_render.target = target;
  g_render.terrain = terrain;
  g_render.coast = coast;
  g_render.road32 = road32;
  g_render.road16 = road16;
}

// Odd rows shift right by half a hex and rows overlap by a quarter. At size 32, column 3 of row 5
// lies at x = 96 + 16 = 112 and y = 5 * 24 = 120.
void HexToPixel(int column, int row, int* x, int* y) {
  int s = g_render.size;
  if (x) *x = column * s + ((row & 1) ? s / 2 : 0);
  if (y) *y = row * (s - g_render.overlap);
}

void ComputeCoastPieces() {
  // Decoration pieces stored before this call are lost, so they must be set after it and before
  // the hexes are drawn.
  std::memset(g_render.decorationLayer, 0, sizeof g_render.decorationLayer);
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) ComputeCoastPiecesAt(x, y);
  }
}

void ComputeCoastPiecesAt(int x, int y) {
  if (!IsOnMap(x, y)) return;
  u16* coast = g_render.coastLayer[y * MAP_SIZE + x];
  // Entries 6 to 11 are neither cleared nor computed here, yet DrawHex draws them as well.
  std::fill(coast, coast + 6, u16{0});
  const MapCell* cells = BlockCells();
  if (!cells || !IsWater(TerrainAt(cells, x, y))) return;
  for (unsigned d = 0; d < 6; ++d) {
    int nx, ny;
    if (!Neighbour(x, y, d, nx, ny)) continue;
    u16 t = TerrainAt(cells, nx, ny);
    // Turns list direction into piece number: SE (0) gives 3 and W (4) gives 1. Terrain 31 gets no
    // shore, nor does the edge of the map.
    if (!IsWater(t) && t != 31) coast[d] = static_cast<u16>((d + 2) % 6 + 1);
  }
}

void RenderAllHexes() {
  if (!BlockCells()) return;
  for (int row = 0; row < MAP_SIZE; ++row) {
    for (int column = 0; column < MAP_SIZE; ++column) DrawHex(column, row);
  }
}

// Draws from the bottom up: tile, decoration, coast, river, road. Terrain 0 skips the first four,
// but its roads are still drawn.
void DrawHex(int column, int row) {
  const MapCell* cells = BlockCells();
  if (!cells || !IsOnMap(column, row)) return;
  MapCell cell;
  std::memcpy(&cell, cells + row * MAP_SIZE + column, sizeof cell);
  int x, y;
  HexToPixel(column, row, &x, &y);
  bool framed = g_render.hexFrame != 0;
  const DibImage* road = g_render.size == 32 ? g_render.road32 : g_render.road16;
  const u16* coast = g_render.coastLayer[row * MAP_SIZE + column];
  const u16* decoration = g_render.decorationLayer[row * MAP_SIZE + column];
  unsigned t = cell.terrain;
  if (t != 0) {
    SheetCell tile{};
    if (TerrainTileCell(t, framed, tile)) PutCell(g_render.terrain, x, y, tile.column, tile.row);
    // Counting down leaves entry 0 on top where pieces overlap.
    for (int k = MAP_LAYER_ENTRIES - 1; k >= 0; --k) {
      // Twelve pieces to a sheet row: piece 14 is column 1 of row 1.
      if (int v = decoration[k]) PutCell(g_render.coast, x, y, (v - 1) % 12, (v - 1) / 12);
    }
    for (int k = MAP_LAYER_ENTRIES - 1; k >= 0; --k) {
      if (int v = coast[k]) PutCell(g_render.coast, x, y, v - 1, framed ? 1 : 0);
    }
  }
  if (IsRiver(t)) {
    int mask = 0, rivers = 0, waters = 0;
    unsigned lastRiver = 0, lastWater = 0;
    for (unsigned d = 0; d < 6; ++d) {
      int nx, ny;
      if (!Neighbour(column, row, d, nx, ny)) continue;
      u16 n = TerrainAt(cells, nx, ny);
      if (IsRiver(n)) {
        mask |= 1 << ((d + 2) % 6);
        ++rivers;
        lastRiver = d;
      } else if (IsWater(n)) {
        ++waters;
        lastWater = d;
      }
    }
    // A river with a single river neighbour needs a second end. It runs to the water if exactly
    // one neighbour is water, otherwise straight across: a river to the E (1) sets bit 3, the
    // opposite edge is (1 + 5) % 6 = 0, W, and the mask is 9. With no river neighbour the mask
    // stays 0.
    if (rivers == 1) mask |= 1 << (waters == 1 ? (lastWater + 2) % 6 : (lastRiver + 5) % 6);
    PutCell(g_render.terrain, x, y, 0, framed ? 2 : 0);
    // The mask is itself the column of the road sheet, 0 to 63.
    PutCell(road, x, y, mask, (t == 8 ? ROADROW_DEEP_RIVER : ROADROW_RIVER) + (framed ? ROADROW_FRAMED : 0));
  }
  if (cell.roads != 0) {
    int mask = 0;
    for (int bit = 0; bit < 6; ++bit) {
      // Bits 1 (E) and 4 (W) add up to 8 + 1 = 9, the same column as a straight river from E to W.
      if (cell.roads & (1 << bit)) mask += kRoadWeights[bit];
    }
    // Bits beyond the six joins name no edge.
    if (mask) PutCell(road, x, y, mask, ROADROW_ROAD + (framed ? ROADROW_FRAMED : 0));
  }
}

int LoadMapAndRender(HWND window, const char* path, int wholeImage) {
  const std::string folder = GetProgramFolder();
  const std::string images[2] = {folder + MAP_IMAGE_FILES[0], folder + MAP_IMAGE_FILES[1]};
  for (const std::string& image : images) DeleteFile(image.c_str());
  // Must come before the master palette is used below, since this fills it from the terrain sheet.
  InitPalettes(window);
  // Once this succeeds, each way out of the function has to free the block.
  if (!AllocMapBlock()) return 0;
  std::memset(g_render.coastLayer, 0, sizeof g_render.coastLayer);
  std::memset(g_render.decorationLayer, 0, sizeof g_render.decorationLayer);
  if (!path || !ReadMapBlock(GetMapBlock(), path, wholeImage ? 2 : 0)) {
    FreeMapBlock();
    return 0;
  }
  const RGBQUAD* master = GetMasterPalette();
  // The background: the master colour nearest to white.
  const BYTE white = NearestWhite(master);
  DibImage terrain32((folder + "ter32.bmp").c_str()), terrain16((folder + "ter16.bmp").c_str());
  DibImage coast32("Beach_32.bmp"), coast16("Beach_16.bmp");
  DibImage road32((folder + "Road_32.bmp").c_str()), road16((folder + "Road_16.bmp").c_str());
  // A sheet its layout cannot be read from would leave the images without terrain.
  struct Sheet {
    const DibImage& image;
    std::string name;
    int columns, rows, size;
  };
  const Sheet sheets[] = {{terrain32, folder + "ter32.bmp", TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, 32},
                          {terrain16, folder + "ter16.bmp", TERRAIN_SHEET_COLUMNS, TERRAIN_SHEET_ROWS, 16},
                          {coast32, "Beach_32.bmp", COAST_SHEET_COLUMNS, COAST_SHEET_ROWS, 32},
                          {coast16, "Beach_16.bmp", COAST_SHEET_COLUMNS, COAST_SHEET_ROWS, 16},
                          {road32, folder + "Road_32.bmp", ROAD_SHEET_COLUMNS, ROAD_SHEET_ROWS, 32},
                          {road16, folder + "Road_16.bmp", ROAD_SHEET_COLUMNS, ROAD_SHEET_ROWS, 16}};
  for (const Sheet& sheet : sheets) {
    const BITMAPINFO* info = sheet.image.GetDIBInfo();
    if (!info) {
      ReportFileProblem(sheet.name.c_str(), "cannot be read");
      FreeMapBlock();
      return 0;
    }
    if (!SheetFits(sheet.name.c_str(), info->bmiHeader.biBitCount, sheet.image.GetDIBWidth(),
                   sheet.image.GetDIBHeight(), sheet.columns * sheet.size, sheet.rows * sheet.size)) {
      FreeMapBlock();
      return 0;
    }
  }
  int written = 0;
  for (int pass = 0; pass < 2; ++pass) {
    int size = pass == 0 ? 32 : 16;
    DibImage target;
    // The extra half hex holds the shift of odd rows and the extra quarter the foot of the last
    // row: 64 * 32 + 16 = 2064 by 64 * 24 + 8 = 1544.
    if (!target.CreateBlankDIB(window, 64 * size + size / 2, 64 * (size - size / 4) + size / 4, master)) break;
    SetHexSize(size);
    // Both road sheets are bound in either pass because DrawHex picks one by hex size; terrain and
    // coast have one slot each.
    SetRenderSheets(&target, pass == 0 ? &terrain32 : &terrain16, pass == 0 ? &coast32 : &coast16, &road32, &road16);
    target.FillDIB(white);
    ComputeCoastPieces();
    RenderAllHexes();
    // The target dies at the end of this round, so the state lets go of it before saving can leave
    // the loop.
    SetRenderSheets(nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!SaveBitmapFile(images[pass].c_str(), target.GetDIBHandle(), master)) break;
    ++written;
  }
  FreeMapBlock();
  if (written == 2) return 1;
  // The two images are kept as a pair: if one failed, the other is removed too.
  for (const std::string& image : images) DeleteFile(image.c_str());
  return 0;
}
