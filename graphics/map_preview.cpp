/*
 * Summarises a map or saved game file and draws small 192 x 192 pictures of its cells.
 * LoadMapPreview drops the preview held so far, checks the file's magic, reads the file into a
 * buffer of its own, fills the counts and texts, and draws one bitmap for each of the modes 0 to
 * 2. Only one preview exists at a time, and it owns its bitmaps until FreeMapPreview. The two
 * functions that draw onto a given image take the same path through DrawCells, but read the
 * current map block instead of a file.
 */
#include "graphics/map_preview.h"

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/hq_summary.h"
#include "graphics/palette.h"
#include "model/files.h"
#include "model/hex.h"
#include "model/map_block.h"
#include "support/file_object.h"

namespace {

std::unique_ptr<MapPreviewRecord> g_preview;

const MapCell* CellsOf(const u8* image) { return reinterpret_cast<const MapCell*>(image + IMAGE_CELLS_AT); }

MapCell CellOf(const u8* image, int x, int y) {
  MapCell cell;
  std::memcpy(&cell, CellsOf(image) + y * MAP_SIZE + x, sizeof cell);
  return cell;
}

// Whether a file starts with the magic of a map or a saved game.
bool IsMapOrGameFile(const char* path) {
  FileObject file = OpenFileObject(path, FILEMODE_GAME_READ);
  char magic[8] = {};
  // A file shorter than the magic is refused here as well.
  if (!file.IsOpen() || file.ReadFileObject(magic, sizeof magic) != static_cast<std::int32_t>(sizeof magic)) return false;
  for (int kind : {FILEMAGIC_MAP, FILEMAGIC_GAME}) {
    if (std::memcmp(magic, GetFileMagic(kind), sizeof magic) == 0) return true;
  }
  return false;
}

void FillSummary(MapPreviewRecord& r, const u8* image) {
  GameStateRecord state;
  std::memcpy(&state, image + IMAGE_STATE_AT, sizeof state);
  r.fog = state.fog;
  r.word90 = state.reserved90;
  std::memcpy(r.scenarioName, state.scenarioName, sizeof state.scenarioName);
  // The stored field can be full without a closing zero, so one is set after the copy; the texts
  // below get theirs the same way.
  r.scenarioName[32] = 0;
  for (int i = 0; i < MAP_TEXT_COUNT; ++i) {
    std::memcpy(r.texts[i], image + IMAGE_TEXT_AT + static_cast<std::size_t>(i) * MAP_TEXT_SIZE, MAP_TEXT_SIZE);
    r.texts[i][MAP_TEXT_SIZE] = 0;
  }
  for (int n = 0; n < NATION_COUNT; ++n) {
    NationRecord nation;
    std::memcpy(&nation, image + IMAGE_NATIONS_AT + static_cast<std::size_t>(n) * sizeof nation, sizeof nation);
    if (nation.controller != NATION_CTRL_NONE && nation.controller != NATION_CTRL_NOT_AT_WAR) {
      // Bit n stands for nation n + 1: nations 1 and 3 in play give 5 and a count of 2.
      r.nations = static_cast<u16>(r.nations | (1u << n));
      ++r.nationCount;
    }
  }
  for (int i = 0; i < SITE_COUNT; ++i) {
    SiteRecord site;
    std::memcpy(&site, image + IMAGE_SITES_AT + static_cast<std::size_t>(i) * sizeof site, sizeof site);
    if (site.type >= SITE_TYPE_FIRST && site.type <= SITE_TYPE_LAST && site.owner >= 1 && site.owner <= NATION_COUNT) {
      // Both indexes start at 0, so a site of the first type owned by nation 2 counts in
      // sites[1][0]. The test above keeps them inside the table.
      ++r.sites[site.owner - 1][site.type - SITE_TYPE_FIRST];
    }
  }
}

// The picture of a map image's cells (all of them, or one) in a mode onto an image.
void DrawCells(DibImage* target, const u8* image, int mode, int onlyX, int onlyY) {
  if (!target || !image) return;
  DibImage strip("Hqtera.bmp");
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      // A negative onlyX means all cells.
      if (onlyX >= 0 && (x != onlyX || y != onlyY)) continue;
      PutStripTile(target, strip, x, y, PreviewTile(CellOf(image, x, y), mode));
    }
  }
}

// A blank 192 x 192 picture in the strip's colours, white.
bool BlankPicture(DibImage& picture) {
  DibImage strip("Hqtera.bmp");
  RGBQUAD colours[256] = {};
  strip.GetDIBPaletteEntries(0, 256, colours);
  // The picture takes over the strip's colour table, so the strip's pixel values keep their
  // colours in it.
  if (!picture.CreateBlankDIB(nullptr, 192, 192, colours)) return false;
  picture.FillDIB(NearestWhite(colours));
  return true;
}

}  // namespace

int PreviewTile(const MapCell& cell, int mode) {
  const int t = cell.terrain, owner = cell.owner;
  if (t > SITETYPE_BRIDGE || owner > NO_NATION) return -1;
  // Owner 1 has tile 27 and nobody (10) has tile 36.
  const int ownerTile = 27 + owner - 1;
  switch (mode) {
    // Terrain below 6 has one row of tiles for mode 0 and another from 15 on: terrain 4 is tile 3
    // here and tile 18 in mode 1. Higher terrain shows its owner instead.
    case 0: return t < 6 ? t - 1 : ownerTile;
    case 1: return t < 6 ? 15 + t - 1 : ownerTile;
    case 2:
      // A party hides the terrain. Party numbers run in blocks of PARTIES_PER_NATION, so the
      // quotient is the nation's index from 0, and the first block takes tile 27.
      if (cell.party < PARTY_COUNT) return 27 + cell.party / PARTIES_PER_NATION;
      return t > 5 ? 27 : 15 + t - 1;
    default: return -1;
  }
}

void DrawPreviewMap(HDC dc, const u8* image, int mode) {
  DibImage picture;
  if (!dc || !image || !BlankPicture(picture)) return;
  DrawCells(&picture, image, mode, -1, -1);
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, picture.GetDIBHandle());
  BitBlt(dc, 0, 0, 192, 192, memory, 0, 0, SRCCOPY);
  // The picture's bitmap must be out of the DC before the DC is deleted and the picture goes out
  // of scope.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void DrawPreviewMapToImage(DibImage* image, int mode) { DrawCells(image, GetMapBlock(), mode, -1, -1); }

void DrawPreviewCellToImage(DibImage* image, int x, int y, int mode) {
  if (IsOnMap(x, y)) DrawCells(image, GetMapBlock(), mode, x, y);
}

int LoadMapPreview(HWND window, const char* path, int noPictures) {
  // The old preview goes first, so a failed load leaves none. The path must therefore not point
  // into the current preview's record.
  FreeMapPreview();
  if (!path || !IsMapOrGameFile(path)) return 0;
  std::vector<u8> image(MAP_FILE_SIZE, 0);
  if (!ReadMapBlock(image.data(), path, 0)) return 0;
  auto record = std::make_unique<MapPreviewRecord>();
  *record = MapPreviewRecord{};
  record->path = path;
  FillSummary(*record, image.data());
  if (!noPictures) {
    HDC screen = GetDC(window);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    for (int mode = 0; memory && mode < 3; ++mode) {
      // The bitmap is made to match the screen, not the memory DC: a new memory DC holds a
      // monochrome bitmap, and a match for that would have no colours.
      HBITMAP picture = CreateCompatibleBitmap(screen, 192, 192);
      // A mode whose bitmap cannot be made is left empty, and the load still succeeds.
      if (!picture) continue;
      HGDIOBJ old = SelectObject(memory, picture);
      DrawPreviewMap(memory, image.data(), mode);
      // A bitmap can be selected into only one DC at a time, so it is released here before the
      // record keeps it for later drawing.
      SelectObject(memory, old);
      record->pictures[mode] = picture;
    }
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(window, screen);
  }
  // The record is published only once it is complete; until then GetMapPreview returns null.
  g_preview = std::move(record);
  return 1;
}

void FreeMapPreview() {
  if (!g_preview) return;
  // The bitmaps are GDI objects held by plain handles, so they are deleted before the record that
  // names them.
  for (HBITMAP picture : g_preview->pictures) {
    if (picture) DeleteObject(picture);
  }
  g_preview.reset();
}

const MapPreviewRecord* GetMapPreview() { return g_preview.get(); }

int IsPreviewOf(const char* path) { return g_preview && path && g_preview->path == path; }
