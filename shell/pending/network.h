// The network session manager and network play as WinMain, the frame and the host call them. The
// bodies in network.cpp stand in until network play is built: the manager exists, no session does,
// and a program not started by a lobby plays off-line.
#pragma once

#include "win/user.h"

class NetSessionManager {
 public:
  virtual ~NetSessionManager() = default;
  HWND notifyWindow = nullptr;
  UINT notifyMessage = 0;
  int started = 0;  // 1 once a session was opened
};

NetSessionManager* NewNetSessionManager();
void DeleteNetSessionManager(NetSessionManager* manager);
// The window and message the receive thread notifies.
void SetSessionNotify(NetSessionManager* manager, HWND window, UINT message);
// 1 to go on (a session is open, or the program was not started by a lobby), 0 when the program
// must end.
int StartFromLobby(NetSessionManager* manager);
// 1 while the manager holds a session.
int HasNetSession(NetSessionManager* manager);
LRESULT DispatchNetNotify(WPARAM wParam, LPARAM lParam);
// The network game's idle step.
int AfterNetworkEvent();
// Marks the game off-line: the network mode cleared, auto-play and the advance request off.
void StartOfflineGame();
// Network game: whether the end-phase command may run now (no peer busy, no request pending), and
// its request cleared.
int TakeEndPhaseRequest();
// The chat window (a modeless dialog of the frame), null when it cannot be made.
HWND OpenChatWindow(HWND frame);
// The map view closes: a network game is left, the peers told.
void CloseNetworkSession();
// The host tells every machine to repaint the map at the end of the game.
void SendMapRedraw();
