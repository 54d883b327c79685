// The session object: one thread per object runs every socket (the host's listener and its
// clients, or a client's one connection to its host) with poll(); the callers only queue under the
// object's lock and wake that thread. Time-outs run on the real clock, as the network does.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "session/wire.h"
#include "win/clock.h"
#include "win/kernel.h"
#include "win/session.h"

namespace platform::session {
namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using std::chrono::milliseconds;

// One entry of the inbox, owning its copy of the bytes. The sender is DPID_SYSMSG for system
// messages, which is how Receive tells them from player data when it settles the byte counts.
struct Message {
  DPID from;
  DPID to;
  std::vector<BYTE> bytes;
};

// A row of the player table. The flags never hold DPPLAYER_LOCAL, which EnumPlayers adds by
// comparing ids. localData stays on this machine and is handed back in the player's destroyed
// message.
struct Player {
  DWORD flags = 0;
  std::string shortName;
  std::string longName;
  std::vector<BYTE> localData;
};

// One TCP peer. The handlers never close or remove a connection themselves: they set dead, and
// ReapDead closes the descriptor and frees the object at the top of a later pass. Until then
// references and list positions stay valid.
struct Connection {
  int fd = -1;
  DPID id = 0;  // host: the id given at the welcome; 0 before
  bool connecting = false;  // client: the TCP connect has not finished
  bool welcomed = false;    // the handshake is done
  bool hasPlayer = false;   // host: the client created its player
  bool closeWhenSent = false;  // refused: closes once the refusal went out
  bool dead = false;
  bool finished = false;  // closing: this side has sent everything and said so
  std::vector<BYTE> in;
  std::deque<std::vector<BYTE>> out;
  std::size_t outOffset = 0;  // of out.front()
  // Bytes still unsent over all queued frames, headers included. Queue adds to it and WriteTo
  // subtracts, so zero means there is nothing to write.
  std::size_t outBytes = 0;
  TimePoint opened;
  TimePoint lastHeard;
  TimePoint lastSent;
};

// How long a closing session waits for its peers to close after it said it is done.
constexpr milliseconds kLinger{1000};

// More players than a welcome may announce.
constexpr DWORD kMaxKnownPlayers = 65536;

// Connections a host keeps in their handshake at once: a newer one pushes out the oldest, so that
// idle connections never keep a joiner out.
constexpr std::size_t kMaxHandshakes = 16;
// A host out of descriptors stops accepting for a while, doubling up to the longest pause, and
// then pushes out a handshake idle this long to make room.
constexpr milliseconds kFirstAcceptPause{25};
constexpr milliseconds kLongestAcceptPause{200};
constexpr milliseconds kIdleHandshake{1000};

// Builds header and payload in one buffer, so a frame is queued and sent as a unit. The length in
// the header counts the payload alone, which ParseFrames relies on. A null payload is fine when
// size is 0, as for heartbeats.
std::vector<BYTE> MakeFrame(WORD kind, DPID from, DPID to, const void* payload, std::size_t size) {
  FrameHeader header{static_cast<DWORD>(size), kind, 0, from, to};
  std::vector<BYTE> frame(sizeof header + size);
  std::memcpy(frame.data(), &header, sizeof header);
  if (size) std::memcpy(frame.data() + sizeof header, payload, size);
  return frame;
}

// Control frames carry a record copied byte for byte, so both ends must share its layout. The two
// player ids in the header stay 0, as these frames are not addressed to a player.
template <typename Record>
std::vector<BYTE> MakeFrame(WORD kind, const Record& record) {
  return MakeFrame(kind, 0, 0, &record, sizeof record);
}

// Adds the flag to those already set, so other status flags of the descriptor survive.
bool SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Turns off the batching of small writes, so a short message does not wait for earlier data to be
// acknowledged. The result is ignored because a failure costs only latency.
void SetNoDelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

GUID RandomGuid() {
  std::random_device device;
  GUID guid;
  DWORD words[4] = {device(), device(), device(), device()};
  std::memcpy(&guid, words, sizeof guid);
  return guid;
}

// The reasons a host may give for turning a client away. The client checks a received result
// against this list, so a host cannot plant any other value, such as DP_OK, as the outcome of the
// join.
bool IsRefusal(HRESULT result) {
  return result == DPERR_NONEWPLAYERS || result == DPERR_SESSIONFULL || result == DPERR_WRONGAPPLICATION ||
         result == DPERR_WRONGVERSION;
}

// A required name must be present and not empty; an optional one may be null or empty. The length
// limit counts the characters without the terminator.
bool ValidName(LPCSTR name, bool required) {
  if (!name) return !required;
  std::size_t length = std::strlen(name);
  return length <= kMaxPlayerName && (length > 0 || !required);
}

// Public methods run on the callers' threads and take mutex_; the private ones expect it to be
// held already. While the connection thread runs, it alone adds and removes connections, and
// callers just queue frames, mark connections dead or wake it. An object serves one session: no
// path leads from Closed back to Idle.
class Session final : public PlaySession {
 public:
  explicit Session(const SessionTuning& tuning) : tuning_(tuning) {}
  ~Session() override { Close(); }

  // Only stores the address; it is resolved when Open runs, so a bad host name shows up there. A
  // second call is refused even if the first address was never used.
  HRESULT InitializeConnection(LPCSTR address, WORD port) override {
    std::lock_guard lock(mutex_);
    if (connectionSet_) return DPERR_ALREADYINITIALIZED;
    if (!address || !*address) return DPERR_INVALIDPARAMS;
    address_ = address;
    port_ = port;
    connectionSet_ = true;
    return DP_OK;
  }

  HRESULT Open(const DPSESSIONDESC2* desc, DWORD flags) override {
    if (!desc) return DPERR_INVALIDPARAMS;
    // Exactly one of join and create must be set: with both or neither the two values are equal
    // and the call is refused.
    bool join = flags & DPOPEN_JOIN, create = flags & DPOPEN_CREATE;
    if (join == create || (flags & ~(DPOPEN_JOIN | DPOPEN_CREATE | DPOPEN_RETURNSTATUS))) return DPERR_INVALIDFLAGS;
    // A unique_lock rather than a guard, since a join waits on a condition variable and has to
    // release the mutex while it does.
    std::unique_lock lock(mutex_);
    if (!connectionSet_) return DPERR_UNINITIALIZED;
    if (create) return OpenHost(*desc);
    return OpenClient(lock, *desc, flags & DPOPEN_RETURNSTATUS);
  }

  // Asks the thread to finish, waits for it, then releases what it used. It may be called
  // repeatedly, and the destructor calls it too: once the thread is joined, or if it never
  // started, the short path just closes whatever is left.
  HRESULT Close() override {
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) {
        CloseAllSockets();
        return DP_OK;
      }
      stopping_ = true;
      flushUntil_ = SteadyClock::now() + milliseconds(tuning_.closeFlushMs);
      Wake();
    }
    // Joined without the lock, because the thread takes the mutex after each poll and would
    // otherwise never get to its exit.
    thread_.join();
    std::lock_guard lock(mutex_);
    CloseAllSockets();
    state_ = State::Closed;
    MarkOpen(false);
    return DP_OK;
  }

  HRESULT CreatePlayer(DPID* id, const DPNAME* name, HANDLE event, LPVOID data, DWORD dataSize,
                       DWORD flags) override {
    // Player data cannot be passed at creation, so a non-null data pointer or a size above 0 is
    // refused; SetPlayerData sets it afterwards.
    if (!id || !name || !ValidName(name->lpszShortNameA, true) || !ValidName(name->lpszLongNameA, false) ||
        data || dataSize)
      return DPERR_INVALIDPARAMS;
    if (flags & ~DPPLAYER_SERVERPLAYER) return DPERR_INVALIDFLAGS;
    std::lock_guard lock(mutex_);
    if (state_ == State::Lost) return DPERR_SESSIONLOST;
    if (state_ != State::Open) return DPERR_UNINITIALIZED;
    if (localId_ != DPID_UNKNOWN) return DPERR_INVALIDPLAYER;  // one player per machine
    Player player;
    player.shortName = name->lpszShortNameA;
    player.longName = name->lpszLongNameA ? name->lpszLongNameA : "";
    event_ = event;
    if (host_) {
      localId_ = DPID_SERVERPLAYER;
      player.flags = DPPLAYER_SERVERPLAYER;
      // The table entry must exist before CreatedRecord runs, as that looks the player up and
      // counts the table.
      players_[localId_] = player;
      for (auto& conn : conns_)
        if (conn->welcomed && !conn->dead) Queue(*conn, MakeFrame(kPlayerCreated, CreatedRecord(localId_, 1)));
    } else {
      if (flags & DPPLAYER_SERVERPLAYER) return DPERR_INVALIDFLAGS;
      // The id came with the welcome and belongs to the connection, so a client that destroys its
      // player and creates another gets the same id again.
      localId_ = assignedId_;
      players_[localId_] = player;
      // The host announces a new player to the other clients but not to its creator, so the client
      // counts itself here.
      ++currentPlayers_;
      CreatePlayerRecord record{};
      WriteWireName(record.shortName, player.shortName);
      WriteWireName(record.longName, player.longName);
      Queue(*conns_.front(), MakeFrame(kCreatePlayer, record));
    }
    *id = localId_;
    // Messages may have been delivered before there was a player, and so an event, to signal.
    // Without this the game would wait on its event with messages already in the inbox.
    if (!inbox_.empty() && event_) SetEvent(event_);
    Wake();
    return DP_OK;
  }

  // Only the local player can be destroyed. Messages already in the inbox stay readable, but
  // player data that arrives afterwards is dropped until a new player exists.
  HRESULT DestroyPlayer(DPID id) override {
    std::lock_guard lock(mutex_);
    if (localId_ == DPID_UNKNOWN || id != localId_) return DPERR_INVALIDPLAYER;
    players_.erase(localId_);
    if (host_) {
      // Built after the erase, so the count leaves this player out, and before localId_ is reset
      // further down, so the id is still the right one.
      PlayerDestroyedRecord record{localId_, DPPLAYER_SERVERPLAYER, CurrentPlayers()};
      for (auto& conn : conns_)
        if (conn->welcomed && !conn->dead) Queue(*conn, MakeFrame(kPlayerDestroyed, record));
    } else if (state_ == State::Open && !conns_.empty()) {
      Queue(*conns_.front(), MakeFrame(kDestroyPlayer, 0, 0, nullptr, 0));
      --currentPlayers_;
    }
    localId_ = DPID_UNKNOWN;
    event_ = nullptr;
    Wake();
    return DP_OK;
  }

  // Both accepted flags take the same path: every message goes over TCP, in order, and the call
  // does not wait for the network. A client sends a single frame whatever the target, and the host
  // passes it on to the players meant.
  HRESULT Send(DPID from, DPID to, DWORD flags, LPCVOID data, DWORD dataSize) override {
    if (dataSize > kMaxSessionMessage) return DPERR_SENDTOOBIG;
    if (!data && dataSize) return DPERR_INVALIDPARAMS;
    if (flags & ~(DPSEND_GUARANTEED | DPSEND_ASYNC)) return DPERR_INVALIDFLAGS;
    std::lock_guard lock(mutex_);
    if (state_ == State::Lost) return DPERR_SESSIONLOST;
    if (state_ != State::Open || stopping_) return DPERR_UNINITIALIZED;
    if (localId_ == DPID_UNKNOWN || from != localId_ || to == localId_) return DPERR_INVALIDPLAYER;
    if (to != DPID_ALLPLAYERS && !players_.count(to)) return DPERR_INVALIDPLAYER;
    if (host_) {
      auto receives = [&](const Connection& conn) {
        return conn.hasPlayer && !conn.dead && (to == DPID_ALLPLAYERS || conn.id == to);
      };
      // All receivers are checked before anything is queued, so a message to everyone goes out to
      // all of them or to none. With a limit of 1000 and 900 bytes waiting for one client, a 200
      // byte broadcast returns DPERR_QUEUEFULL and nobody gets it.
      for (auto& conn : conns_)
        if (receives(*conn) && conn->outBytes + dataSize > tuning_.queueLimit) return DPERR_QUEUEFULL;
      for (auto& conn : conns_)
        if (receives(*conn)) QueueAndSend(*conn, MakeFrame(kData, from, to, data, dataSize));
    } else {
      Connection& conn = *conns_.front();
      if (conn.outBytes + dataSize > tuning_.queueLimit) return DPERR_QUEUEFULL;
      QueueAndSend(conn, MakeFrame(kData, from, to, data, dataSize));
    }
    return DP_OK;
  }

  // Takes the oldest message, player or system. DPRECEIVE_ALL is the only flag accepted and
  // changes nothing, as the order is always that of arrival.
  HRESULT Receive(DPID* from, DPID* to, DWORD flags, LPVOID data, LPDWORD dataSize) override {
    if (!from || !to || !dataSize) return DPERR_INVALIDPARAMS;
    if (flags & ~DPRECEIVE_ALL) return DPERR_INVALIDFLAGS;
    std::lock_guard lock(mutex_);
    if (inbox_.empty()) return DPERR_NOMESSAGES;
    Message& message = inbox_.front();
    DWORD size = static_cast<DWORD>(message.bytes.size());
    // The message stays at the front of the inbox, so the caller can retry with a buffer of the
    // reported size. A null buffer asks for the size, and gets this result even for an empty
    // message.
    if (!data || *dataSize < size) {
      *dataSize = size;
      return DPERR_BUFFERTOOSMALL;
    }
    if (size) std::memcpy(data, message.bytes.data(), size);
    *dataSize = size;
    *from = message.from;
    *to = message.to;
    // System messages count toward the total but toward no sender, matching what DeliverSystem
    // added. Subtracting them here would corrupt the per-sender count.
    if (message.from != DPID_SYSMSG) inboxBytesFrom_[message.from] -= size;
    inboxBytes_ -= size;
    inbox_.pop_front();
    // A held-back peer is not polled for reading, so its data cannot wake the thread. This makes
    // the thread check again now rather than at its next tick.
    if (throttled_) Wake();
    return DP_OK;
  }

  HRESULT GetSessionDesc(LPVOID data, LPDWORD dataSize) override {
    if (!dataSize) return DPERR_INVALIDPARAMS;
    std::lock_guard lock(mutex_);
    if (state_ != State::Open && state_ != State::Lost) return DPERR_UNINITIALIZED;
    // The name is stored in the caller's buffer right behind the structure, with its terminator: a
    // name of 5 characters needs the structure's size plus 6. The name pointer in the result
    // points into that same buffer.
    DWORD needed = static_cast<DWORD>(sizeof(DPSESSIONDESC2) + sessionName_.size() + 1);
    if (!data || *dataSize < needed) {
      *dataSize = needed;
      return DPERR_BUFFERTOOSMALL;
    }
    auto* desc = static_cast<DPSESSIONDESC2*>(data);
    char* name = static_cast<char*>(data) + sizeof(DPSESSIONDESC2);
    std::memcpy(name, sessionName_.c_str(), sessionName_.size() + 1);
    *desc = DPSESSIONDESC2{sizeof(DPSESSIONDESC2), sessionFlags_, instance_, application_, maxPlayers_,
                           CurrentPlayers(), name};
    *dataSize = needed;
    return DP_OK;
  }

  // Only an open host may change the session. A null name keeps the present one. A lower player
  // limit removes nobody, since the limit is looked at only when a client says hello.
  HRESULT SetSessionDesc(const DPSESSIONDESC2* desc, DWORD flags) override {
    if (!desc || (desc->lpszSessionNameA && std::strlen(desc->lpszSessionNameA) > kMaxSessionName))
      return DPERR_INVALIDPARAMS;
    if (flags) return DPERR_INVALIDFLAGS;
    std::lock_guard lock(mutex_);
    if (state_ != State::Open) return DPERR_UNINITIALIZED;
    if (!host_) return DPERR_ACCESSDENIED;
    sessionFlags_ = desc->dwFlags;
    maxPlayers_ = desc->dwMaxPlayers;
    if (desc->lpszSessionNameA) sessionName_ = desc->lpszSessionNameA;
    // The record has no room for the name, so a new name reaches the clients that join later,
    // through their welcome.
    SessionDescRecord record{sessionFlags_, maxPlayers_, CurrentPlayers()};
    for (auto& conn : conns_)
      if (conn->welcomed && !conn->dead) Queue(*conn, MakeFrame(kSessionDesc, record));
    Wake();
    return DP_OK;
  }

  // Replaces what was stored for the player on this machine; nothing is sent. Null with size 0
  // clears it.
  HRESULT SetPlayerData(DPID id, LPVOID data, DWORD dataSize, DWORD flags) override {
    if (dataSize > kMaxPlayerData || (!data && dataSize)) return DPERR_INVALIDPARAMS;
    if (flags != DPSET_LOCAL) return DPERR_INVALIDFLAGS;
    std::lock_guard lock(mutex_);
    auto found = players_.find(id);
    if (found == players_.end()) return DPERR_INVALIDPLAYER;
    auto* bytes = static_cast<const BYTE*>(data);
    found->second.localData.assign(bytes, bytes + (bytes ? dataSize : 0));
    return DP_OK;
  }

  HRESULT EnumPlayers(GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD flags) override {
    if (instance || !callback) return DPERR_INVALIDPARAMS;
    if (flags) return DPERR_INVALIDFLAGS;
    // The callback runs on a copy, without the lock, so it may call other methods of the session;
    // the mutex is not recursive and would deadlock. The name pointers it gets belong to this copy
    // and are gone once the call returns.
    std::vector<std::pair<DPID, Player>> players;
    DPID localId;
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Open && state_ != State::Lost) return DPERR_UNINITIALIZED;
      players.assign(players_.begin(), players_.end());
      localId = localId_;
    }
    for (auto& [id, player] : players) {
      DWORD playerFlags = player.flags | (id == localId ? DPPLAYER_LOCAL : 0);
      if (!callback(id, playerFlags, player.shortName.c_str(), player.longName.c_str(), context)) break;
    }
    return DP_OK;
  }

  WORD GetListenPort() override {
    std::lock_guard lock(mutex_);
    return listenPort_;
  }

 private:
  // A host goes from Idle straight to Open. A client goes from Idle to Connecting and then to Open
  // or Failed. Lost follows Open when the host's connection ends, and Closed is set by Close after
  // the thread has finished.
  enum class State { Idle, Connecting, Open, Failed, Lost, Closed };

  // --- opening ---

  HRESULT OpenHost(const DPSESSIONDESC2& desc) {
    if (state_ != State::Idle) return DPERR_ALREADYINITIALIZED;
    if (desc.lpszSessionNameA && std::strlen(desc.lpszSessionNameA) > kMaxSessionName) return DPERR_INVALIDPARAMS;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port_);
    if (getaddrinfo(address_.c_str(), service.c_str(), &hints, &found) != 0 || !found) return DPERR_CANTBIND;
    // Only the first address the lookup returns is tried, so a name with several addresses is
    // listened on at one of them.
    int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // The steps are chained so that the first failure skips the rest and one place cleans up.
    // SO_REUSEADDR lets a restarted host bind its port while connections of the previous run
    // linger in TIME_WAIT.
    bool bound = fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0 &&
                 bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, 16) == 0 && SetNonBlocking(fd);
    freeaddrinfo(found);
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (!bound || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
      if (fd >= 0) close(fd);
      return DPERR_CANTBIND;
    }
    // Read back from the socket because port 0 lets the system choose. GetListenPort then gives
    // the real number.
    listenPort_ = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                                    : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    listenFd_ = fd;
    host_ = true;
    sessionFlags_ = desc.dwFlags;
    application_ = desc.guidApplication;
    instance_ = RandomGuid();
    maxPlayers_ = desc.dwMaxPlayers;
    sessionName_ = desc.lpszSessionNameA ? desc.lpszSessionNameA : "";
    if (!StartThread()) return DPERR_GENERIC;
    state_ = State::Open;
    return DP_OK;
  }

  // Runs in two ways. With returnStatus, each call waits briefly and reports DPERR_CONNECTING
  // until the join is settled, so the caller repeats it. Without it, one call starts the join and
  // blocks until it is settled or the connect time is up.
  HRESULT OpenClient(std::unique_lock<std::mutex>& lock, const DPSESSIONDESC2& desc, bool returnStatus) {
    if (state_ == State::Idle) {
      HRESULT started = StartJoin(desc);
      if (FAILED(started)) return started;
    } else if (state_ != State::Connecting || !returnStatus) {
      // The join may have finished between two polls. The next poll then reports success rather
      // than complaining that the session is already open.
      if (state_ == State::Open && returnStatus && !host_) return DP_OK;
      return state_ == State::Failed ? joinResult_ : DPERR_ALREADYINITIALIZED;
    }
    if (returnStatus) {
      // Limits how fast a caller can poll. With a pace of 50 ms and the last poll 20 ms ago, this
      // call waits up to 30 ms, and returns early once the join is settled. The wait releases the
      // mutex, which the thread needs to make progress.
      TimePoint pace = lastStatusPoll_ + milliseconds(tuning_.statusPaceMs);
      changed_.wait_until(lock, pace, [&] { return state_ != State::Connecting; });
      lastStatusPoll_ = SteadyClock::now();
      return state_ == State::Connecting ? DPERR_CONNECTING : joinResult_;
    }
    TimePoint deadline = SteadyClock::now() + milliseconds(tuning_.connectMs);
    if (!changed_.wait_until(lock, deadline, [&] { return state_ != State::Connecting; })) {
      // Leaving Connecting before the connection is reaped matters: ReapDead changes the result
      // only for a join that is still connecting, so this outcome stands.
      state_ = State::Failed;
      joinResult_ = DPERR_NOCONNECTION;
      for (auto& conn : conns_) conn->dead = true;
      Wake();
    }
    return joinResult_;
  }

  HRESULT StartJoin(const DPSESSIONDESC2& desc) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port_);
    if (port_ == 0 || getaddrinfo(address_.c_str(), service.c_str(), &hints, &found) != 0 || !found)
      return DPERR_NOCONNECTION;
    int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Non-blocking is set before connect, so the call returns at once with EINPROGRESS and the
    // caller's lock is not held for the whole connection attempt.
    bool started = fd >= 0 && SetNonBlocking(fd) &&
                   (connect(fd, found->ai_addr, found->ai_addrlen) == 0 || errno == EINPROGRESS);
    freeaddrinfo(found);
    if (!started) {
      if (fd >= 0) close(fd);
      return DPERR_NOCONNECTION;
    }
    SetNoDelay(fd);
    auto conn = std::make_unique<Connection>();
    conn->fd = fd;
    // Set even if connect succeeded at once. The socket then polls as writable and takes the same
    // path through Service, which is where the hello is sent.
    conn->connecting = true;
    conn->opened = conn->lastHeard = conn->lastSent = SteadyClock::now();
    conns_.push_back(std::move(conn));
    application_ = desc.guidApplication;
    host_ = false;
    state_ = State::Connecting;
    joinResult_ = DPERR_CONNECTING;
    lastStatusPoll_ = SteadyClock::now();
    // Back to Idle with the socket closed, so the caller can try Open again on this object.
    if (!StartThread()) {
      CloseAllSockets();
      state_ = State::Idle;
      return DPERR_GENERIC;
    }
    return DP_OK;
  }

  bool StartThread() {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) return false;
    // The caller holds the mutex, so the new thread stops at its first lock until Open has
    // finished setting the state or begins to wait.
    thread_ = std::thread([this] { Run(); });
    MarkOpen(true);
    return true;
  }

  // Whether this object can still hear from a peer: the virtual clock keeps to real time while
  // it can.
  void MarkOpen(bool open) {
    // Acts only on a change. Run and Close both report the end, and the process-wide count must go
    // down once for each time it went up.
    if (open == countedOpen_) return;
    countedOpen_ = open;
    if (open) {
      AddOpenSession();
    } else {
      RemoveOpenSession();
    }
  }

  // --- the connection thread ---

  void Run() {
    // The lock is held for the whole pass except while the event is set and poll waits; that gap
    // is when callers get in.
    std::unique_lock lock(mutex_);
    std::vector<pollfd> polls;
    for (;;) {
      // Runs before the poll list is built, so that closed descriptors are not polled and the list
      // lines up with conns_.
      ReapDead();
      MarkOpen(listenFd_ >= 0 || !conns_.empty());
      if (stopping_ && Closed()) break;
      polls.clear();
      polls.push_back({wakeFd_, POLLIN, 0});
      // Kept in a variable because the layout of the poll list depends on it. Asking again after
      // poll could give another answer and shift the indexes.
      bool listening = listenFd_ >= 0 && !stopping_ && SteadyClock::now() >= acceptResumes_;
      if (listening) polls.push_back({listenFd_, POLLIN, 0});
      throttled_ = false;
      for (auto& conn : conns_) {
        short events = conn->connecting ? POLLOUT : 0;
        if (!conn->connecting && !conn->closeWhenSent && !MayRead(*conn)) {
          // Held back until the game or the other peers catch up; its silence is ours.
          conn->lastHeard = SteadyClock::now();
          throttled_ = true;
        } else if (!conn->connecting) {
          events |= POLLIN;
        }
        // Asked for only when something is queued. An idle socket is nearly always writable and
        // would make poll return at once, every time.
        if (conn->outBytes && !conn->connecting) events |= POLLOUT;
        polls.push_back({conn->fd, events, 0});
      }
      // Short enough that no time-out is noticed much too late. With a heartbeat of 50 ms and a
      // silence limit of 2000 ms the candidates are 100, 26 and 501, so the tick is 26 ms. The
      // added 1 keeps it from being 0, which would make the loop spin.
      int tick = static_cast<int>(std::min<DWORD>({100, tuning_.heartbeatMs / 2 + 1, tuning_.silenceMs / 4 + 1}));
      HANDLE signal = TakeDeliverySignal();
      lock.unlock();
      if (signal) SetEvent(signal);
      int ready = poll(polls.data(), polls.size(), tick);
      lock.lock();
      if (ready < 0 && errno != EINTR) break;
      std::size_t next = 0;
      if (polls[next++].revents) {
        std::uint64_t count;
        // The first read resets the counter and the next one fails because the descriptor is
        // non-blocking. Left unread, it would end every later poll at once.
        while (read(wakeFd_, &count, sizeof count) > 0) {
        }
      }
      if (listening && polls[next++].revents && !stopping_) AcceptClients();
      // The connections of this pass are the first ones of the list; accepted ones come after.
      std::size_t polled = polls.size() - next;
      // New clients may have made the list grow and move, but it holds pointers, so the
      // connections themselves stay where they are. Nothing was removed while the lock was free,
      // so index i still names the connection that was polled.
      for (std::size_t i = 0; i < polled; ++i) Service(*conns_[i], polls[next + i].revents);
      CheckTimes();
    }
    // Ends what the last pass marked dead, so the players of those connections are taken out as in
    // any other pass.
    ReapDead();
    MarkOpen(false);
    HANDLE signal = TakeDeliverySignal();
    lock.unlock();
    if (signal) SetEvent(signal);
  }

  // The receive event, when this pass delivered something. It is set once the lock is let go, so
  // that the player's thread it wakes finds the lock free.
  HANDLE TakeDeliverySignal() {
    // Without a player there is no event and the mark is cleared all the same; CreatePlayer makes
    // up for it by looking at the inbox.
    HANDLE signal = delivered_ ? event_ : nullptr;
    delivered_ = false;
    return signal;
  }

  void AcceptClients() {
    // Takes every waiting client. The listener is non-blocking, so the loop ends when accept4 has
    // nothing more to give.
    for (;;) {
      int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseAccepting();
        return;
      }
      acceptPause_ = milliseconds(0);
      SetNoDelay(fd);
      auto conn = std::make_unique<Connection>();
      conn->fd = fd;
      conn->opened = conn->lastHeard = conn->lastSent = SteadyClock::now();
      conns_.push_back(std::move(conn));
      // The new connection is counted too, so the 17th handshake pushes out the oldest, whatever
      // its age.
      if (Handshaking() > kMaxHandshakes) DropOldestHandshake(milliseconds(0));
    }
  }

  // Out of descriptors: the listener waits (it would be ready at once, and the thread would spin)
  // while the players already in are served; an idle handshake gives its descriptor to the joiner.
  void PauseAccepting() {
    // Failures in a row give 25, 50, 100, 200 and again 200 ms. The next accepted client sets the
    // pause back to 0, so a later shortage starts at 25.
    acceptPause_ = acceptPause_.count() ? std::min(acceptPause_ * 2, kLongestAcceptPause) : kFirstAcceptPause;
    acceptResumes_ = SteadyClock::now() + acceptPause_;
    DropOldestHandshake(kIdleHandshake);
  }

  std::size_t Handshaking() const {
    std::size_t n = 0;
    // The test matches the one in DropOldestHandshake, so whatever is counted here can also be
    // dropped there. Refused clients are left out, as they close by themselves.
    for (auto& conn : conns_) n += !conn->welcomed && !conn->dead && !conn->closeWhenSent;
    return n;
  }

  // Closes the oldest connection still in its handshake that has been open at least idle.
  void DropOldestHandshake(milliseconds idle) {
    Connection* oldest = nullptr;
    for (auto& conn : conns_) {
      if (conn->welcomed || conn->dead || conn->closeWhenSent) continue;
      if (!oldest || conn->opened < oldest->opened) oldest = conn.get();
    }
    // Closed with the other dead ones at the top of the next pass, so this pass's list holds.
    if (oldest && SteadyClock::now() - oldest->opened >= idle) oldest->dead = true;
  }

  void Service(Connection& conn, short revents) {
    // A caller whose join timed out, or a handler earlier in this pass, may have marked the
    // connection dead after the poll list was built.
    if (conn.dead || !revents) return;
    if (conn.connecting) {
      int error = 0;
      socklen_t length = sizeof error;
      // A socket becomes writable when its connect fails as well as when it succeeds; SO_ERROR
      // tells the two apart.
      if (getsockopt(conn.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        conn.dead = true;
        return;
      }
      conn.connecting = false;
      HelloRecord hello{kMagic, kProtocolVersion, 0, application_};
      // The hello is the first frame the host accepts. It leaves in this same pass, through the
      // WriteTo below.
      Queue(conn, MakeFrame(kHello, hello));
    }
    // poll reports hang-ups and errors without being asked. Reading handles them alike: recv
    // returns the remaining data first, then the end or the error that marks the connection dead.
    if (revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(conn);
    if (!conn.dead && conn.outBytes) WriteTo(conn);
  }

  void ReadFrom(Connection& conn) {
    BYTE chunk[65536];
    // A bounded amount per pass keeps one busy peer from starving the others.
    for (int rounds = 0; rounds < 16 && !conn.dead; ++rounds) {
      // At 65536 bytes a round, 16 rounds take at most 1 MiB from a peer in one pass. What is left
      // makes the next poll return at once.
      ssize_t got = recv(conn.fd, chunk, sizeof chunk, 0);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        conn.dead = true;  // what arrived before is handled already
        return;
      }
      if (got < 0) return;
      conn.lastHeard = SteadyClock::now();
      if (conn.closeWhenSent) continue;  // refused: whatever it says is ignored
      conn.in.insert(conn.in.end(), chunk, chunk + got);
      ParseFrames(conn);
    }
  }

  // Handles every complete frame and keeps the rest. If a whole frame and half of the next have
  // arrived, the first is handled and removed, and the half waits for the next read. The bytes are
  // erased once at the end, not after each frame.
  void ParseFrames(Connection& conn) {
    std::size_t at = 0;
    while (!conn.dead && !conn.closeWhenSent && conn.in.size() - at >= sizeof(FrameHeader)) {
      FrameHeader header;
      std::memcpy(&header, conn.in.data() + at, sizeof header);
      // Checked before waiting for the payload, so a peer cannot make this side buffer without
      // bound by announcing a huge frame.
      if (header.length > kMaxSessionMessage) {
        conn.dead = true;
        break;
      }
      if (conn.in.size() - at < sizeof header + header.length) break;
      // Points into conn.in, so a handler must copy what it keeps and must not change that buffer.
      const BYTE* payload = conn.in.data() + at + sizeof header;
      if (host_)
        HandleFromClient(conn, header, payload);
      else
        HandleFromHost(conn, header, payload);
      at += sizeof header + header.length;
    }
    conn.in.erase(conn.in.begin(), conn.in.begin() + static_cast<std::ptrdiff_t>(at));
  }

  template <typename Record>
  static bool Take(const FrameHeader& header, const BYTE* payload, Record& record) {
    // The size must match exactly; a shorter or longer payload counts as malformed. The copy also
    // avoids reading a record from an unaligned address.
    if (header.length != sizeof record) return false;
    std::memcpy(&record, payload, sizeof record);
    return true;
  }

  // Host side. Anything out of turn or malformed ends the connection.
  void HandleFromClient(Connection& conn, const FrameHeader& header, const BYTE* payload) {
    // The first frame must be a valid hello. Without the right magic the peer gets no answer at
    // all, while a proper hello that cannot be accepted gets a refusal with its reason.
    if (!conn.welcomed) {
      HelloRecord hello;
      if (header.kind != kHello || !Take(header, payload, hello) || hello.magic != kMagic) {
        conn.dead = true;
        return;
      }
      // The first reason found is the one sent. A limit of 0 means no limit. The count starts at 1
      // for the host's machine, so with a limit of 4 three clients get in and the next is told the
      // session is full.
      HRESULT refusal = DP_OK;
      if (hello.version != kProtocolVersion)
        refusal = DPERR_WRONGVERSION;
      else if (!SameGuid(hello.application, application_))
        refusal = DPERR_WRONGAPPLICATION;
      else if (sessionFlags_ & DPSESSION_JOINDISABLED)
        refusal = DPERR_NONEWPLAYERS;
      else if (maxPlayers_ && JoinedMachines() >= maxPlayers_)
        refusal = DPERR_SESSIONFULL;
      if (refusal != DP_OK) {
        Queue(conn, MakeFrame(kRefuse, RefuseRecord{refusal}));
        // The connection stays open until WriteTo has emptied its queue, which then marks it dead.
        // Marking it dead here would close it before the reason went out.
        conn.closeWhenSent = true;
        return;
      }
      conn.welcomed = true;
      // Ids count up and are not handed out again, so a late frame for a player that left cannot
      // reach a newcomer.
      conn.id = nextId_++;
      WelcomeRecord welcome{kMagic, kProtocolVersion, 0, conn.id, instance_, sessionFlags_, maxPlayers_,
                            CurrentPlayers()};
      // The name follows the record without a terminator; the client gets its length from the
      // length of the frame.
      std::vector<BYTE> body(sizeof welcome + sessionName_.size());
      std::memcpy(body.data(), &welcome, sizeof welcome);
      std::memcpy(body.data() + sizeof welcome, sessionName_.data(), sessionName_.size());
      Queue(conn, MakeFrame(kWelcome, 0, 0, body.data(), body.size()));
      // The lock is held since the welcome was built, so exactly as many of these frames follow as
      // its player count says. The client counts them to know when its join is done. Announce is
      // 0, so they raise no system message there.
      for (auto& [id, player] : players_) Queue(conn, MakeFrame(kPlayerCreated, CreatedRecord(id, 0)));
      return;
    }
    switch (header.kind) {
      case kHeartbeat:
        if (header.length != 0) conn.dead = true;
        return;
      case kCreatePlayer: {
        CreatePlayerRecord record;
        Player player;
        // A client has one player at a time: a second create, a name that cannot be read or an
        // empty short name ends the connection.
        if (conn.hasPlayer || !Take(header, payload, record) || !ReadWireName(record.shortName, player.shortName) ||
            !ReadWireName(record.longName, player.longName) || player.shortName.empty()) {
          conn.dead = true;
          return;
        }
        player.flags = record.flags & ~(DPPLAYER_SERVERPLAYER | DPPLAYER_LOCAL);  // no client speaks for the host
        conn.hasPlayer = true;
        players_[conn.id] = player;
        // Made once the player is in the table, so the count sent to everyone includes it.
        PlayerCreatedRecord created = CreatedRecord(conn.id, 1);
        for (auto& other : conns_)
          if (other.get() != &conn && other->welcomed && !other->dead) Queue(*other, MakeFrame(kPlayerCreated, created));
        DeliverCreated(created);
        return;
      }
      case kDestroyPlayer:
        if (header.length != 0 || !conn.hasPlayer) {
          conn.dead = true;
          return;
        }
        RemoveClientPlayer(conn);
        return;
      case kData: {
        if (!conn.hasPlayer) return;  // no player yet (or any more): nobody to send it
        DPID from = conn.id;          // whatever the frame claims
        DPID to = header.to;
        // The host gets its copy of a broadcast here, and the loop below passes it on to the other
        // clients. Without a player on the host, its copy is dropped.
        if (to == DPID_ALLPLAYERS || to == DPID_SERVERPLAYER) {
          if (localId_ == DPID_SERVERPLAYER) Deliver(from, payload, header.length);
        }
        if (to == DPID_SERVERPLAYER) return;
        // The sender is skipped, so nobody hears their own broadcast. A target that has just left
        // matches no connection, and the message is dropped without ending the sender's
        // connection.
        for (auto& other : conns_) {
          if (other.get() == &conn || !other->hasPlayer || other->dead) continue;
          if (to == DPID_ALLPLAYERS || other->id == to)
            QueueAndSend(*other, MakeFrame(kData, from, to, payload, header.length));
        }
        return;
      }
      default:  // unknown, or a kind only the host sends
        conn.dead = true;
    }
  }

  void FinishJoinWhenKnown() {
    // Called after the welcome, for a session with no players yet, and after each player received.
    // The state check keeps a join that is already settled from being opened again.
    if (awaitedPlayers_ || state_ != State::Connecting) return;
    state_ = State::Open;
    joinResult_ = DP_OK;
    changed_.notify_all();
  }

  // Client side: the host is the authority, but its frames are checked as well.
  void HandleFromHost(Connection& conn, const FrameHeader& header, const BYTE* payload) {
    if (!conn.welcomed) {
      WelcomeRecord welcome;
      RefuseRecord refuse;
      if (header.kind == kRefuse && Take(header, payload, refuse)) {
        // Only the result is recorded here. ReapDead moves the state to Failed and wakes the
        // caller, and it keeps this reason because it replaces the result only while that is still
        // DPERR_CONNECTING.
        joinResult_ = IsRefusal(refuse.result) ? refuse.result : DPERR_NOCONNECTION;
        conn.dead = true;
        return;
      }
      // The lower bound is tested first: the lengths are unsigned, and a short frame would make
      // the subtraction wrap to a huge value.
      if (header.kind != kWelcome || header.length < sizeof welcome || header.length - sizeof welcome > kMaxSessionName) {
        conn.dead = true;
        return;
      }
      std::memcpy(&welcome, payload, sizeof welcome);
      // Hosts give ids from 2 upward. DPID_UNKNOWN is refused because it is the value that marks a
      // machine without a player.
      if (welcome.magic != kMagic || welcome.version != kProtocolVersion || welcome.yourId < 2 ||
          welcome.yourId == DPID_UNKNOWN) {
        conn.dead = true;
        return;
      }
      conn.welcomed = true;
      assignedId_ = welcome.yourId;
      instance_ = welcome.instance;
      sessionFlags_ = welcome.flags;
      maxPlayers_ = welcome.maxPlayers;
      currentPlayers_ = welcome.currentPlayers;
      sessionName_.assign(reinterpret_cast<const char*>(payload) + sizeof welcome, header.length - sizeof welcome);
      // The players already there follow; the join is done once they are known.
      awaitedPlayers_ = welcome.currentPlayers;
      if (awaitedPlayers_ > kMaxKnownPlayers) {
        conn.dead = true;
        return;
      }
      FinishJoinWhenKnown();
      return;
    }
    switch (header.kind) {
      case kHeartbeat:
        if (header.length != 0) conn.dead = true;
        return;
      case kData:
        // Data may still be on its way when the local player is destroyed, so it is dropped
        // quietly. A frame claiming DPID_SYSMSG is dropped too, since the game would take it for a
        // system message.
        if (localId_ == DPID_UNKNOWN || header.from == DPID_SYSMSG || header.from == localId_) return;
        Deliver(header.from, payload, header.length);
        return;
      case kPlayerCreated: {
        PlayerCreatedRecord record;
        Player player;
        if (!Take(header, payload, record) || !ReadWireName(record.shortName, player.shortName) ||
            !ReadWireName(record.longName, player.longName) || record.id == DPID_SYSMSG ||
            record.id == DPID_UNKNOWN) {
          conn.dead = true;
          return;
        }
        player.flags = record.flags & ~DPPLAYER_LOCAL;
        // A repeated id replaces the entry. The local mark was stripped above, as only this
        // machine knows which player is its own.
        players_[record.id] = player;
        currentPlayers_ = record.currentPlayers;
        // Announced players are news for the game. The others were there before the join and only
        // count toward its completion.
        if (record.announce) {
          DeliverCreated(record);
        } else if (state_ == State::Connecting && awaitedPlayers_) {
          --awaitedPlayers_;
          FinishJoinWhenKnown();
        }
        return;
      }
      case kPlayerDestroyed: {
        PlayerDestroyedRecord record;
        if (!Take(header, payload, record)) {
          conn.dead = true;
          return;
        }
        currentPlayers_ = record.currentPlayers;
        // Does nothing for an id that is not in the table, so a repeated notice raises no second
        // message.
        DeliverDestroyed(record.id);
        return;
      }
      case kSessionDesc: {
        SessionDescRecord record;
        if (!Take(header, payload, record)) {
          conn.dead = true;
          return;
        }
        sessionFlags_ = record.flags;
        maxPlayers_ = record.maxPlayers;
        currentPlayers_ = record.currentPlayers;
        return;
      }
      default:
        conn.dead = true;
    }
  }

  // Sends from the front of the queue until it is empty or the socket is full. A frame sent in
  // part keeps its place: outOffset remembers how far it got and the next call goes on from there.
  void WriteTo(Connection& conn) {
    while (!conn.out.empty()) {
      std::vector<BYTE>& front = conn.out.front();
      // MSG_NOSIGNAL turns a write to a closed connection into an error here. Without it the
      // process would get SIGPIPE, which ends it by default.
      ssize_t sent = send(conn.fd, front.data() + conn.outOffset, front.size() - conn.outOffset, MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) conn.dead = true;
        return;
      }
      conn.outOffset += static_cast<std::size_t>(sent);
      conn.outBytes -= static_cast<std::size_t>(sent);
      // Moves with every bit of progress, so CheckTimes sees a slow but reading peer as alive and
      // only a stalled one as silent.
      conn.lastSent = SteadyClock::now();
      if (conn.outOffset < front.size()) return;
      conn.out.pop_front();
      conn.outOffset = 0;
    }
    if (conn.closeWhenSent) conn.dead = true;
  }

  void CheckTimes() {
    TimePoint now = SteadyClock::now();
    for (auto& conn : conns_) {
      if (conn->dead) continue;
      if (!conn->welcomed) {
        // A joining client times its own wait (Open, or its caller's polls with DPOPEN_RETURNSTATUS).
        if (host_ && now - conn->opened > milliseconds(tuning_.handshakeMs)) conn->dead = true;
        continue;
      }
      // Silent, or not reading what it is sent.
      if (now - conn->lastHeard > milliseconds(tuning_.silenceMs) ||
          (conn->outBytes && now - conn->lastSent > milliseconds(tuning_.silenceMs))) {
        conn->dead = true;
        continue;
      }
      // A heartbeat is needed only when no other traffic proves this side alive. It also keeps
      // lastSent recent on a quiet connection, so a frame queued after a long pause is not
      // mistaken for a stalled one. None is sent while stopping, when the sending side may already
      // be shut.
      if (!stopping_ && !conn->outBytes && now - conn->lastSent > milliseconds(tuning_.heartbeatMs))
        Queue(*conn, MakeFrame(kHeartbeat, 0, 0, nullptr, 0));
      if (conn->outBytes) WriteTo(*conn);
    }
  }

  // Ends the connections marked dead: the players they carried are destroyed for everyone.
  void ReapDead() {
    // The index moves only past a live connection; after an erase the next one has slid into the
    // same position.
    for (std::size_t i = 0; i < conns_.size();) {
      Connection& conn = *conns_[i];
      if (!conn.dead) {
        ++i;
        continue;
      }
      close(conn.fd);
      // Taken out of the list but kept alive until the end of this round: the notices about its
      // player must go to the remaining connections only, yet still need its id.
      std::unique_ptr<Connection> gone = std::move(conns_[i]);
      conns_.erase(conns_.begin() + static_cast<std::ptrdiff_t>(i));
      if (host_) {
        if (gone->hasPlayer) RemoveClientPlayer(*gone);
      } else if (state_ == State::Connecting) {
        state_ = State::Failed;
        // Keeps a refusal reason the host sent before the connection ended.
        if (joinResult_ == DPERR_CONNECTING) joinResult_ = DPERR_NOCONNECTION;
        changed_.notify_all();
      } else if (state_ == State::Open) {
        LoseSession();
      }
    }
  }

  void LoseSession() {
    // The game first hears that the host's player is gone, if it knew one, and then that the
    // session is lost. The other remote players leave the table without messages; the local one
    // stays, so the game can still list and destroy it.
    state_ = State::Lost;
    if (players_.count(DPID_SERVERPLAYER)) DeliverDestroyed(DPID_SERVERPLAYER);
    for (auto it = players_.begin(); it != players_.end();) it = it->first == localId_ ? std::next(it) : players_.erase(it);
    DPMSG_SESSIONLOST lost{DPSYS_SESSIONLOST};
    DeliverSystem(&lost, sizeof lost);
  }

  // Serves both a client that destroys its player and one whose connection ended. The flags are
  // read before DeliverDestroyed erases the entry, and the count is taken after it, so the notice
  // describes the player but no longer counts it.
  void RemoveClientPlayer(Connection& conn) {
    conn.hasPlayer = false;
    PlayerDestroyedRecord record{conn.id, 0, 0};
    auto found = players_.find(conn.id);
    if (found != players_.end()) record.flags = found->second.flags;
    DeliverDestroyed(conn.id);
    record.currentPlayers = CurrentPlayers();
    for (auto& other : conns_)
      if (other.get() != &conn && other->welcomed && !other->dead) Queue(*other, MakeFrame(kPlayerDestroyed, record));
  }

  // --- local delivery ---

  void Deliver(DPID from, const void* bytes, std::size_t size) {
    // Player data needs a receiver. System messages are different and are kept even without a
    // local player.
    if (localId_ == DPID_UNKNOWN) return;
    auto* data = static_cast<const BYTE*>(bytes);
    // The receiver stored is the local player even for a broadcast, so the game cannot tell from
    // it whether the message went to everyone.
    inbox_.push_back({from, localId_, size ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>()});
    inboxBytesFrom_[from] += size;
    inboxBytes_ += size;
    delivered_ = true;
  }

  void DeliverSystem(const void* bytes, std::size_t size) {
    auto* data = static_cast<const BYTE*>(bytes);
    // Without a local player the receiver is recorded as 0, and the message waits for the player
    // to be created.
    inbox_.push_back({DPID_SYSMSG, localId_ == DPID_UNKNOWN ? 0 : localId_, std::vector<BYTE>(data, data + size)});
    inboxBytes_ += size;
    delivered_ = true;
  }

  void DeliverCreated(const PlayerCreatedRecord& record) {
    DPMSG_CREATEPLAYERORGROUP message{};
    message.dwType = DPSYS_CREATEPLAYERORGROUP;
    message.dwPlayerType = DPPLAYERTYPE_PLAYER;
    message.dpId = record.id;
    message.dwCurrentPlayers = record.currentPlayers;
    message.dwFlags = record.flags;
    std::memcpy(message.shortName, record.shortName, sizeof message.shortName);
    std::memcpy(message.longName, record.longName, sizeof message.longName);
    DeliverSystem(&message, sizeof message);
  }

  // The player leaves the table; its destroyed message carries the data this machine set for it.
  void DeliverDestroyed(DPID id) {
    auto found = players_.find(id);
    // Only a player in the table can be destroyed, so each one raises a single message even if two
    // paths report its end.
    if (found == players_.end()) return;
    DPMSG_DESTROYPLAYERORGROUP message{};
    message.dwType = DPSYS_DESTROYPLAYERORGROUP;
    message.dwPlayerType = DPPLAYERTYPE_PLAYER;
    message.dpId = id;
    message.dwFlags = found->second.flags;
    message.dwLocalDataSize = static_cast<DWORD>(found->second.localData.size());
    if (!found->second.localData.empty())
      std::memcpy(message.localData, found->second.localData.data(), found->second.localData.size());
    players_.erase(found);
    DeliverSystem(&message, sizeof message);
  }

  // --- helpers, all under the lock ---

  PlayerCreatedRecord CreatedRecord(DPID id, BYTE announce) {
    // Throws for an id that is not in the table, so callers must add the player first.
    const Player& player = players_.at(id);
    PlayerCreatedRecord record{};
    record.id = id;
    record.flags = player.flags;
    record.currentPlayers = CurrentPlayers();
    record.announce = announce;
    WriteWireName(record.shortName, player.shortName);
    WriteWireName(record.longName, player.longName);
    return record;
  }

  // The host counts its own table. A client keeps the number the host last sent, adjusted when it
  // creates or destroys its own player, because the host does not echo that back to it.
  DWORD CurrentPlayers() const { return host_ ? static_cast<DWORD>(players_.size()) : currentPlayers_; }

  // The host's machine and every client let in.
  DWORD JoinedMachines() const {
    DWORD count = 1;
    for (auto& conn : conns_) count += conn->welcomed && !conn->dead;
    return count;
  }

  // Reading from a peer waits while what it sent is still queued beyond the limit: at this machine
  // for the game, or at the host for another peer.
  bool MayRead(const Connection& conn) const {
    // A client has one source, so its whole inbox counts, system messages included. The limit is
    // looked at once a pass, so one pass of reading can overshoot it.
    if (!host_) return inboxBytes_ <= tuning_.queueLimit;
    auto queued = inboxBytesFrom_.find(conn.id);
    if (queued != inboxBytesFrom_.end() && queued->second > tuning_.queueLimit) return false;
    // What this peer sends may be meant for any of the others, so one slow receiver holds back all
    // the peers but itself. It must still be read, or its own heartbeats would go unheard.
    for (auto& other : conns_)
      if (other.get() != &conn && other->outBytes > tuning_.queueLimit) return false;
    return true;
  }

  // Only appends; nothing is sent and the thread is not woken. A caller outside the thread has to
  // call Wake once it has queued its frames.
  void Queue(Connection& conn, std::vector<BYTE> frame) {
    conn.outBytes += frame.size();
    conn.out.push_back(std::move(frame));
  }

  // A frame for an idle connection goes out at once, as far as the socket takes it without
  // waiting; the connection thread sends the rest.
  void QueueAndSend(Connection& conn, std::vector<BYTE> frame) {
    // If bytes were already waiting, the socket was full or the thread is about to write, so
    // another attempt here would gain nothing. The frame takes its place at the end of the queue.
    bool idle = conn.outBytes == 0;
    Queue(conn, std::move(frame));
    if (idle && !conn.connecting && !conn.dead) WriteTo(conn);
    if (conn.outBytes || conn.dead) Wake();
  }

  bool AllSent() const {
    // Connections that are dead or not yet connected cannot send, so waiting for their queues
    // would only use up the flush time.
    for (auto& conn : conns_)
      if (conn->outBytes && !conn->dead && !conn->connecting) return false;
    return true;
  }

  // Closing: once everything is sent (or the time is up) each connection is shut for sending, and
  // the thread reads on until the peer closes as well. Closing with unread data would reset the
  // connection, and a reset can lose at the peer what was sent before it.
  bool Closed() {
    // With a flush time of 500 ms, sending may go on until 500 ms after Close. Then the
    // connections are shut even if something is unsent, and at 1500 ms the thread stops whatever
    // the peers do.
    TimePoint now = SteadyClock::now();
    if (now >= flushUntil_ + kLinger) return true;
    if (!AllSent() && now < flushUntil_) return false;
    bool open = false;
    for (auto& conn : conns_) {
      if (conn->dead) continue;
      if (!conn->finished && !conn->connecting) shutdown(conn->fd, SHUT_WR);
      // Remembers that the shutdown was done, as this runs on every pass until the peers have
      // closed. A connection still being set up is not waited for.
      conn->finished = true;
      open = open || !conn->connecting;
    }
    return !open;
  }

  void Wake() {
    // There is no descriptor before the thread has been started or after everything was closed,
    // and then nobody to wake.
    if (wakeFd_ < 0) return;
    std::uint64_t one = 1;
    ssize_t written = write(wakeFd_, &one, sizeof one);
    (void)written;  // a full counter wakes the thread all the same
  }

  // Needs the thread joined or not started, since it closes descriptors the thread would be
  // polling. Setting them to -1 makes a second call harmless and prevents closing a number the
  // system has since reused. Unread messages are lost, together with their counts.
  void CloseAllSockets() {
    for (auto& conn : conns_) close(conn->fd);
    conns_.clear();
    if (listenFd_ >= 0) close(listenFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
    inbox_.clear();
    inboxBytes_ = 0;
    inboxBytesFrom_.clear();
  }

  const SessionTuning tuning_;
  // Guards every member below it. The tuning needs no lock, as it does not change after
  // construction.
  std::mutex mutex_;
  std::condition_variable changed_;  // the join's state
  std::thread thread_;

  bool connectionSet_ = false;
  std::string address_;
  WORD port_ = 0;
  State state_ = State::Idle;
  HRESULT joinResult_ = DPERR_CONNECTING;
  TimePoint lastStatusPoll_;
  bool host_ = false;
  // Set once by Close and not reset. From then on Send is refused, no client is accepted and the
  // thread works toward its exit.
  bool stopping_ = false;
  TimePoint flushUntil_;
  int listenFd_ = -1;
  TimePoint acceptResumes_;        // the listener is polled again from then
  milliseconds acceptPause_{0};    // the last pause, doubled while accepting fails
  int wakeFd_ = -1;
  WORD listenPort_ = 0;
  bool countedOpen_ = false;  // in the process's open sessions

  DWORD sessionFlags_ = 0;
  GUID instance_{};
  GUID application_{};
  DWORD maxPlayers_ = 0;
  DWORD currentPlayers_ = 0;  // client: as the host last told
  DWORD awaitedPlayers_ = 0;  // client: players the welcome announced, not yet received
  std::string sessionName_;

  DPID localId_ = DPID_UNKNOWN;
  // Client: set by the welcome and kept for the life of the connection. It becomes localId_ while
  // a player exists.
  DPID assignedId_ = DPID_UNKNOWN;
  HANDLE event_ = nullptr;
  bool delivered_ = false;  // the connection thread put messages in the inbox since it last set event_
  DPID nextId_ = 2;
  std::map<DPID, Player> players_;
  // Held by pointer, so references to a connection survive when the list grows or loses another
  // entry.
  std::vector<std::unique_ptr<Connection>> conns_;
  std::deque<Message> inbox_;
  // Bytes of unread player data by sender. Deliver adds, Receive subtracts, and the host uses it
  // to stop reading from the one peer the game is behind on.
  std::map<DPID, std::size_t> inboxBytesFrom_;
  std::size_t inboxBytes_ = 0;
  bool throttled_ = false;  // a peer is not read this pass
};

}  // namespace
}  // namespace platform::session

// Returns fixed text that the caller must not free. Results without an entry here are described as
// failed.
const char* DescribeSessionResult(HRESULT result) {
  switch (result) {
    case DP_OK: return "success";
    case DPERR_CONNECTING: return "still connecting";
    case DPERR_USERCANCEL: return "cancelled";
    case DPERR_NOTLOBBIED: return "not started by a lobby";
    case DPERR_NOCONNECTION: return "the host cannot be reached";
    case DPERR_SESSIONLOST: return "the session was lost";
    case DPERR_NONEWPLAYERS: return "the session takes no new players";
    case DPERR_SESSIONFULL: return "the session is full";
    case DPERR_WRONGAPPLICATION: return "the session belongs to another program";
    case DPERR_WRONGVERSION: return "the host speaks another protocol version";
    case DPERR_CANTBIND: return "the address or port cannot be listened on";
    case DPERR_INVALIDPARAMS: return "invalid settings";
    default: return "failed";
  }
}

namespace {
// Guards the process-wide defaults, which may be read and replaced from different threads.
std::mutex g_tuningLock;
SessionTuning g_defaultTuning;
}  // namespace

SessionTuning GetDefaultSessionTuning() {
  // The copy to return is made while the lock is held, so a caller cannot see half of an update.
  std::lock_guard lock(g_tuningLock);
  return g_defaultTuning;
}

// Affects only later reads of the defaults. A session keeps its own constant copy, so those
// already created go on with their old values.
void SetDefaultSessionTuning(const SessionTuning& tuning) {
  std::lock_guard lock(g_tuningLock);
  g_defaultTuning = tuning;
}

// The session it returns is idle: it has no thread or socket until InitializeConnection and then
// Open succeed. Destroying it closes it, which can take as long as the flush and linger times.
std::unique_ptr<PlaySession> CreatePlaySession(const SessionTuning& tuning) {
  return std::make_unique<platform::session::Session>(tuning);
}
