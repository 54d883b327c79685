// The settings dialog's tab names.
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::StringResource kSettingsStrings[] = {
    {22915, "戦闘表示"},
    {22916, "マップ表示"},
    {22917, "パレット"},
    {22918, "サウンド"},
};
