/*
 * Edits the cells, sites and place names of the map block in place and keeps the renderer's
 * picture in step. Mouse points are turned into cells and handled by the current tool: paint,
 * erase and pick act on the press, while line, rectangle and copy store a corner at the press and
 * act on the release. Painting, erasing and pasting all end in one routine that also makes or
 * removes site records and redraws. Roads laid along a line are written separately, on both cells
 * of each step. The records are found through the block at each use, and without a block the edits
 * do nothing.
 */
#include "graphics/map_editor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/map_render.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/view_geometry.h"
#include "model/files.h"
#include "model/hex.h"
#include "model/map_block.h"
#include "model/unit_types.h"
#include "win/text.h"

namespace {

// Indexed by the editor's directions 0 to 5, in step with kEditorDx and kEditorDy. Opposite
// directions are three apart, such as W at 0 and E at 3, and ConnectRoad relies on that.
constexpr u16 kRoadBitOf[6] = {ROAD_W, ROAD_SW, ROAD_SE, ROAD_E, ROAD_NE, ROAD_NW};
// Lies beyond every map coordinate, so it can stand for no press waiting for its release.
constexpr u16 NO_CORNER = 65535;

struct EditorState {
  int tool = EDITTOOL_PAINT;
  u16 terrain = TERRAIN_PLAIN, owner = NO_NATION, roads = 0;
  u16 cornerX = NO_CORNER, cornerY = NO_CORNER;
  bool autoJoin = true;
  // One byte per cell, set by each redraw of its hexagon.
  u8 dirty[MAP_CELLS] = {};
  std::vector<u16> copy;  // three words per cell, row by row
  int copyWidth = 0, copyHeight = 0;
  // Filled by CountEditorSites alone; painting does not keep it up to date.
  u16 counts[NATION_COUNT][SITE_TYPE_COUNT] = {};
};
EditorState g_editor;

MapCell* Cells() {
  u8* block = GetMapBlock();
  return block ? reinterpret_cast<MapCell*>(block + IMAGE_CELLS_AT) : nullptr;
}
SiteRecord* Sites() {
  u8* block = GetMapBlock();
  return block ? reinterpret_cast<SiteRecord*>(block + IMAGE_SITES_AT) : nullptr;
}
// The place name functions all get their record here, so a bad index or a missing block reaches
// them as null.
PlaceNameRecord* PlaceName(int index) {
  u8* block = GetMapBlock();
  if (!block || index < 0 || index >= PLACE_NAME_COUNT) return nullptr;
  return reinterpret_cast<PlaceNameRecord*>(block + IMAGE_PLACE_NAMES_AT) + index;
}

// The hexagon of a cell in the renderer's target white again, then the cell drawn into it.
void RedrawHex(int x, int y) {
  DibImage* target = GetRenderTarget();
  if (target) {
    RGBQUAD colours[256] = {};
    target->GetDIBPaletteEntries(0, 256, colours);
    const BYTE white = NearestWhite(colours);
    const int s = GetHexSize();
    int px, py;
    HexToPixel(x, y, &px, &py);
    for (int ly = 0; ly < s; ++ly) {
      for (int lx = 0; lx < s; ++lx) {
        // The square also holds corners that belong to neighbouring hexagons; whitening those
        // would damage pictures that are not redrawn here.
        if (!IsInsideHex(s, lx, ly)) continue;
        // A null address skips the pixel, which clips a hexagon lying partly outside the picture.
        if (BYTE* p = target->GetDIBPixelAddress(px + lx, py + ly)) *p = white;
      }
    }
  }
  DrawHex(x, y);
  g_editor.dirty[y * MAP_SIZE + x] = 1;
}

bool NeighbourOf(int x, int y, int d, int& nx, int& ny) {
  // The column step depends on whether the row is odd or even, because alternate rows are shifted.
  // Off the map nx and ny are still set, so callers must look at the result.
  nx = x + kEditorDx[y & 1][d];
  ny = y + kEditorDy[d];
  return IsOnMap(nx, ny);
}

void RemoveSite(MapCell& cell) {
  SiteRecord* sites = Sites();
  if (cell.site < SITE_COUNT && sites) {
    SiteRecord& s = sites[cell.site];
    std::memset(&s, 0, sizeof s);
    // Marks the record as free for NewSite. Zeroing alone would leave type 0, which counts as in
    // use.
    s.type = NO_INDEX;
    s.owner = NO_NATION;
    s.x = s.y = NO_CELL;
  }
  cell.site = NO_INDEX;
}

// A new site of a type on a cell, from its site-type row; 65535 when every record is in use.
u16 NewSite(u16 type, u16 owner, int x, int y) {
  SiteRecord* sites = Sites();
  const SiteTypeRecord* row = GetSiteTypeRow(type);
  if (!sites || !row) return NO_INDEX;
  for (u16 i = 0; i < SITE_COUNT; ++i) {
    SiteRecord& s = sites[i];
    // The first free record is taken, so a number given up by RemoveSite can be used again by a
    // later site.
    if (s.type != NO_INDEX) continue;
    std::memset(&s, 0, sizeof s);
    s.type = type;
    s.owner = owner;
    s.x = static_cast<u16>(x);
    s.y = static_cast<u16>(y);
    for (int k = 0; k < LAYER_COUNT; ++k) s.params[k] = row->params[k];
    s.flags = row->flags;
    s.capacity = row->capacity;
    s.kinds = row->kinds;
    for (u16& stock : s.stock) stock = NO_INDEX;
    s.income = row->income;
    s.durability = row->durability;
    s.capturePoints = row->capture;
    return i;
  }
  return NO_INDEX;
}

void Paint(int x, int y, u16 terrain, u16 owner, u16 roads, bool erasing) {
  MapCell* cells = Cells();
  if (!cells || !IsOnMap(x, y) || terrain >= TERRAIN_COUNT || owner > NO_NATION) return;
  MapCell& cell = cells[y * MAP_SIZE + x];
  // Plain painting with roads 0 keeps the roads of the cell, and any other value replaces them.
  // Erasing writes the value even when it is 0: a cell with road bits 5 painted with 0 stays 5,
  // but erased with 0 becomes 0.
  const u16 newRoads = erasing || roads ? roads : cell.roads;
  // Must come before the terrain is overwritten, as the test reads the old kind. It also frees the
  // old record before NewSite looks for one, so a site can be repainted when every record is in
  // use.
  if (cell.terrain >= SITE_TYPE_FIRST) RemoveSite(cell);
  if (terrain < SITE_TYPE_FIRST) {
    // Both layers hold MAP_LAYER_ENTRIES words per cell, so a cell's run starts at its index times
    // that length.
    std::fill_n(GetCoastLayer() + (y * MAP_SIZE + x) * MAP_LAYER_ENTRIES, MAP_LAYER_ENTRIES, u16{0});
    std::fill_n(GetDecorationLayer() + (y * MAP_SIZE + x) * MAP_LAYER_ENTRIES, MAP_LAYER_ENTRIES, u16{0});
  }
  cell.terrain = terrain;
  cell.owner = owner;
  cell.roads = newRoads;
  cell.site = terrain >= SITE_TYPE_FIRST ? NewSite(terrain, owner, x, y) : NO_INDEX;
  if (g_editor.autoJoin) {
    // Runs after the new terrain is stored. The neighbours are worked out again too, since their
    // coast pieces depend on this cell.
    ComputeCoastPiecesAt(x, y);
    for (int d = 0; d < 6; ++d) {
      int nx, ny;
      if (!NeighbourOf(x, y, d, nx, ny)) continue;
      ComputeCoastPiecesAt(nx, ny);
      RedrawHex(nx, ny);
    }
  }
  RedrawHex(x, y);
}

// The cells from one cell to another, each step to the neighbour nearest the end.
std::vector<std::pair<int, int>> LineCells(int fx, int fy, int tx, int ty) {
  std::vector<std::pair<int, int>> out;
  if (!IsOnMap(fx, fy) || !IsOnMap(tx, ty)) return out;
  int x = fx, y = fy;
  out.push_back({x, y});
  // The walk ends at the target; the limit on the length guarantees an end even if a step brings
  // it no nearer.
  while ((x != tx || y != ty) && out.size() < 2 * MAP_SIZE + 2) {
    int best = -1, bestX = x, bestY = y;
    for (int d = 0; d < 6; ++d) {
      int nx, ny;
      if (!NeighbourOf(x, y, d, nx, ny)) continue;
      int distance = GetHexDistance(static_cast<u16>(nx), static_cast<u16>(ny), static_cast<u16>(tx), static_cast<u16>(ty));
      // The strict comparison gives a tie to the lowest direction number, so the same two ends
      // give the same line each time.
      if (best < 0 || distance < best) {
        best = distance;
        bestX = nx;
        bestY = ny;
      }
    }
    x = bestX;
    y = bestY;
    out.push_back({x, y});
  }
  return out;
}

void ClearCorner() { g_editor.cornerX = g_editor.cornerY = NO_CORNER; }

}  // namespace

// Resets the tool, the brush, the marks and the copy. The map itself and the last site counts are
// left alone.
void ResetMapEditor() {
  g_editor.tool = EDITTOOL_PAINT;
  g_editor.terrain = TERRAIN_PLAIN;
  g_editor.owner = NO_NATION;
  g_editor.roads = 0;
  g_editor.autoJoin = true;
  ClearCorner();
  std::memset(g_editor.dirty, 0, sizeof g_editor.dirty);
  g_editor.copy.clear();
  g_editor.copyWidth = g_editor.copyHeight = 0;
}

void SetEditorTool(int tool) {
  // Relies on EDITTOOL_PAINT being the lowest tool number and EDITTOOL_PICK the highest.
  if (tool < EDITTOOL_PAINT || tool > EDITTOOL_PICK) return;
  g_editor.tool = tool;
  // A press made with one tool must not be finished by the release of another.
  ClearCorner();
}
int GetEditorTool() { return g_editor.tool; }

// Values are stored unchecked; Paint refuses a terrain or owner out of range when they are used.
void SetEditorPaint(u16 terrain, u16 owner, u16 roads) {
  g_editor.terrain = terrain;
  g_editor.owner = owner;
  g_editor.roads = roads;
}

void GetEditorPaint(u16* terrain, u16* owner, u16* roads) {
  if (terrain) *terrain = g_editor.terrain;
  if (owner) *owner = g_editor.owner;
  if (roads) *roads = g_editor.roads;
}

void SetEditorAutoJoin(int on) { g_editor.autoJoin = on != 0; }

int EditorCellAt(int px, int py, int* x, int* y) {
  int cx, cy;
  HexUnderPixel(GetHexSize(), px, py, &cx, &cy);
  // The cell is handed out even when it lies off the map; only the result tells.
  if (x) *x = cx;
  if (y) *y = cy;
  return IsOnMap(cx, cy) ? 1 : 0;
}

void EditorClick(int px, int py) {
  int x, y;
  if (!EditorCellAt(px, py, &x, &y)) return;
  switch (g_editor.tool) {
    case EDITTOOL_PAINT: PaintCell(x, y, g_editor.terrain, g_editor.owner, g_editor.roads); break;
    case EDITTOOL_ERASE: Paint(x, y, g_editor.terrain, g_editor.owner, g_editor.roads, true); break;
    case EDITTOOL_PICK: {
      u32 code = InspectCell(x, y);
      // Terrain is the low byte and owner the next: 515 is terrain 3 with owner 2. The chosen road
      // bits stay as they were.
      g_editor.terrain = static_cast<u16>(code & 0xFF);
      g_editor.owner = static_cast<u16>(code >> 8);
      break;
    }
    default:
      g_editor.cornerX = static_cast<u16>(x);
      g_editor.cornerY = static_cast<u16>(y);
      break;
  }
}

void EditorRelease(int px, int py) {
  int x, y;
  const int tool = g_editor.tool;
  // Paint, erase and pick store no corner, so their releases end here, as does a drag that ends
  // off the map.
  if (g_editor.cornerX == NO_CORNER || !EditorCellAt(px, py, &x, &y)) {
    ClearCorner();
    return;
  }
  // Read before ClearCorner overwrites them.
  const int cx = g_editor.cornerX, cy = g_editor.cornerY;
  ClearCorner();
  if (tool == EDITTOOL_LINE) {
    // The road bits serve only as a switch here. The bits laid on each cell come from the
    // direction of each step.
    if (g_editor.roads) {
      LayRoad(cx, cy, x, y);
    } else {
      PaintLine(cx, cy, x, y);
    }
  } else if (tool == EDITTOOL_RECTANGLE) {
    PaintRectangle(cx, cy, x, y);
  } else if (tool == EDITTOOL_COPY) {
    // A click without a drag pastes when a copy is held. With nothing held, the same click copies
    // that one cell.
    if (cx == x && cy == y && !g_editor.copy.empty()) {
      PasteCells(x, y);
    } else {
      CopyCells(cx, cy, x, y);
    }
  }
}

void PaintCell(int x, int y, u16 terrain, u16 owner, u16 roads) {
  Paint(x, y, terrain, owner, roads, g_editor.tool == EDITTOOL_ERASE);
}

// Returns 0 and changes nothing when the two cells are not neighbours, which includes a cell
// paired with itself.
int ConnectRoad(int ax, int ay, int bx, int by) {
  MapCell* cells = Cells();
  if (!cells || !IsOnMap(ax, ay) || !IsOnMap(bx, by)) return 0;
  for (int d = 0; d < 6; ++d) {
    int nx, ny;
    if (!NeighbourOf(ax, ay, d, nx, ny) || nx != bx || ny != by) continue;
    cells[ay * MAP_SIZE + ax].roads |= kRoadBitOf[d];
    // The other cell gets the opposite direction, so both agree about the road: 1 (SW) on the
    // first gives 4 (NE) on the second.
    cells[by * MAP_SIZE + bx].roads |= kRoadBitOf[(d + 3) % 6];
    RedrawHex(ax, ay);
    RedrawHex(bx, by);
    return 1;
  }
  return 0;
}

void PaintLine(int fromX, int fromY, int toX, int toY) {
  for (auto [x, y] : LineCells(fromX, fromY, toX, toY)) PaintCell(x, y, g_editor.terrain, g_editor.owner, g_editor.roads);
}

void LayRoad(int fromX, int fromY, int toX, int toY) {
  auto cells = LineCells(fromX, fromY, toX, toY);
  // Joins each cell to the one before it, so five cells get four joins and a single cell gets
  // none.
  for (std::size_t i = 1; i < cells.size(); ++i) ConnectRoad(cells[i - 1].first, cells[i - 1].second, cells[i].first, cells[i].second);
}

void PaintRectangle(int x1, int y1, int x2, int y2) {
  if (!IsOnMap(x1, y1) || !IsOnMap(x2, y2)) return;
  // The corners may come in either order and are both included: (5, 2) and (3, 4) cover columns 3
  // to 5 and rows 2 to 4, nine cells.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) PaintCell(x, y, g_editor.terrain, g_editor.owner, g_editor.roads);
  }
}

void CopyCells(int x1, int y1, int x2, int y2) {
  MapCell* cells = Cells();
  if (!cells || !IsOnMap(x1, y1) || !IsOnMap(x2, y2)) return;
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  g_editor.copyWidth = std::abs(x2 - x1) + 1;
  g_editor.copyHeight = std::abs(y2 - y1) + 1;
  g_editor.copy.clear();
  for (int y = top; y < top + g_editor.copyHeight; ++y) {
    for (int x = left; x < left + g_editor.copyWidth; ++x) {
      const MapCell& c = cells[y * MAP_SIZE + x];
      // Site records are not copied. Pasting a site makes a fresh one from its type's row.
      g_editor.copy.insert(g_editor.copy.end(), {c.terrain, c.owner, c.roads});
    }
  }
}

void PasteCells(int x, int y) {
  if (!IsOnMap(x, y)) return;
  for (int j = 0; j < g_editor.copyHeight; ++j) {
    for (int i = 0; i < g_editor.copyWidth; ++i) {
      // With a width of 4, column 1 of row 2 starts at word (2 * 4 + 1) * 3 = 27.
      const u16* c = &g_editor.copy[static_cast<std::size_t>((j * g_editor.copyWidth + i) * 3)];
      // The copied road bits as they were, none kept from the cell beneath.
      Paint(x + i, y + j, c[0], c[1], c[2], true);
    }
  }
}

void RedrawDirtyHexes() {
  // The cells are gathered first and the marks cleared last, because RedrawHex marks every cell it
  // draws.
  std::vector<int> marked;
  for (int i = 0; i < MAP_CELLS; ++i) {
    if (g_editor.dirty[i]) marked.push_back(i);
  }
  for (int i : marked) RedrawHex(i % MAP_SIZE, i / MAP_SIZE);
  std::memset(g_editor.dirty, 0, sizeof g_editor.dirty);
}

int IsHexDirty(int x, int y) { return IsOnMap(x, y) ? g_editor.dirty[y * MAP_SIZE + x] : 0; }

u32 InspectCell(int x, int y) {
  MapCell* cells = Cells();
  if (!cells || !IsOnMap(x, y)) return NO_INDEX;
  const MapCell& c = cells[y * MAP_SIZE + x];
  return static_cast<u32>(c.terrain & 0xFF) | static_cast<u32>(c.owner & 0xFF) << 8;
}

void CountEditorSites() {
  std::memset(g_editor.counts, 0, sizeof g_editor.counts);
  SiteRecord* sites = Sites();
  if (!sites) return;
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    // These tests keep both subscripts inside the table, and records marked free fail on their
    // type.
    if (s.type >= SITE_TYPE_FIRST && s.type <= SITE_TYPE_LAST && s.owner >= 1 && s.owner <= NATION_COUNT) {
      ++g_editor.counts[s.owner - 1][s.type - SITE_TYPE_FIRST];
    }
  }
}

const u16 (*GetEditorSiteCounts())[SITE_TYPE_COUNT] { return g_editor.counts; }

int FindFreePlaceName() {
  for (int i = 0; i < PLACE_NAME_COUNT; ++i) {
    // A record counts as free by its x alone, which ClearPlaceName sets.
    if (PlaceNameRecord* r = PlaceName(i); r && r->x == NO_CELL) return i;
  }
  return -1;
}

int FindPlaceNameAt(int x, int y) {
  for (int i = 0; i < PLACE_NAME_COUNT; ++i) {
    if (PlaceNameRecord* r = PlaceName(i); r && r->x == x && r->y == y) return i;
  }
  return -1;
}

void ClearPlaceName(int index) {
  if (PlaceNameRecord* r = PlaceName(index)) {
    std::memset(r, 0, sizeof *r);
    r->word64 = NO_INDEX;
    // Needed after the zeroing, since (0, 0) is a real cell.
    r->x = r->y = NO_CELL;
  }
}

void GetPlaceName(int index, char* out) {
  if (!out) return;
  out[0] = 0;
  if (PlaceNameRecord* r = PlaceName(index)) {
    std::memcpy(out, r->name, sizeof r->name);
    // The stored name may fill its whole field, so out needs room for one byte more than that
    // field.
    out[sizeof r->name] = 0;
  }
}

void SetPlaceName(int index, const char* name) {
  PlaceNameRecord* r = PlaceName(index);
  if (!r || !name) return;
  // Clears the end of a longer old name and leaves the zero after the new one.
  std::memset(r->name, 0, sizeof r->name);
  // A name that fits with its zero, never cut within a double-byte character.
  std::size_t n = platform::SjisPrefixLength(name, sizeof r->name - 1);
  std::memcpy(r->name, name, n);
}

void GetPlaceNamePosition(int index, u16* x, u16* y) {
  PlaceNameRecord* r = PlaceName(index);
  // A bad index gives NO_CELL for both, the same answer as an unused name.
  if (x) *x = r ? r->x : NO_CELL;
  if (y) *y = r ? r->y : NO_CELL;
}

void SetPlaceNamePosition(int index, u16 x, u16 y) {
  if (PlaceNameRecord* r = PlaceName(index)) {
    r->x = x;
    r->y = y;
  }
}

void GetPlaceNameWords(int index, u16* first, u16* second) {
  PlaceNameRecord* r = PlaceName(index);
  u16 w = 0;
  if (r) std::memcpy(&w, r->reserved70, sizeof w);
  // A bad index gives 0 for both words, unlike the position.
  if (first) *first = r ? r->word64 : 0;
  if (second) *second = w;
}

void SetPlaceNameWords(int index, u16 first, u16 second) {
  if (PlaceNameRecord* r = PlaceName(index)) {
    r->word64 = first;
    std::memcpy(r->reserved70, &second, sizeof second);
  }
}
