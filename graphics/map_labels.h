// The labels over the map view: the place names of cells, and the victory targets of the user's
// nation (enemy capitals, marked sites and marked parties) between two stars. Each label is placed
// beside its cell, pushed in at the view's edges, and drawn with a one-pixel shadow in the 12- or
// 14-pixel Gothic face. Built and drawn at every full redraw of the map view.
#pragma once

#include "model/records.h"
#include "win/gdi.h"

// Label kinds of BuildCellLabel.
enum : int {
  LABEL_KIND_VICTORY = 0,
  LABEL_KIND_PLACE = 2,
  LABEL_KIND_ALL = 255,
};
// The longest label: two stars around 32 bytes of a name, and its zero.
inline constexpr int LABEL_TEXT_SIZE = 2 + 32 + 2 + 1;

// Resets both layers and enters each cell's place name: the first record in table order whose
// position is the cell (records off the map are skipped). When a map is opened.
void ClearMapLabels();
// The labels of the visible cells into the back buffer's DC: nothing while the party, building
// and victory label options are all off, unless Shift is held, which shows the place-name and
// victory labels whatever their options.
void RebuildMapLabels(HDC dc);
// The label of one cell (kind LABEL_KIND_); the victory label wins over the place name.
void BuildCellLabel(HDC dc, int x, int y, int fontSize, int kind);
// Places and draws one label beside cell (x, y) in colour index 0 to 18; an empty text or another
// colour index draws nothing.
void PlaceLabel(HDC dc, int x, int y, const char* text, int fontSize, int colour);
// The label's top-left corner for a text of width pixels beside cell (x, y).
void PositionLabelText(int x, int y, int width, int fontSize, int* left, int* top);
// Whether a party is the selected party of a selection in progress.
int IsUnitUnderCursor(u16 party);

// The layers: the place name index of a cell (255 none), and whether the cell got a victory label
// in the last redraw. 255 and 0 off the map.
u8 GetNameLayer(int x, int y);
u8 GetVictoryLabelLayer(int x, int y);
// The text and shadow colours of a colour index; 0 for an index that draws nothing.
int GetLabelColours(int colour, COLORREF* text, COLORREF* shadow);
