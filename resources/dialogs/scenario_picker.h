// The scenario picker: a frame with no controls, sized to its picture when it opens.
#pragma once

#include "win/resource_tables.h"
#include "win/window_styles.h"

inline constexpr platform::DialogResource kScenarioPickerDialogs[] = {
    {platform::ResourceNumber(10015), LANG_JAPANESE, WS_POPUP | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 320, 240, "",
     9, "ＭＳ ゴシック", {}},
};
