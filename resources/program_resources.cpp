// The program's resources: its version block, the pictures and sounds that mkdata makes, and the
// tables of the windows that resource_lists.h names.
#include "resource_lists.h"
#include "win/resource_tables.h"

namespace {

#include "art_resources.inc"
#include "sound_resources.inc"

constexpr platform::VersionString kVersionStrings[] = {
    {"CompanyName", "tvwin project"},
    {"FileDescription", "トルヴェイン"},
    {"FileVersion", "1.0.0.2"},
    {"InternalName", "tvwin"},
    {"LegalCopyright", "(C) tvwin project"},
    {"OriginalFilename", "tvwin"},
    {"ProductName", "トルヴェイン"},
    {"ProductVersion", "1.00 Rel2"},
};
constexpr platform::VersionResource kVersion = {"041104b0", kVersionStrings};

}  // namespace

constexpr platform::ModuleResources kResources = {
    .dialogs = kProgramDialogs,
    .menus = kProgramMenus,
    .accelerators = kProgramAccelerators,
    .strings = kProgramStrings,
    .bitmaps = kArtBitmaps,
    .version = &kVersion,
    .custom = kGameWaves,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
