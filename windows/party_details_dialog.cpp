// The party details sheet: the unit type's picture, figures and sentences, its weapon slots and
// armament packs, and the party's own state and cargo, over the sheet's picture.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "model/combat.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/ui_draw.h"
#include "windows/dialog_support.h"
#include "windows/names.h"
#include "windows/party_dialogs.h"
#include "windows/party_values.h"
#include "windows/weapon_texts.h"
#include "windows/wrap_text.h"

namespace {

// DETAILS_SHEET is the picture under all the texts; the coordinates in this file are client pixels
// laid out on it.
constexpr WORD DETAILS_SHEET = 8809;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLabel = RGB(255, 232, 150);
// The wrap width of the cargo sentence. Just two lines of the result are drawn, so a narrower
// width can push text off the sheet.
constexpr int kCargoWrap = 68;
constexpr const char* kDomains[5] = {"高空", "低空", "地上", "海上", "海中"};

// Set while a sheet is open, and also from elsewhere through SetPartyDetailsOpen to block one. It
// is a flag and not a count, so a single clear releases it however often it was set.
int g_detailsOpen = 0;

// Lives on the stack of OpenPartyDetailsDialog for the whole modal run. The dialog procedure owns
// the sheet bitmap, from WM_INITDIALOG, which loads it, to WM_DESTROY, which deletes it.
struct Details {
  u16 party;
  HBITMAP sheet = nullptr;
};

void Text(HDC dc, int x, int y, const char* text, int size = 12, COLORREF colour = kWhite) {
  DrawTextWithFont(dc, x, y, text, size, 1, colour);
}
void Centred(HDC dc, RECT r, const char* text, COLORREF colour = kWhite, int size = 12) {
  DrawTextWithFontV(dc, r, text, size, 1, colour, DT_CENTER);
}
void Number(HDC dc, RECT r, int value, COLORREF colour = kWhite) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  Centred(dc, r, text, colour);
}
void Label(HDC dc, RECT r, const char* text, UINT format = DT_LEFT) {
  DrawTextWithFontV(dc, r, text, 11, 1, kLabel, format);
}

// The colour a kind gives on the sheet: white where the kind gives the text colour, black.
COLORREF ValueColour(HDC dc, u16 index, int kind) {
  // What index means depends on the kind: the callers below pass a unit type with
  // PARTY_VALUE_WEAPON, but a party with the strength, fuel and readiness kinds.
  const COLORREF c = GetPartyValueColor(dc, index, kind);
  return c == 0 ? kWhite : c;
}

// Draws the captions that do not depend on the party. PaintPartyDetails repeats the same column
// positions for the values, so a column moved here has to move there too.
void PaintLabels(HDC dc) {
  Label(dc, {340, 32, 396, 46}, "部隊名");
  Label(dc, {340, 48, 392, 68}, "機数");
  Label(dc, {340, 68, 392, 88}, "ﾚﾍﾞﾙ");
  Label(dc, {340, 90, 392, 106}, "位置");
  Label(dc, {476, 48, 524, 68}, "士気");
  Label(dc, {476, 68, 524, 88}, "経験");
  Label(dc, {12, 180, 72, 194}, "兵器名");
  Label(dc, {12, 198, 72, 212}, "種別");
  Label(dc, {12, 228, 72, 246}, "索敵");
  Label(dc, {12, 250, 72, 264}, "移動型");
  Label(dc, {12, 268, 72, 282}, "能力");
  Label(dc, {12, 286, 72, 300}, "補給");
  // One loop heads two groups of columns, each 32 pixels wide: k = 2 writes 地上 at 136..168 and the
  // slot number 3 at 328..360.
  for (int k = 0; k < 5; ++k) {
    Label(dc, {72 + 32 * k, 212, 104 + 32 * k, 228}, kDomains[k], DT_CENTER);
    char slot[4];
    std::snprintf(slot, sizeof slot, "%d", k + 1);
    Label(dc, {264 + 32 * k, 212, 296 + 32 * k, 228}, slot, DT_CENTER);
  }
  Label(dc, {232, 228, 264, 246}, "弾数", DT_CENTER);
  Label(dc, {232, 246, 278, 264}, "移動", DT_CENTER);
  Label(dc, {332, 246, 372, 264}, "燃料", DT_CENTER);
  Label(dc, {436, 182, 620, 200}, "搭載部隊");
  Label(dc, {12, 344, 110, 360}, "武器");
  for (int k = 0; k < 5; ++k) Label(dc, {112 + 32 * k, 344, 144 + 32 * k, 360}, kDomains[k], DT_CENTER);
  Label(dc, {272, 344, 304, 360}, "射程", DT_CENTER);
  Label(dc, {304, 344, 328, 360}, "範囲", DT_CENTER);
  for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) {
    char pack[4];
    std::snprintf(pack, sizeof pack, "P%d", m + 1);
    Label(dc, {356 + 28 * m, 345, 384 + 28 * m, 361}, pack, DT_CENTER);
  }
  Label(dc, {300, 452, 354, 470}, "移動力", DT_RIGHT);
  Label(dc, {300, 470, 354, 488}, "燃料", DT_RIGHT);
  Label(dc, {12, 474, 110, 492}, "防御");
}

// Draws on top of the sheet that WM_PAINT has just copied. A party or unit type index out of range
// leaves the bare sheet, and the test has to come before the references below, which index the
// tables unchecked.
void PaintPartyDetails(HDC dc, u16 party) {
  if (party >= PARTY_COUNT || GetPartyTable()[party].weapon >= WEAPON_COUNT) return;
  const PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = GetWeaponTable()[p.weapon];
  const u16 nation = GetPartyNation(party);
  // A mode beyond the last pack counts as the first one, both for the movement and fuel limits and
  // for the column inverted further down.
  const u16 mode = p.mode < ARMAMENT_MODE_COUNT ? p.mode : u16{0};
  const ArmamentMode& pack = w.modes[mode];
  // A scratch buffer reused for one text after another, so each has to be drawn before the next is
  // made. It is sized for the cargo and boarding sentences joined with a separator.
  char text[WEAPON_TEXT_SIZE * 2 + 4];
  SetTextColor(dc, kWhite);
  PaintLabels(dc);

  // 1, 2: the picture, the names and the sentences.
  if (HBITMAP picture = LoadUnitPicture(w.picture)) {
    DrawBackPicture(dc, picture, w.domain, 8, 8, 327, 167);
    // The picture is loaded again at each paint, so it has to be released here or every repaint
    // would leak a bitmap.
    DeleteObject(picture);
  }
  Text(dc, 76, 180, WeaponNameText(p.weapon));
  SelectGamePalette(dc);
  DrawCategoryIcon(dc, 76, 196, w.category, nation);
  GetCategoryName(p.weapon, w.category, text);
  Text(dc, 96, 198, text);
  GetMoveTypeName(w.moveType, text);
  Text(dc, 76, 250, text);
  Text(dc, 76, 268, MakeAbilityText(w.abilities, text, p.weapon));
  Text(dc, 76, 286, MakeLoadText(p.weapon, w.supplyFlags, text), 11);
  char cargo[WEAPON_TEXT_SIZE], board[WEAPON_TEXT_SIZE];
  MakeCargoText(w.category, cargo, w.cargoCapacity);
  MakeBoardText(p.weapon, board);
  // The full stop goes in only when both sentences have text, so a type with just one of them
  // shows no stray punctuation.
  std::snprintf(text, sizeof text, "%s%s%s", cargo, cargo[0] && board[0] ? "。" : "", board);
  // WrapText keeps its lines for GetTextLine, so they are drawn before another text is wrapped.
  WrapText(text, kCargoWrap);
  Text(dc, 12, 304, GetTextLine(0));
  Text(dc, 12, 320, GetTextLine(1));

  // 3, 4: sight, the party's rounds, movement and fuel.
  for (int k = 0; k < 5; ++k) Number(dc, {72 + 32 * k, 228, 104 + 32 * k, 246}, w.sight[k]);
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    const RECT r{264 + 32 * s, 228, 296 + 32 * s, 246};
    // Whether a slot exists is decided by the unit type, while the rounds are the party's. A slot
    // that has run dry thus shows 0, and a missing one shows dashes.
    if (w.slots[s].kind == SLOTKIND_NONE) {
      Centred(dc, r, "--");
    } else {
      Number(dc, r, p.ammo[s]);
    }
  }
  // The fuel left caps the movement: with 3 fuel and a pack movement of 8 this reads "3/8".
  std::snprintf(text, sizeof text, "%d/%d", std::min(p.fuel, pack.movement), pack.movement);
  Centred(dc, {278, 246, 328, 264}, text, ValueColour(dc, p.weapon, PARTY_VALUE_WEAPON));
  // The limit and the current fuel are drawn separately into one rectangle so that only the
  // current value takes the warning colour. Both strings are padded to seven characters so that
  // they centre alike: fuel 45 of 60 gives "   / 60" and " 45    ".
  std::snprintf(text, sizeof text, "   /%3d", pack.maxFuel);
  Centred(dc, {372, 246, 424, 264}, text);
  std::snprintf(text, sizeof text, "%3d    ", p.fuel);
  Centred(dc, {372, 246, 424, 264}, text, ValueColour(dc, party, PARTY_VALUE_FUEL));

  // 5, 6: the slots and the packs, the party's pack inverted.
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    const WeaponSlot& slot = w.slots[s];
    const bool empty = slot.kind == SLOTKIND_NONE;
    const int top = 362 + 18 * s, bottom = top + 18;
    // The temporary name lives until the end of this statement, which is long enough for Text to
    // draw from its pointer.
    Text(dc, 12, 366 + 18 * s, empty ? "なし" : SlotNameText(p.weapon, s).c_str());
    for (int k = 0; k < 5; ++k) {
      const RECT r{112 + 32 * k, top, 144 + 32 * k, bottom};
      if (empty) {
        Centred(dc, r, "--");
      } else {
        Number(dc, r, slot.attack[k]);
      }
    }
    if (empty) {
      Centred(dc, {272, top, 304, bottom}, "--");
    } else {
      Number(dc, {272, top, 304, bottom}, slot.range);
    }
    // Slot kinds 2, 4 and 6 get the circle in the 範囲 column; the other kinds show dashes there,
    // just as an empty slot does.
    const bool area = !empty && (slot.kind == 2 || slot.kind == 4 || slot.kind == 6);
    Centred(dc, {304, top, 328, bottom}, area ? "○" : "--");
    for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) {
      const RECT r{356 + 28 * m, top, 384 + 28 * m, bottom};
      if (empty) {
        Centred(dc, r, "--");
      } else {
        Number(dc, r, w.modes[m].maxAmmo[s]);
      }
    }
  }
  for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) {
    Number(dc, {356 + 28 * m, 452, 384 + 28 * m, 470}, w.modes[m].movement);
    Number(dc, {356 + 28 * m, 470, 384 + 28 * m, 488}, w.modes[m].maxFuel);
  }
  // The rectangle is 27 wide against a column step of 28, so the neighbouring pack stays
  // untouched; pack 2 (mode 1) covers x 384..411. Its height runs from the heading down past the
  // fuel row. Inverting flips the pixels already there, so it has to follow the drawing of the
  // whole table.
  const RECT column{356 + 28 * mode, 345, 356 + 28 * mode + 27, 345 + 146};
  InvertRect(dc, &column);

  // 7: the defence by attacker domain.
  for (int k = 0; k < 5; ++k) Number(dc, {112 + 32 * k, 474, 144 + 32 * k, 492}, w.defence[k]);

  // 8, 9: the party and what it carries.
  Text(dc, 400, 32, PartyNameText(party));
  Number(dc, {396, 48, 468, 68}, p.strength, ValueColour(dc, party, PARTY_VALUE_STRENGTH));
  char rank[4] = "";
  GetExperienceRank(party, rank);
  Centred(dc, {396, 68, 468, 88}, rank);
  std::snprintf(text, sizeof text, "X=%02d,Y=%02d", p.x, p.y);
  Text(dc, 400, 92, text);
  Number(dc, {528, 48, 600, 68}, p.readiness, ValueColour(dc, party, PARTY_VALUE_READINESS));
  Number(dc, {528, 68, 600, 88}, p.experience);
  if (p.cargoCount != 0) {
    // The type's capacity can be larger or smaller than the party's cargo array; the lower of the
    // two keeps the loop inside the array.
    const int entries = std::min<int>(w.cargoCapacity, CARGO_COUNT);
    int line = 0;
    for (int k = 0; k < entries; ++k) {
      // Cargo places can have gaps. Because line advances only for a place in use, the names close
      // up: places 0 and 2 filled are drawn at y 204 and 227.
      if (p.cargo[k] == NO_INDEX) continue;
      Text(dc, 436, 204 + 23 * line++, PartyNameText(p.cargo[k]));
    }
  }
}

void DrawDetailsButton(const DRAWITEMSTRUCT& item) {
  RECT r = item.rcItem;
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(item.hDC, &r, face);
  DeleteObject(face);
  const bool pressed = item.itemState & ODS_SELECTED;
  DrawEdge(item.hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // Shifted after the edge is drawn, so only the caption moves with the press and the frame stays
  // in place.
  if (pressed) OffsetRect(&r, 1, 1);
  DrawTextWithFontV(item.hDC, r, "OK", 14, 1, RGB(0, 0, 0), DT_CENTER);
}

INT_PTR PartyDetailsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = DialogData<Details>(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<Details*>(lParam);
      KeepDialogData(dialog, d);
      d->sheet = LoadBitmapResource(DETAILS_SHEET, nullptr);
      BITMAP size{};
      // Without a bitmap the size stays zero, and the minimum of 640 x 500 below applies.
      if (d->sheet) GetObject(d->sheet, sizeof size, &size);
      // Placed in pixels to match the sheet; its right edge at 632 and bottom at 492 stay inside
      // the minimum client size.
      MoveWindow(GetDlgItem(dialog, ID_DIALOG_OK), 536, 464, 96, 28, FALSE);
      SizeClientAndCentre(dialog, std::max(static_cast<int>(size.bmWidth), 640),
                          std::max(static_cast<int>(size.bmHeight), 500));
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      SelectGamePalette(dc);
      BlitBitmap(dc, d->sheet, nullptr, 0, 0, SRCCOPY);
      PaintPartyDetails(dc, d->party);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: DrawDetailsButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      // IDCANCEL also arrives from the Esc key, so the sheet closes without the button.
      if (LOWORD(wParam) == ID_DIALOG_OK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      if (d && d->sheet) DeleteObject(d->sheet);
      // Cleared so that the details no longer hold a handle to a deleted bitmap.
      if (d) d->sheet = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int OpenPartyDetailsDialog(HWND parent, u16 party) {
  if (g_detailsOpen) return 1;
  // Set before the modal loop starts, because that loop still dispatches messages to other
  // windows, whose handlers could call this function again.
  g_detailsOpen = 1;
  Details details{party};
  INT_PTR result = 0;
  {
    // The inner block ends this object's life before the flag is cleared, so the tool windows
    // return while a second sheet is still refused.
    ToolsHiddenForModal hidden;
    result = RunGameDialog("PartyDetailsDialogBox", parent, PartyDetailsDialogProc, reinterpret_cast<LPARAM>(&details));
  }
  g_detailsOpen = 0;
  return static_cast<int>(result);
}

void SetPartyDetailsOpen(int flag) { g_detailsOpen = flag ? 1 : 0; }
int IsPartyDetailsOpen() { return g_detailsOpen; }
