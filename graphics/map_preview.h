// The preview of a map or saved game file: three 192 x 192 pictures of its map from the HQ tile
// strip (mode 0 terrain and owners, 1 water and owners, 2 parties), and a summary of its nations
// and sites, its fog of war, its scenario name and its ten texts. One preview exists at a time. The
// same pictures of the renderer's map block, whole or one cell, serve the map editor. No command
// of the program opens a preview; a window or dialog that wants one calls these.
#pragma once

#include <string>

#include "graphics/dib.h"
#include "model/records.h"
#include "win/gdi.h"

struct MapPreviewRecord {
  HBITMAP pictures[3];        // modes 0, 1, 2; null when not drawn
  u16 nations;                // bit n - 1 for each nation whose controller is neither 0 nor 1
  u16 fog;                    // the file's fog-of-war word
  u16 nationCount;
  u16 word90;                 // the game state's word at +90
  u16 sites[NATION_COUNT][SITE_TYPE_COUNT];  // by owner 1..9 and type - 27
  char scenarioName[33];
  char texts[MAP_TEXT_COUNT][MAP_TEXT_SIZE + 1];
  std::string path;
};

// Reads a map or game file (no other kind) into an image of its own, replacing any earlier
// preview, fills the summary and, unless noPictures, draws the three pictures on the window's
// display. 0, with the earlier preview gone, when the file cannot be read.
int LoadMapPreview(HWND window, const char* path, int noPictures);
void FreeMapPreview();
// The preview, null when none.
const MapPreviewRecord* GetMapPreview();
int IsPreviewOf(const char* path);

// The strip tile of a cell in a preview mode; -1 for none.
int PreviewTile(const MapCell& cell, int mode);
// A map image's picture in a mode, 192 x 192 at (0, 0) of dc.
void DrawPreviewMap(HDC dc, const u8* image, int mode);
// The renderer's map block in a preview mode onto an image of the strip's colours: every cell, or
// one cell.
void DrawPreviewMapToImage(DibImage* image, int mode);
void DrawPreviewCellToImage(DibImage* image, int x, int y, int mode);
