// The strings of the game dialogs.
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::StringResource kGameDialogStrings[] = {
    {22801, "兵器ストック"},
    {22819, "輸送中でした。"},
};
