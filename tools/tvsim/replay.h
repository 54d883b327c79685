// tvsim's record and replay of a game as a peer receives it. Both runs play by a network host's
// rules: the host draws the battle seed of each order and sends its computer's orders and
// purchases to the peers.
//
// --record FILE: every nation is the computer's; every order the host sends (with its sender and
// battle seed) and every purchase is written to FILE with the game's turn, nation and phase and a
// hash of the tables after it.
// --replay FILE: the same start, with no computer player: the orders are carried out through
// GoRemoteOrder and the purchases made by the shared party creation, each where the record made
// it, and the tables' hash is checked after every one and at the end.
//
// The record is text, one entry a line:
//   tvsim-record 1
//   order TURN NATION PHASE SENDER HEX112 HASH    (the 56-byte order in hex)
//   purchase TURN NATION PHASE NATION SITE WEAPON HASH
//   end HASH
#pragma once

#include <string>

#include "sim.h"

// Before the game starts: the network host's rules, and the recorder or the replay player. False
// after a message on standard error when the file cannot be written or read.
bool BeginRecordOrReplay(const std::string& record, const std::string& replay, SimHost& host);
// After the game: the record's end line; a replay checks the final tables and that every entry
// was used. The exit code: result, or 1 when the replay went another way than the record.
int EndRecordOrReplay(int result);
