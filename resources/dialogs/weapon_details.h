// The weapon details sheet: a picture sheet sized to its background at run time, with the
// transform and OK buttons drawn from a bitmap.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

inline constexpr platform::DialogControlResource kWeaponDetailsControls[] = {
    {"BUTTON", "変形", 20032, 325, 195, 62, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0},
    {"BUTTON", "OK", 20001, 325, 220, 62, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0},
};

inline constexpr platform::DialogResource kWeaponDetailsDialogs[] = {
    {platform::ResourceName("WeaponDetailsInfoDialogBox"), LANG_JAPANESE,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 392, 240, "兵器詳細情報", 9,
     "ＭＳ ゴシック", kWeaponDetailsControls},
};
