// The armament pack choice and the armament information of a site's weapon: the unit type's slots
// with their attack values by target domain, and the packs' ammunition, fuel and movement.
#include <cstdio>

#include "model/tables.h"
#include "shell/shell_host.h"
#include "windows/arms_dialogs.h"
#include "windows/dialog_support.h"
#include "windows/names.h"

namespace {

constexpr WORD ARMS_PACK_DIALOG = 10013, ARMS_INFO_DIALOG = 10016;

// Nonzero while the information dialog runs; its modal loop still dispatches messages, which could
// ask for a second one.
int g_armsInfoOpen = 0;

// The caller lends the buffer because the returned pointer may point into it: it is good only as
// long as name lives and is not reassigned.
const char* SlotName(u16 weapon, int s, NameText& name) {
  name = SlotNameText(weapon, s);
  return GetWeaponTable()[weapon].slots[s].kind == SLOTKIND_NONE ? "なし" : name.c_str();
}

void SetValue(HWND dialog, int id, int value) {
  if (value == 0) {
    SetDlgItemText(dialog, id, "---");
  } else {
    SetItemTextF(dialog, id, "%3d", value);
  }
}

// Lives on SelArmsPack's stack while the modal dialog keeps a pointer to it; party goes in, and
// choice follows the radio buttons.
struct ArmsPack {
  u16 party;
  u16 choice;
};

INT_PTR SelArmsPackDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = DialogData<ArmsPack>(dialog);
  switch (message) {
    case WM_INITDIALOG: {
      // The pointer read at the top is not stored yet when this message comes, so it is taken from
      // lParam and kept for the later WM_COMMANDs.
      d = reinterpret_cast<ArmsPack*>(lParam);
      KeepDialogData(dialog, d);
      const PartyRecord& p = GetPartyTable()[d->party];
      const WeaponRecord& w = GetWeaponTable()[p.weapon];
      for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
        NameText name;
        SetDlgItemText(dialog, ID_ARMS_SLOT_NAME + s, SlotName(p.weapon, s, name));
        for (int k = 0; k < 5; ++k) SetValue(dialog, kArmsAttackRows[s] + k, w.slots[s].attack[k]);
      }
      for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) {
        // The pack's rounds summed over all slots: 0, 0, 0, 0, 0 disables its radio button, while
        // a single slot with 2 rounds is enough to leave it enabled.
        int rounds = 0;
        for (int k = 0; k < WEAPON_SLOT_COUNT; ++k) {
          SetItemTextF(dialog, ArmsPackAmmoId(m, k), "%2d", w.modes[m].maxAmmo[k]);
          rounds += w.modes[m].maxAmmo[k];
        }
        SetItemTextF(dialog, ArmsPackFuelId(m), "%2d", w.modes[m].maxFuel);
        SetItemTextF(dialog, ArmsPackMovementId(m), "%2d", w.modes[m].movement);
        EnableWindow(GetDlgItem(dialog, ID_ARMS_PACK + m), rounds != 0);
      }
      // A mode beyond the packs falls back to pack 0, so the checked button and the result of an
      // immediate OK stay in range.
      d->choice = p.mode < ARMAMENT_MODE_COUNT ? p.mode : u16{0};
      CheckRadioButton(dialog, ID_ARMS_PACK, ID_ARMS_PACK + ARMAMENT_MODE_COUNT - 1, ID_ARMS_PACK + d->choice);
      CentreOnScreen(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // A click on a radio button only records the pack; it becomes the result when OK ends the
      // dialog.
      if (id >= ID_ARMS_PACK && id < ID_ARMS_PACK + ARMAMENT_MODE_COUNT) d->choice = static_cast<u16>(id - ID_ARMS_PACK);
      if (id == ID_DIALOG_OK) EndDialog(dialog, d->choice);
      if (id == ID_DIALOG_CANCEL || id == IDCANCEL) EndDialog(dialog, NO_INDEX);
      return TRUE;
    }
    default: return FALSE;
  }
}

struct ArmsInfo {
  int stock;
  u16 weapon;
};

INT_PTR ArmsInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* d = reinterpret_cast<const ArmsInfo*>(lParam);
      const WeaponSlot& slot = GetWeaponTable()[d->weapon].slots[0];
      NameText name;
      SetDlgItemText(dialog, ID_ARMS_SLOT_NAME, SlotName(d->weapon, 0, name));
      // Both kinds count as unarmed, and the zeros passed for them make SetValue show dashes
      // instead of the table's attack values.
      const bool armed = slot.kind != SLOTKIND_NONE && slot.kind != 0;
      for (int k = 0; k < 5; ++k) SetValue(dialog, kArmsAttackRows[0] + k, armed ? slot.attack[k] : 0);
      SetItemTextF(dialog, ID_ARMS_STOCK, "%2d", d->stock);
      CentreOnScreen(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      // OK gives NO_INDEX and closing gives 1, which is also what OpenArmsInfo returns when it
      // opens nothing, so 1 does not mean that the person confirmed.
      if (LOWORD(wParam) == ID_DIALOG_OK) EndDialog(dialog, NO_INDEX);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

u16 SelArmsPack(u16 party) {
  // The dialog procedure indexes both tables without a check of its own, so a bad party or an
  // empty slot has to be turned away here.
  if (party >= PARTY_COUNT || GetPartyTable()[party].weapon >= WEAPON_COUNT) return NO_INDEX;
  ArmsPack pack{party, 0};
  ToolsHiddenForModal hidden;
  const INT_PTR result =
      RunGameDialog(MAKEINTRESOURCE(ARMS_PACK_DIALOG), nullptr, SelArmsPackDialogProc, reinterpret_cast<LPARAM>(&pack));
  // Cancel's 65535 and any negative result lie outside the packs and both become NO_INDEX.
  return result >= 0 && result < ARMAMENT_MODE_COUNT ? static_cast<u16>(result) : u16{NO_INDEX};
}

int OpenArmsInfo(int stock, u16 weapon) {
  if (g_armsInfoOpen || weapon >= WEAPON_COUNT) return 1;
  g_armsInfoOpen = 1;
  ArmsInfo info{stock, weapon};
  INT_PTR result = 0;
  {
    // The inner block ends this object's life as soon as the dialog has returned, before the open
    // flag is cleared.
    ToolsHiddenForModal hidden;
    result = RunGameDialog(MAKEINTRESOURCE(ARMS_INFO_DIALOG), nullptr, ArmsInfoDialogProc, reinterpret_cast<LPARAM>(&info));
  }
  g_armsInfoOpen = 0;
  return static_cast<int>(result);
}

u16 ShellGameHost::SelArmsPack(u16 party) { return ::SelArmsPack(party); }
