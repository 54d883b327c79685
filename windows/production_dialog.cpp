// The production dialog over one ProductionVisit: the producible unit types (red and not to be
// added when the funds do not cover them), the site's stock of waiting parties and orders, and
// the buttons that add and remove orders, show details and end the visit.
#include "windows/production_dialog.h"

#include <cstdio>
#include <memory>
#include <string>

#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/production.h"
#include "model/selection.h"
#include "model/tables.h"
#include "shell/pending/info_windows.h"
#include "shell/ui_messages.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/names.h"
#include "windows/party_dialogs.h"
#include "windows/party_values.h"

namespace {

// Identifier of the string resource that Open loads as the heading above the stock list.
constexpr UINT IDS_STOCK_TITLE = 22801;  // "兵器ストック"
// The stock row is twice the height of a weapon row because it carries two lines of text, drawn 2
// and 20 pixels below its top edge, beside the weapon icon.
constexpr int WEAPON_ROW_HEIGHT = 18, STOCK_ROW_HEIGHT = 36, ROW_WIDTH = 167, ROW_TEXT_SIZE = 13;
constexpr char kRefusal[] = "この建物では生産できません。";

// Which list the details button speaks for. The selection handlers set it and OnInfo reads it; a
// refill of the lists leaves it alone, so OnInfo still has to check that a row is selected.
enum Focus { FOCUS_NONE = 0, FOCUS_STOCK = 1, FOCUS_WEAPONS = 2 };

// Set for as long as SelProductionDialog runs its modal dialog, and read from other windows
// through IsProductionDialogOpen.
int g_productionOpen = 0;

// State of one run of the dialog. It lives on the stack of SelProductionDialog and reaches the
// dialog procedure through the creation parameter; visit stays null until Open makes it.
struct Production {
  std::unique_ptr<ProductionVisit> visit;
  int focus = FOCUS_NONE;
};

int Selected(HWND dialog, int list) { return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0)); }
// A row of -1 takes the selection away. LB_SETCURSEL sends no LBN_SELCHANGE to the dialog, so code
// that selects a row here must set the buttons itself.
void Select(HWND dialog, int list, int row) { SendDlgItemMessage(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(row), 0); }
void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// An id outside the weapon table gives NO_INDEX, so the table is not read past its end.
u16 CategoryOf(u16 weapon) { return weapon < WEAPON_COUNT ? GetWeaponTable()[weapon].category : u16{NO_INDEX}; }

// Both numbers change with each order added or removed, so RefillLists calls this after the lists.
void ShowCounts(HWND dialog, const ProductionVisit& v) {
  SetItemTextF(dialog, ID_PRODUCTION_PARTIES, "%2d/%2d", v.PartyTotal(), NATION_PARTY_LIMIT);
  SetItemTextF(dialog, ID_PRODUCTION_FUNDS, "%ld", static_cast<long>(v.Funds()));
}

// Rows are added in the order of Producible(), and OnAdd and OnInfo use the selected row directly
// as an index into it, so the two orders must stay equal. The affordable flag stored with the row
// decides its text colour and whether the add button is enabled.
void FillProducibleList(HWND dialog, const ProductionVisit& v) {
  HWND list = GetDlgItem(dialog, ID_PRODUCTION_WEAPONS);
  // Emptying the list loses its scroll position, so the first visible row is remembered here and
  // put back once the rows exist again.
  const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
  // Drawing is held back while the rows are replaced, which avoids a flicker for each row; the
  // list is invalidated once at the end.
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  ClearListItems(dialog, ID_PRODUCTION_WEAPONS, 0);
  for (std::size_t row = 0; row < v.Producible().size(); ++row) {
    const u16 weapon = v.Producible()[row];
    char text[64];
    // Tabs separate the fields that DrawWeaponRow takes apart again: field 0 is the name and field
    // 1 the price. The padding blanks are trimmed there before drawing.
    std::snprintf(text, sizeof text, "%-32s\t%6ld\t", WeaponNameText(weapon).c_str(), static_cast<long>(v.Price(weapon)));
    AddProductionListItem(dialog, ID_PRODUCTION_WEAPONS, text, CategoryOf(weapon), v.IsAffordable(row), v.Nation(),
                          weapon);
  }
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top > 0 ? top : 0), 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Rows follow the visit's slot numbers, so a selected row can be handed to Slot and
// RemoveProductionOrder as it is. The flag is 1 for an order and 0 for a waiting party; it decides
// the state text and whether the row may be removed.
void FillSlotList(HWND dialog, const ProductionVisit& v) {
  HWND list = GetDlgItem(dialog, ID_PRODUCTION_STOCK);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  ClearListItems(dialog, ID_PRODUCTION_STOCK, 0);
  for (int i = 0; i < v.RowCount(); ++i) {
    const ProductionSlot& slot = v.Slot(i);
    const bool order = slot.kind == STOCK_ORDER;
    // The id of a slot is a weapon for an order but a party otherwise, so a party's weapon has to
    // be looked up, with NO_INDEX for a party number outside the table.
    const u16 weapon = order ? slot.id : slot.id < PARTY_COUNT ? GetPartyTable()[slot.id].weapon : u16{NO_INDEX};
    const NameText name = order ? WeaponNameText(weapon) : PartyNameText(slot.id);
    char text[64];
    std::snprintf(text, sizeof text, "%-32s\t \t", name.c_str());
    AddProductionListItem(dialog, ID_PRODUCTION_STOCK, text, CategoryOf(weapon), order ? 1 : 0,
                          order ? v.Nation() : GetPartyNation(slot.id), weapon);
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Used after an order was added or removed, since that changes the stock, the funds and with them
// which weapons are affordable. The rows are new afterwards, so the caller has to select one
// again.
void RefillLists(HWND dialog, const ProductionVisit& v) {
  FillSlotList(dialog, v);
  FillProducibleList(dialog, v);
  ShowCounts(dialog, v);
  // Repainted at once, the lists with it.
  InvalidateRect(dialog, nullptr, FALSE);
  UpdateWindow(dialog);
  UpdateWindow(GetDlgItem(dialog, ID_PRODUCTION_WEAPONS));
  UpdateWindow(GetDlgItem(dialog, ID_PRODUCTION_STOCK));
}

// The category buttons as the site's production kinds allow them (they stay hidden: the category
// chosen at opening holds for the whole visit).
void ShowCategory(HWND dialog, const SiteRecord& site, u16 category) {
  constexpr u16 KIND_HIGH_AIR = 0x1, KIND_GROUND = 0x2, KIND_SEA = 0x4;
  Enable(dialog, ID_PRODUCTION_AIR, site.kinds & KIND_HIGH_AIR);
  Enable(dialog, ID_PRODUCTION_GROUND, site.kinds & KIND_GROUND);
  Enable(dialog, ID_PRODUCTION_SEA, site.kinds & KIND_SEA);
  // Any category other than air or ground checks the sea button; Open has already turned
  // PRODUCTION_NONE away.
  const int checked = category == PRODUCTION_AIR      ? ID_PRODUCTION_AIR
                      : category == PRODUCTION_GROUND ? ID_PRODUCTION_GROUND
                                                      : ID_PRODUCTION_SEA;
  // The call clears the other buttons in the id range from air to sea, so these three ids must
  // stay consecutive.
  CheckRadioButton(dialog, ID_PRODUCTION_AIR, ID_PRODUCTION_SEA, checked);
}

// Prepares the visit and fills the controls. On false the caller cancels the visit and ends the
// dialog.
bool Open(HWND dialog, Production& d) {
  const u16 site = GetSelectedCell()->site;
  // The visit is made before any check because the dialog procedure calls CancelProduction on it
  // even when the site is refused.
  d.visit = std::make_unique<ProductionVisit>(site);
  const ProductionVisit& v = *d.visit;
  // A cell without a valid site number gives null here, which the test below catches before the
  // record is read.
  const SiteRecord* s = site < SITE_COUNT ? GetSiteTable() + site : nullptr;
  // Production needs an existing site that belongs to the viewing nation and has a production
  // category; failing any of these shows the refusal.
  if (!s || s->type == NO_INDEX || s->owner != GetViewerNation() || v.Category() == PRODUCTION_NONE) {
    MessageBox(dialog, kRefusal, " ", MB_OK);
    return false;
  }
  ShowCategory(dialog, *s, v.Category());
  SetDlgItemText(dialog, ID_PRODUCTION_SITE_NAME, TerrainNameText(s->type));
  SetItemTextF(dialog, ID_PRODUCTION_CAPACITY, "%1d", v.Capacity());
  const NationRecord* n = GetNationRecord(v.Nation());
  // The percent sign is passed as a character argument, and a nation without a record shows a rate
  // of 0.
  SetItemTextF(dialog, ID_PRODUCTION_RATE, "%d%c", n ? n->marketRate : 0, '%');
  char title[SHARED_STRING_SIZE];
  SetDlgItemText(dialog, ID_PRODUCTION_STOCK_TITLE, LoadStringTo(IDS_STOCK_TITLE, title, sizeof title));
  FillProducibleList(dialog, v);
  FillSlotList(dialog, v);
  ShowCounts(dialog, v);
  // No row is selected yet, so none of the three row buttons has anything to act on.
  Enable(dialog, ID_PRODUCTION_ADD, false);
  Enable(dialog, ID_PRODUCTION_REMOVE, false);
  Enable(dialog, ID_PRODUCTION_INFO, false);
  d.focus = FOCUS_NONE;
  return true;
}

// At most one of the two lists keeps a selection: choosing a weapon clears the stock selection and
// disables removal, and OnStockSelected does the reverse.
void OnWeaponSelected(HWND dialog, Production& d) {
  const int row = Selected(dialog, ID_PRODUCTION_WEAPONS);
  if (row < 0) return;
  // The flag is 1 when the funds cover the weapon, so a row drawn in the refused colour cannot be
  // added, though its details can still be opened.
  Enable(dialog, ID_PRODUCTION_ADD, ListItemFlag(GetListItemInfoAt(dialog, ID_PRODUCTION_WEAPONS, row).word) == 1);
  Select(dialog, ID_PRODUCTION_STOCK, -1);
  Enable(dialog, ID_PRODUCTION_REMOVE, false);
  Enable(dialog, ID_PRODUCTION_INFO, true);
  d.focus = FOCUS_WEAPONS;
}

void OnStockSelected(HWND dialog, Production& d) {
  const int row = Selected(dialog, ID_PRODUCTION_STOCK);
  if (row < 0) {
    Enable(dialog, ID_PRODUCTION_INFO, false);
    return;
  }
  // Only orders carry flag 1; a party already waiting in the stock cannot be removed.
  Enable(dialog, ID_PRODUCTION_REMOVE, ListItemFlag(GetListItemInfoAt(dialog, ID_PRODUCTION_STOCK, row).word) == 1);
  Select(dialog, ID_PRODUCTION_WEAPONS, -1);
  Enable(dialog, ID_PRODUCTION_ADD, false);
  Enable(dialog, ID_PRODUCTION_INFO, true);
  d.focus = FOCUS_STOCK;
}

// Places an order for the selected weapon. If no row is selected or the visit refuses, nothing has
// changed and the lists stay as they are.
void OnAdd(HWND dialog, Production& d) {
  ProductionVisit& v = *d.visit;
  const int row = Selected(dialog, ID_PRODUCTION_WEAPONS);
  if (row < 0 || !v.CanAddOrder() || !v.AddProductionOrder(static_cast<std::size_t>(row))) return;
  RefillLists(dialog, v);
  // The order has used up funds, so the same weapon may no longer be affordable. If it still is,
  // its row is selected again and the add button stays enabled for another; otherwise the
  // selection stays empty and both buttons go off.
  if (v.IsAffordable(static_cast<std::size_t>(row))) {
    Select(dialog, ID_PRODUCTION_WEAPONS, row);
  } else {
    Enable(dialog, ID_PRODUCTION_ADD, false);
    Enable(dialog, ID_PRODUCTION_INFO, false);
  }
}

// Takes an order back, then moves the selection so that several orders can be removed one after
// another.
void OnRemove(HWND dialog, Production& d) {
  ProductionVisit& v = *d.visit;
  const int row = Selected(dialog, ID_PRODUCTION_STOCK);
  if (v.RowCount() == 0 || row < 0 || !v.RemoveProductionOrder(row)) return;
  RefillLists(dialog, v);
  // With row 3 selected and three rows left after the removal, row 3 no longer exists, so row 2 is
  // tried. With row 1 selected, row 1 is still there and is selected again.
  if (row < v.RowCount()) {
    Select(dialog, ID_PRODUCTION_STOCK, row);
  } else if (row > 0 && v.Slot(row - 1).kind == STOCK_ORDER) {
    // The row above is selected only if it is an order, since the remove button is still enabled
    // and would otherwise apply to a waiting party.
    Select(dialog, ID_PRODUCTION_STOCK, row - 1);
  } else {
    Enable(dialog, ID_PRODUCTION_REMOVE, false);
  }
}

// Opens weapon details for a producible weapon or an order, and party details for a waiting party,
// because the slot id means a different thing in each case.
void OnInfo(HWND dialog, const Production& d) {
  if (d.focus == FOCUS_WEAPONS) {
    const int row = Selected(dialog, ID_PRODUCTION_WEAPONS);
    if (row >= 0) OpenWeaponDetailsDialog(dialog, d.visit->Producible()[static_cast<std::size_t>(row)]);
  } else if (d.focus == FOCUS_STOCK) {
    const int row = Selected(dialog, ID_PRODUCTION_STOCK);
    if (row < 0 || row >= d.visit->RowCount()) return;
    const ProductionSlot& slot = d.visit->Slot(row);
    if (slot.kind == STOCK_ORDER) {
      OpenWeaponDetailsDialog(dialog, slot.id);
    } else {
      OpenPartyDetailsDialog(dialog, slot.id);
    }
  }
}

void DrawWeaponRow(const DRAWITEMSTRUCT& item, const std::string& text, const ListItemRecord& r) {
  const int x = item.rcItem.left, y = item.rcItem.top, width = item.rcItem.right - item.rcItem.left;
  DrawCategoryIcon(item.hDC, x, y + 1, r.iconKind, ListItemNation(r.word));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, ListItemFlag(r.word) ? LIST_ROW_TEXT : LIST_ROW_REFUSED);
  // The price column starts after five sixths of the space right of the icon. In a row 167 wide,
  // 147 / 6 * 5 is 120, so it starts at x + 140, and the name may take 140 - 22 = 118 pixels.
  const int price = x + 20 + (width - 20) / 6 * 5;
  // The name stops where the price begins: it is cut on a character to the columns between.
  std::string name = GetTabField(text, 0);
  // For a name of blanks only, the search returns npos and npos + 1 wraps to 0, so the whole
  // string is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  name.resize(static_cast<std::size_t>(TextFitWidth(name.c_str(), price - x - 22, ROW_TEXT_SIZE)));
  disptext(item.hDC, x + 20, y + 2, name.c_str(), ROW_TEXT_SIZE, 0, 1);
  // The price ends at the row's right edge, whatever the face's digits measure.
  std::string cost = GetTabField(text, 1);
  cost.erase(0, cost.find_first_not_of(' '));
  HFONT font = CreateTextFont(ROW_TEXT_SIZE, 1);
  HGDIOBJ old = SelectObject(item.hDC, font);
  RECT column{price, y + 2, item.rcItem.right - 3, item.rcItem.bottom};
  DrawText(item.hDC, cost.c_str(), -1, &column, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  // The old font goes back into the device context first, because a font must not be deleted while
  // it is selected.
  SelectObject(item.hDC, old);
  DeleteObject(font);
}

void DrawStockRow(const DRAWITEMSTRUCT& item, const std::string& text, const ListItemRecord& r) {
  const int x = item.rcItem.left, y = item.rcItem.top;
  SelectGamePalette(item.hDC);
  DrawWeaponIcon(item.hDC, x, y + 2, r.index, ListItemNation(r.word));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, ListItemFlag(r.word) ? LIST_ROW_TEXT : LIST_ROW_REFUSED);
  std::string name = GetTabField(text, 0);
  name.erase(name.find_last_not_of(' ') + 1);
  disptext(item.hDC, x + 38, y + 2, name.c_str(), ROW_TEXT_SIZE, 0, 1);
  // The second line tells an order in production from a party that is waiting.
  disptext(item.hDC, x + 38, y + 20, ListItemFlag(r.word) ? "生産中" : "待機中", ROW_TEXT_SIZE, 0, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old = SelectObject(item.hDC, pen);
  MoveToEx(item.hDC, x, y, nullptr);
  LineTo(item.hDC, item.rcItem.right, y);
  // The bottom of the rectangle lies just outside the row, so the lower line is drawn one pixel
  // above it.
  MoveToEx(item.hDC, x, item.rcItem.bottom - 1, nullptr);
  LineTo(item.hDC, item.rcItem.right, item.rcItem.bottom - 1);
  SelectObject(item.hDC, old);
  DeleteObject(pen);
}

// Serves the site picture and both lists, as all three send WM_DRAWITEM to the dialog.
void OnProductionDrawItem(HWND dialog, const DRAWITEMSTRUCT& item) {
  if (item.CtlID == ID_PRODUCTION_PICTURE) {
    const u16 site = GetSelectedCell()->site;
    if (site >= SITE_COUNT) return;
    SelectGamePalette(item.hDC);
    DrawTerrainIcon(item.hDC, 1, 1, GetSiteTable()[site].type, GetSiteTable()[site].owner);
    return;
  }
  // Windows sends item -1 for an empty list box, which only has a focus to show.
  if (static_cast<int>(item.itemID) < 0) return;
  const ListItemRecord* r = GetListItemRecord(dialog, static_cast<int>(item.CtlID), static_cast<int>(item.itemID));
  if (!r) return;
  BeginListRow(item, ListItemFlag(r->word));
  const std::string text = GetListItemText(dialog, static_cast<int>(item.CtlID), static_cast<int>(item.itemID));
  if (item.CtlID == ID_PRODUCTION_STOCK) {
    DrawStockRow(item, text, *r);
  } else {
    DrawWeaponRow(item, text, *r);
  }
}

INT_PTR SelProduction(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer. WM_MEASUREITEM for the lists arrives before
  // that, so its case must not use d.
  auto* d = DialogData<Production>(dialog);
  switch (message) {
    case WM_INITDIALOG:
      d = reinterpret_cast<Production*>(lParam);
      KeepDialogData(dialog, d);
      if (!Open(dialog, *d)) {
        d->visit->CancelProduction();
        EndDialog(dialog, 0);
        return TRUE;
      }
      CentreOnScreen(dialog);
      return TRUE;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      m->itemHeight = m->CtlID == ID_PRODUCTION_STOCK ? STOCK_ROW_HEIGHT : WEAPON_ROW_HEIGHT;
      m->itemWidth = ROW_WIDTH;
      return TRUE;
    }
    case WM_DRAWITEM: OnProductionDrawItem(dialog, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: {
      if (!d || !d->visit) return TRUE;
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      switch (id) {
        case ID_PRODUCTION_WEAPONS:
          if (code == LBN_SELCHANGE) OnWeaponSelected(dialog, *d);
          // A double click stands for the add button and follows the same rule as its enabled
          // state: only an affordable row counts.
          if (code == LBN_DBLCLK && Selected(dialog, id) >= 0 &&
              ListItemFlag(GetListItemInfoAt(dialog, id, Selected(dialog, id)).word) == 1) {
            OnAdd(dialog, *d);
          }
          return TRUE;
        case ID_PRODUCTION_STOCK:
          if (code == LBN_SELCHANGE) OnStockSelected(dialog, *d);
          if (code == LBN_DBLCLK && Selected(dialog, id) >= 0 &&
              ListItemFlag(GetListItemInfoAt(dialog, id, Selected(dialog, id)).word) == 1) {
            OnRemove(dialog, *d);
          }
          return TRUE;
        case ID_PRODUCTION_ADD: OnAdd(dialog, *d); return TRUE;
        case ID_PRODUCTION_REMOVE: OnRemove(dialog, *d); return TRUE;
        case ID_PRODUCTION_INFO: OnInfo(dialog, *d); return TRUE;
        case ID_DIALOG_OK:
          // Every way out of the dialog ends the visit once, by committing it here or by
          // cancelling it.
          d->visit->CommitProduction();
          EndDialog(dialog, 1);
          return TRUE;
        case ID_DIALOG_CANCEL:
        // Escape and the close box arrive as IDCANCEL and give the orders up like the cancel
        // button.
        case IDCANCEL:
          d->visit->CancelProduction();
          EndDialog(dialog, 0);
          return TRUE;
        default: return TRUE;
      }
    }
    case WM_DESTROY:
      // The dialog gets WM_DESTROY while its child controls still exist, so the list items can
      // still be reached and released here.
      ClearListItems(dialog, ID_PRODUCTION_WEAPONS, 0);
      ClearListItems(dialog, ID_PRODUCTION_STOCK, 0);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

// Runs the dialog modally and returns 1 whether it was confirmed, cancelled or refused.
int SelProductionDialog(HWND parent) {
  ToolsHiddenForModal hidden;
  g_productionOpen = 1;
  Production production;
  const INT_PTR result =
      RunGameDialog("SelProductionDialogBox", parent, SelProduction, reinterpret_cast<LPARAM>(&production));
  // A result of -1 means that the dialog did not run, so there is nothing to redraw; cancelling
  // gives 0 and still redraws.
  if (result != -1) {
    GetGameHost().RedrawMap();
    RefreshAllToolWindows();
  }
  g_productionOpen = 0;
  return 1;
}

int IsProductionDialogOpen() { return g_productionOpen; }
