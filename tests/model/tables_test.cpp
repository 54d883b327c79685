/*
 * Checks where the game's tables lie in memory and what happens when their allocation fails. The
 * layout test compares addresses with fixed byte offsets in the locked blocks, so a changed record
 * size or table order shows up here. The allocation test installs a counting allocator that fails
 * at a chosen step.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures/game_tables.h"
#include "model/net_mode.h"
#include "model/unit_types.h"

namespace {

using Tables = GameTablesTest;

TEST_F(Tables, LieBackToBackInTheirBlocks) {
  u8* game = LockGameBlock();
  EXPECT_EQ(reinterpret_cast<u8*>(GetGameState()), game);
  EXPECT_EQ(reinterpret_cast<u8*>(GetSiteTable()), game + 1668);
  // 84668 - 1668 = 83000 bytes lie between the two tables, room for 1000 sites of 83 bytes.
  EXPECT_EQ(reinterpret_cast<u8*>(GetNationTable()), game + 84668);
  EXPECT_EQ(reinterpret_cast<u8*>(GetMapCells()), game + 85748);
  EXPECT_EQ(reinterpret_cast<u8*>(GetLabelTable()) + LABEL_TABLE_SIZE, game + GAME_BLOCK_SIZE);
  EXPECT_EQ(reinterpret_cast<u8*>(GetWarStatsTable()), LockPartyBlock() + PARTY_TABLE_SIZE);
  EXPECT_EQ(GetThinkScript() + THINK_SCRIPT_SIZE, LockWeaponBlock() + WEAPON_BLOCK_SIZE);
  // Sites are 83 bytes back to back: odd records start at odd addresses.
  EXPECT_EQ(reinterpret_cast<u8*>(&GetSiteTable()[1]) - reinterpret_cast<u8*>(GetSiteTable()), 83);
  GetSiteTable()[1].durability = 0x1234;  // an unaligned field, written through the packed record
  // Byte 60 of the second record holds 0x34, the low half of 0x1234, so the field is stored low
  // byte first.
  EXPECT_EQ(reinterpret_cast<u8*>(GetSiteTable())[83 + 60], 0x34);
  // Cells run row by row, 64 to a row: (3, 2) is cell 131, at byte 2882.
  EXPECT_EQ(reinterpret_cast<u8*>(GetMapCell(3, 2)) - reinterpret_cast<u8*>(GetMapCells()), (2 * 64 + 3) * 22);
}

TEST_F(Tables, StartZeroedAndOffline) {
  EXPECT_EQ(+GetGameState()->turn, 0);
  EXPECT_EQ(+GetPartyTable()[1799].weapon, 0);
  EXPECT_EQ(IsOfflineGame(), 1u);
  EXPECT_EQ(GetTerrainTable(), LockTerrainBuffer()) << "the terrain buffer until the parameter files are read";
  UseFixedTerrainTable();
  EXPECT_EQ(GetTerrainTable(), GetFixedTerrainTable());
}

// Fails the allocation with the given number (1-based); counts every allocation.
int g_failAt = 0;
int g_count = 0;
void* FailingAllocate(std::size_t size) { return ++g_count == g_failAt ? nullptr : std::malloc(size); }

TEST(GameMemory, EveryFailedStepShowsMemoryErrorAndFreesWhatWasAllocated) {
  for (g_failAt = 1; g_failAt <= 8; ++g_failAt) {
    // A new host for each step, so the single message box belongs to this failure alone.
    RecordingHost host;
    g_count = 0;
    SetGameMemoryAllocator(FailingAllocate);
    EXPECT_EQ(AllocGameMemory(), 0) << "step " << g_failAt;
    EXPECT_EQ(g_count, g_failAt) << "no step after the failed one";
    EXPECT_EQ(host.Lines(), std::vector<std::string>{"MessageBox(ERROR: Memory Error)"});
    EXPECT_EQ(GetGameState(), nullptr);
    EXPECT_EQ(GetWorkArea(), nullptr);
    EXPECT_EQ(GetNetModeRecord(), nullptr);
  }
  // Drops the failing allocator; the success that follows shows that the eight failures leave the
  // memory ready for a new allocation.
  SetGameMemoryAllocator(nullptr);
  EXPECT_EQ(AllocGameMemory(), 1);
  FreeGameMemory();
}

}  // namespace
