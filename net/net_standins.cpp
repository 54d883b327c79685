// Stand-ins for the rest of network play, one line each.
#include "net/net_standins.h"

#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "net/net_session_manager.h"
#include "net/net_sync.h"
#include "net/peer_busy.h"

void DispatchOtherNetNotify(u16, u16, LPARAM) {}
void NetSessionManager::CollectThinkEnd(u16) {}
void StartOfflineGame() { SetOfflineGame(1); ClearAutoPlay(); ClearAdvanceRequest(); ResetPeerBusy(); ResetNetSyncState(); }
