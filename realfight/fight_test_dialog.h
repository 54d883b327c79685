// The battle display's test dialog: two unit types with an arm and the machines before and after,
// shown as a scene of the dialog battle display. The unit types are lent to scratch copies of
// party records 0 (the attacker) and 40 (the defender); the table's records stay as they are.
#pragma once

#include "win/dialog.h"

// The dialog's controls.
enum : int {
  IDC_FIGHT_TEST_TYPE = 3563,  // the attacker's unit type, arm, strengths before and after;
  IDC_FIGHT_TEST_ARM = 3564,   // the defender's are 4 further on
  IDC_FIGHT_TEST_BEFORE = 3565,
  IDC_FIGHT_TEST_AFTER = 3566,
  IDC_FIGHT_TEST_DEFENDER = 4,
  IDC_FIGHT_TEST_RUN = 3571,
  IDC_FIGHT_TEST_PICTURE = 3572,  // the attacker's picture number; the defender's 3573
};
inline constexpr WORD IDD_FIGHT_TEST = 10008;

// Runs the test dialog (template 10008) owned by the parent; IDCANCEL when it is closed.
int OpenRealFightTest(HWND parent);
INT_PTR RealFightTestDialogBox(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
