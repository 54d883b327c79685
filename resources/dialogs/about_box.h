// The about box (181): the program's icon, name, version and notes, and OK. The name and version
// come from the program's version block when it opens.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace about_box {

constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
inline constexpr platform::DialogControlResource kControls[] = {
    {"STATIC", "#9000", 0xFFFF, 12, 12, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0},
    {"STATIC", "トルヴェイン", 1801, 44, 12, 150, 10, kText, 0},
    {"STATIC", "Version", 1802, 44, 26, 150, 10, kText, 0},
    {"STATIC", "現代戦の戦略シミュレーションゲーム", 1803, 44, 44, 160, 10, kText, 0},
    {"STATIC", "(C) tvwin project", 1804, 44, 58, 160, 10, kText, 0},
    {"BUTTON", "OK", 1, 82, 80, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
};

}  // namespace about_box

inline constexpr platform::DialogResource kAboutBoxDialogs[] = {
    {platform::ResourceNumber(181), LANG_JAPANESE, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
     0, 0, 214, 102, "バージョン情報", 9, "ＭＳ ゴシック", about_box::kControls},
};
