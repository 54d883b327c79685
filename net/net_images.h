// The map and game images of a network game: the host packs the file it plays and sends it to
// every guest; a guest unpacks what it received, checks it as a file from disk is checked and
// only then applies it. Also the user-interface side of the transfer notifications (code 15).
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"
#include "win/types.h"

// The image of a map (NETDATA_MAP) or game file packed for sending: the file prepared for a new
// network game, the tables set up from it. Empty when the file cannot be read.
std::vector<u8> PackImageFile(u16 kind, const char* path);
// Host: sends the file to every guest (kind NETDATA_MAP or NETDATA_GAME) and renders it here. 1 on
// success, 0 otherwise.
int SendImageFile(u16 kind, const char* path);
// A guest's received image: 1 when it unpacked to its size, passed the validator and was applied,
// loaded and set up as the host set up the file it sent, so that both hold the same tables. Otherwise message 102 and this machine leaves the session; 0. The data-transfer mark
// is set either way.
int ReceiveImage(u16 kind, const u8* packed, u32 packedSize);
// Code 15 (sub-code 1 header, 2 block, 3 complete, 4 given up).
void OnNetDataNotify(u16 subCode, LPARAM lParam);
// The sender of the last turn token (its 0-based nation and slot), 255 when none came.
u8 GetTurnTokenNation();
u8 GetTurnTokenSlot();
