// The shared lists of the program's resources: one header per window or topic holds its tables
// (inline constexpr arrays), and each kind's list below names them. A new window adds its header's
// include and its table's name to the JoinTables of each kind it has. The pictures are drawn by
// mkdata (tools/mkdata/art_*.cpp) into art_resources.inc.
#pragma once

#include "join.h"
#include "win/resource_tables.h"

// Dialog templates: dialogs/<window>.h, each defining k<Window>Dialogs. (None yet.)

// Menus and accelerator tables.
#include "shell_menus.h"

// String tables.
#include "map_window_strings.h"
#include "shell_strings.h"

inline constexpr auto kProgramDialogs = JoinTables<platform::DialogResource>();
inline constexpr auto kProgramMenus = JoinTables<platform::MenuResource>(kShellMenus);
inline constexpr auto kProgramAccelerators = JoinTables<platform::AcceleratorResource>(kShellAccelerators);
inline constexpr auto kProgramStrings = JoinTables<platform::StringResource>(kShellStrings, kMapWindowStrings);
