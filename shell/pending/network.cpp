// Stand-ins of the host calls that reach the peers in a network game, until in-game
// synchronisation is built.
#include "shell/shell_host.h"

void ShellGameHost::SendProduction(u16, u16, u16) {}
void ShellGameHost::SyncEndOfAction() {}
void ShellGameHost::SendUnitAction(const OrderRecord&) {}
void ShellGameHost::SendPhaseChange(u16, u16, u16) {}
