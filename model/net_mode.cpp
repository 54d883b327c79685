/*
 * Keeps this machine's network identity in two file variables, while the off-line flag lives in
 * the shared mode record.
 */
#include "model/net_mode.h"

#include "model/tables.h"

namespace {
u32 g_localSlot = 255;
u16 g_localNation0 = 255;
}  // namespace

u32 IsOfflineGame() {
  NetModeRecord* mode = GetNetModeRecord();
  return mode ? mode->offline : 1;
}

void SetOfflineGame(u32 offline) {
  // Without a record the value is dropped.
  if (NetModeRecord* mode = GetNetModeRecord()) mode->offline = offline;
}

void SetLocalNetPlayer(u32 slot, u16 nation0) {
  g_localSlot = slot;
  g_localNation0 = nation0;
}

u32 GetLocalSessionSlot() { return g_localSlot; }

int IsOfflineOrHost() { return IsOfflineGame() || g_localSlot == 0; }

u16 GetLocalNetPlayerNation() { return g_localNation0; }
