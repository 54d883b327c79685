// The game's colours: the master palette (the colour table of "ter32.bmp", entry 255 black), the
// briefing palette ("news.bmp"), the map view's colour table, and GamePalette, the one logical
// palette that every painting DC selects and realises.
#pragma once

#include "graphics/dib.h"
#include "win/gdi.h"

// Reads the master and briefing palettes from the program folder and makes GamePalette anew.
// A missing picture leaves its table black.
void InitPalettes(HWND window);
// The same with the master palette from the picture at path (the opening's), the briefing
// palette left as it is.
void InitPalettesFromBitmap(HWND window, const char* path);
// Builds GamePalette from the master palette with the system's static colours at 0-9 and
// 246-255, selects and realises it on the window's DC and keeps it.
void MakeIdentityPalette(HWND window);
HPALETTE GetGamePalette();
void DeleteGamePalette();
// Selects GamePalette into dc as a foreground palette and realises it; 1 when that worked.
int SelectGamePalette(HDC dc);
int RealizeGamePalette(HDC dc);
// The colour tables (256 entries each).
RGBQUAD* GetMasterPalette();
RGBQUAD* GetNewsPalette();
RGBQUAD* GetMapViewColourTable();
// The map view's colour table: the system's static colours and entries 10-245 of the scratch
// hex's colour table (null leaves those black).
void BuildMapLogPalette(const PackedDib* scratchHex);
// The entry of a 256-colour table nearest to white.
BYTE NearestWhite(const RGBQUAD* colours);
// Realises 256 black entries on the screen and puts the previous palette back, so that the system
// palette holds only the static colours.
void ResetSystemPalette();
