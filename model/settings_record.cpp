/*
 * Gives typed access to the settings bytes in the party block and to separate live switches, which
 * start at zero.
 */
#include "model/settings_record.h"

#include "model/tables.h"

namespace {
u8 g_switches[OPTION_SWITCH_COUNT];
}

SettingsRecord* GetSettings() { return reinterpret_cast<SettingsRecord*>(GetSettingsBlock()); }

u8* GetOptionSwitches() { return g_switches; }

int IsOptionSwitchOn(int option) { return option >= 0 && option < OPTION_SWITCH_COUNT && g_switches[option] != 0; }
