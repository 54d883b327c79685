// Small pictures of units, terrain and sites for windows and dialogs, always at 32 pixels: the
// icon of a unit type in its nation's colour, the tile of a terrain kind or site, the framed tile
// of the selected-terrain window, the 12 x 12 small marks, the 16 x 16 category icons in a side's
// colour, and the large picture of a unit type read from its own file. Icons and tiles are drawn
// transparent where black, through the scratch hex of the map sheets.
#pragma once

#include "graphics/dib.h"
#include "model/records.h"
#include "win/gdi.h"

// The 32 x 32 icon of a unit type: the site weapons (from the missile base weapon to the fortress
// weapon) as their site's tile in the nation's row, every other type from the unit sheet. Nothing
// for a unit type beyond the table.
void DrawWeaponIcon(HDC dc, int x, int y, u16 weapon, u16 nation);
// The unit sheet's icon at column nation - 1 (nations 1 to 9; any other draws nothing), row the
// type's 32-pixel icon number, row 0 when that row lies beyond the sheet.
void DrawWeaponIconPlain(HDC dc, int x, int y, u16 weapon, u16 nation);
// The 32 x 32 tile of a terrain kind (nothing for 0 or beyond the table) or of a site of an owner.
// The Ex form takes the bridge from the framed row while the map draws hex frames.
void DrawTerrainIcon(HDC dc, int x, int y, u16 terrain, u16 owner);
void DrawTerrainIconEx(HDC dc, int x, int y, u16 terrain, u16 owner);
// A size x size cell at pixel (sx, sy) of a sheet; nothing when the cell is not wholly inside it.
void DrawSheetCellOnDC(HDC dc, int x, int y, int size, const PackedDib* sheet, int sx, int sy);
// The tile of a terrain kind or site from a device bitmap of "ter32.bmp": owners 1 to 8 in their
// rows, every other owner in the row of nobody; the bridge always nobody's.
void DrawSiteIcon(HDC dc, int x, int y, u16 terrain, u16 owner, HBITMAP sheet);
// The selected-terrain window's box: a white 34 x 34 frame around (x, y) in the DC's pen, the tile,
// and the unit icon over it unless weapon is 255.
void DrawTerrainTile(HDC dc, int x, int y, u16 terrain, u16 owner, u16 weapon, u16 nation);
// Mark n (1 to 10) of the small marks strip, 12 x 12, transparent where black.
void DrawSmallMark(HDC dc, int x, int y, int n);

// The column of a category (0 to 52) on the category sheet; 0 for any other.
int GetCategoryColumn(int category);
// The category sheet ("category.BMP"), one copy for the user-interface thread and one for the
// battle display's drawing thread; each is made once and deleted by its Free.
void LoadCategoryIcons();
void FreeCategoryIcons();
void LoadCategoryIcons2();
void FreeCategoryIcons2();
// The 16 x 16 icon of a category in side colour row 0 to 9, opaque. The user-interface copy draws
// row 9 as row 0; the battle display's copy draws every row as it is. Nothing without the sheet.
void DrawCategoryIcon(HDC dc, int x, int y, int category, int row);
void DrawCategoryIcon2(HDC dc, int x, int y, int category, int row);
// The same onto an image, white (255) transparent, from the user-interface copy.
void DrawCategoryIconToImage(DibImage* image, int x, int y, int category, int row);

// The picture of a unit type: "%03d.bmp" of the picture number in the unit picture folder, or
// "000.bmp" there when that file does not exist; a device bitmap, null when neither can be read.
HBITMAP LoadUnitPicture(u16 picture);
