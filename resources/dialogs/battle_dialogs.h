// The battle forecast (151) and the battle result (152): no caption, the picture drawn by the
// dialog above its buttons.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"

namespace battle_dialogs {

using platform::DialogControlResource;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP;
// WS_BORDER without WS_CAPTION: there is no title bar to drag or close the window by.
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

// The rule at y 136 marks the lower edge of the space left for the picture; the buttons start 8
// units below it.
constexpr DialogControlResource kForecast[] = {
    {"STATIC", "", 0xFFFF, 8, 136, 324, 2, kChild | SS_ETCHEDHORZ, 0},
    {"BUTTON", "OK", 20001, 208, 144, 54, 15, kButton | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 270, 144, 54, 15, kButton, 0},
};

// Centred: (340 - 54) / 2 = 143.
constexpr DialogControlResource kResult[] = {
    {"BUTTON", "OK", 20001, 143, 144, 54, 15, kButton | BS_DEFPUSHBUTTON, 0},
};

}  // namespace battle_dialogs

// Both dialogs share one size and button height, so a picture laid out for one fits the other.
inline constexpr platform::DialogResource kBattleDialogs[] = {
    {platform::ResourceNumber(151), LANG_JAPANESE, battle_dialogs::kStyle, 0, 0, 0, 340, 173, "", 9, "ＭＳ ゴシック",
     battle_dialogs::kForecast},
    {platform::ResourceNumber(152), LANG_JAPANESE, battle_dialogs::kStyle, 0, 0, 0, 340, 173, "", 9, "ＭＳ ゴシック",
     battle_dialogs::kResult},
};
