/*
 * Owns the memory of the game tables and hands out pointers into it. AllocGameMemory takes eight
 * zeroed pieces; three of them hold several tables back to back, and their getters add a fixed
 * offset to the block's start. Before allocation and after FreeGameMemory the getters built on a
 * block return null. The Lock functions return plain addresses and take no lock, so a pointer from
 * either family stays valid until the memory is freed.
 */
#include "model/tables.h"

#include <cstdlib>
#include <cstring>

#include "model/host.h"
#include "model/unit_types.h"

namespace {

// Positions of the tables in their blocks.
constexpr std::size_t GAME_STATE_AT = 0;
// Each position is the previous one plus the previous table's size. When a table is added here,
// the block size sums in the header must follow, or the last table runs past its block.
constexpr std::size_t SITES_AT = GAME_STATE_AT + sizeof(GameStateRecord);
constexpr std::size_t NATIONS_AT = SITES_AT + SITE_TABLE_SIZE;
constexpr std::size_t CELLS_AT = NATIONS_AT + NATION_TABLE_SIZE;
constexpr std::size_t HEX_FLAGS_AT = CELLS_AT + MAP_CELL_TABLE_SIZE;
constexpr std::size_t CELL_VIEW_AT = HEX_FLAGS_AT + HEX_FLAG_MAP_SIZE;
constexpr std::size_t MOVE_GRID_AT = CELL_VIEW_AT + MAP_CELLS * sizeof(CellViewRecord);
constexpr std::size_t MOVE_AREA_AT = MOVE_GRID_AT + MAP_CELLS * sizeof(MoveGridCell);
constexpr std::size_t PLACE_NAMES_AT = MOVE_AREA_AT + MOVE_AREA_BUFFER_SIZE;
constexpr std::size_t LABELS_AT = PLACE_NAMES_AT + PLACE_NAME_TABLE_SIZE;
constexpr std::size_t PARTIES_AT = 0;
constexpr std::size_t WAR_STATS_AT = PARTIES_AT + PARTY_TABLE_SIZE;
constexpr std::size_t SETTINGS_AT = WAR_STATS_AT + WAR_STATS_TABLE_SIZE;
constexpr std::size_t WEAPONS_AT = 0;
constexpr std::size_t TERRAIN_BUFFER_AT = WEAPONS_AT + WEAPON_TABLE_SIZE;
constexpr std::size_t THINK_SCRIPT_AT = TERRAIN_BUFFER_AT + TERRAIN_COUNT * sizeof(TerrainRecord);

// Owns all its pointers except terrain, which points into weaponBlock or at the fixed table and so
// must not be freed.
struct GameMemory {
  u8* gameBlock;
  u8* partyBlock;
  u8* weaponBlock;
  u8* campaignBlock;
  u8* workArea;
  u8* productTable;
  NetModeRecord* netMode;
  char* mapText;
  const TerrainRecord* terrain;
};
GameMemory g_memory;

// Blocks from this allocator are released with std::free, so it must return memory that std::free
// accepts.
void* (*g_allocate)(std::size_t) = nullptr;

// calloc hands out large blocks as zero pages that cost no memory until they are written.
void* AllocateZeroed(std::size_t size) {
  if (!g_allocate) return std::calloc(1, size);
  void* p = g_allocate(size);
  if (p) std::memset(p, 0, size);
  return p;
}

// Without the null test, an unallocated block plus an offset would look like a usable address.
template <class T>
T* At(u8* block, std::size_t offset) {
  return block ? reinterpret_cast<T*>(block + offset) : nullptr;
}

}  // namespace

void SetGameMemoryAllocator(void* (*allocate)(std::size_t)) { g_allocate = allocate; }

int AllocGameMemory() {
  // Releases an earlier allocation first, so a second call starts empty and does not leak.
  FreeGameMemory();
  GameMemory& m = g_memory;
  // Each piece only when the one before it succeeded.
  bool ok = (m.gameBlock = static_cast<u8*>(AllocateZeroed(GAME_BLOCK_SIZE))) &&
            (m.partyBlock = static_cast<u8*>(AllocateZeroed(PARTY_BLOCK_SIZE))) &&
            (m.weaponBlock = static_cast<u8*>(AllocateZeroed(WEAPON_BLOCK_SIZE))) &&
            (m.campaignBlock = static_cast<u8*>(AllocateZeroed(CAMPAIGN_RECORD_SIZE))) &&
            (m.workArea = static_cast<u8*>(AllocateZeroed(WORK_AREA_SIZE))) &&
            (m.productTable = static_cast<u8*>(AllocateZeroed(PRODUCT_TABLE_SIZE))) &&
            (m.netMode = static_cast<NetModeRecord*>(AllocateZeroed(sizeof(NetModeRecord)))) &&
            (m.mapText = static_cast<char*>(AllocateZeroed(MAP_TEXT_BLOCK_SIZE)));
  // After a failure the later pointers are still null, and std::free ignores null, so a partly
  // filled set can be released the same way.
  if (!ok) {
    GetGameHost().MessageBox("Memory Error", "ERROR", HOST_MB_OK);
    FreeGameMemory();
    return 0;
  }
  m.netMode->offline = 1;
  // The terrain getter starts at the buffer in the weapon block and stays there until
  // UseFixedTerrainTable is called.
  m.terrain = At<TerrainRecord>(m.weaponBlock, TERRAIN_BUFFER_AT);
  return 1;
}

void FreeGameMemory() {
  GameMemory& m = g_memory;
  std::free(m.gameBlock);
  std::free(m.partyBlock);
  std::free(m.weaponBlock);
  std::free(m.campaignBlock);
  std::free(m.workArea);
  std::free(m.productTable);
  std::free(m.netMode);
  std::free(m.mapText);
  // Resetting the pointers makes a second call harmless and lets the getters report null.
  m = GameMemory{};
}

// Call this after AllocGameMemory, which sets the pointer back to the buffer. LockTerrainBuffer
// keeps reaching the buffer either way.
void UseFixedTerrainTable() { g_memory.terrain = GetFixedTerrainTable(); }

GameStateRecord* GetGameState() { return At<GameStateRecord>(g_memory.gameBlock, GAME_STATE_AT); }
SiteRecord* GetSiteTable() { return At<SiteRecord>(g_memory.gameBlock, SITES_AT); }
NationRecord* GetNationTable() { return At<NationRecord>(g_memory.gameBlock, NATIONS_AT); }
MapCell* GetMapCells() { return At<MapCell>(g_memory.gameBlock, CELLS_AT); }
u8* GetHexFlagMap2() { return At<u8>(g_memory.gameBlock, HEX_FLAGS_AT); }
CellViewRecord* GetCellViewTable() { return At<CellViewRecord>(g_memory.gameBlock, CELL_VIEW_AT); }
MoveGridCell* GetMoveGrid() { return At<MoveGridCell>(g_memory.gameBlock, MOVE_GRID_AT); }
u8* GetMoveAreaBuffer() { return At<u8>(g_memory.gameBlock, MOVE_AREA_AT); }
PlaceNameRecord* GetPlaceNameTable() { return At<PlaceNameRecord>(g_memory.gameBlock, PLACE_NAMES_AT); }
LabelRecord* GetLabelTable() { return At<LabelRecord>(g_memory.gameBlock, LABELS_AT); }
PartyRecord* GetPartyTable() { return At<PartyRecord>(g_memory.partyBlock, PARTIES_AT); }
WarStatsRecord* GetWarStatsTable() { return At<WarStatsRecord>(g_memory.partyBlock, WAR_STATS_AT); }
u8* GetSettingsBlock() { return At<u8>(g_memory.partyBlock, SETTINGS_AT); }
WeaponRecord* GetWeaponTable() { return At<WeaponRecord>(g_memory.weaponBlock, WEAPONS_AT); }
const TerrainRecord* GetTerrainTable() { return g_memory.terrain; }
u8* GetThinkScript() { return At<u8>(g_memory.weaponBlock, THINK_SCRIPT_AT); }
u8* GetWorkArea() { return g_memory.workArea; }
u8* GetProductTable() { return g_memory.productTable; }
char* GetMapTextBlock() { return g_memory.mapText; }
NetModeRecord* GetNetModeRecord() { return g_memory.netMode; }

u8* LockGameBlock() { return g_memory.gameBlock; }
u8* LockPartyBlock() { return g_memory.partyBlock; }
u8* LockWeaponBlock() { return g_memory.weaponBlock; }
u8* LockCampaignBlock() { return g_memory.campaignBlock; }
u8* GetWorkBlock() { return g_memory.workArea; }
GameStateRecord* LockGameState() { return GetGameState(); }
SiteRecord* LockSiteTable() { return GetSiteTable(); }
NationRecord* LockNationTable() { return GetNationTable(); }
MapCell* LockMapCellTable() { return GetMapCells(); }
u8* LockHexFlagMap() { return GetHexFlagMap2(); }
PlaceNameRecord* LockPlaceNameTable() { return GetPlaceNameTable(); }
LabelRecord* LockLabelTable() { return GetLabelTable(); }
PartyRecord* LockPartyTable() { return GetPartyTable(); }
WarStatsRecord* LockWarStatsTable() { return GetWarStatsTable(); }
WeaponRecord* LockWeaponTable() { return GetWeaponTable(); }
TerrainRecord* LockTerrainBuffer() { return At<TerrainRecord>(g_memory.weaponBlock, TERRAIN_BUFFER_AT); }
u8* LockCampaignRecord() { return g_memory.campaignBlock; }
u8* LockWorkArea() { return g_memory.workArea; }

// Cells lie row by row: (3, 2) is at 2 x 64 + 3 = 131. Neither the range nor the allocation is
// checked, so the caller must be sure of both.
MapCell* GetMapCell(int x, int y) { return GetMapCells() + y * MAP_SIZE + x; }

void MarkPartySlotFree(PartyRecord& p) {
  std::memset(p.name, '*', sizeof p.name);
  // This value is what CreatePartyAtSite and the supply phases recognise as a free slot. Carrier 0
  // cannot serve as the sign, because 0 is also a party number.
  p.weapon = NO_INDEX;
  p.strength = 0;
  p.x = p.y = NO_INDEX;
  p.mode = 0;
  p.fuel = p.status = p.experience = p.readiness = p.cargoCount = p.weaponWord = 0;
  p.flags = 0;
  for (int i = 0; i < CARGO_COUNT; ++i) p.cargo[i] = NO_INDEX;
  p.carrier = 0;
}

// The tables must be allocated, since their bytes are read without a null test. One running hash
// goes through all of them, so the order of the add calls is part of the result and must be the
// same on the machines compared.
std::uint64_t HashGameTables() {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&h](const void* table, std::size_t size) {
    const u8* b = static_cast<const u8*>(table);
    // The product wraps modulo 2 to the 64th, which unsigned arithmetic defines.
    for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  add(GetMapTextBlock(), MAP_TEXT_BLOCK_SIZE);
  add(GetGameState(), sizeof(GameStateRecord));
  add(GetSiteTable(), SITE_TABLE_SIZE);
  add(GetNationTable(), NATION_TABLE_SIZE);
  add(GetMapCells(), MAP_CELL_TABLE_SIZE);
  add(GetHexFlagMap2(), HEX_FLAG_MAP_SIZE);
  add(GetPlaceNameTable(), PLACE_NAME_TABLE_SIZE);
  add(GetPartyTable(), PARTY_TABLE_SIZE);
  add(GetWarStatsTable(), WAR_STATS_TABLE_SIZE);
  add(GetLabelTable(), LABEL_TABLE_SIZE);
  return h;
}
