// The game tables: allocated once at start-up, reached through one getter each, never grown or
// shrunk during play. Nations are numbered 1..9 and index their tables as nation - 1; party
// p = (nation - 1) x 200 + slot; cell (x, y) lies at y x 64 + x.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"

// Start-up allocation. 0 after a "Memory Error" box, with nothing left allocated.
int AllocGameMemory();
void FreeGameMemory();
// Tests: the allocator of the blocks (null restores the default).
void SetGameMemoryAllocator(void* (*allocate)(std::size_t));

GameStateRecord* GetGameState();
NationRecord* GetNationTable();
PartyRecord* GetPartyTable();
SiteRecord* GetSiteTable();
MapCell* GetMapCells();
WeaponRecord* GetWeaponTable();
const TerrainRecord* GetTerrainTable();
WarStatsRecord* GetWarStatsTable();
PlaceNameRecord* GetPlaceNameTable();
LabelRecord* GetLabelTable();
u8* GetHexFlagMap2();
MoveGridCell* GetMoveGrid();
u8* GetMoveAreaBuffer();
CellViewRecord* GetCellViewTable();
u8* GetWorkArea();
u8* GetThinkScript();
u8* GetProductTable();
char* GetMapTextBlock();
NetModeRecord* GetNetModeRecord();
u8* GetSettingsBlock();  // SETTINGS_RECORD_SIZE bytes for the shell's SettingsRecord

// The locking family: block bases and block base + table position.
u8* LockGameBlock();
u8* LockPartyBlock();
u8* LockWeaponBlock();
u8* LockCampaignBlock();
u8* GetWorkBlock();
GameStateRecord* LockGameState();
SiteRecord* LockSiteTable();
NationRecord* LockNationTable();
MapCell* LockMapCellTable();
u8* LockHexFlagMap();
PlaceNameRecord* LockPlaceNameTable();
LabelRecord* LockLabelTable();
PartyRecord* LockPartyTable();
WarStatsRecord* LockWarStatsTable();
WeaponRecord* LockWeaponTable();
TerrainRecord* LockTerrainBuffer();
u8* LockCampaignRecord();
u8* LockWorkArea();
inline void ReleaseGameState() {}
inline void ReleaseSiteTable() {}
inline void ReleaseNationTable() {}
inline void ReleasePartyTable() {}
inline void ReleaseWeaponTable() {}

// The terrain getter points at the fixed terrain table once the parameter files are read.
void UseFixedTerrainTable();

// The cell at (x, y), 0 <= x, y < 64.
MapCell* GetMapCell(int x, int y);

constexpr bool IsNoIndex(unsigned v) { return v > 65534; }

// FNV-1a over the game tables that a saved game holds, and the labels: equal on every machine of
// a network game whose copies agree.
std::uint64_t HashGameTables();

// Marks a party slot free as every table marks it: name 32 '*', no unit type, strength 0, off the
// map, no status, carrying nobody, carrier 0. The ammunition, the marks and the target are left.
void MarkPartySlotFree(PartyRecord& p);

// Block sizes (the tables lie in them back to back, in this order).
inline constexpr std::size_t GAME_BLOCK_SIZE = sizeof(GameStateRecord) + SITE_TABLE_SIZE + NATION_TABLE_SIZE +
                                               MAP_CELL_TABLE_SIZE + HEX_FLAG_MAP_SIZE +
                                               MAP_CELLS * sizeof(CellViewRecord) + MAP_CELLS * sizeof(MoveGridCell) +
                                               MOVE_AREA_BUFFER_SIZE + PLACE_NAME_TABLE_SIZE + LABEL_TABLE_SIZE;
inline constexpr std::size_t PARTY_BLOCK_SIZE = PARTY_TABLE_SIZE + WAR_STATS_TABLE_SIZE + SETTINGS_RECORD_SIZE;
inline constexpr std::size_t WEAPON_BLOCK_SIZE =
    WEAPON_TABLE_SIZE + TERRAIN_COUNT * sizeof(TerrainRecord) + THINK_SCRIPT_SIZE;
static_assert(GAME_BLOCK_SIZE == 283356);
static_assert(PARTY_BLOCK_SIZE == 195774);
static_assert(WEAPON_BLOCK_SIZE == 228496);
