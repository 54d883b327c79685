// The waiting box of a network game: shown over the map view while another machine still works on
// what this one waits for.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace wait_other_machine {

constexpr DWORD kStyle = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_CENTER;

inline constexpr platform::DialogControlResource kControls[] = {
    {"STATIC", "他のマシンで動作中です。", 0xFFFF, 8, 10, 144, 10, kText, 0},
    {"STATIC", "しばらくお待ちください。", 0xFFFF, 8, 24, 144, 10, kText, 0},
};

}  // namespace wait_other_machine

inline constexpr platform::DialogResource kWaitOtherMachineDialogs[] = {
    {platform::ResourceNumber(10009), LANG_JAPANESE, wait_other_machine::kStyle, 0, 0, 0, 160, 44, "", 9,
     "ＭＳ ゴシック", wait_other_machine::kControls},
};
