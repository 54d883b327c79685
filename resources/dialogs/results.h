// The end-of-game results and the campaign's nation choice.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

// Holds a results sheet with paging buttons and a box for picking one of four sides. Neither
// dialog has WS_VISIBLE, so if created modeless it must be shown explicitly. 戻る starts hidden too,
// and Tab skips it until it is shown.
inline constexpr platform::DialogControlResource kResultsControls[] = {
    {"BUTTON", "次へ", 20003, 348, 306, 52, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "戻る", 20004, 293, 306, 52, 16, WS_CHILD | WS_TABSTOP, 0},
};

// The four radio buttons form one group, from WS_GROUP on BLUE up to WS_GROUP on OK. Their ids run
// without gaps, so a choice can be had by subtraction: GREEN is 20008 - 20006 = 2. The template
// marks none as chosen.
inline constexpr platform::DialogControlResource kChargeSiteControls[] = {
    {"BUTTON", "担当国", 0xFFFF, 8, 6, 120, 74, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
    {"BUTTON", "BLUE", 20006, 18, 20, 96, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "RED", 20007, 18, 34, 96, 12, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "GREEN", 20008, 18, 48, 96, 12, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "YELLOW", 20009, 18, 62, 96, 12, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "OK", 20001, 138, 10, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "キャンセル", 20002, 138, 28, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
};

inline constexpr platform::DialogResource kResultsDialogs[] = {
    {platform::ResourceName("GameEffectDialogBox"), LANG_JAPANESE, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0,
     0, 410, 330, "戦果報告", 9, "ＭＳ ゴシック", kResultsControls},
    {platform::ResourceName("ChargeSiteDialogBox"), LANG_JAPANESE,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 60, 60, 198, 88, "担当国選択", 9, "ＭＳ ゴシック",
     kChargeSiteControls},
};
