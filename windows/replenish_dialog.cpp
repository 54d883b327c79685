// The replenishment dialog: the party's picture, names, the machines it has and gets, the cost and
// the balance after payment.
#include "windows/replenish_dialog.h"

#include <algorithm>

#include "graphics/icons.h"
#include "graphics/palette.h"
#include "model/driver_flags.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "shell/ui_windows.h"
#include "windows/dialog_support.h"
#include "windows/names.h"

namespace {

constexpr int BADGE = 34;

// The index test comes first because it guards the read of the weapon. Null stands for a party
// outside the table or one without a valid weapon, and the callers then draw nothing or use
// fallback values.
const PartyRecord* PartyOf(const ReplenishRequest& r) {
  return r.party < PARTY_COUNT && GetPartyTable()[r.party].weapon < WEAPON_COUNT ? GetPartyTable() + r.party : nullptr;
}

// GetWindowRect answers in screen coordinates. The rectangle is mapped as two points into the
// dialog's client area, which is what painting and moving a child window need.
RECT ItemRect(HWND dialog, int id) {
  RECT r{};
  HWND item = GetDlgItem(dialog, id);
  GetWindowRect(item, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The dialog beside the party's hex, wholly on the screen.
void PlaceBesideHex(HWND dialog, const ReplenishRequest& r) {
  RECT client;
  GetClientRect(dialog, &client);
  // MoveWindow takes the outer size, so the frame on both sides and the caption are added to the
  // client area.
  const int width = client.right + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height = client.bottom + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  const PartyRecord* p = PartyOf(r);
  POINT at = PlacePopupBesideHex(p ? p->x : 0, p ? p->y : 0, width, height, 0);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // The right and bottom limits are applied before the zero, so a dialog larger than the screen
  // still shows its top left corner. With a screen of 640 and a width of 200, an x of 500 becomes
  // 440.
  at.x = std::max(0, std::min(static_cast<int>(at.x), screenW - width));
  at.y = std::max(0, std::min(static_cast<int>(at.y), screenH - height));
  MoveWindow(dialog, at.x, at.y, width, height, TRUE);
}

// The machine strip: 18 pixels high, at most 184 wide and centred where it stood.
void ShapeStrip(HWND dialog) {
  const RECT r = ItemRect(dialog, ID_REPLENISH_STRIP);
  // The strip only ever shrinks. A control from 10 to 210 gets the width 184 and moves to (10 +
  // 210 - 184) / 2 = 18, which keeps its centre at 110.
  const int width = std::min(static_cast<int>(r.right - r.left), REPLENISH_STRIP_WIDTH);
  MoveWindow(GetDlgItem(dialog, ID_REPLENISH_STRIP), (r.left + r.right - width) / 2, r.top, width,
             REPLENISH_STRIP_HEIGHT, TRUE);
}

void PaintReplenish(HWND dialog, HDC dc, const ReplenishRequest& r) {
  const PartyRecord* p = PartyOf(r);
  if (!p) return;
  const RECT area = ItemRect(dialog, ID_REPLENISH_PICTURE);
  const int w = area.right - area.left, h = area.bottom - area.top;
  // The badge is centred in the picture control; in one too small for the badge and its border it
  // starts one pixel in. A width of 50 puts it 8 pixels from the left.
  const int x = w < BADGE + 1 ? area.left + 1 : area.left + (w - BADGE) / 2;
  const int y = h < BADGE + 1 ? area.top + 1 : area.top + (h - BADGE) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, x - 1, y - 1, x + BADGE + 1, y + BADGE + 1);
  // The old brush and pen go back into the device context before the delete, because GDI does not
  // delete a pen that is still selected. The stock brush needs no delete.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DrawUnitBadge(dc, x + 1, y + 1, p->weapon, GetPartyNation(r.party));
}

void DrawReplenishIcon(const DRAWITEMSTRUCT& item, const ReplenishRequest& r) {
  FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const PartyRecord* p = PartyOf(r);
  if (!p) return;
  const u16 category = GetWeaponTable()[p->weapon].category;
  // The icons stand 18 pixels apart, first the machines the party has in its nation's colours,
  // then the bought ones drawn with nation 0. Strength 7 with 3 machines gives icons 0 to 6 for
  // the nation and 7 to 9 for the purchase. The limit keeps the row from growing past a full
  // party.
  const int total = std::min(r.strength + r.machines, FULL_STRENGTH);
  for (int i = 0; i < total; ++i) {
    DrawCategoryIcon(item.hDC, 2 + 18 * i, 1, category, i < r.strength ? GetPartyNation(r.party) : 0);
  }
}

INT_PTR ReplenshDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* r = DialogData<const ReplenishRequest>(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      // The request arrives in lParam with this message only, so it is kept with the dialog for
      // the later ones to fetch. It remains the caller's object and is only read here.
      r = reinterpret_cast<const ReplenishRequest*>(lParam);
      KeepDialogData(dialog, const_cast<ReplenishRequest*>(r));
      const PartyRecord* p = PartyOf(*r);
      SetDlgItemText(dialog, ID_REPLENISH_PARTY, PartyNameText(r->party));
      SetDlgItemText(dialog, ID_REPLENISH_WEAPON, WeaponNameText(p ? p->weapon : u16{NO_INDEX}));
      SetItemTextF(dialog, ID_REPLENISH_BALANCE, "%10ld", static_cast<long>(r->funds));
      SetItemTextF(dialog, ID_REPLENISH_COST, "%6ld", static_cast<long>(r->cost));
      SetItemTextF(dialog, ID_REPLENISH_MACHINES, "%2d→%2d", r->strength, r->strength + r->machines);
      ShapeStrip(dialog);
      PlaceBesideHex(dialog, *r);
      // Under auto-play the timer ends the dialog with 1, the same result as OK. Without auto-play
      // no timer runs and the dialog waits for the user.
      if (GetAutoPlay()) SetTimer(dialog, TIMER_REPLENISH, REPLENISH_AUTO_MS, nullptr);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == TIMER_REPLENISH) EndDialog(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_DIALOG_OK) EndDialog(dialog, 1);
      if (LOWORD(wParam) == ID_DIALOG_CANCEL || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      PaintReplenish(dialog, dc, *r);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == ID_REPLENISH_STRIP) DrawReplenishIcon(*item, *r);
      return TRUE;
    }
    // This also runs when no timer was started; KillTimer then just reports failure.
    case WM_DESTROY: KillTimer(dialog, TIMER_REPLENISH); return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int OpenReplenishDialog(HWND parent, const ReplenishRequest& request) {
  ToolsHiddenForModal hidden;
  // Passing the address of the request is sound because the call returns only after the modal
  // dialog has closed.
  const INT_PTR result = RunGameDialog("ReplenshDialogBox", parent, ReplenshDialogProc,
                                       reinterpret_cast<LPARAM>(&request));
  // Every result other than 1, a dialog that failed to open included, counts as a refusal.
  return result == 1 ? 1 : 0;
}

int ShellGameHost::OpenReplenishDialog(const ReplenishRequest& request) {
  // The leading :: picks the free function; without it the name would find this method, whose
  // parameters do not match.
  return ::OpenReplenishDialog(GetMainFrame(), request);
}
