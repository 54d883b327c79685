/*
 * Keeps one selected-cell record for the whole program and sets which nation's view the map shows.
 * SelectCell looks up the cell's own party and hands over to SelectCellUnit, which copies the
 * cell's values and resolves the record pointers. The copies are a snapshot, so a later change to
 * the map cell shows up in them after the cell is selected again.
 */
#include "model/selection.h"

#include "model/fog.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"

namespace {

SelectedCellRecord g_selected = {0, 0, 0, NO_NATION, NO_INDEX, NO_INDEX, nullptr, nullptr, nullptr};

}  // namespace

SelectedCellRecord* GetSelectedCell() { return &g_selected; }

void SelectCellUnit(u16 x, u16 y, u16 party, int refresh) {
  if (!IsOnMap(x, y)) return;
  SelectedCellRecord& s = g_selected;
  MapCell* cell = GetMapCell(x, y);
  s.x = x;
  s.y = y;
  s.cell = cell;
  s.terrain = cell->terrain;
  s.owner = cell->owner;
  s.site = cell->site;
  s.party = party;
  // An owned cell without a site index names no record.
  s.siteRecord = s.owner != NO_NATION && s.site < SITE_COUNT ? GetSiteTable() + s.site : nullptr;
  // The party number is kept even when it is out of range; the record pointer is then null.
  s.partyRecord = party < PARTY_COUNT ? GetPartyTable() + party : nullptr;
  if (refresh) GetGameHost().RefreshAllToolWindows();
}

void SelectCell(u16 x, u16 y, int refresh) {
  if (IsOnMap(x, y)) SelectCellUnit(x, y, GetMapCell(x, y)->party, refresh);
}

void ResetSelectionState() { g_selected = {0, 0, 0, NO_NATION, NO_INDEX, NO_INDEX, nullptr, nullptr, nullptr}; }

void SetViewNation(unsigned nation, int redraw) {
  if (nation < 1 || nation > NATION_COUNT) return;
  GetGameState()->viewNation = static_cast<u16>(nation);
  if (redraw) GetGameHost().RedrawMap();
}

void ResetViewNationByFog(int redraw) {
  // Written directly because SetViewNation refuses 0.
  GetGameState()->viewNation = IsFogOfWarOn() ? 0 : GetGameState()->nation;
  if (redraw) GetGameHost().RedrawMap();
}

void ResetViewNation(int redraw) {
  if (IsOfflineGame()) {
    const NationRecord* current = GetNationRecord(GetGameState()->nation);
    if (current && current->controller != NATION_CTRL_COMPUTER) SetViewNation(GetGameState()->nation, redraw);
  } else {
    // One is added to reach the nation numbers that start at 1: 0 becomes nation 1.
    SetViewNation(GetLocalPlayerNation() + 1u, redraw);
  }
  RecalcVisibility();
}
