// Small services of the dialogs and windows: pictures as device bitmaps with their palettes,
// drawing them, the hourglass cursor, and short accessors of names and counts for display.
#pragma once

#include "model/records.h"
#include "win/gdi.h"

// A bitmap resource (a number) or a BMP file as a device bitmap made with the game palette;
// *palette gets a palette of its colour table. Null when there is no such picture.
HBITMAP LoadBitmapResource(WORD id, HPALETTE* palette);
HBITMAP LoadBitmapFile(LPCSTR path, HPALETTE* palette);
void DeleteBitmapPair(HBITMAP bitmap, HPALETTE palette);
// The whole bitmap at (x, y) with the raster operation, through the palette when one is given.
// 1 when drawn; a failure of the memory DC is shown (message 22021 behind the failing step).
int BlitBitmap(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, DWORD rop);
// The bitmap centred in the rectangle, black transparent; 1 when drawn.
int DrawBackPicture(HDC dc, HBITMAP bitmap, int domain, int left, int top, int right, int bottom);
// The text in a dialog item (or in the window itself for item 0), in the Gothic user-interface
// font of that height, transparent, with the DrawText format, moved down to the middle of the
// item's height.
void DrawItemText(HWND window, int item, int height, const char* text, UINT format);
// The hourglass on, remembering the cursor it replaced; off puts that one back.
void ShowWaitCursor(int on);

void GetCurrentTurn(u16* out);
// Nation index 0..8 (not the nation number); out holds 17 bytes. An index beyond gives "".
void GetNationName(int nationIndex, char* out);
// Sites of type 27 + i of nation index 0..8, or of all nations for -1.
u16 GetSiteCount(int nationIndex, int i);

// The control library's pair: the window layer loads no libraries at run time, so there is none
// to load (null, and nothing said) and nothing to free.
HINSTANCE LoadControlLibrary();
void FreeControlLibrary(HINSTANCE library);

