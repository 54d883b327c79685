// The map sheets that stay loaded for the whole run: the terrain and unit sheets of the program
// folder, the marks sheet and the two scratch hexes of the program's resources, and the device
// bitmap of the small marks.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/dib.h"

struct MapSheets {
  PackedDib* terrain32;
  PackedDib* terrain16;
  // The unit sheets hold each distinct icon row once: unit32Rows[icon] is the stored row of the
  // file's row icon (empty: stored as in the file).
  PackedDib* unit32;
  PackedDib* unit16;
  std::vector<std::uint16_t> unit32Rows;
  std::vector<std::uint16_t> unit16Rows;
  PackedDib* marks;
  PackedDib* scratch32;
  PackedDib* scratch16;
  HBITMAP smallMarks;
  HBITMAP hqTiles;       // the HQ map's tile strip (sheet_layout.h)
  HPALETTE hqPalette;    // their colour table
};

// Whether a sheet (named by its file or resource) is an 8-bit picture of at least the size its
// layout reads; when not, a line on the standard error names it and says what is wrong.
bool SheetFits(const char* name, int bitCount, int width, int height, int minWidth, int minHeight);
bool SheetFits(const char* name, const PackedDib* dib, int minWidth, int minHeight);

// Loads every sheet, stopping with 0 at the first one missing or of a size its layout cannot be
// read from (said on the standard error); 1 when all are there. The map view's
// colour table is built from the 32-pixel scratch hex on the way.
int LoadMapGraphics();
// Frees whatever LoadMapGraphics loaded.
void FreeMapGraphics();
// Takes sheets made elsewhere (tests and tools) in place of loaded ones; FreeMapGraphics frees
// them.
void UseMapSheets(const MapSheets& sheets);
// The HQ map's tile strip (resource "HQTERA.BMP") as a device bitmap with its palette; 0 after a
// message box ("Load error", "HQ PALETTE" or "HQ BITMAP", captioned "HQ") when it cannot be made.
int LoadHQBitmap();
void FreeHQBitmap();
const MapSheets& GetMapSheets();
// The top of an icon's cell in the unit sheet of cell size 32 or 16 (the sheet's top row for an
// icon below the end of the file's sheet), or -1 without that sheet.
int UnitSheetTop(int size, int icon);
// Stores each distinct row of cells of height size once: a new block in place of sheet, and the
// stored row of each of its rows. Leaves both as they are when no row repeats.
void FoldSheetRows(PackedDib*& sheet, int size, std::vector<std::uint16_t>& rows);
int IsNullHandle(const void* value);
