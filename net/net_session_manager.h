// The network session manager: the one object between the game and the support library's session
// wrappers. It owns the game's session object, the five player slots, the game set-up block and a
// receive thread. The thread takes every incoming message, checks it against the message table,
// updates the manager's own tables and hands each event to the frame as a synchronous
// UM_NET_NOTIFY (code in the low word of wParam, an extra value in the high word, lParam the data,
// valid only during the call); the frame passes it to DispatchNetNotify. Game state changes only
// on the user-interface thread. One mutex guards the tables; it is never held across a send or a
// notification.
//
// The manager exists for the whole run: the start-up creates it after the frame, calls
// SetSessionNotify and StartFromLobby, and deletes it after the message loop.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/net_messages.h"
#include "support/net_session.h"
#include "win/kernel.h"
#include "win/types.h"

enum NET_PHASE : u32 {
  NET_PHASE_NONE = 0,
  NET_PHASE_LOBBY = 1,
  NET_PHASE_MAP_SELECT = 2,
  NET_PHASE_GAME_SETTING = 3,
  NET_PHASE_GAME_STARTED = 4,
  NET_PHASE_MAP_REDRAWN = 5,  // the host announced the end of the game
};

// The slot of a departure notice that names nobody (this machine lost the host).
inline constexpr u16 NET_NOTICE_NO_SLOT = 65535;
// The notification code of a close that had to wait for the handler that asked for it; the
// high word is the close it belongs to. Never a message id.
inline constexpr u16 NET_NOTIFY_DEFERRED_CLOSE = 0xFFFF;

// The game's session: the support library's session with the hooks through which a connection
// dialog would be told the progress. No window is ever given to them, so they write nowhere.
class GameNetSession : public NetSession {
 public:
  int SetConnectStatusText(const char* text) override;
  int SetConnectStatusText2(const char* text) override;
  int SetConnectStatusText3(const char* text) override;
  int SetConnectButtonTextDisabled(const char* text) override;
  int SetConnectButtonTextEnabled(const char* text) override;
  void SetConnectStatusWindows(HWND statusText, HWND actionButton);

 private:
  HWND statusText_ = nullptr;
  HWND actionButton_ = nullptr;
};

struct NetSlot {
  u32 state = 0;  // 0 free, 1 occupied
  char name[NET_NAME_SIZE] = {};
  char version[NET_VERSION_SIZE] = {};
  DPID playerId = DPID_UNKNOWN;
  u32 leaving = 0;  // the slot's player announced its departure
};

// The transfer being received: its header, the header of the last block taken, the data so far
// and who sends it.
struct FileReceiveRecord {
  TvcFileHeaderMessage header{};
  TvcFileDataMessage lastBlock{};
  std::vector<BYTE> buffer;  // header.totalSize bytes
  u32 received = 0;          // blocks taken, in order
  DPID sender = DPID_UNKNOWN;
};

// The largest transfer a receiver takes, by kind: a packed image may be half again its size.
u32 MaxTransferSize(u16 kind);
// The sub-code of notification 15 for a transfer given up (lParam its kind): its sender sent a
// block out of order or of a wrong length, or the host an image header out of bounds.
inline constexpr u16 TRANSFER_BROKEN = 4;
inline constexpr u32 NET_DEFAULT_BLOCK = 10240;  // a block length of 128 stands for it
inline constexpr u32 NET_MAX_BLOCK = kMaxSessionMessage - sizeof(TvcFileDataMessage);

struct NetMsgRateStats {
  float current = 0;
  float minimum = 99.9f;
  float maximum = 0;
};

class NetSessionManager {
 public:
  NetSessionManager();           // NewNetSessionManager: ResetSessionManager
  virtual ~NetSessionManager();  // DeleteNetSessionManager: CloseSessionManager, the global pointer cleared
  NetSessionManager(const NetSessionManager&) = delete;
  NetSessionManager& operator=(const NetSessionManager&) = delete;

  // ---- Life of a session ----
  int ResetSessionManager();
  int StartReceiveThread();
  // Signals the thread to stop and joins it, handling what other threads send this one
  // meanwhile (a notification of this manager returns at once then). Never terminates it.
  int StopReceiveThread();
  // Stops the thread, closes the session (the peers see this machine's player vanish) and resets.
  // Asked from inside the handler of one of the thread's notifications, the thread cannot be
  // joined until the handler returns: the manager is marked closing, the thread stops after that
  // notification and posts a deferred close, which finishes the close.
  void CloseSessionManager();
  // The frame and the message number of the notifications.
  void SetSessionNotify(HWND window, UINT message);
  // Sends the notification synchronously; 0 without a window or message, or while closing.
  LRESULT NotifyMainWindow(u16 code, u16 extra, LPARAM lParam);
  LRESULT NotifyMainWindowRaw(WPARAM wParam, LPARAM lParam);
  // The frame's handling of UM_NET_NOTIFY (net_notify.cpp): runs the handler of the code on the
  // user-interface thread; without a session only the manager's own code is taken. Returns 0.
  int DispatchNetNotify(WPARAM wParam, LPARAM lParam);
  // What a notification handler does first: finishes a deferred close, and answers 1 when the
  // notification is the manager's own or arrived while closing, so that the handler returns.
  int TakeInternalNotify(WPARAM wParam);

  // ---- Start from a lobby, slots, versions, departures ----
  // 1: go on (a session is open, or no lobby started the program: off-line), 0: the program ends.
  int StartFromLobby();
  void InitSlots();
  // ---- Sessions without a lobby ----
  // The session object, its events and the receive thread. 1.
  int InitSessionStandalone();
  // Hosts a session of its own (named name, else after the computer) where the session's direct
  // address says; 1 when open. Nothing while a session is open.
  int CreateHostSession(DWORD maxPlayers, const char* name);
  // Joins the session chosen in a session browser's list; 1 when joined. No browser fills such a
  // list on this system, so no join succeeds this way.
  int JoinListedSession(HWND list);
  // E_FAIL, with a text naming the player, while a slot's player has not yet told its version.
  HRESULT CheckSlotsConnected(std::string* message) const;
  // Whether the session still has the slot's player.
  int IsSlotPlayerPresent(u32 slot) const;
  HRESULT OnPlayerCreated(const DPMSG_CREATEPLAYERORGROUP& created);
  // The first free slot, or NET_NO_SLOT when all five are taken.
  u32 FindFreeSlot() const;
  int CountPlayers() const;
  // The next occupied slot after slot (NET_NO_SLOT for none, and after slot 4).
  u32 NextOccupiedSlot(u32 slot) const;
  HRESULT SendRejectPlayer(DPID id);
  // The slot table to all; on success the host's own user interface gets it too.
  HRESULT SendSlotData();
  // Once per session: a client tells the host its version text; the host keeps its own.
  HRESULT SendVersionAnnounce();
  void OnVersionAnnounce(u32 slot, const char* text);
  void FreeSlot(u32 slot);
  void OnPlayerDestroyed(const DPMSG_DESTROYPLAYERORGROUP& destroyed);
  // This machine leaves: the departure to the host (a client in the lobby) or to all, then the
  // session closes. On a failed send the session stays and the result is returned.
  HRESULT SendDisconnect();
  HRESULT LeaveNetworkGame() { return SendDisconnect(); }
  // When the map view is destroyed: leaves a network game.
  void CloseNetworkSession();
  // Clears the nation of a departed slot's player record.
  void ClearPlayerSide(u32 slot);
  void ClearPeerLeftInGame();
  // The host's collection of step ends (the set-up protocol's); 65534 when a player left.
  void CollectThinkEnd(u16 slot);
  HRESULT SendRequestSendOrder();
  // The host's vote collection (five entries).
  void GetVotes(u32* votes) const;
  void SetVotes(const u32* votes);

  // ---- Senders: 0, E_FAIL without a local player, while closing or on the wrong role, or the
  // send's result. ----
  HRESULT SendNextMapSelect();
  HRESULT SendNextGameSetting();
  HRESULT SendGameSettingGame();
  HRESULT SetGameSettingAndSend(const NetPlayerSetting& player, const NetGamePart& game);
  HRESULT SendGameSettingDone(const NetPlayerSetting& player);
  HRESULT SendGameSettingNext(const NetGameSetting& setting, u32 value);
  HRESULT SendArrangeEnd();
  HRESULT SendGameStart();
  HRESULT SendChat(u16 recipients, const char* text, int withName);
  HRESULT SendReceiveOk(u32 blocksLeft, u32 unsent, u32 kind);
  HRESULT SendGameFromServer(u32 size, u32 kind, const void* data);
  HRESULT SendGameFromClient(u32 size, u32 kind, const void* data);
  HRESULT SendYourTurn(u32 slot, u32 first, u32 second);
  HRESULT SendItsMine(u32 first, u32 second);
  HRESULT SendThinkEnd();
  HRESULT SendVote(u32 vote);
  HRESULT SendVoteResult(u32 result);
  HRESULT SendBusyFlag(u32 selector, u32 on);
  HRESULT SendHostValue(u16 value);
  HRESULT SendMapRedraw();
  HRESULT SendEcho(u32 slot, u32 first, u32 second);
  HRESULT SendEchoReply(u32 first, u32 second);
  HRESULT SendTurnNotice(u16 nationWord, u16 phase, u16 turn, u32 value);
  HRESULT SendTurnRequest(u16 nationWord, u16 phase);
  HRESULT SendActionSync(const NetActionRecord& record);
  HRESULT SendActionSyncRequest(const NetActionRecord& record);
  HRESULT SendProduction(u16 nation, u16 site, u16 weapon);
  HRESULT SendProductionRequest(u16 nation, u16 site, u16 weapon);
  HRESULT BroadcastUnitAction(const OrderRecord& order);
  HRESULT SendMapLabel(const NetLabelRecord& record);
  HRESULT SendMapLabelRequest(const NetLabelRecord& record);
  // ---- File transfer ----
  // A header and the numbered blocks of data to a player (DPID_ALLPLAYERS or DPID_SERVERPLAYER),
  // 10 ms apart. On the host the guests' receipts of the earlier transfer are forgotten and this
  // kind's are counted. 0, E_FAIL (no local player, no data or nothing to send), E_OUTOFMEMORY, or
  // the send's result.
  HRESULT SendFile(DPID to, const char* name, const void* data, u32 size, u16 kind, u16 subValue, u32 blockLength,
                   u32 reply);
  HRESULT SendDataToAll(const char* name, const void* data, u32 size, u16 kind, u16 subValue, u32 blockLength,
                        u32 reply) {
    return SendFile(DPID_ALLPLAYERS, name, data, size, kind, subValue, blockLength, reply);
  }
  HRESULT SendDataToHost(const char* name, const void* data, u32 size, u16 kind, u16 subValue, u32 blockLength,
                         u32 reply) {
    return SendFile(DPID_SERVERPLAYER, name, data, size, kind, subValue, blockLength, reply);
  }
  // Forgets the transfer being received.
  void FreeReceiveRecord();
  // The transfer being received (read during its notifications); 0 or empty without one.
  u32 GetMsgDataSize() const;
  // The data, valid until the record is freed (user-interface thread, during notification 15).
  const BYTE* GetMsgData() const;
  u32 GetMsgTotalLength() const;  // block count
  u16 GetMsgDataKind() const;
  u32 GetMsgExtraWord() const;  // the index of the last block
  u32 GetMsgBlockLength() const;
  std::string GetMsgName() const;
  u32 GetMsgLastBlockLength() const;
  u32 GetMsgSenderSlot() const;
  // Host: the rank in which a guest completed the current transfer (0 not yet), and the blocks it
  // still missed when it last reported.
  u32 GetReceiveOrder(u32 slot) const;
  u32 GetReceiveProgress(u32 slot) const;
  int IsSending() const { return sending_.load() ? 1 : 0; }

  // One message to a player (DPID_ALLPLAYERS, DPID_SERVERPLAYER or a slot's player).
  HRESULT SendToPlayer(DPID to, const void* data, DWORD size);

  // ---- Accessors ----
  NetGameSetting* GetGameSettingBlock() { return &gameSetting_; }
  u32 GetOwnSlot() const;
  int IsSessionHost() const;
  u32 GetSessionHostFlag() const;
  int IsLobbyLaunched() const;
  u32 GetSessionState() const;
  // The nation word of the own slot's player record; 0 before the slot is known.
  u32 GetSessionSlotValue() const;
  HRESULT GetLastSendResult() const;
  NetWrapper* GetNetWrapper() const;
  NetPlayer* GetNetPlayer() const;
  NET_ROLE GetRole() const;
  NetSlot GetSlot(u32 slot) const;
  // The second value of each slot's last echo reply; cleared with the session.
  u32 GetEchoValue(u32 slot) const;
  void ClearEchoValues();
  u32 GetPeerLeftInGame() const;
  u32 IsAcceptingNewcomers() const;
  HWND GetNotifyWindow() const;
  // The session object (user-interface thread), or null.
  GameNetSession* GetGameNetSession() { return session_.get(); }
  NetMsgRateStats GetMsgRateStats() const;
  // Messages the table refused since the manager was made.
  u32 GetDroppedMessageCount() const { return dropped_.load(); }
  // The version text this machine announces: "KZ2-V" and the program's file version.
  const char* GetVersionText() const { return versionText_; }

 private:
  // The session object and its events, and this machine's version text.
  void MakeSessionObjects();
  static DWORD SessionReceiveThread(LPVOID manager);
  HRESULT ReceiveMessages();
  // A notification that ends the handling of its message. When no other message is queued, the
  // thread waits for the next one (or the stop) in the same sleep as for the answer.
  LRESULT NotifyLast(u16 code, u16 extra, LPARAM lParam);
  void HandleSystemMessage(const BYTE* data, DWORD size);
  void HandleAppMessage(DPID from, const BYTE* data, DWORD size);
  void OnSlotData(const BYTE* data, DWORD size);
  void OnFileHeader(DPID from, const BYTE* data, DWORD size);
  void OnFileData(DPID from, const BYTE* data, DWORD size);
  void OnReceiveOk(const BYTE* data, DWORD size);
  void OnDisconnectMessage(u32 slot);
  void Drop(DPID from, const BYTE* data, DWORD size, const char* reason);
  void CountReceivedMessage();
  // The deferred half of a close (the generation names the close it belongs to).
  void FinishDeferredClose(u16 generation);
  // The close itself: the thread joined, the session closed, the manager reset.
  void FinishClose();
  bool OnReceiveThread() const;
  bool OnNotifyThread() const;
  // Under the lock.
  void FreeSlotLocked(u32 slot);
  u32 SlotOfPlayerLocked(DPID id) const;
  u32 OccupiedMaskLocked() const;
  HRESULT SendToHost(const void* data, DWORD size) { return SendToPlayer(DPID_SERVERPLAYER, data, size); }
  HRESULT SendToAll(const void* data, DWORD size) { return SendToPlayer(DPID_ALLPLAYERS, data, size); }
  bool IsRole(NET_ROLE role) const;

  mutable std::mutex mutex_;
  HWND notifyWindow_ = nullptr;
  UINT notifyMessage_ = 0;
  u32 replyWanted_ = 0;
  u32 peerLeftInGame_ = 0;
  u32 slotsInitialised_ = 0;
  u32 hostFlag_ = 0;
  u32 lobbyLaunched_ = 0;
  u32 versionSent_ = 0;
  u32 acceptingNewcomers_ = 0;
  NET_ROLE role_ = NET_ROLE_NONE;
  NetWrapper* wrapper_ = nullptr;  // owned by the session
  NetPlayer* player_ = nullptr;    // owned by the session
  std::unique_ptr<GameNetSession> session_;
  NetSlot slots_[NET_SLOT_COUNT];
  u32 echoValue_[NET_SLOT_COUNT] = {};
  u32 votes_[NET_SLOT_COUNT] = {};  // the set-up protocol's vote collection
  NetGameSetting gameSetting_{};
  TvcSlotDataMessage slotDataCopy_{};  // the last table a client received, as notified
  std::unique_ptr<FileReceiveRecord> receive_;
  u32 receiveOrder_[NET_SLOT_COUNT] = {};
  u32 receiveProgress_[NET_SLOT_COUNT] = {};
  u16 countedKind_ = 0;  // host: the kind of the transfer whose receipts it counts, 0 none
  std::atomic<u32> sending_{0};
  u32 maxPlayers_ = 0;
  u32 ownSlot_ = NET_NO_SLOT;
  NET_PHASE phase_ = NET_PHASE_NONE;
  char versionText_[NET_VERSION_SIZE] = {};

  HANDLE thread_ = nullptr;
  HANDLE stopEvent_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE receiveEvent_ = nullptr;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> closing_{false};
  std::atomic<bool> threadNotifying_{false};
  std::atomic<bool> deferredClose_{false};
  // The receive thread's own: whether the message it handles is the last one queued, and what
  // NotifyLast's wait for the next pass returned (WAIT_TIMEOUT: it did not wait).
  bool lastOfPass_ = false;
  DWORD passWake_ = WAIT_TIMEOUT;
  std::atomic<u16> closeGeneration_{0};
  std::atomic<u32> dropped_{0};

  // Receive rate: messages in the current two-second window.
  u32 rateCount_ = 0;
  DWORD rateWindowEnd_ = 0;
  NetMsgRateStats rate_;
};

NetSessionManager* NewNetSessionManager();
// The one manager, or null before it is made.
NetSessionManager* GetSession();
// 1 once a lobby session was opened (0 before the manager exists).
int IsSessionStarted();
// The 0-based nation of a slot's player in the game setting; 255 off-line, for a slot out of range
// or a player without a nation.
u16 GetNetPlayerNation(u32 slot);
