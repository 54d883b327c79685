// The network message set: the wire image of every message the machines of a network game
// exchange (little-endian, packed, each beginning with its id), and the table that every received
// message passes before anything is done with it: its least length, the roles that take it, who
// may send it, the sender's own slot where it names one, and the range of every index it carries.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/orders.h"
#include "model/records.h"
#include "win/types.h"

static_assert(std::endian::native == std::endian::little, "the wire images are little-endian");

// Message ids; also the codes of the notifications to the frame (15 and 26 are codes only).
enum TVCMSG : u32 {
  TVCMSG_SETSLOTID = 1,
  TVCMSG_SETSLOTDATA = 2,
  TVCMSG_REJECTPLAYER = 3,
  TVCMSG_NEXTMAPSELECT = 4,
  TVCMSG_NEXTGAMESETTING = 5,
  TVCMSG_GAMESETTING_PLAYER = 6,
  TVCMSG_GAMESETTING_GAME = 7,
  TVCMSG_GAMESETTING_DONE = 8,
  TVCMSG_GAMESETTING_NEXT = 9,
  TVCMSG_ARRANGE_END = 10,
  TVCMSG_GAME_START = 11,
  TVCMSG_CHATDATA = 12,
  TVCMSG_FILETRANSFER_HEADER = 13,
  TVCMSG_FILETRANSFER_DATA = 14,
  TVCMSG_APP_FILETRANSFER = 15,
  TVCMSG_RECEIVE_OK = 16,
  TVCMSG_DISCCONECT = 17,
  TVCMSG_GAME_FROM_SERVER = 18,
  TVCMSG_GAME_FROM_CLIENT = 19,
  TVCMSG_SEND_REPLY = 20,
  TVCMSG_RECEIVE_REPLY = 21,
  TVCMSG_YOUR_TURN = 22,
  TVCMSG_ITS_MINE = 23,
  TVCMSG_REQUEST_SEND_ORDER = 24,
  TVCMSG_EXECUTE_THINK_END = 25,
  TVCMSG_SESSION_LOST = 26,
  TVCMSG_VOTE = 27,
  TVCMSG_VOTE_RESULT = 28,
  TVCMSG_BUSY = 29,
  TVCMSG_HOST_VALUE = 30,
  TVCMSG_MAP_REDRAW = 31,
  TVCMSG_VERSION = 32,
  TVCMSG_ECHO = 33,
  TVCMSG_ECHO_REPLY = 34,
  TVCMSG_TURN_NOTICE = 35,
  TVCMSG_TURN_REQUEST = 36,
  TVCMSG_RESERVED37 = 37,
  TVCMSG_ACTION_SYNC = 38,
  TVCMSG_ACTION_SYNC_REQUEST = 39,
  TVCMSG_PRODUCTION = 40,
  TVCMSG_PRODUCTION_REQUEST = 41,
  TVCMSG_UNIT_ACTION = 42,
  TVCMSG_LABEL = 43,
  TVCMSG_LABEL_REQUEST = 44,
};
inline constexpr u32 TVCMSG_LAST = TVCMSG_LABEL_REQUEST;

enum NET_ROLE : u32 { NET_ROLE_NONE = 0, NET_ROLE_HOST = 1, NET_ROLE_CLIENT = 2 };

// The five player slots; 0 is the host's.
inline constexpr int NET_SLOT_COUNT = 5;
inline constexpr u32 NET_NO_SLOT = 0xFFFFFFFFu;
inline constexpr std::size_t NET_NAME_SIZE = 18;     // a slot's name field: 16 bytes of text at most
inline constexpr std::size_t NET_NAME_LENGTH = 16;
inline constexpr std::size_t NET_VERSION_SIZE = 16;  // a version text: 15 bytes at most

// Data kinds of a file transfer.
// Kind 5 is the diagnostics' test file, taken only whole and only at its own size.
enum : u16 { NETDATA_MAP = 1, NETDATA_GAME_START = 2, NETDATA_TURN_TOKEN = 3, NETDATA_GAME = 4, NETDATA_TEST = 5,
             NETDATA_LAST = NETDATA_TEST };
inline constexpr u32 NET_TEST_FILE_SIZE = 102400;

#pragma pack(push, 1)

// 1: host to a newcomer.
struct TvcSlotIdMessage {
  u32 id;
  u32 slot;
};
// 2: host to all, after every change of the slot table. A message of another length carries
// no version texts the receiver can use.
struct TvcSlotDataMessage {
  u32 id;
  u32 state[NET_SLOT_COUNT];  // 0 free, 1 occupied
  char name[NET_SLOT_COUNT][NET_NAME_SIZE];
  char version[NET_SLOT_COUNT][NET_VERSION_SIZE];
};
inline constexpr DWORD SLOTDATA_NAMES_END = 4 + 4 * NET_SLOT_COUNT + NET_SLOT_COUNT * NET_NAME_SIZE;  // 114
// 3, and every message that is its id and a reserved word.
struct TvcReservedMessage {
  u32 id;
  u32 reserved;
};
// 4, 5, 11, 31: the id alone.
struct TvcIdMessage {
  u32 id;
};

struct NetPlayerSetting {
  u32 slot;
  u32 nation;  // 1..9; 0 none
  u32 funds;
  u32 index;
  u32 alliance;
  u32 country;
  u8 unread[76];
  char name[16];  // the nation's name, as the nation record holds it
};

// The game part of the set-up. Each per-nation array of the first block has four entries, for
// nations 1 to 4 (the four rows of the set-up); nations 5 to 9 have theirs in the block's spare
// bytes from +100. The accessors below take a nation 1..9.
struct NetGamePart {
  u32 turnLimit;
  u32 secondOption;
  u32 optionSwitch;
  u32 radioState;
  u32 fog;
  u32 controller[4];
  u32 alliance[4];
  u32 indexWord[4];
  u32 word22[4];
  u32 country[4];
  u32 controllerHigh[5];
  u32 allianceHigh[5];
  u32 indexWordHigh[5];
  u32 word22High[5];
  u32 countryHigh[5];
  char nameHigh[5][16];
  u8 reserved[60];
  char name[4][16];
};

struct NetGameSetting {
  u32 currentSlot;  // the slot whose player is choosing, 65535 after the last
  NetPlayerSetting player[NET_SLOT_COUNT];
  NetGamePart game;
};

// 7: host to all.
struct TvcGameSettingGameMessage {
  u32 id;
  NetGameSetting setting;
};
// 8: client to host.
struct TvcGameSettingDoneMessage {
  u32 id;
  NetPlayerSetting player;
};
// 9: host to all.
struct TvcGameSettingNextMessage {
  u32 id;
  u32 reserved;
  NetGameSetting setting;
  u32 value;  // the host's calendar time in seconds
};
// 10, 17, 25: the sender's (for 17 the departing player's) slot.
struct TvcSlotMessage {
  u32 id;
  u32 slot;
};
// 12: any to all.
inline constexpr std::size_t CHAT_TEXT_SIZE = 85;
struct TvcChatMessage {
  u32 id;
  u16 recipients;  // bit i: nation colour i
  u16 slot;
  char text[CHAT_TEXT_SIZE];
};
// 13.
struct TvcFileHeaderMessage {
  u32 id;
  u32 slot;
  u16 subValue;
  u16 kind;  // NETDATA_
  u32 totalSize;
  u32 blockLength;
  u32 blockCount;
  u32 reply;
  char name[33];
};
// 14: the header of a block; its data follow.
struct TvcFileDataMessage {
  u32 id;
  u32 zero;
  u32 index;
  u32 length;
};
// 16: client to host.
inline constexpr u32 RECEIVE_COMPLETE = 0xFFFF;
struct TvcReceiveOkMessage {
  u32 id;
  u32 slot;
  u32 blocksLeft;  // RECEIVE_COMPLETE when the transfer is complete
  u32 kind;
};
// 18: host to all; the data follow.
struct TvcGameFromServerMessage {
  u32 id;
  u32 size;
  u32 kind;
};
// 19: client to host; the data follow.
struct TvcGameFromClientMessage {
  u32 id;
  u32 slot;
  u32 size;
  u32 kind;
};
// 22, 23, 33, 34: a slot and two values.
struct TvcSlotValuesMessage {
  u32 id;
  u32 slot;
  u32 first;
  u32 second;
};
// 24.
struct TvcRequestSendOrderMessage {
  u32 id;
  u32 unread[3];
};
// 27: client to host.
struct TvcVoteMessage {
  u32 id;
  u32 slot;
  u32 vote;
};
// 28: host to all.
struct TvcVoteResultMessage {
  u32 id;
  u32 result;
  u32 votes[NET_SLOT_COUNT];
};
// 29: client to host.
struct TvcBusyMessage {
  u32 id;
  u32 slot;
  u32 selector;
  u32 on;
};
// 30.
struct TvcHostValueMessage {
  u32 id;
  u32 value;  // 16 bits
};
// 32: client to host.
struct TvcVersionMessage {
  u32 id;
  u32 slot;
  char text[NET_VERSION_SIZE];
};
// 35: host to all. Turn word: bits 0..3 the nation, 4..7 a nation that just fell (or 0), 16..23
// the phase, 24..31 the turn (low 8 bits).
struct TvcTurnNoticeMessage {
  u32 id;
  u8 reserved[8];
  u32 turnWord;
  u32 value;  // the sender's calendar time in seconds
};
// 36: client to host. Turn word: bits 0..15 the nation word as in 35, 16..31 the phase.
struct TvcTurnRequestMessage {
  u32 id;
  u8 reserved[8];
  u32 turnWord;
};

// The wire image of the action state at the end of a party's action.
struct NetActionRecord {
  u16 selectedParty;
  u16 nation;
  u16 startX, startY;
  u16 destX, destY;
  u16 endX, endY;
  u16 moveState;  // the low byte; the high byte the weapon slot of an attack or launch (255 none)
  u16 actionMode;
  u16 targetParty;
  u16 targetNation;
  u16 targetX, targetY;
  u16 surrenderAnswer;
  u32 battleSeed;
};
// 38 host to all, 39 client to host.
struct TvcActionSyncMessage {
  u32 id;
  u8 reserved[8];
  u32 zero;
  NetActionRecord record;
};
// 40 host to all, 41 client to host; each value in the low 16 bits.
struct TvcProductionMessage {
  u32 id;
  u8 reserved[8];
  u32 zero;
  u32 site;
  u32 weapon;
  u32 nation;
};
// 42: host to all.
struct TvcUnitActionMessage {
  u32 id;
  u8 reserved[8];
  u32 zero;
  OrderRecord order;
};

// A change of the map labels.
struct NetLabelRecord {
  u16 kind;   // non-zero: a site or place label; zero: a unit label
  u16 entry;  // 0..59
  u16 index;  // the site or the unit; 65535 a place without a site, or a clear
  char text[33];
  u16 terrain;
  u16 x, y;  // 255, 255 without a position
  u8 flag;
};
// 43 host to all, 44 client to host.
struct TvcLabelMessage {
  u32 id;
  u8 reserved[8];
  u32 zero;
  NetLabelRecord record;
};

#pragma pack(pop)

static_assert(sizeof(TvcSlotIdMessage) == 8);
static_assert(sizeof(TvcSlotDataMessage) == 194);
static_assert(offsetof(TvcSlotDataMessage, name) == 24 && offsetof(TvcSlotDataMessage, version) == SLOTDATA_NAMES_END);
static_assert(sizeof(NetPlayerSetting) == 116 && offsetof(NetPlayerSetting, name) == 100);
static_assert(offsetof(NetPlayerSetting, country) == 20 && offsetof(NetPlayerSetting, unread) == 24);
static_assert(sizeof(NetGamePart) == 404);
static_assert(offsetof(NetGamePart, fog) == 16 && offsetof(NetGamePart, controller) == 20);
static_assert(offsetof(NetGamePart, alliance) == 36 && offsetof(NetGamePart, indexWord) == 52);
static_assert(offsetof(NetGamePart, word22) == 68 && offsetof(NetGamePart, country) == 84);
static_assert(offsetof(NetGamePart, controllerHigh) == 100 && offsetof(NetGamePart, countryHigh) == 180);
static_assert(offsetof(NetGamePart, nameHigh) == 200 && offsetof(NetGamePart, name) == 340);
static_assert(sizeof(NetGameSetting) == 988 && offsetof(NetGameSetting, game) == 584);
static_assert(sizeof(TvcGameSettingGameMessage) == 992 && offsetof(TvcGameSettingGameMessage, setting) == 4);
static_assert(sizeof(TvcGameSettingDoneMessage) == 120);
static_assert(sizeof(TvcGameSettingNextMessage) == 1000 && offsetof(TvcGameSettingNextMessage, value) == 996);
static_assert(sizeof(TvcChatMessage) == 93 && offsetof(TvcChatMessage, text) == 8);
static_assert(sizeof(TvcFileHeaderMessage) == 61 && offsetof(TvcFileHeaderMessage, name) == 28);
static_assert(sizeof(TvcFileDataMessage) == 16 && sizeof(TvcReceiveOkMessage) == 16);
static_assert(sizeof(TvcGameFromServerMessage) == 12 && sizeof(TvcGameFromClientMessage) == 16);
static_assert(sizeof(TvcSlotValuesMessage) == 16 && sizeof(TvcRequestSendOrderMessage) == 16);
static_assert(sizeof(TvcVoteMessage) == 12 && sizeof(TvcVoteResultMessage) == 28);
static_assert(sizeof(TvcBusyMessage) == 16 && sizeof(TvcHostValueMessage) == 8);
static_assert(sizeof(TvcVersionMessage) == 24);
static_assert(sizeof(TvcTurnNoticeMessage) == 20 && offsetof(TvcTurnNoticeMessage, turnWord) == 12);
static_assert(sizeof(TvcTurnRequestMessage) == 16);
static_assert(sizeof(NetActionRecord) == 34 && offsetof(NetActionRecord, battleSeed) == 30);
static_assert(offsetof(NetActionRecord, moveState) == 16 && offsetof(NetActionRecord, surrenderAnswer) == 28);
static_assert(sizeof(TvcActionSyncMessage) == 50 && offsetof(TvcActionSyncMessage, record) == 16);
static_assert(sizeof(TvcProductionMessage) == 28 && offsetof(TvcProductionMessage, site) == 16);
static_assert(sizeof(TvcUnitActionMessage) == 72 && offsetof(TvcUnitActionMessage, order) == 16);
static_assert(sizeof(NetLabelRecord) == 46 && offsetof(NetLabelRecord, terrain) == 39);
static_assert(offsetof(NetLabelRecord, x) == 41 && offsetof(NetLabelRecord, flag) == 45);
static_assert(sizeof(TvcLabelMessage) == 62 && offsetof(TvcLabelMessage, record) == 16);

// The per-nation fields of the game part, for a nation 1..9 (null for another).
enum NetNationField { NET_FIELD_CONTROLLER, NET_FIELD_ALLIANCE, NET_FIELD_INDEX, NET_FIELD_WORD22, NET_FIELD_COUNTRY };
u32* NetGameNationField(NetGamePart& game, NetNationField field, int nation);
const u32* NetGameNationField(const NetGamePart& game, NetNationField field, int nation);
char* NetGameNationName(NetGamePart& game, int nation);  // 16 bytes

// ---- The table ----

enum : u8 { NET_ACCEPT_HOST = 1, NET_ACCEPT_CLIENT = 2 };
// Who may send a message, as the session layer stamped it.
enum class NetSender : u8 { Host, Client, Any };

struct NetMessageRule {
  u32 id;
  const char* name;
  u16 minLength;    // the message's size, or its fixed part
  u8 accept;        // NET_ACCEPT_ bits; 0: the id is never taken
  NetSender sender;
  u8 slotOffset;    // where the sender's own slot lies (0: the message names none)
  u8 slotWidth;     // 2 or 4
  // Why the indexes of a message of at least minLength bytes are out of range, or null.
  const char* (*checkIndexes)(const BYTE* data, DWORD size);
};
// The rule of an id 1..44, or null.
const NetMessageRule* FindNetMessageRule(u32 id);

// How the receiver sees the sender of a message.
struct NetSenderView {
  NET_ROLE role = NET_ROLE_NONE;
  bool fromHost = false;      // stamped with the host's player
  u32 senderSlot = NET_NO_SLOT;  // host: the slot of the stamped player; client: 0 from the host, else unknown
  u32 ownSlot = NET_NO_SLOT;
  u32 occupied = 0;           // bit n: slot n is occupied as this machine last heard
};
// Null when the message passes the table, else the reason it is dropped.
const char* CheckNetMessage(const NetSenderView& view, const BYTE* data, DWORD size);

// A wire image read from a buffer of at least its size, whatever the buffer's alignment.
template <class T>
T ReadWire(const BYTE* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

// Whether a fixed text field holds its terminator.
bool IsTerminated(const char* text, std::size_t size);
// Copies a peer's text into out (size bytes), cut to at most limit bytes on a character boundary
// and terminated; the source is read no further than its field's size.
void CopyPeerText(char* out, std::size_t size, const char* text, std::size_t fieldSize, std::size_t limit);

// The slot table as one line: "0 name version | 1 - | ..." (a free slot is "-").
std::string DescribeSlotTable(const TvcSlotDataMessage& table);
// One line of the session's diagnostics on the standard error: "net: " and the Shift-JIS text in
// UTF-8, its control characters (in a peer's name, say) shown as '?'.
void LogNetEvent(const std::string& text);
