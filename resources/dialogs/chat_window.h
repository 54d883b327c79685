// The chat window of a network game: its lines, the nations a line goes to, the text and its send
// button.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace chat_window {

constexpr DWORD kStyle = DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
// The owner draws each line, while LBS_HASSTRINGS makes the list keep the text itself, so it can
// still be read back from the list.
constexpr DWORD kList =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// ES_AUTOHSCROLL lets a line grow longer than the box is wide.
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The four nation boxes have consecutive ids from 3064 and stand 44 units apart. They toggle
// independently, so a line can be marked for several nations.
inline constexpr platform::DialogControlResource kControls[] = {
    {"LISTBOX", "", 3062, 4, 4, 182, 60, kList, 0},
    {"BUTTON", "送信先", 3559, 4, 66, 182, 22, kGroup, 0},
    {"BUTTON", "Blue", 3064, 10, 75, 40, 10, kCheck, 0},
    {"BUTTON", "Red", 3065, 54, 75, 40, 10, kCheck, 0},
    {"BUTTON", "Green", 3066, 98, 75, 40, 10, kCheck, 0},
    {"BUTTON", "Yellow", 3067, 142, 75, 40, 10, kCheck, 0},
    {"EDIT", "", 3068, 4, 94, 160, 13, kEdit, 0},
    {"BUTTON", "↑", 3069, 168, 94, 18, 13, kButton, 0},
};

}  // namespace chat_window

// 190 wide leaves 4 units on either side of the list, which runs from 4 to 186.
inline constexpr platform::DialogResource kChatWindowDialogs[] = {
    {platform::ResourceNumber(148), LANG_JAPANESE, chat_window::kStyle, 0, 0, 0, 190, 113, "チャット", 9,
     "ＭＳ ゴシック", chat_window::kControls},
};
