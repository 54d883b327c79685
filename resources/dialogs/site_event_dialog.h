// The site event animation (10014): a bare picture, drawn by the dialog.
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::DialogResource kSiteEventDialogs[] = {
    {platform::ResourceNumber(10014), LANG_JAPANESE, WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 0,
     0, 0, 150, 118, "", 9, "ＭＳ ゴシック", {}},
};
