// The tactics behind the think script's letters. Each works on the party under the cursor and
// ends, at most, in one order.
#pragma once

#include "model/records.h"

using ThinkHandler = void (*)();
// The handler of a letter 'A'..'Z' (a letter without a tactic does nothing).
ThinkHandler GetThinkLetterHandler(u8 letter);

// Attack: E fires from where it stands, F moves next to a target and attacks (and flies the
// guided missiles of phase 0), G and X close in, H and W approach from farther away.
void ThinkCmdE();
void ThinkCmdF();
void ThinkCmdG();
void ThinkCmdH();
void ThinkCmdW();
void ThinkCmdX();
void ThinkCmdGX();
void ThinkCmdHW();
void MarkAttackCells(u16 extra, u16 minimum);
void MarkAttackCellsInRange(u16 allowance, u16 minimum);
int IsTargetOfOwnMissile(u16 party);
void MoveTowardMissileTarget();

// Advance: toward victory targets, the goal nation's capital or the nearest enemy seen.
void ThinkCmdB();
void ThinkCmdN();
void ThinkCmdO();
void ThinkCmdQ();
void ThinkCmdR();
void ThinkAdvance(int mode);
int FindVictoryTarget(const PartyRecord& party, u16& x, u16& y);

// Capture and repair.
void ThinkCmdA();
void ThinkCmdM();
void ThinkCmdS();
void ScoreCapturableSites(u16 allowance);
void ScoreRepairableSites(u16 allowance);
void RefreshGoalIfCapital(u16 x, u16 y);
int IsRepairableHere(u16& x, u16& y);
int FindNearestRepairSite(u16& x, u16& y);

// Supply.
void ThinkCmdC();
void ThinkCmdD();
void ThinkCmdV();
void MarkSupplyGoals(u16 allowance, int need);
int MarkCarrierGoal(u16 x, u16 y);
int MarkSiteSupplyGoal(u16 x, u16 y, int need);
int MarkSupplyPartyGoal(u16 x, u16 y);
void ScoreSupplyNeighbourhood(u16 allowance);
void ScoreRefillSites(u16 allowance);

// Carriers and transports.
void ThinkCmdI();
void ThinkCmdK();
void ThinkCmdL();
void ScoreCarrierCells(u16 allowance);
int CanBoardCarrier(u16 x, u16 y);
int FindStowedCarrier(const SiteRecord& site, u16& party);
void ScoreHomeHarbours(u16 allowance);
void ScoreLandingHarbours(u16 allowance);
