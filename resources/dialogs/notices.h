// The notices: income, crash, transport, the surrender question and the surrender order.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

namespace notice_dialogs {

using platform::DialogControlResource;
using platform::DialogResource;

// Lays out five message boxes as constant tables. Each control row gives class, text, id, place,
// size and styles, and kNoticeDialogs ties each list to a resource name or number, a frame style
// and a font. Fixed wording has the id 0xFFFF, while the empty statics have ids of their own, so
// that code can fill or draw them once the box exists. Sibling headers included together reuse
// names such as kChild, and the namespace keeps them apart.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP;
// DS_SETFONT must stay: without it the font size and face given in the dialog's row are not used,
// and dialog units, which scale with the font, would change every box's size.
constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
constexpr DWORD kBare = WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

constexpr DialogControlResource kIncome[] = {
    {"STATIC", "軍事費", 0xFFFF, 102, 14, 60, 10, kChild, 0},
    {"STATIC", "", 21057, 102, 26, 88, 12, kChild | SS_RIGHT | SS_SUNKEN, 0},
    {"STATIC", "収入", 0xFFFF, 102, 44, 60, 10, kChild, 0},
    {"STATIC", "", 21056, 102, 56, 88, 12, kChild | SS_RIGHT | SS_SUNKEN, 0},
    {"BUTTON", "OK", 20001, 122, 82, 50, 14, kButton | BS_DEFPUSHBUTTON, 0},
};

// 21071 is owner-drawn, so its 23 by 23 square stays blank unless the dialog handles WM_DRAWITEM.
constexpr DialogControlResource kFall[] = {
    {"STATIC", "", 21071, 8, 8, 23, 23, kChild | SS_OWNERDRAW, 0},
    {"STATIC", "燃料切れで墜落しました。", 0xFFFF, 36, 6, 120, 10, kChild, 0},
    {"STATIC", "", 21076, 36, 18, 120, 10, kChild, 0},
    {"STATIC", "", 21120, 36, 30, 120, 10, kChild, 0},
    {"BUTTON", "OK", 20001, 58, 44, 50, 15, kButton | BS_DEFPUSHBUTTON, 0},
};

// 21071, 21076 and 21120 are also in kFall, so code that fills these ids can serve both boxes.
// Here 21120 shares the button's row: OK ends at 45 + 50 = 95 and the text starts at 115.
constexpr DialogControlResource kTransport[] = {
    {"STATIC", "輸送を完了しました。", 0xFFFF, 35, 10, 100, 10, kChild, 0},
    {"STATIC", "", 21076, 35, 20, 100, 10, kChild, 0},
    {"STATIC", "", 21120, 115, 35, 20, 10, kChild, 0},
    {"BUTTON", "OK", 20001, 45, 35, 50, 15, kButton | BS_DEFPUSHBUTTON, 0},
    {"STATIC", "", 21071, 10, 10, 20, 20, kChild | SS_OWNERDRAW, 0},
};

// OK comes first in tab order and is the default button, so Enter pressed right after opening
// accepts the surrender.
constexpr DialogControlResource kSurrender[] = {
    {"STATIC", "", 21003, 110, 12, 110, 10, kChild, 0},
    {"STATIC", "降伏します。", 0xFFFF, 118, 25, 100, 10, kChild, 0},
    {"STATIC", "", 21002, 110, 44, 110, 10, kChild, 0},
    {"STATIC", "降伏を認めますか？", 0xFFFF, 118, 57, 100, 10, kChild, 0},
    {"BUTTON", "OK", 20001, 112, 84, 50, 14, kButton | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 168, 84, 50, 14, kButton, 0},
};

// There is no cancel button, as the text leaves no choice. The lines end at 118 + 130 = 248, which
// is why this box is 252 wide and kSurrender's only 228.
constexpr DialogControlResource kSurrenderOrder[] = {
    {"STATIC", "", 21003, 110, 10, 130, 10, kChild, 0},
    {"STATIC", "戦場の規範に反し、", 0xFFFF, 118, 24, 130, 10, kChild, 0},
    {"STATIC", "勝利条件を設定しませんでした。", 0xFFFF, 118, 36, 130, 10, kChild, 0},
    {"STATIC", "無条件降伏せざるを得ません。", 0xFFFF, 118, 48, 130, 10, kChild, 0},
    {"BUTTON", "OK", 20001, 150, 84, 50, 14, kButton | BS_DEFPUSHBUTTON, 0},
};

}  // namespace notice_dialogs

// Two rows are keyed by name and three by number, and a lookup must use the same form.
inline constexpr platform::DialogResource kNoticeDialogs[] = {
    {platform::ResourceName("PliceDialogBox"), LANG_JAPANESE, notice_dialogs::kCaptioned, 0, 0, 0, 196, 104, "収  入", 9,
     "ＭＳ ゴシック", notice_dialogs::kIncome},
    {platform::ResourceName("FallDialogBox"), LANG_JAPANESE, notice_dialogs::kBare, 0, 0, 0, 164, 64, "", 9,
     "ＭＳ ゴシック", notice_dialogs::kFall},
    {platform::ResourceNumber(173), LANG_JAPANESE, notice_dialogs::kBare, 0, 0, 0, 139, 52, "", 9, "ＭＳ ゴシック",
     notice_dialogs::kTransport},
    {platform::ResourceNumber(154), LANG_JAPANESE, notice_dialogs::kCaptioned, 0, 0, 0, 228, 104, "降　伏　宣　言", 9,
     "ＭＳ ゴシック", notice_dialogs::kSurrender},
    {platform::ResourceNumber(153), LANG_JAPANESE, notice_dialogs::kCaptioned, 0, 0, 0, 252, 104, "降　伏　勧　告", 9,
     "ＭＳ ゴシック", notice_dialogs::kSurrenderOrder},
};
