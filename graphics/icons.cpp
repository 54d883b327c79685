/*
 * Draws small pictures by working out a source rectangle and copying it to a device context. Tiles
 * and unit icons pass through a scratch hex shared by all calls, so they need the map sheets and
 * each call overwrites what the last one left there. Category icons come from two separate copies
 * of one sheet and draw nothing until the matching load has run. The selected-terrain box and the
 * large unit picture read their bitmap files again at each call.
 */
#include "graphics/icons.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/draw_host.h"
#include "graphics/map_render.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "support/program_folder.h"
#include "win/kernel.h"

namespace {

constexpr int kCell = 32;
DibImage* g_categoryIcons = nullptr;
DibImage* g_categoryIcons2 = nullptr;

// The cell of a terrain kind or site on a terrain sheet, by the map view's rules; false where the
// sheet has none.
bool TileCell(u16 terrain, u16 owner, bool framedBridge, SheetCell& cell) {
  if (terrain >= 1 && terrain < SITE_TYPE_FIRST) return TerrainTileCell(terrain, false, cell);
  if (terrain == SITETYPE_BRIDGE) return BridgeTileCell(owner, framedBridge, cell);
  return terrain < SITETYPE_BRIDGE && SiteTileCell(terrain, owner, cell);
}

// A cell of a sheet copied into the scratch hex of its size, turned into a device bitmap (the
// terrain tiles with a palette of the scratch hex's colours) and drawn transparent where black.
void DrawThroughScratch(HDC dc, int x, int y, int size, const PackedDib* sheet, int sx, int sy, bool terrainPalette) {
  const MapSheets& sheets = GetMapSheets();
  // Any size other than 32 takes the 16-pixel scratch hex, so callers pass 32 or 16.
  PackedDib* scratch = size == 32 ? sheets.scratch32 : sheets.scratch16;
  // A bottom-up and a top-down DIB differ in the sign of biHeight, hence the absolute value. On a
  // sheet 64 pixels wide, size 32 is drawn at sx 32 but not at sx 33.
  if (!dc || !sheet || !scratch || sx < 0 || sy < 0 || sx + size > sheet->biWidth ||
      sy + size > std::abs(sheet->biHeight)) {
    return;
  }
  CopyDibRectOpaque(scratch, 0, 0, size, size, sheet, sx, sy);
  // Made after the copy, because it takes its colours from the scratch hex, and kept until the
  // bitmap has been drawn.
  HPALETTE palette = terrainPalette ? CreatePaletteFromDib(scratch) : nullptr;
  if (HBITMAP bitmap = DibToBitmap(scratch, palette, DIB_RGB_COLORS)) {
    DrawBitmapMasked(dc, x, y, bitmap, 0, 0, size, size);
    DeleteObject(bitmap);
  }
  if (palette) DeleteObject(palette);
}

void DrawTile(HDC dc, int x, int y, u16 terrain, u16 owner, bool framedBridge) {
  SheetCell cell{};
  if (!TileCell(terrain, owner, framedBridge, cell)) return;
  // Column 3, row 2 is the cell at pixel (96, 64). Sites and the bridge are converted without a
  // palette of their own.
  DrawThroughScratch(dc, x, y, kCell, GetMapSheets().terrain32, cell.column * kCell, cell.row * kCell,
                     terrain < SITE_TYPE_FIRST);
}

// Gives -1 for a row outside 0 to 9, which the drawing functions take as nothing to draw.
int CategoryRow(int row, bool nineAsZero) {
  if (row < 0 || row > 9) return -1;
  return nineAsZero && row == 9 ? 0 : row;
}

void DrawCategoryFrom(const DibImage* sheet, HDC dc, int x, int y, int category, int row) {
  if (!dc || !sheet || row < 0 || sheet->GetDIBWidth() <= 0) return;
  SelectGamePalette(dc);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  // Category 11 lies in column 12, so with row 2 the source starts at pixel (192, 32).
  DrawBitmap(dc, x, y, sheet->GetDIBHandle(), GetCategoryColumn(category) * 16, row * 16, 16, 16);
  SetBkMode(dc, oldMode);
}

// The reference is to the global pointer itself, so a second call finds it set and keeps the sheet
// already there.
void LoadSheetOnce(DibImage*& sheet) {
  if (!sheet) sheet = new DibImage("category.BMP");
}

void FreeSheet(DibImage*& sheet) {
  delete sheet;
  // Cleared so that a later load makes a new sheet and a second free deletes null, which does
  // nothing.
  sheet = nullptr;
}

bool FileExists(const std::string& path) {
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

void DrawSheetCellOnDC(HDC dc, int x, int y, int size, const PackedDib* sheet, int sx, int sy) {
  DrawThroughScratch(dc, x, y, size, sheet, sx, sy, false);
}

void DrawWeaponIconPlain(HDC dc, int x, int y, u16 weapon, u16 nation) {
  const PackedDib* sheet = GetMapSheets().unit32;
  if (weapon >= WEAPON_COUNT || nation < 1 || nation > UNIT_SHEET_COLUMNS || !sheet) return;
  // Nation 3 reads the column at x = 64. The type was checked above because it indexes the weapon
  // table here.
  const int top = UnitSheetTop(kCell, GetWeaponTable()[weapon].icon32);
  DrawThroughScratch(dc, x, y, kCell, sheet, (nation - 1) * kCell, top, false);
}

void DrawWeaponIcon(HDC dc, int x, int y, u16 weapon, u16 nation) {
  if (weapon >= WEAPON_COUNT) return;
  const u16 base = GetMissileBaseWeapon(), fortress = GetFortressWeapon();
  // The site route is taken only when both site weapon indexes lie inside the table. A type
  // between the two shows the missile base.
  if (base < WEAPON_COUNT && fortress < WEAPON_COUNT && weapon >= base && weapon <= fortress) {
    // A site weapon shows its site; the civil side owns no site of its own colour.
    DrawTerrainIconEx(dc, x, y, weapon == fortress ? SITETYPE_FORTRESS : SITETYPE_MISSILE_BASE, nation == 9 ? 0 : nation);
    return;
  }
  DrawWeaponIconPlain(dc, x, y, weapon, nation);
}

void DrawTerrainIcon(HDC dc, int x, int y, u16 terrain, u16 owner) { DrawTile(dc, x, y, terrain, owner, false); }

void DrawTerrainIconEx(HDC dc, int x, int y, u16 terrain, u16 owner) {
  DrawTile(dc, x, y, terrain, owner, GetMapRenderHexFrame() != 0);
}

// Draws straight from the caller's device bitmap, so the shared scratch hex is left untouched.
void DrawSiteIcon(HDC dc, int x, int y, u16 terrain, u16 owner, HBITMAP sheet) {
  if (!dc || !sheet) return;
  SheetCell cell{};
  if (terrain == SITETYPE_BRIDGE) {
    if (!BridgeTileCell(0, false, cell)) return;
  } else if (!TileCell(terrain, owner >= 1 && owner <= 8 ? owner : 0, false, cell)) {
    return;
  }
  DrawBitmapMasked(dc, x, y, sheet, cell.column * kCell, cell.row * kCell, kCell, kCell);
}

void DrawTerrainTile(HDC dc, int x, int y, u16 terrain, u16 owner, u16 weapon, u16 nation) {
  if (!dc) return;
  HPALETTE palette = nullptr;
  HBITMAP sheet = LoadBitmapFile((std::string(GetProgramFolder()) + "ter32.bmp").c_str(), &palette);
  HPALETTE oldPalette = palette ? SelectPalette(dc, palette, TRUE) : nullptr;
  if (palette) RealizePalette(dc);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Rectangle leaves out its right and bottom edges, so these corners give a box of 34 x 34 whose
  // one-pixel border lies just outside the tile.
  Rectangle(dc, x - 1, y - 1, x + kCell + 1, y + kCell + 1);
  DrawSiteIcon(dc, x, y, terrain, owner, sheet);
  SelectObject(dc, oldBrush);
  // The palette has to leave the DC before it is deleted with the bitmap.
  if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
  DeleteBitmapPair(sheet, palette);
  if (weapon != 255) DrawWeaponIcon(dc, x, y, weapon, nation);
}

void DrawSmallMark(HDC dc, int x, int y, int n) {
  if (n < 1 || n > 10) return;
  // Mark 3 is read from x = 24.
  DrawBitmapMasked(dc, x, y, GetMapSheets().smallMarks, (n - 1) * 12, 0, 12, 12);
}

// The sheet is not in category order. Category 26 is in column 27 and 27 in column 29, because 32
// sits between them in column 28; 45 goes past 46 to 48 into column 49. No two categories from 0
// to 52 share a column, and column 11 is not used.
int GetCategoryColumn(int category) {
  if (category < 0 || category > 52) return 0;
  if (category <= 10) return category;
  if (category <= 26) return category + 1;
  if (category <= 31) return category + 2;
  switch (category) {
    case 32: return 28;
    case 33: return 36;
    case 34:
    case 35: return category;
    case 45: return 49;
    case 46:
    case 47:
    case 48: return category;
    default: return category + 1;  // 36 to 44 and 49 to 52
  }
}

void LoadCategoryIcons() { LoadSheetOnce(g_categoryIcons); }
void FreeCategoryIcons() { FreeSheet(g_categoryIcons); }
void LoadCategoryIcons2() { LoadSheetOnce(g_categoryIcons2); }
void FreeCategoryIcons2() { FreeSheet(g_categoryIcons2); }

void DrawCategoryIcon(HDC dc, int x, int y, int category, int row) {
  DrawCategoryFrom(g_categoryIcons, dc, x, y, category, CategoryRow(row, true));
}

void DrawCategoryIcon2(HDC dc, int x, int y, int category, int row) {
  DrawCategoryFrom(g_categoryIcons2, dc, x, y, category, CategoryRow(row, false));
}

void DrawCategoryIconToImage(DibImage* image, int x, int y, int category, int row) {
  row = CategoryRow(row, true);
  if (!image || !g_categoryIcons || row < 0) return;
  QmDIBitBlt(image, x, y, 16, 16, g_categoryIcons, GetCategoryColumn(category) * 16, row * 16,
             TRANSPARENT_INDEX_WHITE);
}

HBITMAP LoadUnitPicture(u16 picture) {
  const std::string folder = GetDrawHost().UnitPictureFolder();
  // Picture 7 becomes "007.bmp". The longest name a u16 can give is "65535.bmp", nine characters
  // and the zero, so the buffer holds it.
  char name[16];
  std::snprintf(name, sizeof name, "%03d.bmp", picture);
  std::string path = folder + name;
  if (!FileExists(path)) path = folder + "000.bmp";
  HPALETTE palette = nullptr;
  HBITMAP bitmap = LoadBitmapFile(path.c_str(), &palette);
  // Only the bitmap goes back to the caller, who then owns it.
  if (palette) DeleteObject(palette);
  return bitmap;
}
