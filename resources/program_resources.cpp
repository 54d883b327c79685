// The program's resources: its version block, a table of rank titles, the pictures and sounds that
// mkdata makes, and the tables of the windows that resource_lists.h names.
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

// Resource 7002 of type 501: eleven military rank titles, each with its rank, its class (1
// enlisted, 2 non-commissioned, 3 officer) and its step within the class.
struct RankTitle {
  char title[50];
  unsigned short rank;
  unsigned short rankClass;
  unsigned short step;
};
static_assert(sizeof(RankTitle) * 11 == 616);
constexpr RankTitle kRankTitles[11] = {
    {"二等兵", 1, 1, 1}, {"一等兵", 2, 1, 2}, {"上等兵", 3, 1, 3}, {"兵長", 4, 1, 4},
    {"伍長", 5, 2, 1},   {"軍曹", 6, 2, 2},   {"曹長", 7, 2, 3},   {"少尉", 8, 3, 1},
    {"中尉", 9, 3, 2},   {"大尉", 10, 3, 3},  {"少佐", 11, 3, 4},
};
constexpr platform::CustomResource kCustom[] = {
    {platform::ResourceNumber(501), {platform::ResourceNumber(7002), kRankTitles, sizeof kRankTitles}},
};
constexpr auto kProgramCustom = JoinTables<platform::CustomResource>(kCustom, kGameWaves);

}  // namespace

constexpr platform::ModuleResources kResources = {
    .dialogs = kProgramDialogs,
    .menus = kProgramMenus,
    .accelerators = kProgramAccelerators,
    .strings = kProgramStrings,
    .bitmaps = kArtBitmaps,
    .version = &kVersion,
    .custom = kProgramCustom,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
