// The scenario briefing's picture of the whole map: 192 x 192 pixels, 3 x 3 per cell, in the
// briefing palette, from the HQ tile strip ("Hqtera.bmp", tile k at x = 3 k). Made when the
// briefing opens, drawn again only when another mode is asked for, deleted when it closes.
#pragma once

#include "graphics/dib.h"
#include "model/records.h"

// Makes the image when it does not exist; no mode is drawn yet.
void CreateHQSummaryImage();
void FreeHQSummaryImage();
// The image drawn in mode 0 (terrain and owners) or 1 (terrain, sites as one colour), drawn first
// when the mode differs from the last one drawn; null when the image does not exist.
DibImage* GetHQSummaryImage(int mode);
// Draws the picture of the game's cells in a mode.
void DrawHQSummaryImage(int mode);
// The strip tile of a cell in a mode; -1 for none (the cell stays white).
int HQSummaryTile(const MapCell& cell, int mode);

// The strip's tiles copied onto a picture: tile k at (3 x, 3 y) for each cell, keyed with 0; a tile
// beyond the strip draws nothing.
void PutStripTile(DibImage* target, const DibImage& strip, int x, int y, int tile);
