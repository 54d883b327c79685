// What the rest of network play (file transfer, in-game synchronisation and the set-up protocol)
// does with the manager's events. Each is a one-line stand-in in net_standins.cpp until that
// work lands.
#pragma once

#include "net/net_messages.h"
#include "win/types.h"

class NetSessionManager;

// Receive thread: a file-transfer header or block, or a guest's receipt (13, 14, 16).
void OnFileTransferMessage(NetSessionManager& manager, const BYTE* data, DWORD size);
// User-interface thread.
void OnWelcome();                                            // code 1: the set-up dialog's greeting
void ShowSetupPlayerRows(const TvcSlotDataMessage& table);  // code 2: the set-up dialog's rows
void CancelNetSetup();                                       // a departure before the game is set up
void StopNetWait();                                          // the set-up protocol's poll
void DispatchOtherNetNotify(u16 code, u16 extra, LPARAM lParam);  // the codes of the other work
// The network game's idle step, run by the main loop on every idle pass while not off-line.
int AfterNetworkEvent();
// Marks the game off-line (when the frame is made and a game closed): the off-line flag set,
// auto-play, the advance request and the busy state of the peers cleared.
void StartOfflineGame();
