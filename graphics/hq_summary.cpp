/*
 * Keeps one picture of the map together with the mode it was last drawn in, and redraws it from
 * the tile strip when another mode is asked for. The image must be created first, since fetching
 * and drawing do nothing without it.
 */
#include "graphics/hq_summary.h"

#include "graphics/blit.h"
#include "graphics/palette.h"
#include "model/tables.h"

namespace {

DibImage* g_summary = nullptr;
int g_drawnMode = 255;

}  // namespace

void CreateHQSummaryImage() {
  if (!g_summary) {
    g_summary = new DibImage;
    g_summary->CreateBlankDIB(nullptr, 192, 192, GetNewsPalette());
  }
  g_drawnMode = 255;
}

void FreeHQSummaryImage() {
  delete g_summary;
  g_summary = nullptr;
  g_drawnMode = 255;
}

DibImage* GetHQSummaryImage(int mode) {
  if (!g_summary) return nullptr;
  if (mode != g_drawnMode) DrawHQSummaryImage(mode);
  return g_summary;
}

int HQSummaryTile(const MapCell& cell, int mode) {
  const unsigned t = cell.terrain, o = cell.owner;
  if (t == 0 || t > SITETYPE_BRIDGE) return -1;
  if (mode == 0) {
    if (t < SITE_TYPE_FIRST) return static_cast<int>(t) - 1;
    if (t == SITETYPE_BRIDGE) return 26;
    // Owner 1 gives tile 27 and owner 3 gives tile 29.
    return o <= NO_NATION ? 27 + static_cast<int>(o) - 1 : -1;
  }
  // In mode 1 terrain kind 1 gives tile 35, the tile that sites and the bridge also get.
  return t < SITE_TYPE_FIRST ? 35 + static_cast<int>(t) - 1 : 35;
}

void PutStripTile(DibImage* target, const DibImage& strip, int x, int y, int tile) {
  if (tile < 0 || (tile + 1) * 3 > strip.GetDIBWidth()) return;
  QmDIBitBlt(target, 3 * x, 3 * y, 3, 3, &strip, 3 * tile, 0, TRANSPARENT_INDEX_ZERO);
}

void DrawHQSummaryImage(int mode) {
  if (!g_summary) return;
  g_summary->FillDIB(NearestWhite(GetNewsPalette()));
  DibImage strip("Hqtera.bmp");
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) PutStripTile(g_summary, strip, x, y, HQSummaryTile(*GetMapCell(x, y), mode));
  }
  g_drawnMode = mode;
}
