// The map sheets that stay loaded for the whole run: the terrain and unit sheets of the program
// folder, the marks sheet and the two scratch hexes of the program's resources, and the device
// bitmap of the small marks.
#pragma once

#include "graphics/dib.h"

struct MapSheets {
  PackedDib* terrain32;
  PackedDib* terrain16;
  PackedDib* unit32;
  PackedDib* unit16;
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
int IsNullHandle(const void* value);
