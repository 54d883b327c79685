// The map windows and the tool-window manager as the frame, the game start and the dialogs name
// them, now built: the headers of the windows themselves.
#pragma once

#include "shell/command_window.h"
#include "shell/hq_window.h"
#include "shell/map_view.h"
#include "shell/status_bar.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
