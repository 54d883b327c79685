// The sound tests' own resource tables: the "WAVE" resources the engine falls back on.
#include "win/resource_tables.h"

namespace {

using platform::ResourceName;

// A canonical 16-bit mono file at 44100 Hz with the samples 100, 200, 300, 400.
constexpr unsigned char kChime[] = {
    'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E',                          //
    'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,  //
    'd', 'a', 't', 'a', 8, 0, 0, 0, 100, 0, 200, 0, 0x2C, 1, 0x90, 1,
};
constexpr platform::CustomResource kCustom[] = {
    {ResourceName("WAVE"), {ResourceName("CHIME07"), kChime, sizeof kChime}},
    {ResourceName("WAVE"), {ResourceName("BROKEN"), kChime, sizeof kChime - 1}},  // its data chunk cut short
};

}  // namespace

constexpr platform::ModuleResources kResources = {.custom = kCustom};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
