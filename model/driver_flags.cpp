/*
 * Holds the turn driver's flags in one static record that starts as zeros, and works out from them
 * and the network role whether local input is blocked.
 */
#include "model/driver_flags.h"

#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"

namespace {

struct DriverFlags {
  u32 thinking;
  u32 phase0;
  u32 autoPlay;
  u32 advanceRequest;
  u32 alert;
};
DriverFlags g_flags = {};

}  // namespace

u32 GetThinkingFlag() { return g_flags.thinking; }

void SetThinkingFlag(u32 on) {
  g_flags.thinking = on;
  if (!on) g_flags.phase0 = 0;
}

u32 GetPhase0Flag() { return g_flags.phase0; }
void SetPhase0Flag(u32 on) { g_flags.phase0 = on; }

u32 GetAutoPlay() { return g_flags.autoPlay; }
void ClearAutoPlay() { g_flags.autoPlay = 0; }

u32 ToggleAutoPlay() {
  if (IsOfflineGame()) g_flags.autoPlay = g_flags.autoPlay ? 0 : 1;
  return g_flags.autoPlay;
}

void SetAdvanceRequest() { g_flags.advanceRequest = 1; }
u32 GetAdvanceRequest() { return g_flags.advanceRequest; }
void ClearAdvanceRequest() { g_flags.advanceRequest = 0; }

u32 GetAlertFlag() { return g_flags.alert; }
void SetAlertFlag(u32 on) { g_flags.alert = on; }

int IsInputBlocked() {
  // Off-line the thinking flag alone decides, whatever nation is current. Past this line the game
  // is a network one, so the next test can hold only on the host.
  if (IsOfflineGame()) return g_flags.thinking != 0;
  if (IsOfflineOrHost() && g_flags.thinking) return 1;
  return !IsLocalHumanNation(GetGameState()->nation);
}
