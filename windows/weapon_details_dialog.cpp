/*
 * Runs the modal sheet of one weapon's data and lets the user step through its transformations.
 * The dialog's state is allocated on opening, hangs on the dialog and is freed when it is
 * destroyed; g_open points to the same state for code that has no dialog handle. A click on the
 * transform button changes the shown weapon and invalidates the sheet, and WM_PAINT then draws
 * everything again from the weapon table. PaintWeaponDetails depends on its arguments and the
 * tables, not on the dialog state, so it can draw on any device context.
 */
#include "windows/weapon_details_dialog.h"

#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/pending/map_windows.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/info_window_support.h"
#include "windows/names.h"
#include "windows/party_values.h"
#include "windows/production_dialog.h"
#include "windows/weapon_texts.h"
#include "windows/wrap_text.h"

namespace {

constexpr COLORREF kInk = RGB(255, 255, 255);
constexpr COLORREF kSheetGrey = 0xBFBFBF;

struct DetailsState {
  u16 weapon = NO_INDEX;  // as opened
  u16 shown = NO_INDEX;   // after the transformations stepped through
  int transformed = 0;
  HBITMAP background = nullptr;
  HBITMAP buttons = nullptr;
};
// Set while the dialog is open and null otherwise. It does not own the state; WM_DESTROY clears it
// before the delete.
DetailsState* g_open = nullptr;

void Say(HDC dc, int x, int y, const std::string& text, int size = 12, COLORREF colour = kInk) {
  DrawTextWithFont(dc, x, y, text.c_str(), size, 1, colour);
}

// Centred in the rectangle from (left, top) to (right, bottom).
void Cell(HDC dc, int left, int top, int right, int bottom, const std::string& text, COLORREF colour = kInk) {
  DrawTextWithFontV(dc, RECT{left, top, right, bottom}, text.c_str(), 12, 1, colour, DT_CENTER);
}

std::string Number(long v) { return std::to_string(v); }

// The area weapons: their shots hit the cells around the target too.
bool IsAreaSlot(u16 kind) { return kind == 2 || kind == 4 || kind == 6; }

// w must be an element of the weapon table itself, not a copy, because its index is worked out
// from its address.
void PaintSlots(HDC dc, const WeaponRecord& w) {
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    const WeaponSlot& slot = w.slots[s];
    const bool empty = slot.kind == SLOTKIND_NONE;
    // Rows are 18 pixels high from y = 280, so slot 2 covers 316 to 334.
    const int top = 280 + 18 * s, bottom = top + 18;
    Say(dc, 12, 281 + 18 * s, empty ? std::string("なし") : std::string(SlotNameText(static_cast<u16>(&w - GetWeaponTable()), s).c_str()));
    // Five domain columns of 32 pixels; the last runs from 240 to 272, where the range column
    // begins.
    for (int d = 0; d < 5; ++d) Cell(dc, 112 + 32 * d, top, 144 + 32 * d, bottom, empty ? "--" : Number(slot.attack[d]));
    Cell(dc, 272, top, 304, bottom, empty ? "--" : Number(slot.range));
    Cell(dc, 304, top, 336, bottom, !empty && IsAreaSlot(slot.kind) ? "○" : "--");
    for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) {
      Cell(dc, 356 + 28 * m, top, 384 + 28 * m, bottom, empty ? "--" : Number(w.modes[m].maxAmmo[s]));
    }
  }
  // Under the modes' ammunition: each mode's movement and fuel.
  for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) {
    Cell(dc, 356 + 28 * m, 370, 384 + 28 * m, 388, Number(w.modes[m].movement));
    Cell(dc, 356 + 28 * m, 388, 384 + 28 * m, 406, Number(w.modes[m].maxFuel));
  }
  // The weapon's own defence uses the same x positions, so each value stands under the attack
  // column of its domain.
  for (int d = 0; d < 5; ++d) Cell(dc, 112 + 32 * d, 393, 144 + 32 * d, 411, Number(w.defence[d]));
}

void PaintTexts(HDC dc, u16 weapon, const WeaponRecord& w) {
  char text[WEAPON_TEXT_SIZE];
  Say(dc, 76, 180, MakeAbilityText(w.abilities, text, weapon));
  Say(dc, 76, 198, MakeLoadText(weapon, w.supplyFlags, text), 11);
  // Kept as a std::string because the next call writes into the same buffer.
  std::string joined = MakeCargoText(w.category, text, w.cargoCapacity);
  const std::string board = MakeBoardText(weapon, text);
  // The full stop separates the two sentences and is added only when both are present.
  if (!joined.empty() && !board.empty()) joined += "。";
  joined += board;
  // WrapText returns the index of the last line and leaves the lines for GetTextLine. The sheet
  // has room for two, so any further ones are not drawn.
  const int last = WrapText(joined.c_str(), 75);
  Say(dc, 12, 218, GetTextLine(0));
  if (last >= 1) Say(dc, 12, 234, GetTextLine(1));
}

// Picks a 96 x 28 piece from the button bitmap: columns are OK and transform, rows are normal,
// pressed and disabled. The pressed transform button comes from (96, 28), and disabled takes
// precedence over pressed.
void DrawDetailsButton(const DRAWITEMSTRUCT& item) {
  if (!g_open || !g_open->buttons) return;
  const int column = item.CtlID == DETAILS_TRANSFORM_BUTTON ? 1 : 0;
  const int row = (item.itemState & ODS_DISABLED) ? 2 : (item.itemState & ODS_SELECTED) ? 1 : 0;
  HDC memory = CreateCompatibleDC(item.hDC);
  HGDIOBJ old = SelectObject(memory, g_open->buttons);
  SelectGamePalette(item.hDC);
  const RECT& r = item.rcItem;
  StretchBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, column * 96, row * 28, 96, 28, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Both the weapon and its transformation must be valid indices; a transform value from
// WEAPON_COUNT up means there is none.
bool CanTransform(u16 weapon) {
  return weapon < WEAPON_COUNT && GetWeaponTable()[weapon].transform < WEAPON_COUNT;
}

INT_PTR OnInitDialog(HWND dialog, u16 weapon) {
  auto* state = new DetailsState;
  g_open = state;
  SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
  // Keeps the repainting of the sheet from drawing over the two buttons.
  SetWindowLong(dialog, GWL_STYLE, GetWindowLong(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
  state->weapon = state->shown = weapon;
  const bool transforms = weapon < WEAPON_COUNT && (GetWeaponTable()[weapon].abilities & ABILITY_TRANSFORM);
  // The button needs both the ability flag and a valid weapon to change into.
  EnableWindow(GetDlgItem(dialog, DETAILS_TRANSFORM_BUTTON), transforms && CanTransform(weapon) ? TRUE : FALSE);
  state->background = LoadBitmapResource(DETAILS_BACKGROUND_BITMAP, nullptr);
  state->buttons = LoadBitmapResource(DETAILS_BUTTON_BITMAP, nullptr);
  BITMAP info{};
  // Size used when the background cannot be loaded; otherwise GetObject overwrites it with the
  // bitmap's own.
  info.bmWidth = 608;
  info.bmHeight = 420;
  if (state->background) GetObject(state->background, sizeof info, &info);
  // The window is the client area plus the frame on both sides, and the caption in height.
  const int width = info.bmWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height = info.bmHeight + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
  MoveWindow(GetDlgItem(dialog, DETAILS_TRANSFORM_BUTTON), 504, 340, 96, 28, FALSE);
  MoveWindow(GetDlgItem(dialog, DETAILS_OK_BUTTON), 504, 384, 96, 28, FALSE);
  CenterWindowOnScreen(dialog, width, height, 0);
  return TRUE;
}

// Moves to the next weapon of the chain. If A changes to B and B to A, clicks alternate between
// them. If B has no transformation, the button is disabled there and stays so until the dialog
// closes.
void OnTransform(HWND dialog, DetailsState& s) {
  s.transformed ^= 1;
  if (CanTransform(s.shown)) s.shown = GetWeaponTable()[s.shown].transform;
  InvalidateRect(dialog, nullptr, FALSE);
  if (!CanTransform(s.shown)) EnableWindow(GetDlgItem(dialog, DETAILS_TRANSFORM_BUTTON), FALSE);
}

INT_PTR WeaponDetailsInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DetailsState*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, static_cast<u16>(lParam));
    // Suppresses the background erase, as WM_PAINT draws the sheet itself and erasing first would
    // flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      SelectGamePalette(dc);
      if (state && state->background) DrawBitmapColored(dc, 0, 0, state->background, kSheetGrey, RGB(0, 0, 0));
      if (state) PaintWeaponDetails(dc, NO_INDEX, state->shown);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: DrawDetailsButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case DETAILS_TRANSFORM_BUTTON:
          if (state) OnTransform(dialog, *state);
          return TRUE;
        case DETAILS_OK_BUTTON:
        case IDOK:
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY:
      // The state is null for messages that arrive before WM_INITDIALOG, here as in the cases
      // above. Resetting DWLP_USER makes it null again for messages that follow this one.
      if (state) {
        DeleteBitmapPair(state->background, nullptr);
        DeleteBitmapPair(state->buttons, nullptr);
        if (g_open == state) g_open = nullptr;
        delete state;
        SetWindowLongPtr(dialog, DWLP_USER, 0);
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int OpenWeaponDetailsDialog(HWND parent, u16 weapon) {
  // Tool windows are left alone when the production dialog is open. The answer is kept so that the
  // second call matches the first.
  const bool hide = !IsProductionDialogOpen();
  if (hide) HideToolsForModal(0, 1);
  DialogBoxParam(GetInstance(), "WeaponDetailsInfoDialogBox", parent, WeaponDetailsInfoDialogProc, weapon);
  if (hide) HideToolsForModal(1, 1);
  return 0;
}

u16 GetDetailsWeaponShown() { return g_open ? g_open->shown : u16{NO_INDEX}; }

void PaintWeaponDetails(HDC dc, u16 unit, u16 weapon) {
  if (weapon >= WEAPON_COUNT) return;
  const WeaponRecord& w = GetWeaponTable()[weapon];
  if (HBITMAP picture = LoadUnitPicture(w.picture)) {
    DrawBackPicture(dc, picture, w.domain, 8, 8, 327, 167);
    // The picture is loaded anew for each painting and has to be deleted here, or every repaint
    // would leak a bitmap.
    DeleteObject(picture);
  }
  Say(dc, 404, 12, WeaponNameText(weapon).c_str());
  // A valid unit number gives its nation by division; without a unit, as from this dialog, 9 is
  // passed instead.
  DrawCategoryIcon(dc, 404, 30, w.category, unit < PARTY_COUNT ? unit / PARTIES_PER_NATION : 9);
  char category[32] = {};
  GetCategoryName(weapon, w.category, category);
  Say(dc, 424, 32, category);
  Say(dc, 404, 52, Number(w.cost));
  for (int i = 0; i < 5; ++i) Cell(dc, 400 + 40 * i, 89, 440 + 40 * i, 108, Number(w.sight[i]));
  // A weapon without a valid initial mode shows dashes for movement and fuel.
  const ArmamentMode* mode = w.initialMode < ARMAMENT_MODE_COUNT ? &w.modes[w.initialMode] : nullptr;
  COLORREF moving = kInk;
  if (mode) {
    // The white text colour is set on the device context before the call and the previous one
    // restored after it, so the caller's setting survives.
    const COLORREF old = SetTextColor(dc, kInk);
    moving = GetPartyValueColor(dc, weapon, PARTY_VALUE_WEAPON);
    SetTextColor(dc, old);
  }
  Cell(dc, 400, 129, 472, 148, mode ? Number(mode->movement) : "--", moving);
  Cell(dc, 528, 129, 599, 148, mode ? Number(mode->maxFuel) : "--");
  char moveType[32] = {};
  GetMoveTypeName(w.moveType, moveType);
  Say(dc, 404, 112, moveType);
  PaintTexts(dc, weapon, w);
  PaintSlots(dc, w);
}
