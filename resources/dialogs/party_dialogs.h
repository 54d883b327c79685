// The dialogs about one party: the carrier choice, the rename and the details sheet (whose size
// is its picture's).
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

namespace party_dialogs {

using platform::DialogControlResource;

// Describes three dialogs as constant tables: a list to choose from, a one-line text entry and a
// sheet with a single drawn button. The control lists come first, and kPartyDialogs joins each to
// its resource name, frame and font. Rows, typed text and the drawn button are left to the dialog
// code at run time.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP;
constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

// The headings stand at x 14, 164, 184 and 216, and the owner-drawn rows must use matching
// columns. LBS_HASSTRINGS keeps each row's text in the list although the parent paints it.
constexpr DialogControlResource kCarrier[] = {
    {"STATIC", "部隊名", 0xFFFF, 14, 6, 60, 10, kChild, 0},
    {"STATIC", "機数", 0xFFFF, 164, 6, 20, 10, kChild, 0},
    {"STATIC", "行動", 0xFFFF, 184, 6, 20, 10, kChild, 0},
    {"STATIC", "搭載", 0xFFFF, 216, 6, 30, 10, kChild, 0},
    {"LISTBOX", "", 23010, 4, 18, 256, 86,
     kButton | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE},
    {"BUTTON", "OK", 20001, 142, 110, 54, 15, kButton | BS_DEFPUSHBUTTON | WS_GROUP, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 204, 110, 54, 15, kButton, 0},
};

// The edit box is the first tab stop, so it gets the focus on opening. ES_AUTOHSCROLL lets a name
// run past the visible width, so the box itself sets no length limit.
constexpr DialogControlResource kRename[] = {
    {"STATIC", "新しい部隊名", 0xFFFF, 6, 8, 100, 10, kChild, 0},
    {"EDIT", "", 23000, 6, 20, 200, 13, kButton | WS_BORDER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {"BUTTON", "OK", 20001, 92, 40, 54, 15, kButton | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 152, 40, 54, 15, kButton, 0},
};

// BS_OWNERDRAW is a button type of its own and cannot be combined with BS_DEFPUSHBUTTON.
constexpr DialogControlResource kDetails[] = {
    {"BUTTON", "OK", 20001, 0, 0, 64, 18, kButton | BS_OWNERDRAW, 0},
};

}  // namespace party_dialogs

inline constexpr platform::DialogResource kPartyDialogs[] = {
    {platform::ResourceName("PlaceOnDialogBox"), LANG_JAPANESE, party_dialogs::kCaptioned, 0, 0, 0, 264, 132,
     "搭載／着艦", 9, "ＭＳ ゴシック", party_dialogs::kCarrier},
    {platform::ResourceName("PartyNameConvDialogBox"), LANG_JAPANESE, party_dialogs::kCaptioned, 0, 0, 0, 212, 62,
     "部 隊 名 変 更", 9, "ＭＳ ゴシック", party_dialogs::kRename},
    {platform::ResourceName("PartyDetailsDialogBox"), LANG_JAPANESE, party_dialogs::kCaptioned, 0, 0, 0, 427, 333,
     "部隊詳細情報", 9, "ＭＳ ゴシック", party_dialogs::kDetails},
};
