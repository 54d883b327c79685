// The network wrappers of the support library: NetSession opens or joins a session (through the
// lobby or directly), NetWrapper forwards the session calls the game needs, NetPlayer is the local
// player and the game's only sending path, NetLobby reads and adjusts the lobby's settings and
// connects. The game's own session class derives from NetSession.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/lobby.h"
#include "win/session.h"
#include "win/types.h"

class NetWrapper {
 public:
  explicit NetWrapper(PlaySession* session) : session_(session) {}
  virtual ~NetWrapper() = default;  // DeleteNetWrapper
  NetWrapper(const NetWrapper&) = delete;
  NetWrapper& operator=(const NetWrapper&) = delete;

  // Each returns the session's result, or E_FAIL without a session.
  HRESULT CreateDPlayPlayer(DPID* id, const char* name, HANDLE event, void* data, DWORD size, DWORD flags);
  HRESULT DestroyDPlayPlayer(DPID id);
  HRESULT EnumNetPlayers(GUID* session, LPDPENUMPLAYERSCALLBACK2 callback, void* context, DWORD flags);
  HRESULT ReceiveNetMessage(DPID* from, DPID* to, DWORD flags, void* buffer, DWORD* size);
  // E_NOINTERFACE without a session.
  HRESULT SendDPlayMessage(DPID from, DPID to, DWORD flags, const void* data, DWORD size);
  // Into the wrapper's buffer, grown to the size asked for (E_OUTOFMEMORY when that fails).
  HRESULT GetNetSessionDesc();
  HRESULT SetNetPlayerData(DPID id, void* data, DWORD size, DWORD flags);

  // The description GetNetSessionDesc read last, or null.
  DPSESSIONDESC2* SessionDesc();
  DPID lastCreatedId() const { return lastCreatedId_; }

 private:
  PlaySession* session_;
  std::vector<BYTE> descBuffer_;
  DPID lastCreatedId_ = 0;
};

class NetPlayer {
 public:
  NetPlayer() = default;
  virtual ~NetPlayer() = default;  // DeleteNetPlayer
  NetPlayer(const NetPlayer&) = delete;
  NetPlayer& operator=(const NetPlayer&) = delete;

  void BindNetPlayer(NetWrapper* wrapper);
  // 1 on success (the id is kept), else 0 with the result kept.
  int CreateLocalPlayer(const char* name, HANDLE event, void* data, DWORD size, DWORD flags);
  int DestroyLocalPlayer();
  // Callable from several threads at once.
  int SendNetMessage(DPID to, DWORD flags, const void* data, DWORD size);
  HRESULT GetLastSendResult() const { return lastResult_; }
  DPID GetPlayerId() const { return id_; }

 private:
  NetWrapper* wrapper_ = nullptr;
  DPID id_ = DPID_UNKNOWN;
  std::atomic<HRESULT> lastResult_{DP_OK};  // sends come from more than one thread
};

class NetLobby {
 public:
  NetLobby();   // becomes the process's current lobby
  virtual ~NetLobby();  // DeleteLobby
  NetLobby(const NetLobby&) = delete;
  NetLobby& operator=(const NetLobby&) = delete;

  HRESULT CreateLobbyInterface();
  // DPERR_NOTLOBBIED when the program was not started by a lobby.
  HRESULT GetLobbyConnectionSettings();
  HRESULT SetLobbyConnectionSettings();
  HRESULT LobbyConnect(DWORD flags);
  // This machine creates the session.
  bool IsLobbyCreateSession() const;
  // The short player name of the settings; the long one is copied into buffer when given.
  const char* GetLobbyPlayerName(char* buffer, std::size_t size) const;
  void ReleaseLobbyInterface();
  // The connecting dialog of the resource library: polls LobbyConnect every 250 ms, up to 120
  // times; its result (DP_OK, DPERR_CONNECTING after the last poll, DPERR_USERCANCEL, a failure).
  HRESULT RunConnectingDialog();

  DPLCONNECTION* settings() { return settings_.empty() ? nullptr : reinterpret_cast<DPLCONNECTION*>(settings_.data()); }
  // The session the connection opened, taken over by the NetSession.
  std::unique_ptr<PlaySession> TakeSession();
  const std::string& LastError() const;

 private:
  std::unique_ptr<PlayLobby> lobby_;
  std::vector<BYTE> settings_;
  PlaySession* connected_ = nullptr;
};
// The lobby the connecting dialog polls, or null.
NetLobby* GetCurrentLobby();

// Results of ConnectLobby besides 0 and E_FAIL.
inline constexpr HRESULT CONNECT_LOBBY_OFFLINE = 1;

// Where CreateNetSession listens unless told otherwise.
inline constexpr char kDirectSessionAddress[] = "0.0.0.0";
inline constexpr WORD kDirectSessionPort = kDefaultSessionPort;

class NetSession {
 public:
  NetSession();   // NewNetSession: reset, and the process's current session
  virtual ~NetSession();  // DestroyNetSession: closes the session
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // The hooks through which a connection dialog would hear of the progress (the game's session
  // replaces them); here each returns 1 and does nothing.
  virtual int SetConnectStatusText(const char*) { return 1; }
  virtual int SetConnectStatusText2(const char*) { return 1; }
  virtual int SetConnectStatusText3(const char*) { return 1; }
  virtual int SetConnectButtonTextDisabled(const char*) { return 1; }
  virtual int SetConnectButtonTextEnabled(const char*) { return 1; }

  void ResetNetSession();
  void CloseDPlaySession();
  void CreateNetObjects();
  // 0 connected, 1 play without a network, E_FAIL a lobby connection failed.
  HRESULT ConnectLobby();
  // 0 when the local player was created, else E_FAIL.
  HRESULT StartLobbySession();
  // Direct host and join: 1 when the local player was created, 0 when the session could not be
  // opened (JoinSelectedSession: 1 also when no session is selected).
  int CreateNetSession(DWORD maxPlayers, const char* name);
  int JoinSelectedSession(DPID* id);
  // 0 on a non-host, 1 otherwise.
  int SetSessionJoinable(bool allow, DWORD maxPlayers);
  void SetNetPlayerName(const char* name);
  void ClearSessionList();
  void FreeSessionList();

  NetWrapper* GetNetWrapper() { return wrapper_.get(); }
  NetPlayer* GetNetPlayer() { return player_.get(); }
  const char* GetNetSessionName() const { return sessionName_; }
  const char* GetMemberAt8() const { return playerName_; }
  void SetNetReceiveEvent(HANDLE event) { receiveEvent_ = event; }
  void SetApplicationGuid(const GUID& guid) { applicationGuid_ = guid; }
  void SetSessionList(HWND list) { sessionList_ = list; }
  // Where CreateNetSession listens (kDirectSessionAddress and kDirectSessionPort unless set).
  void SetDirectAddress(const char* address, WORD port) {
    directAddress_ = address;
    directPort_ = port;
  }
  std::uint32_t hostFlag() const { return hostFlag_; }
  NetLobby* lobby() { return lobby_.get(); }
  PlaySession* playSession() { return session_.get(); }

 private:
  char playerName_[18] = {};
  char sessionName_[512] = {};
  std::unique_ptr<PlaySession> session_;
  GUID applicationGuid_{};
  std::unique_ptr<NetLobby> lobby_;
  std::unique_ptr<NetWrapper> wrapper_;
  std::unique_ptr<NetPlayer> player_;
  HANDLE receiveEvent_ = nullptr;
  HWND sessionList_ = nullptr;
  std::uint32_t hostFlag_ = 0;
  std::string directAddress_;
  WORD directPort_;
};
// The process's current session, or null.
NetSession* GetCurrentNetSession();

// Cuts a Shift-JIS text to at most n bytes without splitting a double-byte character.
void TruncateDbcsString(char* text, std::size_t n);

