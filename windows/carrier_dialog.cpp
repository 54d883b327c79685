// The carrier choice of the load and land commands: the own party on the target hex and the
// parties stowed in its site, red and not to be chosen where the moving party cannot board.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/icons.h"
#include "graphics/text_utils.h"
#include "model/action_state.h"
#include "model/command_availability.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/names.h"
#include "windows/party_dialogs.h"

namespace {

constexpr WORD ROW_HEIGHT = 18;
constexpr int ROW_TEXT_SIZE = 13, ICON_ROW = 1;
// Widths in pixels of name, strength, acted mark and places, in the order of the tab fields
// AddCandidate writes.
constexpr int kFieldWidths[4] = {238, 28, 28, 56};

// Gives null for an index outside the table and for a slot without a valid weapon, so a non-null
// party can be used to index the weapon table.
const PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

// The cargo places a candidate uses for the mover: its cargo count, one less when the mover is
// among its cargo already.
int UsedPlaces(const PartyRecord& c, u16 mover) {
  // The scan is bounded by the array as well as by the weapon's capacity. A carrier with 3 in its
  // cargo, the mover among them, counts 2, since the mover needs no second place.
  const int entries = std::min<int>(GetWeaponTable()[c.weapon].cargoCapacity, CARGO_COUNT);
  int used = c.cargoCount;
  for (int k = 0; k < entries; ++k) {
    if (c.cargo[k] == mover) return std::max(used - 1, 0);
  }
  return used;
}

// Adds one row, choosable or not, and keeps in first the earliest choosable row; -1 means none so
// far. The party index stored with the row is what the dialog finally returns.
void AddCandidate(HWND dialog, u16 mover, u16 candidate, bool fromSite, int& first) {
  const PartyRecord& c = GetPartyTable()[candidate];
  const int choosable = CanLoadInto(mover, candidate, 0) ? 1 : 0;
  const u16 capacity = GetWeaponTable()[c.weapon].cargoCapacity;
  char places[16];
  if (capacity == 0) {
    // A party without cargo room gets five blanks instead of a count, so the fourth field still
    // exists.
    std::snprintf(places, sizeof places, "%5s", "");
  } else {
    std::snprintf(places, sizeof places, "%d/%d", UsedPlaces(c, mover), capacity);
  }
  char text[96];
  // The trailing tab of the party on the hex only opens an empty fifth field; the row drawing
  // reads the first four.
  std::snprintf(text, sizeof text, fromSite ? "%s\t%d\t%s\t%s" : "%s\t%d\t%s\t%s\t", PartyNameText(candidate).c_str(),
                c.strength, (c.status & PARTYST_ACTED) ? "済" : "未", places);
  const int row = AddProductionListItem(dialog, ID_CARRIER_LIST, text, GetWeaponTable()[c.weapon].category, choosable,
                                        GetPartyNation(candidate), candidate);
  if (choosable && first < 0) first = row;
}

// The candidates of the command cell; the first row that can be chosen, or -1.
int FillPlaceOnList(HWND dialog, u16 mover) {
  u16 x = 0, y = 0;
  const MapCell* cell = GetCommandCell(x, y);
  int first = -1;
  if (!cell || !PartyOf(mover)) return first;
  const u16 onHex = cell->party;
  // The party on the hex is offered only if it is of the mover's nation, and the mover is never
  // offered to itself.
  if (PartyOf(onHex) && onHex != mover && GetPartyNation(onHex) == GetPartyNation(mover)) {
    AddCandidate(dialog, mover, onHex, false, first);
  }
  const u16 site = cell->site;
  if (site >= SITE_COUNT || GetSiteTable()[site].type == NO_INDEX) return first;
  const SiteRecord& s = GetSiteTable()[site];
  bool stockEmpty = true;
  // Stays true only if every stock place is unused.
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) stockEmpty = stockEmpty && s.stock[i] == NO_INDEX;
  if (first < 0 && stockEmpty) return first;
  // Stowed parties come after the one on the hex, so the hex's party is preselected when both can
  // be chosen.
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
    const u16 stowed = s.stock[i];
    if (PartyOf(stowed) && stowed != mover) AddCandidate(dialog, mover, stowed, true, first);
  }
  return first;
}

// Gives the party index of the selected row, or -1 for no selection or a row that cannot be
// chosen. Index 0 is a valid party, so callers must test for >= 0.
int SelectedChoosable(HWND dialog) {
  const int row = static_cast<int>(SendDlgItemMessage(dialog, ID_CARRIER_LIST, LB_GETCURSEL, 0, 0));
  const ListItemRecord* r = GetListItemRecord(dialog, ID_CARRIER_LIST, row);
  return r && ListItemFlag(r->word) ? r->index : -1;
}

void DrawPlaceOnRow(HWND dialog, const DRAWITEMSTRUCT& item) {
  const ListItemRecord* r = GetListItemRecord(dialog, ID_CARRIER_LIST, static_cast<int>(item.itemID));
  if (!r) return;
  BeginListRow(item, ListItemFlag(r->word));
  DrawCategoryIcon(item.hDC, item.rcItem.left, item.rcItem.top + 1, r->iconKind, ICON_ROW);
  const std::string text = GetListItemText(dialog, ID_CARRIER_LIST, static_cast<int>(item.itemID));
  HFONT font = CreateTextFont(ROW_TEXT_SIZE, 1);
  HGDIOBJ old = SelectObject(item.hDC, font);
  // The first 16 pixels are the icon's. The name then runs from 18 to 252 and the strength from
  // 256 to 280, counted from the row's left edge, with 2 pixels kept free on each side of a
  // column.
  int x = item.rcItem.left + 16;
  for (int f = 0; f < 4; ++f) {
    RECT cell{x + 2, item.rcItem.top, x + kFieldWidths[f] - 2, item.rcItem.bottom};
    const std::string field = GetTabField(text, f);
    DrawText(item.hDC, field.c_str(), -1, &cell, (f == 0 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
    x += kFieldWidths[f];
  }
  // The old font goes back first, because GDI must not delete an object still selected in a device
  // context.
  SelectObject(item.hDC, old);
  DeleteObject(font);
}

INT_PTR PlaceOnDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const int first = FillPlaceOnList(dialog, static_cast<u16>(lParam));
      CentreOnScreen(dialog);
      // With no choosable row first is -1, which clears the selection, and OK stays disabled.
      SendDlgItemMessage(dialog, ID_CARRIER_LIST, LB_SETCURSEL, static_cast<WPARAM>(first), 0);
      EnableWindow(GetDlgItem(dialog, ID_DIALOG_OK), first >= 0);
      return TRUE;
    }
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = ROW_HEIGHT; return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // An empty list box asks for item -1 to be drawn, which has no record.
      if (static_cast<int>(item->itemID) >= 0) DrawPlaceOnRow(dialog, *item);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == ID_CARRIER_LIST && code == LBN_SELCHANGE) {
        EnableWindow(GetDlgItem(dialog, ID_DIALOG_OK), SelectedChoosable(dialog) >= 0);
      }
      // A double click bypasses the disabled OK button, so the row is tested again here.
      if ((id == ID_DIALOG_OK || (id == ID_CARRIER_LIST && code == LBN_DBLCLK)) && SelectedChoosable(dialog) >= 0) {
        EndDialog(dialog, SelectedChoosable(dialog));
      }
      if (id == ID_DIALOG_CANCEL || id == IDCANCEL) EndDialog(dialog, NO_INDEX);
      return TRUE;
    }
    case WM_DESTROY: ClearListItems(dialog, ID_CARRIER_LIST, 0); return FALSE;
    default: return FALSE;
  }
}

}  // namespace

// The mover comes from the action state and must be set before the call. The modal run gives a
// party index, and everything outside the table, cancel included, becomes NO_INDEX.
u16 PlaceOnDialog(HWND parent) {
  const u16 mover = GetActionState()->selectedParty;
  ToolsHiddenForModal hidden;
  const INT_PTR result = RunGameDialog("PlaceOnDialogBox", parent, PlaceOnDialogProc, static_cast<LPARAM>(mover));
  return result >= 0 && result < PARTY_COUNT ? static_cast<u16>(result) : u16{NO_INDEX};
}

// The argument is ignored, as the free function reads the mover itself.
u16 ShellGameHost::PlaceOnDialog(u16) { return ::PlaceOnDialog(GetMainFrame()); }
