// The map image the map view shows: the pre-rendered picture of the current zoom ("temp.bml" at
// 32 pixels, "temp.bms" at 16, from the program folder) with the site tiles of the game's cells
// painted into it: the site of each owned cell, port pieces turned towards the water, bridges and
// ruins. The image on disk keeps only the terrain.
#pragma once

#include "graphics/dib.h"
#include "model/records.h"

// The map image of a cell size (32, or 16 for any other value), palette kept. When it cannot be
// loaded the program cannot show its map: a message box says so on the main window, the program
// quits without saving its settings, and the result is null.
PackedDib* LoadMapImageFile(int cellSize);
// Loads the image of the view's cell size, copies every hex of it into the back buffer and paints
// the site tiles. After a map is opened or pre-rendered, on a zoom change and when the hex frame
// option changes.
void BuildMapImage();
void FreeMapImage();
// The image, null until BuildMapImage has loaded one.
PackedDib* GetMapImage();

// The site tiles of every cell of a site kind, or of one cell, into the image (a site changed
// hands, fell or was repaired); a cell of nobody (owner 0 or 10) in nobody's tiles. Terrain kinds,
// owners and site records out of range draw nothing.
void PaintOwnedTiles();
void DrawTerrainCell(int x, int y);
// The cell as a large city of nobody, with its ruin when the site on it is destroyed (a capital
// fell or was captured).
void DrawCapitalAsCity(int x, int y);

// A port's orientation: bit d for each neighbour d (neighbour-list order SE, E, NE, NW, W, SW)
// of the first water kind around it in the order sea, shallow sea, shoal, lake; -1 with none.
int GetLinkNeighbourMask(int x, int y);
// The port piece 0..3 of a mask.
int GetLinkTileOrigin(int mask);
