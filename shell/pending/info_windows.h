// The information windows as the frame, the window manager and the game start call them, all
// built in windows/ now; this header only gathers their headers for the callers that include it.
#pragma once

#include "windows/acting_window.h"
#include "windows/briefing_dialog.h"
#include "windows/charge_site_dialog.h"
#include "windows/nation_window.h"
#include "windows/party_info_window.h"
#include "windows/party_window.h"
#include "windows/progress_window.h"
#include "windows/results_dialog.h"
#include "windows/terrain_info_window.h"
#include "windows/terrain_window.h"
#include "windows/weapon_details_dialog.h"
#include "windows/weapon_info_window.h"
