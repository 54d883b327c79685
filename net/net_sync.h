// In-game synchronisation of a network game: every machine holds the whole game and applies the
// same changes in the same order. The host runs the computer nations and the phase sequence; each
// machine plays its own persons' nations. A sender is called by the rules at a fixed point (each
// does nothing off-line); its handler runs from the dispatch of the notifications. A request of a
// guest is taken only for a nation its slot controls, while that nation holds the turn.
#pragma once

#include "model/orders.h"
#include "model/records.h"
#include "net/net_messages.h"

// Installs the turn driver's link to the peers (its phase reports and the peer-busy test).
void InstallNetSync();

// ---- Senders (the rules) ----
// The machine that advanced the phase tells the others (the host). 1.
int SendPhaseChange(u16 nationWord, u16 phase, u16 turn);
// A guest that ended its phase tells the host. 1.
int SendTurnState(u16 nationWord, u16 phase);
// The end of every command and move: a person's action goes to the peers.
void SyncEndOfAction();
// The host's computer order after it ran. 1 when sent.
int SendUnitAction(const OrderRecord& order);
// A party produced at this machine. 1.
int SendProductionToPeers(u16 nation, u16 site, u16 weapon);

// ---- Handlers (user-interface thread; the sender's slot where a guest's request carries one) ----
void OnPhaseChange(u32 turnWord, u16 value);
void OnTurnMessage(u32 turnWord, u32 senderSlot);
void OnActionRecord(const NetActionRecord& record);
void OnActionRecord2(const NetActionRecord& record, u32 senderSlot);
void OnProduction(u16 nation, u16 site, u16 weapon);
void OnProduction2(u16 nation, u16 site, u16 weapon, u32 senderSlot);
void OnUnitAction(const OrderRecord& order);
void OnLabel(const NetLabelRecord& record);
void OnLabel2(const NetLabelRecord& record);
// The machine repeats the fall of a nation that another machine saw (nothing when it knows it).
void FallOfNation(u16 nation);

// The action just ended here (the action state's), as it goes to the peers.
NetActionRecord RecordFromState();
// The order a person's action replays as (the action state's record); false for an action that
// no order carries.
bool BuildOrderRecord(const NetActionRecord& record, OrderRecord& order);
// Replays another machine's action record as the order it stands for. Strict (a host replaying a
// guest's request): a target the command does not mark as a candidate refuses the whole action
// and the tables are put back as they were. 0 when refused.
int ReplayActionRecord(const NetActionRecord& record, bool strict);
// A guest: 1 while the game's nation, phase and turn are still those it had when it last told the
// host of a phase end.
int IsWaitingForTurnAnswer();
// 1 while a received action is being replayed.
int IsReplayingAction();
// The requests of guests the host refused since the start.
u32 GetRefusedRequestCount();
// Resets the remembered turn state and the replaying flag (a game starts or closes).
void ResetNetSyncState();
