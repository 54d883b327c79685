// The host calls that reach the peers in a network game.
#include "net/net_sync.h"
#include "shell/shell_host.h"

void ShellGameHost::SendProduction(u16 nation, u16 site, u16 weapon) { SendProductionToPeers(nation, site, weapon); }
void ShellGameHost::SyncEndOfAction() { ::SyncEndOfAction(); }
void ShellGameHost::SendUnitAction(const OrderRecord& order) { ::SendUnitAction(order); }
void ShellGameHost::SendPhaseChange(u16 nation, u16 phase, u16 turn) { ::SendPhaseChange(nation, phase, turn); }
