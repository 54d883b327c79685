// What the program's frame and main loop call of network play.
#pragma once

#include "net/net_messages.h"
#include "win/types.h"

class NetSessionManager;

// The network game's idle step, run by the main loop on every idle pass while not off-line.
int AfterNetworkEvent();
// Marks the game off-line (when the frame is made and a game closed): the off-line flag set,
// auto-play, the advance request, the busy state of the peers and the set-up's state cleared.
void StartOfflineGame();
