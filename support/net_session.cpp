// The network wrappers: session, interface, local player and lobby.
#include "support/net_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "lobbyres/qmlibr.h"
#include "support/app_module.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/resource.h"
#include "win/text.h"

using platform::SjisPrefixLength;
using platform::SjisToUtf8Lossy;

namespace {

// Set by the NetLobby constructor, so the newest lobby is the current one. The connecting dialog
// finds its lobby through it.
NetLobby* g_currentLobby = nullptr;
NetSession* g_currentSession = nullptr;

constexpr UINT kConnectingDialog = 108;
constexpr UINT_PTR kConnectTimer = 0;
constexpr UINT kConnectPollMs = 250;
// 120 polls of 250 ms give the host about 30 seconds to answer.
constexpr int kConnectPolls = 120;

// The system-modal boxes of the lobby connection; the reason, where there is one, goes to the log.
void ShowLobbyError(const char* text, const std::string& reason = {}) {
  if (!reason.empty()) std::fprintf(stderr, "lobby: %s\n", SjisToUtf8Lossy(reason).c_str());
  MessageBox(nullptr, text, "", MB_OK | MB_SYSTEMMODAL);
}

// Lives on RunConnectingDialog's stack, which is enough because the dialog is modal and ends
// before that function returns.
struct ConnectingState {
  HRESULT* result;
  int tries;
};

// Polls the lobby connection on a timer, writing each answer through state->result, so the value
// left at the end is what RunConnectingDialog returns. The state pointer is stored before the
// timer starts, because the first tick already uses it.
INT_PTR ConnectingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ConnectingState*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      reinterpret_cast<ConnectingState*>(lParam)->tries = 0;
      SetTimer(dialog, kConnectTimer, kConnectPollMs, nullptr);
      return TRUE;
    case WM_TIMER: {
      NetLobby* lobby = GetCurrentLobby();
      HRESULT hr = lobby ? lobby->LobbyConnect(DPCONNECT_RETURNSTATUS) : E_FAIL;
      *state->result = hr;
      // Any answer other than "still connecting" ends the dialog, success and failure alike. On
      // the 120th poll it ends with DPERR_CONNECTING still in the result, which ConnectLobby
      // reports as a host that did not answer in time.
      if (hr != DPERR_CONNECTING || ++state->tries >= kConnectPolls) EndDialog(dialog, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        *state->result = DPERR_USERCANCEL;
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kConnectTimer);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

// --- NetWrapper ---

HRESULT NetWrapper::CreateDPlayPlayer(DPID* id, const char* name, HANDLE event, void* data, DWORD size, DWORD flags) {
  if (!session_) return E_FAIL;
  // Only the short name is given; the long name stays null.
  DPNAME playerName{sizeof playerName, 0, name, nullptr};
  HRESULT hr = session_->CreatePlayer(id, &playerName, event, data, size, flags);
  // Updated only on success, so after a failure it still holds the last player that was really
  // created.
  if (SUCCEEDED(hr)) lastCreatedId_ = *id;
  return hr;
}

HRESULT NetWrapper::DestroyDPlayPlayer(DPID id) { return session_ ? session_->DestroyPlayer(id) : E_FAIL; }

HRESULT NetWrapper::EnumNetPlayers(GUID* session, LPDPENUMPLAYERSCALLBACK2 callback, void* context, DWORD flags) {
  return session_ ? session_->EnumPlayers(session, callback, context, flags) : E_FAIL;
}

HRESULT NetWrapper::ReceiveNetMessage(DPID* from, DPID* to, DWORD flags, void* buffer, DWORD* size) {
  return session_ ? session_->Receive(from, to, flags, buffer, size) : E_FAIL;
}

// Without a session this gives E_NOINTERFACE where the other calls give E_FAIL.
// NetPlayer::SendNetMessage does the same without a wrapper.
HRESULT NetWrapper::SendDPlayMessage(DPID from, DPID to, DWORD flags, const void* data, DWORD size) {
  return session_ ? session_->Send(from, to, flags, data, size) : E_NOINTERFACE;
}

// Reads the description into descBuffer_, where SessionDesc finds it. An empty buffer is passed as
// null, so the first call only learns the size; the loop then grows the buffer and asks again, as
// often as the description outgrows it. Later calls reuse the buffer and usually need one pass.
HRESULT NetWrapper::GetNetSessionDesc() {
  if (!session_) return E_FAIL;
  for (;;) {
    DWORD size = static_cast<DWORD>(descBuffer_.size());
    HRESULT hr = session_->GetSessionDesc(descBuffer_.empty() ? nullptr : descBuffer_.data(), &size);
    if (hr != DPERR_BUFFERTOOSMALL) return hr;
    try {
      descBuffer_.resize(size);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
}

HRESULT NetWrapper::SetNetPlayerData(DPID id, void* data, DWORD size, DWORD flags) {
  return session_ ? session_->SetPlayerData(id, data, size, flags) : E_FAIL;
}

DPSESSIONDESC2* NetWrapper::SessionDesc() {
  // Null until a description has been read. The pointer leads into descBuffer_, so the next
  // GetNetSessionDesc may overwrite or move what it points to.
  return descBuffer_.size() < sizeof(DPSESSIONDESC2) ? nullptr : reinterpret_cast<DPSESSIONDESC2*>(descBuffer_.data());
}

// --- NetPlayer ---

void NetPlayer::BindNetPlayer(NetWrapper* wrapper) {
  // The wrapper is borrowed, not owned, and must outlive the player or be replaced by another
  // bind. The old id is dropped because it belonged to the earlier session.
  wrapper_ = wrapper;
  id_ = DPID_UNKNOWN;
}

int NetPlayer::CreateLocalPlayer(const char* name, HANDLE event, void* data, DWORD size, DWORD flags) {
  DPID id = DPID_UNKNOWN;
  // The new id goes into a local first, so a failed creation leaves id_ as it was. lastResult_
  // keeps the reason behind the plain 0.
  lastResult_ = wrapper_ ? wrapper_->CreateDPlayPlayer(&id, name, event, data, size, flags) : E_FAIL;
  if (FAILED(lastResult_)) return 0;
  id_ = id;
  return 1;
}

int NetPlayer::DestroyLocalPlayer() {
  lastResult_ = wrapper_ ? wrapper_->DestroyDPlayPlayer(id_) : E_FAIL;
  return SUCCEEDED(lastResult_) ? 1 : 0;
}

int NetPlayer::SendNetMessage(DPID to, DWORD flags, const void* data, DWORD size) {
  HRESULT hr = wrapper_ ? wrapper_->SendDPlayMessage(id_, to, flags, data, size) : E_NOINTERFACE;
  lastResult_ = hr;
  return SUCCEEDED(hr) ? 1 : 0;
}

// --- NetLobby ---

NetLobby::NetLobby() { g_currentLobby = this; }

NetLobby::~NetLobby() {
  ReleaseLobbyInterface();
  // When one lobby replaces another, the new one is constructed before the old one is destroyed,
  // as in the assignment in ConnectLobby. Without this test the old destructor would clear the
  // pointer to the new lobby.
  if (g_currentLobby == this) g_currentLobby = nullptr;
}

NetLobby* GetCurrentLobby() { return g_currentLobby; }

HRESULT NetLobby::CreateLobbyInterface() {
  lobby_ = CreatePlayLobby();
  return lobby_ ? DP_OK : E_NOINTERFACE;
}

HRESULT NetLobby::GetLobbyConnectionSettings() {
  if (!lobby_) return E_FAIL;
  DWORD size = 0;
  // Asks only for the size, so "buffer too small" is the expected answer. Other failures, such as
  // not being started from a lobby, are passed on, and an unexpected success becomes E_FAIL
  // because no settings were read.
  HRESULT hr = lobby_->GetConnectionSettings(0, nullptr, &size);
  if (hr != DPERR_BUFFERTOOSMALL) return FAILED(hr) ? hr : E_FAIL;
  settings_.assign(size, 0);
  hr = lobby_->GetConnectionSettings(0, settings_.data(), &size);
  // Empty settings mean "none" to IsLobbyCreateSession and GetLobbyPlayerName, so a half-filled
  // block must not remain.
  if (FAILED(hr)) settings_.clear();
  return hr;
}

HRESULT NetLobby::SetLobbyConnectionSettings() {
  if (!lobby_ || !settings()) return E_FAIL;
  return lobby_->SetConnectionSettings(0, 0, settings());
}

HRESULT NetLobby::LobbyConnect(DWORD flags) {
  if (!lobby_) return E_FAIL;
  PlaySession* session = nullptr;
  HRESULT hr = lobby_->ConnectEx(flags, &session);
  // The session still belongs to the lobby here, and connected_ only marks that there is one to
  // take. Polls that are still connecting leave it unchanged.
  if (hr == DP_OK) connected_ = session;
  return hr;
}

bool NetLobby::IsLobbyCreateSession() const {
  const auto* connection = reinterpret_cast<const DPLCONNECTION*>(settings_.data());
  // The emptiness test comes first, so the pointer made above is not followed when there are no
  // settings.
  return !settings_.empty() && (connection->dwFlags & DPLCONNECTION_CREATESESSION);
}

// Gives two different names: the long one is copied into the buffer, if there is one, and the
// short one is returned. The copy is cut between characters and ended with a zero; a missing long
// name gives an empty string. The returned pointer is not a copy, so use it while the settings are
// held.
const char* NetLobby::GetLobbyPlayerName(char* buffer, std::size_t size) const {
  if (settings_.empty()) return nullptr;
  const DPNAME* name = reinterpret_cast<const DPLCONNECTION*>(settings_.data())->lpPlayerName;
  if (buffer && size) {
    const char* longName = name->lpszLongNameA ? name->lpszLongNameA : "";
    std::size_t length = SjisPrefixLength(longName, size - 1);
    std::memcpy(buffer, longName, length);
    buffer[length] = '\0';
  }
  return name->lpszShortNameA;
}

void NetLobby::ReleaseLobbyInterface() {
  settings_.clear();
  // Cleared before the lobby goes, since the lobby owns the session it points to.
  connected_ = nullptr;
  lobby_.reset();
}

// Moves the session out of the lobby to the caller. Clearing connected_ makes a second call return
// null until another connection succeeds.
std::unique_ptr<PlaySession> NetLobby::TakeSession() {
  if (!lobby_ || !connected_) return nullptr;
  connected_ = nullptr;
  return lobby_->DetachSession();
}

const std::string& NetLobby::LastError() const {
  // Static, so the returned reference stays valid when there is no lobby to ask.
  static const std::string kNone;
  return lobby_ ? lobby_->GetLastLobbyError() : kNone;
}

HRESULT NetLobby::RunConnectingDialog() {
  // Stands if the dialog ends before a poll or Cancel has written a result.
  HRESULT result = E_FAIL;
  ConnectingState state{&result, 0};
  if (DialogBoxParam(GetLibRHandle(), MAKEINTRESOURCE(kConnectingDialog), nullptr, ConnectingDlgProc,
                     reinterpret_cast<LPARAM>(&state)) == -1)
    return E_FAIL;
  return result;
}

// --- NetSession ---

NetSession::NetSession() { ResetNetSession(); }

NetSession::~NetSession() {
  CloseDPlaySession();
  lobby_.reset();
  if (g_currentSession == this) g_currentSession = nullptr;
}

NetSession* GetCurrentNetSession() { return g_currentSession; }

// Also makes this object the current session, so the last one constructed or reset is what
// GetCurrentNetSession returns. The receive event is cleared, so it must be set afterwards and
// before a player is created. The list window is merely forgotten; FreeSessionList is what
// releases its entries.
void NetSession::ResetNetSession() {
  std::memset(playerName_, 0, sizeof playerName_);
  std::memset(sessionName_, 0, sizeof sessionName_);
  session_.reset();
  applicationGuid_ = GUID{};
  lobby_.reset();
  wrapper_.reset();
  player_.reset();
  receiveEvent_ = nullptr;
  sessionList_ = nullptr;
  hostFlag_ = 0;
  directAddress_ = kDirectSessionAddress;
  directPort_ = kDirectSessionPort;
  g_currentSession = this;
}

void NetSession::CloseDPlaySession() {
  if (session_) {
    // The player has to leave while the session is still open. One that was never created has no
    // id and is skipped.
    if (player_ && player_->GetPlayerId() != DPID_UNKNOWN) player_->DestroyLocalPlayer();
    session_->Close();
  }
  // Released from the user down to the used: the player points to the wrapper and the wrapper to
  // the session.
  player_.reset();
  wrapper_.reset();
  session_.reset();
}

// Needs session_ to be set already, because the wrapper keeps the plain pointer it is given here.
// With a null session the objects are still made, but their calls fail.
void NetSession::CreateNetObjects() {
  wrapper_ = std::make_unique<NetWrapper>(session_.get());
  player_ = std::make_unique<NetPlayer>();
  player_->BindNetPlayer(wrapper_.get());
}

// Gives DP_OK when the lobby's session is connected and StartLobbySession can follow,
// CONNECT_LOBBY_OFFLINE when the program should go on without a lobby, and E_FAIL when a lobby
// start went wrong.
HRESULT NetSession::ConnectLobby() {
  lobby_ = std::make_unique<NetLobby>();
  HRESULT hr = lobby_->CreateLobbyInterface();
  if (FAILED(hr)) {
    ShowLobbyError(hr == E_NOINTERFACE ? "DIRECT PLAY NOT INSTALL" : "DIRECT PLAY ERROR");
    return CONNECT_LOBBY_OFFLINE;
  }
  hr = lobby_->GetLobbyConnectionSettings();
  if (hr == DPERR_NOTLOBBIED) {
    lobby_.reset();  // stand-alone, without a word
    return CONNECT_LOBBY_OFFLINE;
  }
  if (FAILED(hr)) {
    ShowLobbyError("DIRECT LOBBY ERROR", lobby_->LastError());
    return E_FAIL;
  }
  DPLCONNECTION* connection = lobby_->settings();
  // These values replace whatever flags and player limit the lobby chose. The settings are this
  // program's copy, so they must be written back before connecting to have an effect.
  connection->lpSessionDesc->dwFlags = DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE;
  connection->lpSessionDesc->dwMaxPlayers = 4;
  if (FAILED(lobby_->SetLobbyConnectionSettings())) {
    ShowLobbyError("DIRECT LOBBY ERROR SETCONNECTING");
    return E_FAIL;
  }
  HRESULT result;
  // The creator of the session connects directly. A joiner may have to wait for the host, so it
  // polls through the dialog, which can also be cancelled.
  if (lobby_->IsLobbyCreateSession()) {
    result = lobby_->LobbyConnect(0);
    hostFlag_ = SUCCEEDED(result);
  } else {
    result = lobby_->RunConnectingDialog();
    hostFlag_ = 0;
    // The dialog's polls only ask for the status. This call without that flag completes the
    // connection and fetches the session.
    if (result == DP_OK) result = lobby_->LobbyConnect(0);
  }
  if (result == DP_OK) return DP_OK;
  // The lobby's own reason, where it has one, says more than the result's name.
  std::string reason = SjisToUtf8Lossy(lobby_->LastError());
  std::fprintf(stderr, "lobby: %s%s%s\n",
               result == DPERR_CONNECTING ? "the host did not answer in time" : DescribeSessionResult(result),
               reason.empty() ? "" : ": ", reason.c_str());
  return E_FAIL;
}

// Takes over the connected session, creates the local player and copies the session's name. If
// there was no session to take, creating the player fails and the result is E_FAIL. A missing
// session name alone does not count as a failure.
HRESULT NetSession::StartLobbySession() {
  if (lobby_) session_ = lobby_->TakeSession();
  CreateNetObjects();
  char name[33] = {};
  const char* lobbyName = lobby_ ? lobby_->GetLobbyPlayerName(nullptr, 0) : nullptr;
  // Copies at most 32 bytes into 33 zeroed ones, so the name stays terminated even when strncpy
  // fills its limit.
  if (lobbyName) std::strncpy(name, lobbyName, 32);
  // Cut between characters here, because SetNetPlayerName counts bytes only.
  TruncateDbcsString(name, 16);
  SetNetPlayerName(name);
  bool host = lobby_ && lobby_->IsLobbyCreateSession();
  // The creator of the session enters it as the server player, as in CreateNetSession.
  int created = player_->CreateLocalPlayer(playerName_, receiveEvent_, nullptr, 0, host ? DPPLAYER_SERVERPLAYER : 0);
  // The session's name, as the host gave it.
  if (created && SUCCEEDED(wrapper_->GetNetSessionDesc()) && wrapper_->SessionDesc()->lpszSessionNameA) {
    const char* name = wrapper_->SessionDesc()->lpszSessionNameA;
    std::size_t length = SjisPrefixLength(name, sizeof sessionName_ - 1);
    std::memcpy(sessionName_, name, length);
    sessionName_[length] = '\0';
  }
  return created ? DP_OK : E_FAIL;
}

// Hosts a session on the direct address and port, without a lobby. A null name falls back to the
// computer's name, and to an empty one if that is null too.
int NetSession::CreateNetSession(DWORD maxPlayers, const char* name) {
  const char* sessionName = name ? name : GetLocalComputerName();
  std::size_t length = sessionName ? SjisPrefixLength(sessionName, sizeof sessionName_ - 1) : 0;
  std::memcpy(sessionName_, sessionName ? sessionName : "", length);
  sessionName_[length] = '\0';
  // Held locally until the connection and the session are both open, so a failure frees it and
  // leaves session_ and hostFlag_ unchanged.
  auto session = CreatePlaySession(GetDefaultSessionTuning());
  DPSESSIONDESC2 desc{sizeof desc, DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_DIRECTPLAYPROTOCOL, {},
                      applicationGuid_, maxPlayers, 0, sessionName_};
  if (FAILED(session->InitializeConnection(directAddress_.c_str(), directPort_)) ||
      FAILED(session->Open(&desc, DPOPEN_CREATE)))
    return 0;
  session_ = std::move(session);
  hostFlag_ = 1;
  CreateNetObjects();
  return player_->CreateLocalPlayer(playerName_, receiveEvent_, nullptr, 0, DPPLAYER_SERVERPLAYER);
}

int NetSession::JoinSelectedSession(DPID* id) {
  LRESULT selected = sessionList_ ? SendMessage(sessionList_, LB_GETCURSEL, 0, 0) : LB_ERR;
  LRESULT data = selected == LB_ERR ? LB_ERR : SendMessage(sessionList_, LB_GETITEMDATA, selected, 0);
  if (selected == LB_ERR || data == LB_ERR || data == 0) return 1;
  // The sessions of a list are joined by their instance; with no session browser on this system
  // nothing tells where that instance is, so the join fails.
  if (id) *id = DPID_UNKNOWN;
  return 0;
}

// Only the host may change this. The result 1 says that this is the host, even if the description
// could not be read or set.
int NetSession::SetSessionJoinable(bool allow, DWORD maxPlayers) {
  if (!hostFlag_) return 0;
  if (wrapper_ && SUCCEEDED(wrapper_->GetNetSessionDesc())) {
    // The description is read fresh and changed in a copy, so the name and the other flags are
    // sent back as they were.
    DPSESSIONDESC2 desc = *wrapper_->SessionDesc();
    desc.dwMaxPlayers = maxPlayers;
    if (allow)
      desc.dwFlags &= ~DPSESSION_JOINDISABLED;
    else
      desc.dwFlags |= DPSESSION_JOINDISABLED;
    session_->SetSessionDesc(&desc, 0);
  }
  return 1;
}

void NetSession::SetNetPlayerName(const char* name) {
  // At most 17 bytes plus the terminator, counted without regard to two-byte characters, so a
  // longer name should be cut beforehand. The name must not be null.
  std::size_t length = std::min<std::size_t>(std::strlen(name), 17);
  std::memcpy(playerName_, name, length);
  playerName_[length] = '\0';
}

// Each entry's item data is a GUID allocated with new and owned by the list, so it is deleted
// before the entries are removed.
void NetSession::ClearSessionList() {
  if (!sessionList_) return;
  LRESULT count = SendMessage(sessionList_, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT data = SendMessage(sessionList_, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    if (data != LB_ERR) delete reinterpret_cast<GUID*>(data);
    // Zeroed so that the entry no longer holds a freed pointer. JoinSelectedSession takes zero as
    // no session.
    SendMessage(sessionList_, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  }
  SendMessage(sessionList_, LB_RESETCONTENT, 0, 0);
}

// Frees the entries and forgets the list window without destroying it. It must run while that
// window still exists, or the item data can't be fetched.
void NetSession::FreeSessionList() {
  ClearSessionList();
  sessionList_ = nullptr;
}

// Shortens the text in place to at most n bytes without splitting a two-byte character; a text
// that fits is left alone. With n = 16, fifteen single-byte characters followed by a two-byte one
// are cut to 15 bytes.
void TruncateDbcsString(char* text, std::size_t n) {
  std::size_t length = std::strlen(text);
  if (length > n) text[SjisPrefixLength(std::string_view(text, length), n)] = '\0';
}
