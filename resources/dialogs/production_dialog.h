// The production dialog: the site and the nation's counts at the top, the producible unit types on
// the left, the site's stock on the right, the order buttons between them.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

namespace production_dialog {

using platform::DialogControlResource;

// Builds one dialog with two owner-drawn lists side by side and the buttons that act on them in
// between. Labels are fixed here, while the counts, the amounts, the right list's heading and the
// rows of both lists start empty and must be supplied at run time. Some controls start hidden and
// share their place with visible ones, so the list order and the visibility flags both matter.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP;
// LBS_NOINTEGRALHEIGHT keeps the exact height of 148 instead of shrinking the list to whole rows,
// so both lists end level.
constexpr DWORD kList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                        LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

// The three radio buttons span x 6 to 118 at y 34, the same strip as the visible label 生産可能兵器, so
// code that shows them has to hide the label. WS_GROUP on 21310 opens their group and WS_GROUP on
// 21320 ends it, which limits the automatic unchecking to these three. 相場 and its value also start
// hidden.
constexpr DialogControlResource kControls[] = {
    {"STATIC", "", 21300, 6, 5, 23, 23, kChild | SS_OWNERDRAW, 0},
    {"STATIC", "", 21301, 34, 12, 80, 10, kChild, 0},
    {"STATIC", "部隊数", 0xFFFF, 122, 6, 44, 10, kChild, 0},
    {"STATIC", "", 21302, 168, 6, 40, 10, kChild | SS_RIGHT, 0},
    {"STATIC", "最大収納数", 0xFFFF, 122, 19, 44, 10, kChild, 0},
    {"STATIC", "", 21303, 168, 19, 40, 10, kChild | SS_RIGHT, 0},
    {"STATIC", "軍事費", 0xFFFF, 242, 6, 40, 10, kChild, 0},
    {"STATIC", "", 21304, 284, 5, 92, 12, kChild | SS_RIGHT | SS_SUNKEN, 0},
    {"STATIC", "相場", 0xFFFF, 242, 19, 40, 10, WS_CHILD, 0},
    {"STATIC", "", 21305, 284, 19, 40, 10, WS_CHILD | SS_RIGHT, 0},
    {"BUTTON", "空軍", 21310, 6, 34, 36, 10, WS_CHILD | BS_AUTORADIOBUTTON | WS_GROUP, 0},
    {"BUTTON", "陸軍", 21311, 44, 34, 36, 10, WS_CHILD | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "海軍", 21312, 82, 34, 36, 10, WS_CHILD | BS_AUTORADIOBUTTON, 0},
    {"STATIC", "生産可能兵器", 0xFFFF, 6, 34, 120, 10, kChild, 0},
    {"LISTBOX", "", 21320, 6, 45, 170, 148, kList | WS_GROUP, WS_EX_CLIENTEDGE},
    {"BUTTON", ">>追加>>", 21330, 182, 76, 54, 15, kButton | WS_GROUP, 0},
    {"BUTTON", "削 除", 21331, 182, 98, 54, 15, kButton, 0},
    {"BUTTON", "詳細情報", 21332, 182, 120, 54, 15, kButton, 0},
    {"STATIC", "", 21322, 242, 34, 120, 10, kChild, 0},
    {"LISTBOX", "", 21321, 242, 45, 134, 148, kList, WS_EX_CLIENTEDGE},
    {"BUTTON", "OK", 20001, 256, 200, 54, 15, kButton | BS_DEFPUSHBUTTON | WS_GROUP, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 318, 200, 54, 15, kButton, 0},
};

}  // namespace production_dialog

inline constexpr platform::DialogResource kProductionDialogs[] = {
    {platform::ResourceName("SelProductionDialogBox"), LANG_JAPANESE,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 0, 0, 0, 382, 222, "生　産", 9,
     "ＭＳ ゴシック", production_dialog::kControls},
};
