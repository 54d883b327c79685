// The computer player's acting window: a captioned popup without controls, sized by its procedure.
#pragma once

#include "win/resource_tables.h"
#include "win/window_styles.h"

inline constexpr platform::DialogResource kActingDialogs[] = {
    {platform::ResourceName("ThinkMemoryDialogBox"), LANG_JAPANESE, WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 40, 26,
     161, 52, "", 9, "ＭＳ ゴシック", {}},
    {platform::ResourceName("ThinkMemoryDialogBox"), LANG_ENGLISH_US, WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 40, 26,
     161, 52, "", 9, "ＭＳ ゴシック", {}},
};
