// The weapon choice of an attack or a missile launch: one button a weapon slot, enabled when the
// slot can reach and hit the target now.
#include <cstdio>

#include "model/action_state.h"
#include "model/hex.h"
#include "model/tables.h"
#include "shell/shell_host.h"
#include "windows/arms_dialogs.h"
#include "windows/dialog_support.h"
#include "windows/names.h"
#include "windows/party_dialogs.h"

namespace {

constexpr WORD WEAPON_CHOICE_DIALOG = 168;

// The question put to the dialog. Against a party, mode 0 admits slots that launch nothing and any
// other mode those that launch a missile; against a site mode is not looked at.
struct WeaponChoice {
  u16 attacker;
  u16 target;
  int mode;
};

// Null for an index out of range and for a record without a valid weapon, so a non-null result can
// be used to index the weapon table.
const PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

// Whether slot s of the attacker may be used against the target at distance d.
bool SlotUsable(const WeaponChoice& c, int s, u16 distance) {
  const PartyRecord& a = GetPartyTable()[c.attacker];
  const WeaponSlot& slot = GetWeaponTable()[a.weapon].slots[s];
  if (slot.kind == SLOTKIND_NONE || a.ammo[s] == 0 || distance > slot.range) return false;
  const PartyRecord* t = PartyOf(c.target);
  if (!t) {
    // A launch at a site: a missile whose warhead bombs buildings.
    return slot.launched != 0 && slot.launched < WEAPON_COUNT &&
           (GetWeaponTable()[slot.launched].abilities & ABILITY_BOMB_BUILDINGS);
  }
  const u16 domain = GetWeaponTable()[t->weapon].domain;
  // The domain is checked before it indexes the attack values. An attack of 0 means the slot
  // cannot hit that domain.
  if (domain > DOMAIN_UNDERWATER || slot.attack[domain] == 0) return false;
  return c.mode == 0 ? slot.launched == 0 : slot.launched != 0;
}

INT_PTR SelWeaponDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* c = reinterpret_cast<const WeaponChoice*>(lParam);
      const ActionState& state = *GetActionState();
      const PartyRecord& a = GetPartyTable()[c->attacker];
      const PartyRecord* t = PartyOf(c->target);
      // Without a valid target party the shot goes at the target cell of the action state.
      const u16 tx = t ? t->x : state.targetX, ty = t ? t->y : state.targetY;
      // Measured from the action's destination cell, not from the position in the attacker's
      // record.
      const u16 distance = GetHexDistance(state.destX, state.destY, tx, ty);
      const bool walked = state.moveState == MOVE_STATE_WALKED;
      for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
        const WeaponSlot& slot = GetWeaponTable()[a.weapon].slots[s];
        if (slot.kind == SLOTKIND_NONE) {
          SetDlgItemText(dialog, ID_WEAPON_SLOT + s, "なし");
        } else {
          SetItemTextF(dialog, ID_WEAPON_SLOT + s, "%s : 弾数 %d", SlotNameText(a.weapon, s).c_str(), a.ammo[s]);
        }
        bool usable = SlotUsable(*c, s, distance);
        // After walking, a party can be attacked just with slots of range exactly 1. A launch at a
        // site is not limited by this.
        if (t && walked && slot.range != 1) usable = false;
        EnableWindow(GetDlgItem(dialog, ID_WEAPON_SLOT + s), usable);
      }
      CentreOnScreen(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The result is the slot index, so 0 is a valid choice. Cancelling gives NO_INDEX, which
      // lies outside the slot range.
      if (id >= ID_WEAPON_SLOT && id < ID_WEAPON_SLOT + WEAPON_SLOT_COUNT) EndDialog(dialog, id - ID_WEAPON_SLOT);
      if (id == ID_DIALOG_CANCEL || id == IDCANCEL) EndDialog(dialog, NO_INDEX);
      return TRUE;
    }
    default: return FALSE;
  }
}

INT_PTR SelShootTargetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: CentreOnScreen(dialog); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_TARGET_SITE) EndDialog(dialog, 1);
      if (LOWORD(wParam) == ID_TARGET_PARTY) EndDialog(dialog, 0);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

u16 SelWeapon(u16 attacker, u16 target, int mode) {
  // The dialog indexes the party and weapon tables with the attacker unchecked, so an invalid one
  // must be stopped here.
  if (!PartyOf(attacker)) return NO_INDEX;
  WeaponChoice choice{attacker, target, mode};
  SetPartyDetailsOpen(1);
  INT_PTR result = -1;
  {
    ToolsHiddenForModal hidden;
    result = RunGameDialog(MAKEINTRESOURCE(WEAPON_CHOICE_DIALOG), nullptr, SelWeaponDialogProc,
                           reinterpret_cast<LPARAM>(&choice));
  }
  SetPartyDetailsOpen(0);
  // Cancelling and a dialog that failed to open (-1) both fall outside the slots and become
  // NO_INDEX.
  return result >= 0 && result < WEAPON_SLOT_COUNT ? static_cast<u16>(result) : u16{NO_INDEX};
}

// Returns 1 for the site and 0 for the party. The procedure reacts to those two buttons alone, so
// IDCANCEL does not close the dialog; a failure to open counts as the party.
int SelShootTarget() {
  return RunGameDialog(MAKEINTRESOURCE(10018), nullptr, SelShootTargetDialogProc, 0) == 1 ? 1 : 0;
}

u16 ShellGameHost::SelWeapon(u16 attacker, u16 target, int fire) { return ::SelWeapon(attacker, target, fire); }
int ShellGameHost::SelShootTarget(u16, u16) { return ::SelShootTarget(); }
