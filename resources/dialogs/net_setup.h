// The set-up of a network game (dialog 149): the players of the session, the map, the options and
// one row per nation (its kind, the button that takes it and its alliances), then "戦場へ".
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace net_setup {

// DS_CENTER places the window in the middle of the work area, so the zero position in the template
// is not where it appears.
constexpr DWORD kStyle = DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE | SS_LEFT;
// Without LBS_NOINTEGRALHEIGHT the list would shrink to a whole number of lines and no longer keep
// the height given in the table.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
// The boxes toggle by themselves and do not exclude each other, so several numbers of one nation
// can be ticked together.
constexpr DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// ES_NUMBER stops letters from being typed, but sets no range and does not stop pasted text;
// whoever reads the field still has to check the value.
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER;
// A choice from the list, no free text. The height in the table includes the opened list, which is
// why combo boxes 60 high can stand in rows 16 apart.
constexpr DWORD kCombo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

// The four nation rows repeat one pattern, with ids 12 and positions 16 units further on each
// time. Row r, counted from 0, has its text at 3012 + 12r, its combo box at 3013 + 12r, its button
// at 3014 + 12r and number box k, also from 0, at 3015 + 12r + k, x 152 + 17k. Row 2, box 4 is
// therefore 3043 at x 220, y 137, captioned "5". A control added inside a row breaks this spacing
// for code that computes ids. The order of the entries is also the order in which Tab moves
// through the controls.
inline constexpr platform::DialogControlResource kControls[] = {
    {"STATIC", "", 3060, 6, 6, 300, 10, kStatic, 0},
    {"LISTBOX", "", 3061, 6, 18, 300, 46, kList, 0},
    {"BUTTON", "マップ送信", 3562, 6, 70, 60, 14, kButton, 0},
    {"STATIC", "", 3005, 72, 73, 234, 10, kStatic, 0},
    {"STATIC", "最大ターン", 3007, 6, 89, 44, 10, kStatic, 0},
    {"EDIT", "", 3006, 52, 87, 30, 12, kEdit, 0},
    {"BUTTON", "索敵あり", 3010, 92, 88, 60, 10, kCheck, 0},
    {"BUTTON", "国", 3004, 2, 98, 308, 70, kGroup, 0},
    {"STATIC", "", 3012, 6, 106, 52, 10, kStatic, 0},
    {"COMBOBOX", "", 3013, 60, 104, 52, 60, kCombo, 0},
    {"BUTTON", "参戦", 3014, 116, 104, 30, 13, kButton, 0},
    {"BUTTON", "1", 3015, 152, 105, 16, 11, kCheck, 0},
    {"BUTTON", "2", 3016, 169, 105, 16, 11, kCheck, 0},
    {"BUTTON", "3", 3017, 186, 105, 16, 11, kCheck, 0},
    {"BUTTON", "4", 3018, 203, 105, 16, 11, kCheck, 0},
    {"BUTTON", "5", 3019, 220, 105, 16, 11, kCheck, 0},
    {"BUTTON", "6", 3020, 237, 105, 16, 11, kCheck, 0},
    {"BUTTON", "7", 3021, 254, 105, 16, 11, kCheck, 0},
    {"BUTTON", "8", 3022, 271, 105, 16, 11, kCheck, 0},
    {"BUTTON", "9", 3023, 288, 105, 16, 11, kCheck, 0},
    {"STATIC", "", 3024, 6, 122, 52, 10, kStatic, 0},
    {"COMBOBOX", "", 3025, 60, 120, 52, 60, kCombo, 0},
    {"BUTTON", "参戦", 3026, 116, 120, 30, 13, kButton, 0},
    {"BUTTON", "1", 3027, 152, 121, 16, 11, kCheck, 0},
    {"BUTTON", "2", 3028, 169, 121, 16, 11, kCheck, 0},
    {"BUTTON", "3", 3029, 186, 121, 16, 11, kCheck, 0},
    {"BUTTON", "4", 3030, 203, 121, 16, 11, kCheck, 0},
    {"BUTTON", "5", 3031, 220, 121, 16, 11, kCheck, 0},
    {"BUTTON", "6", 3032, 237, 121, 16, 11, kCheck, 0},
    {"BUTTON", "7", 3033, 254, 121, 16, 11, kCheck, 0},
    {"BUTTON", "8", 3034, 271, 121, 16, 11, kCheck, 0},
    {"BUTTON", "9", 3035, 288, 121, 16, 11, kCheck, 0},
    {"STATIC", "", 3036, 6, 138, 52, 10, kStatic, 0},
    {"COMBOBOX", "", 3037, 60, 136, 52, 60, kCombo, 0},
    {"BUTTON", "参戦", 3038, 116, 136, 30, 13, kButton, 0},
    {"BUTTON", "1", 3039, 152, 137, 16, 11, kCheck, 0},
    {"BUTTON", "2", 3040, 169, 137, 16, 11, kCheck, 0},
    {"BUTTON", "3", 3041, 186, 137, 16, 11, kCheck, 0},
    {"BUTTON", "4", 3042, 203, 137, 16, 11, kCheck, 0},
    {"BUTTON", "5", 3043, 220, 137, 16, 11, kCheck, 0},
    {"BUTTON", "6", 3044, 237, 137, 16, 11, kCheck, 0},
    {"BUTTON", "7", 3045, 254, 137, 16, 11, kCheck, 0},
    {"BUTTON", "8", 3046, 271, 137, 16, 11, kCheck, 0},
    {"BUTTON", "9", 3047, 288, 137, 16, 11, kCheck, 0},
    {"STATIC", "", 3048, 6, 154, 52, 10, kStatic, 0},
    {"COMBOBOX", "", 3049, 60, 152, 52, 60, kCombo, 0},
    {"BUTTON", "参戦", 3050, 116, 152, 30, 13, kButton, 0},
    {"BUTTON", "1", 3051, 152, 153, 16, 11, kCheck, 0},
    {"BUTTON", "2", 3052, 169, 153, 16, 11, kCheck, 0},
    {"BUTTON", "3", 3053, 186, 153, 16, 11, kCheck, 0},
    {"BUTTON", "4", 3054, 203, 153, 16, 11, kCheck, 0},
    {"BUTTON", "5", 3055, 220, 153, 16, 11, kCheck, 0},
    {"BUTTON", "6", 3056, 237, 153, 16, 11, kCheck, 0},
    {"BUTTON", "7", 3057, 254, 153, 16, 11, kCheck, 0},
    {"BUTTON", "8", 3058, 271, 153, 16, 11, kCheck, 0},
    {"BUTTON", "9", 3059, 288, 153, 16, 11, kCheck, 0},
    {"BUTTON", "OK", 20001, 186, 174, 56, 14, kDefault, 0},
    {"BUTTON", "キャンセル", 20002, 250, 174, 56, 14, kButton, 0},
};

}  // namespace net_setup

// The lowest buttons end at 174 + 14 = 188, 6 units above the bottom edge. The last combo box
// reaches 152 + 60 = 212 on paper, past the dialog's 194, but its opened list is a window of its
// own and is not cut off there.
inline constexpr platform::DialogResource kNetSetupDialogs[] = {
    {platform::ResourceNumber(149), LANG_JAPANESE, net_setup::kStyle, 0, 0, 0, 312, 194, "ネットワーク対戦の設定", 9,
     "ＭＳ ゴシック", net_setup::kControls},
};
