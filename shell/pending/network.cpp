// Stand-ins of network play's second part: the host calls that reach the peers in a network game
// and the chat window, until in-game synchronisation is built.
#include "shell/pending/network.h"
#include "shell/shell_host.h"

HWND OpenChatWindow(HWND) { return nullptr; }
void ShellGameHost::SendProduction(u16, u16, u16) {}
void ShellGameHost::SyncEndOfAction() {}
void ShellGameHost::SendUnitAction(const OrderRecord&) {}
void ShellGameHost::SendPhaseChange(u16, u16, u16) {}
