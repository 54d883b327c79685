// The set-up of a network game and what follows it: the host's map choice and transfer, the
// country choice one slot at a time, the start on every machine; the turn hand-over by tokens, the
// collection of step ends, the votes and the wait counters. The handlers run from the dispatch of
// the manager's notifications; what they show goes through the program's network link.
#pragma once

#include "net/net_messages.h"
#include "win/types.h"

// Host: 1 once every guest confirmed the map or game it was sent (0 while it waits).
u32 GetNetWaitState();
void SetNetWaitState(u32 state);

// The set-up protocol's codes (4, 5, 7 to 11, 16 for kind 2, 22, 24, 25, 27, 28), from the dispatch.
void DispatchSetupNotify(u16 code, u16 extra, LPARAM lParam);

// Applies the five player records and the game part's turn limit and fog of war to the tables
// (message 7, and on the host each record it stores): each nation a player took gets the slot's
// controller, name, country code, funds, index and alliance mask.
void ApplyPlayerSettings(const NetGameSetting& setting);
// Applies the whole game part at the start (message 9, and the host's own start): every nation's
// controller, alliance mask, index, word 22 and country code; nations the part leaves out of play
// are marked out. This machine's player then takes its nation.
void ApplyGameStart(const NetGameSetting& setting);
// The nations 1..9 the map puts in play (those it does not leave out).
int CountNationsInPlay();

// Host: the chosen map or saved game goes to every guest and the wait for their receipts starts.
// 1 when sent; on a failure this machine leaves the session (0).
int SendChosenImage(u16 kind, const char* path);
// Host, when every guest confirmed: the country choice begins (message 5, after the guests'
// pause), the data-transfer mark set. 1 when sent.
int BeginCountryChoice(u16 kind);
// The host's own choice: its record and the game part to all (message 7, the next slot to choose).
int SubmitHostChoice(const NetPlayerSetting& player, const NetGamePart& game);
// A guest's choice to the host (message 8).
int SubmitGuestChoice(const NetPlayerSetting& player);
// The host's "戦場へ": the game part to all with the calendar time (message 9), then the game starts
// here. 1 when sent.
int StartNetworkGameFromSetup(const NetGamePart& game);
// The start on this machine: the off-line flag cleared, UM_START_NET_GAME to the frame and the
// synchronised sequence reset.
void StartNetGameHere();

// ---- Turn hand-over (host) ----
// The next slot, other than the host's, whose nation plays and has not handed back its token gets
// TVCMSG_YOUR_TURN; 1 when every one has (the hand-over is complete).
int PassTurnToNextPlayer();
// Code 22 on the guest named: its nation as a 2-byte token to the host, then its step end.
void OnPlayerTurnReady();
// The token came back: the slot is done and the turn passes on (1 when complete).
int OnTurnTokenReceived(u32 slot);
// Host: code 10, a guest finished its arrangement. 1 once every other slot with a nation is ready.
int OnPlayerReady(u16 slot);
void ClearReadyFlags();
// The rank in which a slot reported its step end (0 not yet), and its wait counter.
u32 GetThinkEndRank(u32 slot);
u32 GetWaitCounter(u32 slot);
// The wait timer's tick: each guest slot that is not in and not busy waits one more (0 after 89).
void WaitTimerTick();

// ---- Votes ----
// Host: a slot's vote (non-zero yes); once every occupied slot voted, the result goes out.
void CollectVote(u32 slot, u32 vote);
// The five votes of the last result 1 (a copy on every machine).
const u32* GetVoteResultCopy();

// Forgets the set-up, hand-over and vote state (a session ends).
void ResetNetSetupState();
