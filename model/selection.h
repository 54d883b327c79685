// The map view's current cell (the cell the user or the rules point at) and whose fog of war the
// map shows.
#pragma once

#include "model/records.h"

struct SelectedCellRecord {
  u16 x;
  u16 y;
  u32 terrain;
  u32 owner;            // owner of the cell's site, 10 none
  u16 site;
  u16 party;            // 65535 none
  PartyRecord* partyRecord;
  SiteRecord* siteRecord;  // null when the cell has no owner
  MapCell* cell;
};

SelectedCellRecord* GetSelectedCell();
// Selects cell (x, y) with its own party; with refresh the tool windows show it.
void SelectCell(u16 x, u16 y, int refresh);
// The same with a party the caller names (one carried by another, or stowed in a site).
void SelectCellUnit(u16 x, u16 y, u16 party, int refresh);
// No cell: position 0, owner 10, site and party 65535, no records.
void ResetSelectionState();

// Nations 1..9 only; with redraw the map is drawn again.
void SetViewNation(unsigned nation, int redraw);
// Shows the current nation's view off-line (unless the computer plays it) and this machine's
// nation in a network game, then recomputes the fog.
void ResetViewNation(int redraw);
// Shows the current nation while the fog of war is off, and view nation 0 while it is on.
void ResetViewNationByFog(int redraw);
