#include "graphics/sheets.h"

#include <string>

#include "graphics/palette.h"
#include "model/host.h"
#include "graphics/sheet_layout.h"
#include "support/program_folder.h"
#include "win/resource.h"

namespace {

MapSheets g_sheets = {};

PackedDib* FromFolder(const char* name) {
  std::string path = std::string(GetProgramFolder()) + name;
  return LoadDib(path.c_str(), 1);
}

}  // namespace

const MapSheets& GetMapSheets() { return g_sheets; }
int IsNullHandle(const void* value) { return value == nullptr; }

int LoadMapGraphics() {
  MapSheets& s = g_sheets;
  s.scratch32 = LoadDib(MAKEINTRESOURCE(RES_SCRATCH_HEX_32), 0);
  if (IsNullHandle(s.scratch32)) return 0;
  s.scratch16 = LoadDib(MAKEINTRESOURCE(RES_SCRATCH_HEX_16), 0);
  if (IsNullHandle(s.scratch16)) return 0;
  BuildMapLogPalette(s.scratch32);
  if (IsNullHandle(s.terrain32 = FromFolder("ter32.bmp"))) return 0;
  RemapDIBPalette(s.terrain32);
  if (IsNullHandle(s.terrain16 = FromFolder("ter16.bmp"))) return 0;
  RemapDIBPalette(s.terrain16);
  if (IsNullHandle(s.unit32 = FromFolder("unit32.bmp"))) return 0;
  if (IsNullHandle(s.unit16 = FromFolder("unit16.bmp"))) return 0;
  s.marks = LoadDib(MAKEINTRESOURCE(RES_MARK_SHEET), 0);
  if (IsNullHandle(s.marks)) return 0;
  if (!LoadHQBitmap()) return 0;
  s.smallMarks = LoadBitmap(nullptr, MAKEINTRESOURCE(RES_SMALL_MARKS));
  if (IsNullHandle(s.smallMarks)) return 0;
  return 1;
}

void FreeMapGraphics() {
  MapSheets& s = g_sheets;
  for (PackedDib* dib : {s.terrain32, s.terrain16, s.unit32, s.unit16, s.marks, s.scratch32, s.scratch16}) FreeDib(dib);
  if (s.smallMarks) DeleteObject(s.smallMarks);
  FreeHQBitmap();
  s = MapSheets{};
}

void UseMapSheets(const MapSheets& sheets) {
  FreeMapGraphics();
  g_sheets = sheets;
}

int LoadHQBitmap() {
  FreeHQBitmap();
  PackedDibPtr strip(LoadDib("HQTERA.BMP", 0));
  const char* failure = !strip ? "Load error" : nullptr;
  if (!failure && !(g_sheets.hqPalette = CreatePaletteFromDib(strip.get()))) failure = "HQ PALETTE";
  if (!failure && !(g_sheets.hqTiles = DibToBitmap(strip.get(), g_sheets.hqPalette, DIB_RGB_COLORS))) failure = "HQ BITMAP";
  if (!failure) return 1;
  GetGameHost().MessageBox(failure, "HQ", HOST_MB_OK);
  FreeHQBitmap();
  return 0;
}

void FreeHQBitmap() {
  if (g_sheets.hqTiles) DeleteObject(g_sheets.hqTiles);
  if (g_sheets.hqPalette) DeleteObject(g_sheets.hqPalette);
  g_sheets.hqTiles = nullptr;
  g_sheets.hqPalette = nullptr;
}
