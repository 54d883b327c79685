#include "graphics/sheets.h"

#include <cstdlib>
#include <string>

#include "graphics/palette.h"
#include "model/file_io.h"
#include "model/host.h"
#include "graphics/sheet_layout.h"
#include "support/program_folder.h"
#include "win/resource.h"

namespace {

MapSheets g_sheets = {};

// A sheet of the program folder, checked against its layout; null when missing or unfit.
PackedDib* FromFolder(const char* name, int minWidth, int minHeight) {
  std::string path = std::string(GetProgramFolder()) + name;
  PackedDib* dib = LoadDib(path.c_str(), 1);
  if (!dib) {
    ReportFileProblem(path.c_str(), FileExists(path.c_str()) ? "not a BMP picture the game reads" : "not found");
    return nullptr;
  }
  if (!SheetFits(path.c_str(), dib, minWidth, minHeight)) {
    FreeDib(dib);
    return nullptr;
  }
  return dib;
}

// A sheet of the program's resources, checked against its layout.
PackedDib* FromResources(int id, const char* name, int minWidth, int minHeight) {
  PackedDib* dib = LoadDib(MAKEINTRESOURCE(id), 0);
  if (dib && !SheetFits(name, dib, minWidth, minHeight)) {
    FreeDib(dib);
    return nullptr;
  }
  return dib;
}

}  // namespace

bool SheetFits(const char* name, int bitCount, int width, int height, int minWidth, int minHeight) {
  if (bitCount == 8 && width >= minWidth && height >= minHeight) return true;
  std::string what = bitCount != 8 ? "a picture of " + std::to_string(bitCount) + " bits; the sheet needs 8"
                                   : "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                         " pixels; the sheet needs at least " + std::to_string(minWidth) + " x " +
                                         std::to_string(minHeight);
  ReportFileProblem(name, what);
  return false;
}

bool SheetFits(const char* name, const PackedDib* dib, int minWidth, int minHeight) {
  return dib && SheetFits(name, dib->biBitCount, dib->biWidth, std::abs(dib->biHeight), minWidth, minHeight);
}

const MapSheets& GetMapSheets() { return g_sheets; }
int IsNullHandle(const void* value) { return value == nullptr; }

int LoadMapGraphics() {
  MapSheets& s = g_sheets;
  s.scratch32 = FromResources(RES_SCRATCH_HEX_32, "scratch hex 32", 32, 32);
  if (IsNullHandle(s.scratch32)) return 0;
  s.scratch16 = FromResources(RES_SCRATCH_HEX_16, "scratch hex 16", 16, 16);
  if (IsNullHandle(s.scratch16)) return 0;
  BuildMapLogPalette(s.scratch32);
  if (IsNullHandle(s.terrain32 = FromFolder("ter32.bmp", TERRAIN_SHEET_COLUMNS * 32, TERRAIN_SHEET_ROWS * 32))) return 0;
  RemapDIBPalette(s.terrain32);
  if (IsNullHandle(s.terrain16 = FromFolder("ter16.bmp", TERRAIN_SHEET_COLUMNS * 16, TERRAIN_SHEET_ROWS * 16))) return 0;
  RemapDIBPalette(s.terrain16);
  // A unit sheet has at least one row: an icon below its end draws the top row.
  if (IsNullHandle(s.unit32 = FromFolder("unit32.bmp", UNIT_SHEET_COLUMNS * 32, 32))) return 0;
  if (IsNullHandle(s.unit16 = FromFolder("unit16.bmp", UNIT_SHEET_COLUMNS * 16, 16))) return 0;
  s.marks = FromResources(RES_MARK_SHEET, "marks sheet", MARK_SHEET_WIDTH, MARK_SHEET_HEIGHT);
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
