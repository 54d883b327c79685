// The kinds of a nation row in the set-up of a network game.
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::StringResource kNetSetupStrings[] = {
    {22905, "人間"},
    {22906, "ｺﾝﾋﾟｭｰﾀ"},
    {22907, "不参戦"},
};
