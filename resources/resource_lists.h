// The shared lists of the program's resources: one header per window or topic holds its tables
// (inline constexpr arrays), and each kind's list below names them. A new window adds its header's
// include and its table's name to the JoinTables of each kind it has. The pictures are drawn by
// mkdata (tools/mkdata/art_*.cpp) into art_resources.inc.
#pragma once

#include "join.h"
#include "win/resource_tables.h"

// Dialog templates: dialogs/<window>.h, each defining k<Window>Dialogs.
#include "dialogs/about_box.h"
#include "dialogs/acting.h"
#include "dialogs/arms_dialogs.h"
#include "dialogs/battle_dialogs.h"
#include "dialogs/briefing.h"
#include "dialogs/chat_window.h"
#include "dialogs/net_setup.h"
#include "dialogs/notices.h"
#include "dialogs/opening.h"
#include "dialogs/party_dialogs.h"
#include "dialogs/production_dialog.h"
#include "dialogs/realfight.h"
#include "dialogs/replenish_dialog.h"
#include "dialogs/results.h"
#include "dialogs/save_question.h"
#include "dialogs/scenario_picker.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/site_event_dialog.h"
#include "dialogs/wait_other_machine.h"
#include "dialogs/weapon_details.h"

// Menus and accelerator tables.
#include "shell_menus.h"

// String tables.
#include "settings_strings.h"
#include "map_window_strings.h"
#include "net_setup_strings.h"
#include "shell_strings.h"
#include "game_dialog_strings.h"
#include "info_strings.h"
#include "window_strings.h"

inline constexpr auto kProgramDialogs = JoinTables<platform::DialogResource>(
    kAboutBoxDialogs, kOpeningDialogs, kSaveQuestionDialogs, kScenarioPickerDialogs, kSettingsDialogs, kArmsDialogs,
    kBattleDialogs, kNoticeDialogs, kPartyDialogs, kProductionDialogs, kReplenishDialogs, kSiteEventDialogs,
    kRealFightDialogs, kActingDialogs, kBriefingDialogs, kResultsDialogs, kWeaponDetailsDialogs, kChatWindowDialogs,
    kNetSetupDialogs, kWaitOtherMachineDialogs);
inline constexpr auto kProgramMenus = JoinTables<platform::MenuResource>(kShellMenus);
inline constexpr auto kProgramAccelerators = JoinTables<platform::AcceleratorResource>(kShellAccelerators);
inline constexpr auto kProgramStrings =
    JoinTables<platform::StringResource>(kShellStrings, kSettingsStrings, kGameDialogStrings, kInfoWindowStrings,
                                         kWindowStrings, kMapWindowStrings, kNetSetupStrings);
