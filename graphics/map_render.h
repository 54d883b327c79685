// Pre-rendering of a map's terrain into the two map images, "temp.bml" (32-pixel hexes, 2064 x
// 1544) and "temp.bms" (16-pixel hexes, 1032 x 772), written to the program folder: each hex's
// terrain tile, coast pieces along the shores, rivers joined to their neighbours and roads joined
// by their road bits. The map view draws sites, units and marks over the image of its zoom.
#pragma once

#include "graphics/dib.h"
#include "model/records.h"

inline constexpr const char* MAP_IMAGE_FILES[2] = {"temp.bml", "temp.bms"};
inline constexpr int MAP_LAYER_ENTRIES = 12;

// Reads a map or game file (wholeImage: its first map-image bytes whatever its magic) and writes
// both map images. 0 when the file cannot be read or an image cannot be written; both images are
// removed first, so a failure never leaves an earlier map's image behind.
int LoadMapAndRender(HWND window, const char* path, int wholeImage);

// The steps of a pass, on the map block's cells.
void SetHexSize(int size);  // 32, or 16 for any other value
int GetHexSize();
// The image the pass draws into, null between passes.
DibImage* GetRenderTarget();
void SetRenderSheets(DibImage* target, DibImage* terrain, DibImage* coast, DibImage* road32, DibImage* road16);
void ComputeCoastPieces();
// Entries 0 to 5 of one cell's coast layer again (the decoration layer is left alone).
void ComputeCoastPiecesAt(int x, int y);
void RenderAllHexes();
void DrawHex(int column, int row);
// The hex's top-left corner in the image.
void HexToPixel(int column, int row, int* x, int* y);

// Whether the tiles are drawn from the framed rows (the HexFrame option).
void SetMapRenderHexFrame(int on);
int GetMapRenderHexFrame();
// Per cell, MAP_LAYER_ENTRIES pieces: the coast layer (entry d, 1..6, the coast piece towards
// neighbour d) and the decoration layer (kept for the map editor).
u16* GetCoastLayer();
u16* GetDecorationLayer();
