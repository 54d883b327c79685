// Stand-ins of the network session manager and network play, and the host calls that reach them.
#include "shell/pending/network.h"

#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "shell/shell_host.h"

NetSessionManager* NewNetSessionManager() { return new NetSessionManager; }
void DeleteNetSessionManager(NetSessionManager* manager) { delete manager; }
void SetSessionNotify(NetSessionManager* m, HWND window, UINT message) { if (m) m->notifyWindow = window, m->notifyMessage = message; }
int StartFromLobby(NetSessionManager*) { return 1; }
int HasNetSession(NetSessionManager*) { return 0; }
LRESULT DispatchNetNotify(WPARAM, LPARAM) { return 0; }
int AfterNetworkEvent() { return 0; }
void StartOfflineGame() { SetOfflineGame(1); ClearAutoPlay(); ClearAdvanceRequest(); }
int TakeEndPhaseRequest() { return 0; }
void SendMapRedraw() {}
HWND OpenChatWindow(HWND) { return nullptr; }
void CloseNetworkSession() {}

void ShellGameHost::SendProduction(u16, u16, u16) {}
void ShellGameHost::SyncEndOfAction() {}
void ShellGameHost::SendUnitAction(const OrderRecord&) {}
void ShellGameHost::SendPhaseChange(u16, u16, u16) {}
