/*
 * Runs a modal dialog whose number fields describe two fighters and opens the battle display with
 * them. WM_INITDIALOG fills in starting values, and the run button makes Run read both sides
 * afresh through FighterOf, so nothing is kept between runs. The dialog stays open after a run
 * until cancel or close ends it.
 */
#include "realfight/fight_test_dialog.h"

#include <algorithm>

#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "realfight/classic_fight.h"
#include "win/resource.h"

namespace {

// The parties the test dialog's sides borrow.
constexpr u16 kAttackerRecord = 0;
constexpr u16 kDefenderRecord = 40;

// Returns -1 for a field that is empty or not a number, which the callers' range checks then treat
// as unset.
int Read(HWND dialog, int id) {
  BOOL ok = FALSE;
  const int v = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
  return ok ? v : -1;
}

// A side of the test: a copy of its record with the unit type of the fields.
RealFightFighter FighterOf(HWND dialog, int side) {
  // The defender's controls lie 4 after the attacker's, so its type field is 3563 + 4 = 3567.
  const int base = side * IDC_FIGHT_TEST_DEFENDER;
  const u16 record = side == 0 ? kAttackerRecord : kDefenderRecord;
  RealFightFighter f{};
  if (const PartyRecord* table = GetPartyTable()) f.party = table[record];
  f.nation = GetPartyNation(record);
  const int type = Read(dialog, IDC_FIGHT_TEST_TYPE + base);
  // The range test has to come first, since type indexes the weapon table.
  const bool known = type >= 0 && type < WEAPON_COUNT && GetWeaponTable()[type].category != CATEGORY_NONE;
  f.party.weapon = known ? static_cast<u16>(type) : NO_INDEX;
  const int arm = Read(dialog, IDC_FIGHT_TEST_ARM + base);
  f.values.arm = arm >= 0 && arm < WEAPON_SLOT_COUNT ? arm : -1;
  f.values.strengthBefore = Read(dialog, IDC_FIGHT_TEST_BEFORE + base);
  f.values.strengthAfter = Read(dialog, IDC_FIGHT_TEST_AFTER + base);
  // The party's strength is unsigned, so an unreadable field counts as 0 here, while
  // strengthBefore keeps the -1.
  f.party.strength = static_cast<u16>(std::max(0, f.values.strengthBefore));
  return f;
}

void Run(HWND dialog) {
  const RealFightFighter attacker = FighterOf(dialog, 0), defender = FighterOf(dialog, 1);
  for (int side = 0; side < 2; ++side) {
    const u16 weapon = (side == 0 ? attacker : defender).party.weapon;
    // A weapon outside the table, as after an unknown type, shows picture 0.
    const int picture = weapon < WEAPON_COUNT ? GetWeaponTable()[weapon].picture : 0;
    SetDlgItemInt(dialog, IDC_FIGHT_TEST_PICTURE + side, static_cast<UINT>(picture), FALSE);
  }
  OpenRealFight(dialog, attacker, defender);
}

}  // namespace

INT_PTR RealFightTestDialogBox(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      for (int side = 0; side < 2; ++side) {
        const int base = side * IDC_FIGHT_TEST_DEFENDER;
        SetDlgItemInt(dialog, IDC_FIGHT_TEST_TYPE + base, 0, FALSE);
        SetDlgItemInt(dialog, IDC_FIGHT_TEST_ARM + base, 0, FALSE);
        SetDlgItemInt(dialog, IDC_FIGHT_TEST_BEFORE + base, 10, FALSE);
        SetDlgItemInt(dialog, IDC_FIGHT_TEST_AFTER + base, 10, FALSE);
      }
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_FIGHT_TEST_RUN: Run(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
    default: return FALSE;
  }
}

int OpenRealFightTest(HWND parent) {
  return static_cast<int>(DialogBox(nullptr, MAKEINTRESOURCE(IDD_FIGHT_TEST), parent, RealFightTestDialogBox));
}
