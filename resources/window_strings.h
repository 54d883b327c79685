// The strings that the information windows and game dialogs share: the party status texts
// (22854 + status code).
#pragma once

#include "win/resource_tables.h"

inline constexpr platform::StringResource kWindowStrings[] = {
    {22854, "　　　"},
    {22855, "変形中"},
    {22856, "搭載中"},
    {22857, "収納中"},
    {22858, "搭乗中"},
    {22859, "行動済"},
    {22860, "未配置"},
    {22861, "故障中"},
};
