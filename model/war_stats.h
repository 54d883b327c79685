// War statistics: one WarStatsRecord per nation and turn, record (nation - 1) x 101 + turn. The
// writers add to the record of the current turn; they ignore nations outside 1..9 and turns above
// 100. 16-bit fields wrap, 32-bit fields are summed without a limit.
#pragma once

#include "model/records.h"

// The record of nation 1..9 at turn 0..100; null otherwise.
WarStatsRecord* GetWarStatsRecord(unsigned nation, unsigned turn);

void AddBattleFought(unsigned nation, u16 n);
// Machines lost, and their value (count x the unit type's cost).
void AddMachinesLost(unsigned nation, u16 count, u16 weapon);
void AddPartyDestroyed(unsigned nation, u16 n);
void AddEnemyPartyDestroyed(unsigned nation, u16 n);
void AddSitesCaptured(unsigned nation, u16 n);
void AddSpending(unsigned nation, u32 amount);
void AddProductionCost(unsigned nation, u32 amount);
void SetTurnIncome(unsigned nation, u32 income);
// The nation's sites at the start of the turn: the sum of its 16 per-type counts.
void SnapshotSitesOwned(unsigned nation);
// The nation's parties with a unit type and strength above 0, and their value.
void SnapshotParties(unsigned nation);
void ClearWarStats();

// Sums over the turns 0..current turn.
u32 SumSpending(unsigned nation);
u32 SumSpendingToDate(unsigned nation);
u16 SumPartiesDestroyed(unsigned nation);
u16 GetPartiesDestroyed(unsigned nation);
u16 SumEnemyPartiesDestroyed(unsigned nation);
u16 GetEnemyPartiesDestroyed(unsigned nation);
u32 SumSitesCapturedToDate(unsigned nation);

// Helpers of the end-of-game results.
// 0 when another nation that is not allied to this one (it lacks this nation's bit) has fallen.
int HasNoFallenEnemy(unsigned nation);
// n in full-width digits ("０".."９", "－" for the minus); out holds at least 24 bytes.
void FormatFullWidthNumber(i32 n, char* out);
// Whether the nations that counted this one as an ally are still standing: an ally stands while
// it has not fallen and still has a party.
const char* GetAllyStatusText(unsigned nation);
int WarStatsStubTrue();
int ReturnTrue();
