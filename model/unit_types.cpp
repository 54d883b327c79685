/*
 * Supplies the constant tables and names for terrain, sites and units, and loads the weapon data
 * from files in the program folder. Names are either copied into the caller's buffer or returned
 * as pointers into the constant tables. Loading runs product table, weapon file, think script in
 * that order, and a failure at any step shows the same message box and returns 0. Weapon records
 * are brought into range right after they reach the live table. The custom resource is looked up
 * once and its pointer kept until it is dropped.
 */
#include "model/unit_types.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/host.h"
#include "model/production.h"
#include "model/tables.h"
#include "support/file_object.h"
#include "support/program_folder.h"
#include "win/resource.h"

namespace {

// Used in the cost columns only. In the second row movement type 5 enters at cost 2, while types 6
// and 7 cannot enter. Rows 27 to 42 follow the same order as the site types of those numbers, so a
// row inserted above them would break that match.
constexpr u16 X = 65535;  // impassable

// Entry cost and defence of each terrain kind, by movement type 0..7.
constexpr TerrainRecord kTerrain[TERRAIN_COUNT] = {
    {"進入禁止", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"平地", {1, 1, 1, 2, 1, 2, X, X}, {0, 0, 0, 0, 10, 0, 0, 0}},
    {"荒地", {1, 1, 2, 3, 2, X, X, X}, {0, 0, 10, 10, 25, 0, 0, 0}},
    {"湿地", {1, 1, 2, 3, 2, 2, X, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"湖", {1, 1, X, X, X, 1, X, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"浅瀬", {1, 1, 2, 2, 2, 1, 2, 3}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"浅い海", {1, 1, 3, 3, 2, 1, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"河", {1, 1, 2, 2, 2, 2, X, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"深い河", {1, 1, 3, 3, 2, 1, 3, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"海", {1, 1, X, X, X, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"林", {1, 1, 2, 2, 1, X, X, X}, {0, 0, 20, 20, 35, 0, 0, 0}},
    {"森", {1, 1, 3, 3, 2, X, X, X}, {0, 0, 30, 30, 45, 0, 0, 0}},
    {"丘", {1, 1, 2, 3, 2, X, X, X}, {0, 0, 30, 30, 45, 0, 0, 0}},
    {"山", {1, 2, X, X, 3, X, X, X}, {0, 0, 35, 35, 50, 0, 0, 0}},
    {"山岳", {1, X, X, X, X, X, X, X}, {0, 0, 45, 45, 60, 0, 0, 0}},
    {"砂漠", {1, 1, 1, 2, 2, X, X, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"砂丘", {1, 1, 2, 3, 3, X, X, X}, {0, 0, 10, 10, 25, 0, 0, 0}},
    {"市街地DY", {1, 1, 2, 3, 1, X, X, X}, {0, 0, 20, 20, 45, 0, 0, 0}},
    {"道路", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"降雪平地", {1, 1, 1, 2, 1, 3, X, X}, {0, 0, 0, 0, 10, 0, 0, 0}},
    {"降雪荒地", {1, 1, 2, 3, 2, X, X, X}, {0, 0, 10, 10, 25, 0, 0, 0}},
    {"降雪湿地", {1, 1, 3, 3, 2, 3, X, X}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"降雪林", {1, 1, 2, 3, 2, X, X, X}, {0, 0, 20, 20, 35, 0, 0, 0}},
    {"降雪森", {1, 1, 3, 3, 2, X, X, X}, {0, 0, 30, 30, 45, 0, 0, 0}},
    {"降雪丘", {1, 1, 3, 3, 2, X, X, X}, {0, 0, 30, 30, 45, 0, 0, 0}},
    {"降雪山", {1, 2, X, X, 2, X, X, X}, {0, 0, 35, 35, 50, 0, 0, 0}},
    {"降雪山岳", {1, X, X, X, X, X, X, X}, {0, 0, 45, 45, 60, 0, 0, 0}},
    {"首都", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 60, 60, 60, 0, 0, 0}},
    {"大都市", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 40, 40, 50, 0, 0, 0}},
    {"中都市", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 30, 30, 40, 0, 0, 0}},
    {"小都市", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 20, 20, 30, 0, 0, 0}},
    {"港湾", {1, 1, 1, 1, 1, 2, 2, 2}, {0, 0, 30, 30, 40, 0, 0, 0}},
    {"空港", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 20, 20, 30, 0, 0, 0}},
    {"工場", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 30, 30, 40, 0, 0, 0}},
    {"油田", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 20, 20, 30, 0, 0, 0}},
    {"原発", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 0, 0, 10, 0, 0, 0}},
    {"ダム", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 0, 0, 10, 0, 0, 0}},
    {"ﾐｻｲﾙ基地", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 10, 10, 20, 0, 0, 0}},
    {"ﾐｻｲﾙ基地", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 10, 10, 20, 0, 0, 0}},
    {"トンネル", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 10, 10, 20, 0, 0, 0}},
    {"要塞", {1, 1, 2, 3, 1, X, X, X}, {0, 0, 60, 60, 60, 0, 0, 0}},
    {"市街地", {1, 1, 1, 1, 1, X, X, X}, {0, 0, 30, 30, 40, 0, 0, 0}},
    {"橋", {1, 1, 1, 1, 1, 2, X, X}, {0, 0, 0, 0, 10, 0, 0, 0}},
};

// income; sight per layer; flags; capacity; kinds; durability; capture points.
constexpr SiteTypeRecord kSiteTypes[SITE_TYPE_COUNT] = {
    {500, {6, 6, 6, 6, 6, 6}, 3, 6, 10, 30, 60},  // 27 capital
    {400, {5, 5, 5, 5, 5, 5}, 3, 4, 10, 20, 40},  // 28 large city
    {300, {4, 4, 4, 4, 4, 4}, 1, 3, 10, 15, 30},  // 29 medium city
    {200, {3, 3, 3, 3, 3, 3}, 1, 2, 10, 10, 20},  // 30 small city
    {0, {5, 5, 5, 5, 5, 5}, 3, 6, 4, 15, 30},     // 31 port
    {0, {5, 5, 5, 5, 5, 5}, 3, 6, 9, 15, 30},     // 32 airport
    {0, {5, 5, 5, 5, 5, 5}, 0, 0, 0, 10, 20},     // 33 factory
    {0, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 10, 20},     // 34 oil field
    {0, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 10, 20},     // 35 nuclear plant
    {0, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 10, 20},     // 36 dam
    {0, {2, 2, 2, 2, 2, 2}, 0, 0, 0, 20, 40},     // 37 missile base
    {0, {2, 2, 2, 2, 2, 2}, 0, 0, 0, 20, 40},     // 38 missile base, second kind
    {0, {1, 1, 1, 1, 1, 1}, 0, 6, 2, 15, 30},     // 39 tunnel
    {0, {5, 5, 5, 5, 5, 5}, 1, 6, 10, 30, 60},    // 40 fortress
    {0, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 10, 20},     // 41 urban area
    {0, {1, 1, 1, 1, 1, 1}, 0, 0, 0, 10, 0},      // 42 bridge
};

// Looked up by position, so the order is tied to the category numbers held in the data. An entry
// left out at the end would be null, which CopyName turns into an empty string.
constexpr const char* kCategoryNames[CATEGORY_COUNT] = {
    "要撃機",       "戦闘機",     "戦闘攻撃機",   "攻撃機",       "爆撃機",       "電子戦機",
    "早期警戒機",   "偵察機",     "対潜哨戒機",   "輸送機",       "空中給油機",   "攻撃ﾍﾘ",
    "兵員輸送ﾍﾘ",   "大型輸送ﾍﾘ", "偵察ﾍﾘ",       "対潜ﾍﾘ",       "哨戒ﾍﾘ",       "戦車",
    "歩兵戦闘車",   "兵員輸送車", "偵察車",       "戦車駆逐車",   "自走砲",       "牽引型野砲",
    "自走ﾛｹｯﾄ砲",   "自走対空砲", "自走対空ﾐｻｲﾙ", "対空ﾐｻｲﾙ",     "対地ﾐｻｲﾙ",     "対艦ﾐｻｲﾙ",
    "弾道ﾐｻｲﾙ",     "弾道ﾐｻｲﾙ弾頭", "補給車",     "戦術防空ﾚｰﾀﾞｰ", "歩兵",        "民間人",
    "戦艦",         "巡洋艦",     "駆逐艦",       "ﾌﾘｹﾞｰﾄ艦",     "ｺﾙﾍﾞｯﾄ艦",     "高速ﾐｻｲﾙ艇",
    "空母",         "軽空母",     "揚陸艦",       "ﾎﾊﾞｰｸﾗﾌﾄ",     "輸送艦",       "補給艦",
    "潜水艦",       "司令部",     "移動中陣地",   "強襲揚陸艦",   "特殊潜航艇",
};

// The same index picks the cost and defence columns of the terrain table, so reordering the names
// alone would mislabel those columns.
constexpr const char* kMoveTypeNames[MOVETYPE_COUNT] = {
    "高空", "低空", "ｷｬﾀﾋﾟﾗ", "車両", "歩兵", "水陸両用", "海上", "海中",
};

// A name's position is also its bit in a country mask. The 29 names fit a 32-bit mask; more than
// 32 would shift past its end.
constexpr const char* kCountryNames[COUNTRY_COUNT] = {
    "アメリカ",     "トルコ",       "イギリス",     "イギリス+フランス", "イラン",     "イラク",
    "イスラエル",   "ヨルダン",     "クウェート",   "オマーン",          "サウジアラビア", "シリア",
    "アラブ首長国連邦", "インド",   "パキスタン",   "イスラム連合軍",    "イスラム義勇軍", "中国",
    "中国+北朝鮮",  "日本",         "国家警備隊",   "韓国",              "アメリカ+韓国", "北朝鮮",
    "台湾",         "アイディード派", "南アフリカ", "ジンバブエ",        "避難民",
};

constexpr const char* kNoCountry = "無所属";

// The caller's buffer must hold the longest possible name and its terminator, counted in bytes and
// not in characters.
void CopyName(const char* name, char* out) { std::strcpy(out, name ? name : ""); }

// Reads size bytes of a file of the program folder into image; 0 after saying on the standard
// error why a file that cannot be opened or read, or is shorter than its layout, is refused.
int ReadParamFile(const char* name, u8* image, std::size_t size) {
  // The name is appended directly, so the folder string has to bring its own trailing separator.
  const std::string path = std::string(GetProgramFolder()) + name;
  FileObject file;
  // Stays -1 when the open fails, so the one test below covers a failed open and a failed read.
  std::int32_t n = -1;
  if (file.OpenFileWithMode(path.c_str(), FILEMODE_GAME_READ, nullptr)) n = file.ReadFileObject(image, static_cast<std::uint32_t>(size));
  if (n < 0) {
    ReportFileProblem(path.c_str(), LastFileError(path.c_str()));
    return 0;
  }
  // Negative counts are already gone here; cast to an unsigned size, -1 would pass as long enough.
  // A longer file is accepted, since no more than size bytes are requested.
  if (static_cast<std::size_t>(n) < size) {
    ReportFileProblem(path.c_str(), "too short: " + std::to_string(n) + " bytes of " + std::to_string(size));
    return 0;
  }
  return 1;
}

// Returns 0 so that a loader can report and fail in one statement.
int WeaponError() {
  GetGameHost().MessageBox("Weapon Error", "ERROR", HOST_MB_OK);
  return 0;
}

}  // namespace

const TerrainRecord* GetFixedTerrainTable() { return kTerrain; }
const SiteTypeRecord* GetSiteTypeTable() { return kSiteTypes; }

const SiteTypeRecord* GetSiteTypeRow(unsigned siteType) {
  // Both ends are tested before the subtraction, because an unsigned type below the first would
  // wrap to a huge index. Type 27 gives row 0 and type 42 row 15; plain terrain kinds and NO_INDEX
  // give null, which the caller has to expect.
  if (siteType < SITE_TYPE_FIRST || siteType > SITE_TYPE_LAST) return nullptr;
  return &kSiteTypes[siteType - SITE_TYPE_FIRST];
}

void GetCategoryName(u16, u16 category, char* out) {
  CopyName(category < CATEGORY_COUNT ? kCategoryNames[category] : "", out);
}

void GetMoveTypeName(u16 moveType, char* out) {
  CopyName(moveType < MOVETYPE_COUNT ? kMoveTypeNames[moveType] : "", out);
}

// Unlike the copying lookups this gives null for an unknown country. The text is constant and must
// not be freed.
const char* GetCountryName(u16 country) { return country < COUNTRY_COUNT ? kCountryNames[country] : nullptr; }

// The lowest set bit decides: a mask of 10 has bits 1 and 3 set and gives entry 1. A mask with no
// known bit gives the no-country name.
void GetFirstCountryName(u32 countryMask, char* out) {
  for (u16 c = 0; c < COUNTRY_COUNT; ++c) {
    if (countryMask & (1u << c)) {
      CopyName(kCountryNames[c], out);
      return;
    }
  }
  CopyName(kNoCountry, out);
}

// Counts and modes are pulled down to their highest valid value, so a cargo capacity of
// CARGO_COUNT + 3 becomes CARGO_COUNT. References to another weapon are replaced by a "none" value
// instead, since a clamped index would name an unrelated weapon. That value differs by field:
// NO_INDEX for the transform, 0 for a launched weapon.
void ValidateWeaponRecord(WeaponRecord& w) {
  if (w.cargoCapacity > CARGO_COUNT) w.cargoCapacity = CARGO_COUNT;
  if (w.initialMode >= ARMAMENT_MODE_COUNT) w.initialMode = ARMAMENT_MODE_COUNT - 1;
  if (w.domain > DOMAIN_UNDERWATER) w.domain = DOMAIN_UNDERWATER;
  if (w.moveType >= MOVETYPE_COUNT) w.moveType = MOVETYPE_COUNT - 1;
  if (w.transform >= WEAPON_COUNT) w.transform = NO_INDEX;
  for (WeaponSlot& slot : w.slots) {
    if (slot.launched >= WEAPON_COUNT) slot.launched = 0;  // 0: the slot launches nothing
  }
}

int LoadProductTable() { return LoadProductFile(0, GetProductTable()); }

int LoadWeaponParams() {
  // The product table is outside the read-aside scheme below: once loaded it stays, even when a
  // later file fails.
  if (!LoadProductTable()) return WeaponError();

  // Both files are read aside first, so a short or unreadable one leaves the tables as they were.
  std::vector<u8> image(WEAPON_FILE_SIZE);
  if (!ReadParamFile("WEAPON.PRM", image.data(), image.size())) return WeaponError();
  std::vector<u8> script(THINK_SCRIPT_SIZE);
  if (!ReadParamFile("THINKCMD.PRM", script.data(), script.size())) return WeaponError();

  WeaponRecord* weapons = GetWeaponTable();
  // The records follow a FileHeader and are copied as raw bytes, so the layout of WeaponRecord
  // must match the file exactly.
  std::memcpy(weapons, image.data() + sizeof(FileHeader), WEAPON_TABLE_SIZE);
  for (int i = 0; i < WEAPON_COUNT; ++i) ValidateWeaponRecord(weapons[i]);
  std::memcpy(GetThinkScript(), script.data(), THINK_SCRIPT_SIZE);
  UseFixedTerrainTable();
  return 1;
}

namespace {
// Borrowed from the module's resource data, not owned.
const u8* g_customResource = nullptr;
}  // namespace

const u8* LoadCustomResource() {
  if (g_customResource) return g_customResource;
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(7002), MAKEINTRESOURCE(501));
  // A resource that is too small counts as absent, so a reader of CUSTOM_RESOURCE_SIZE bytes
  // cannot run past its end. Nothing is kept in that case, and the next call searches again.
  if (!found || SizeofResource(nullptr, found) < CUSTOM_RESOURCE_SIZE) return nullptr;
  g_customResource = static_cast<const u8*>(LockResource(LoadResource(nullptr, found)));
  return g_customResource;
}

// Resource memory belongs to the loaded module and needs no release, so forgetting the pointer is
// enough. The next load looks it up again.
void FreeCustomResource() { g_customResource = nullptr; }
