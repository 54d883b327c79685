// What the rest of network play (file transfer, in-game synchronisation and the set-up protocol)
// does with the manager's events. Each is a one-line stand-in in net_standins.cpp until that
// work lands.
#pragma once

#include "net/net_messages.h"
#include "win/types.h"

class NetSessionManager;

// User-interface thread.
void DispatchOtherNetNotify(u16 code, u16 extra, LPARAM lParam);  // the codes of the other work
// The network game's idle step, run by the main loop on every idle pass while not off-line.
int AfterNetworkEvent();
// Marks the game off-line (when the frame is made and a game closed): the off-line flag set,
// auto-play, the advance request and the busy state of the peers cleared.
void StartOfflineGame();
