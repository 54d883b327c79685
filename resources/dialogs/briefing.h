// The scenario briefing: three pages drawn from an off-screen picture, with the page buttons and,
// on the last page, the production switch. The procedure sizes it to 640 x 480 and places the
// controls.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

inline constexpr platform::DialogControlResource kBriefingControls[] = {
    {"BUTTON", "次へ", 3618, 300, 230, 50, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "戻る", 3617, 240, 230, 50, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
    {"BUTTON", "生産", 3629, 100, 222, 110, 26, WS_CHILD | BS_GROUPBOX, 0},
    {"BUTTON", "生産あり", 3626, 106, 232, 48, 12, WS_CHILD | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "生産なし", 3627, 158, 232, 48, 12, WS_CHILD | BS_AUTORADIOBUTTON, 0},
};

inline constexpr platform::DialogResource kBriefingDialogs[] = {
    {platform::ResourceNumber(10012), LANG_JAPANESE, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 410,
     250, "ブリーフィング", 9, "ＭＳ ゴシック", kBriefingControls},
};
