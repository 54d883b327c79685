// The opening window: a borderless popup, sized to its pictures when it opens.
#pragma once

#include "win/resource_tables.h"
#include "win/window_styles.h"

inline constexpr platform::DialogResource kOpeningDialogs[] = {
    {platform::ResourceName("OPENINGDIALOG"), LANG_JAPANESE, WS_POPUP, 0, 0, 0, 400, 250, "", 0, nullptr, {}},
};
