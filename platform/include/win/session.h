// Network sessions: a host and its clients over TCP in a star. The host listens, every client
// connects to the host only, and the host relays. Each session object holds at most one local
// player: 1 on the host (the server player), 2, 3, ... for the clients in the order they were let
// in, never reused within a session. 0 is "all players" as a receiver and the system as a sender.
//
// Messages are guaranteed and arrive in the order their sender sent them. A message to all reaches
// every player but its sender. The host stamps every relayed message with its true sender and
// never passes on a client's system traffic. Sends only queue: a thread that sends never waits for
// the network.
#pragma once

#include <cstddef>
#include <memory>

#include "win/types.h"

using DPID = DWORD;

inline constexpr DPID DPID_SYSMSG = 0;       // the sender of system messages
inline constexpr DPID DPID_ALLPLAYERS = 0;   // every player but the sender
inline constexpr DPID DPID_SERVERPLAYER = 1;  // the host's player
inline constexpr DPID DPID_UNKNOWN = 0xFFFFFFFFu;  // never a player

// Results (E_FAIL, E_NOINTERFACE and E_OUTOFMEMORY are the layer's common ones).
inline constexpr HRESULT DP_OK = 0;
inline constexpr HRESULT DPERR_GENERIC = E_FAIL;
constexpr HRESULT MakeSessionError(DWORD code) { return static_cast<HRESULT>(0x8A5E0000u | code); }
inline constexpr HRESULT DPERR_BUFFERTOOSMALL = MakeSessionError(1);  // the size needed is reported
inline constexpr HRESULT DPERR_NOMESSAGES = MakeSessionError(2);
inline constexpr HRESULT DPERR_NOTLOBBIED = MakeSessionError(3);      // no lobby settings
inline constexpr HRESULT DPERR_CONNECTING = MakeSessionError(4);      // a join still in progress
inline constexpr HRESULT DPERR_USERCANCEL = MakeSessionError(5);
inline constexpr HRESULT DPERR_INVALIDPARAMS = MakeSessionError(6);
inline constexpr HRESULT DPERR_INVALIDFLAGS = MakeSessionError(7);
inline constexpr HRESULT DPERR_INVALIDPLAYER = MakeSessionError(8);
inline constexpr HRESULT DPERR_NOCONNECTION = MakeSessionError(9);     // the host cannot be reached
inline constexpr HRESULT DPERR_SESSIONLOST = MakeSessionError(10);
inline constexpr HRESULT DPERR_NONEWPLAYERS = MakeSessionError(11);    // the session refuses joiners
inline constexpr HRESULT DPERR_SESSIONFULL = MakeSessionError(12);
inline constexpr HRESULT DPERR_WRONGAPPLICATION = MakeSessionError(13);  // another program's session
inline constexpr HRESULT DPERR_WRONGVERSION = MakeSessionError(14);    // another protocol version
inline constexpr HRESULT DPERR_CANTBIND = MakeSessionError(15);        // the host's port is taken
inline constexpr HRESULT DPERR_ALREADYINITIALIZED = MakeSessionError(16);
inline constexpr HRESULT DPERR_UNINITIALIZED = MakeSessionError(17);
inline constexpr HRESULT DPERR_ACCESSDENIED = MakeSessionError(18);    // a host-only call on a client
inline constexpr HRESULT DPERR_QUEUEFULL = MakeSessionError(19);       // too much unsent for one peer
inline constexpr HRESULT DPERR_SENDTOOBIG = MakeSessionError(20);      // above kMaxSessionMessage

// The port a host listens on unless told otherwise.
inline constexpr WORD kDefaultSessionPort = 28600;

// The largest message a session carries.
inline constexpr DWORD kMaxSessionMessage = 64 * 1024;
// Names are Shift-JIS texts of at most this many bytes, without the terminator.
inline constexpr DWORD kMaxPlayerName = 63;
inline constexpr DWORD kMaxSessionName = 511;
// Local player data kept by SetPlayerData.
inline constexpr DWORD kMaxPlayerData = 256;

// Session flags.
inline constexpr DWORD DPSESSION_MIGRATEHOST = 0x4;   // accepted; the host never migrates
inline constexpr DWORD DPSESSION_JOINDISABLED = 0x20;
inline constexpr DWORD DPSESSION_KEEPALIVE = 0x40;    // accepted; the heartbeat always runs
inline constexpr DWORD DPSESSION_DIRECTPLAYPROTOCOL = 0x2000;  // accepted; delivery is always guaranteed

struct DPSESSIONDESC2 {
  DWORD dwSize;
  DWORD dwFlags;
  GUID guidInstance;     // this session, chosen by its host
  GUID guidApplication;  // the program: a join to another program's session is refused
  DWORD dwMaxPlayers;    // 0: no limit
  DWORD dwCurrentPlayers;
  LPSTR lpszSessionNameA;
};

struct DPNAME {
  DWORD dwSize;
  DWORD dwFlags;
  LPCSTR lpszShortNameA;
  LPCSTR lpszLongNameA;  // may be null
};

// Open.
inline constexpr DWORD DPOPEN_JOIN = 0x1;
inline constexpr DWORD DPOPEN_CREATE = 0x2;
// With DPOPEN_JOIN: start the join and return DPERR_CONNECTING; each later call reports how it
// goes, until it gives DP_OK or the reason it failed.
inline constexpr DWORD DPOPEN_RETURNSTATUS = 0x80;

// Players.
inline constexpr DWORD DPPLAYER_SERVERPLAYER = 0x100;
inline constexpr DWORD DPPLAYER_LOCAL = 0x8;  // reported by EnumPlayers

// Send and receive.
inline constexpr DWORD DPSEND_GUARANTEED = 0x1;  // every message is
inline constexpr DWORD DPSEND_ASYNC = 0x200;     // every send is
inline constexpr DWORD DPRECEIVE_ALL = 0x1;
inline constexpr DWORD DPSET_LOCAL = 0x8;

// System messages, received from DPID_SYSMSG; the first word is the type.
inline constexpr DWORD DPSYS_CREATEPLAYERORGROUP = 0x3;
inline constexpr DWORD DPSYS_DESTROYPLAYERORGROUP = 0x5;
inline constexpr DWORD DPSYS_SESSIONLOST = 0x31;
inline constexpr DWORD DPPLAYERTYPE_PLAYER = 1;

struct DPMSG_CREATEPLAYERORGROUP {
  DWORD dwType;  // DPSYS_CREATEPLAYERORGROUP
  DWORD dwPlayerType;
  DPID dpId;
  DWORD dwCurrentPlayers;
  DWORD dwFlags;
  char shortName[kMaxPlayerName + 1];
  char longName[kMaxPlayerName + 1];
};

struct DPMSG_DESTROYPLAYERORGROUP {
  DWORD dwType;  // DPSYS_DESTROYPLAYERORGROUP
  DWORD dwPlayerType;
  DPID dpId;
  DWORD dwFlags;          // of the player, DPPLAYER_SERVERPLAYER for the host's
  DWORD dwLocalDataSize;  // the data this machine set with DPSET_LOCAL
  BYTE localData[kMaxPlayerData];
};

struct DPMSG_SESSIONLOST {
  DWORD dwType;  // DPSYS_SESSIONLOST
};

// EnumPlayers: return FALSE to stop.
using LPDPENUMPLAYERSCALLBACK2 = BOOL (*)(DPID id, DWORD flags, LPCSTR shortName, LPCSTR longName, LPVOID context);

// Times and limits of a session; the defaults serve a game, tests shorten them.
struct SessionTuning {
  DWORD heartbeatMs = 1000;       // a connection idle this long sends a heartbeat
  DWORD silenceMs = 15000;        // a peer heard nothing from this long is dropped
  DWORD handshakeMs = 10000;      // to finish the handshake
  DWORD connectMs = 10000;        // a join without DPOPEN_RETURNSTATUS waits this long at most
  DWORD closeFlushMs = 2000;      // Close sends what is queued for this long at most
  // Bytes queued for one peer: beyond it the peer is not read until the queue drains, and a peer
  // that stops reading what it is sent is dropped after silenceMs.
  std::size_t queueLimit = 32u << 20;
  // A join polled with DPOPEN_RETURNSTATUS waits for real time between two polls, so that a caller
  // on a virtual clock does not give up before the network had its chance.
  DWORD statusPaceMs = 250;
};

// The tuning of the sessions that the lobby opens (tests shorten it).
SessionTuning GetDefaultSessionTuning();
void SetDefaultSessionTuning(const SessionTuning& tuning);

// One session object: Open creates or joins, then one local player.
class PlaySession {
 public:
  virtual ~PlaySession() = default;  // closes

  // Where to listen (host: an address of this machine, "0.0.0.0" for all; port 0 for any free
  // one) or whom to join ("name-or-address", port). Once, before Open.
  virtual HRESULT InitializeConnection(LPCSTR address, WORD port) = 0;
  // DPOPEN_CREATE: listens; the description gives flags, application, maximum players and name.
  // DPOPEN_JOIN: connects; the description gives the application. A refusal is reported as
  // DPERR_NONEWPLAYERS, DPERR_SESSIONFULL, DPERR_WRONGAPPLICATION or DPERR_WRONGVERSION.
  virtual HRESULT Open(const DPSESSIONDESC2* desc, DWORD flags) = 0;
  // Sends what is queued for up to closeFlushMs, then leaves: the peers see this machine's player
  // destroyed (the clients of a host then lose the session).
  virtual HRESULT Close() = 0;

  // The one local player. On the host it is the server player, id 1; a client gets the id the host
  // gave it. The event (auto-reset) is set whenever a message is queued for this machine.
  virtual HRESULT CreatePlayer(DPID* id, const DPNAME* name, HANDLE event, LPVOID data, DWORD dataSize,
                               DWORD flags) = 0;
  virtual HRESULT DestroyPlayer(DPID id) = 0;
  // From the local player to DPID_ALLPLAYERS, DPID_SERVERPLAYER or one player. Callable from
  // several threads at once; each thread's messages keep their order.
  virtual HRESULT Send(DPID from, DPID to, DWORD flags, LPCVOID data, DWORD dataSize) = 0;
  // The next message (DPRECEIVE_ALL). A buffer too small (or none) gives DPERR_BUFFERTOOSMALL with
  // the size needed in *dataSize and keeps the message; an empty queue gives DPERR_NOMESSAGES.
  virtual HRESULT Receive(DPID* from, DPID* to, DWORD flags, LPVOID data, LPDWORD dataSize) = 0;

  // The description and its name copied into data (the name right after the record);
  // DPERR_BUFFERTOOSMALL with the size needed.
  virtual HRESULT GetSessionDesc(LPVOID data, LPDWORD dataSize) = 0;
  // Host only: the maximum players and DPSESSION_JOINDISABLED take effect for the next joiners.
  virtual HRESULT SetSessionDesc(const DPSESSIONDESC2* desc, DWORD flags) = 0;
  // DPSET_LOCAL only: data kept on this machine for that player, handed back in its destroyed
  // message.
  virtual HRESULT SetPlayerData(DPID id, LPVOID data, DWORD dataSize, DWORD flags) = 0;
  virtual HRESULT EnumPlayers(GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD flags) = 0;

  // The port the host listens on (the one it got for port 0); 0 before Open.
  virtual WORD GetListenPort() = 0;
};

// A short English description of a result, for logs.
const char* DescribeSessionResult(HRESULT result);

// A new session object, not yet open.
std::unique_ptr<PlaySession> CreatePlaySession(const SessionTuning& tuning = {});
