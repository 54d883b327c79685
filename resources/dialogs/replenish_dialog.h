// The replenishment question (補充): the party, its machine strip, the cost, the balance and the
// machines before and after.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

namespace replenish_dialog {

using platform::DialogControlResource;

// Describes a small yes-or-no box that shows a cost and a balance before the user agrees. The
// wording is fixed, the value fields are empty statics found by id, and the strip 21071 is painted
// by the dialog through WM_DRAWITEM.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP;

// Sunken value boxes start one unit above their label and are two units taller, which centres both
// on one line: 56 + 10 / 2 = 61 and 55 + 12 / 2 = 61. The frame 21072 lacks WS_VISIBLE and shows
// only if code turns it on.
constexpr DialogControlResource kControls[] = {
    {"STATIC", "", 21072, 6, 5, 26, 26, WS_CHILD | SS_BLACKFRAME, 0},
    {"STATIC", "", 21076, 38, 7, 150, 10, kChild, 0},
    {"STATIC", "", 21075, 38, 19, 150, 10, kChild, 0},
    {"STATIC", "", 21071, 6, 36, 188, 12, kChild | SS_OWNERDRAW, 0},
    {"STATIC", "費用", 0xFFFF, 8, 56, 24, 10, kChild, 0},
    {"STATIC", "", 21006, 34, 55, 52, 12, kChild | SS_RIGHT | SS_SUNKEN, 0},
    {"STATIC", "残", 0xFFFF, 100, 56, 14, 10, kChild, 0},
    {"STATIC", "", 21057, 116, 55, 76, 12, kChild | SS_RIGHT | SS_SUNKEN, 0},
    {"STATIC", "機数", 0xFFFF, 8, 72, 24, 10, kChild, 0},
    {"STATIC", "", 21052, 34, 71, 52, 12, kChild | SS_RIGHT | SS_SUNKEN, 0},
    {"BUTTON", "OK", 20001, 84, 88, 50, 15, kButton | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 142, 88, 50, 15, kButton, 0},
};

}  // namespace replenish_dialog

inline constexpr platform::DialogResource kReplenishDialogs[] = {
    {platform::ResourceName("ReplenshDialogBox"), LANG_JAPANESE,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 0, 0, 0, 200, 108, "補充", 9,
     "ＭＳ ゴシック", replenish_dialog::kControls},
};
