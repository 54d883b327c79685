// The message table and the checks of the indexes each message carries.
#include "net/net_messages.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "win/text.h"

namespace {

// Judges a received network message before its contents are used, answering null to accept it or a
// fixed text saying why it is dropped. CheckNetMessage drives the work: it finds the rule for the
// message's id, tests length, role, sender and slot in that order, then calls the rule's own check
// on the remaining values. Those checks read whole structs without testing for a short message, so
// they rely on the length test having passed. The rest gives access to the split per-nation arrays
// of the set-up and turns text from other machines into bounded copies or log lines.
bool IsNation(u32 nation) { return nation >= 1 && nation <= NATION_COUNT; }
// NO_CELL passes as "no position", so code that indexes the map with an accepted coordinate must
// still test for it.
bool IsCoordinate(u32 v) { return v < MAP_SIZE || v == NO_CELL; }

const char* CheckPlayerSetting(const NetPlayerSetting& player) {
  if (player.slot >= NET_SLOT_COUNT) return "a player record names a slot out of range";
  // Zero passes here, unlike in IsNation, because a player may not have a nation yet.
  if (player.nation > NATION_COUNT) return "a player record names a nation out of range";
  return nullptr;
}

const char* CheckGameSetting(const NetGameSetting& setting) {
  // NO_INDEX is accepted because the field holds 65535 once the last player has chosen.
  if (setting.currentSlot >= NET_SLOT_COUNT && setting.currentSlot != NO_INDEX) return "the current slot is out of range";
  for (const NetPlayerSetting& player : setting.player)
    if (const char* reason = CheckPlayerSetting(player)) return reason;
  // The accessor's result is dereferenced untested: it is null only for a nation or field it
  // doesn't know, and this loop stays within 1..NATION_COUNT.
  for (int nation = 1; nation <= NATION_COUNT; ++nation)
    if (*NetGameNationField(setting.game, NET_FIELD_CONTROLLER, nation) > NATION_CTRL_NETWORK + NET_SLOT_COUNT - 1)
      return "a nation's controller is out of range";
  return nullptr;
}

const char* CheckSlotId(const BYTE* data, DWORD) {
  u32 slot = ReadWire<TvcSlotIdMessage>(data).slot;
  // Slot 0 is the host's, so a newcomer can only be given 1 to 4.
  return slot >= 1 && slot < NET_SLOT_COUNT ? nullptr : "the slot given is not a guest's";
}

const char* CheckSlotData(const BYTE* data, DWORD size) {
  for (int i = 0; i < NET_SLOT_COUNT; ++i) {
    // The states follow the 4-byte id, so slot 4's is at offset 20 and the names start at 24.
    // Reading by offset avoids copying the full struct, which a message of the shorter accepted
    // length would not fill.
    u32 state = ReadWire<u32>(data + 4 + 4 * i);
    if (state > 1) return "a slot state is out of range";
    if (!IsTerminated(reinterpret_cast<const char*>(data) + 24 + i * NET_NAME_SIZE, NET_NAME_SIZE))
      return "a player name is not terminated";
  }
  // The table admits this message from 114 bytes up, but the version texts are looked at only when
  // the length is exactly the struct's 194. With another length they stay unchecked and must not
  // be used.
  if (size == sizeof(TvcSlotDataMessage))
    for (int i = 0; i < NET_SLOT_COUNT; ++i)
      if (!IsTerminated(reinterpret_cast<const char*>(data) + SLOTDATA_NAMES_END + i * NET_VERSION_SIZE,
                        NET_VERSION_SIZE))
        return "a version text is not terminated";
  return nullptr;
}

const char* CheckGameSettingGame(const BYTE* data, DWORD) {
  return CheckGameSetting(ReadWire<TvcGameSettingGameMessage>(data).setting);
}

const char* CheckGameSettingDone(const BYTE* data, DWORD) {
  return CheckPlayerSetting(ReadWire<TvcGameSettingDoneMessage>(data).player);
}

const char* CheckGameSettingNext(const BYTE* data, DWORD) {
  return CheckGameSetting(ReadWire<TvcGameSettingNextMessage>(data).setting);
}

const char* CheckChat(const BYTE* data, DWORD) {
  return IsTerminated(reinterpret_cast<const char*>(data) + offsetof(TvcChatMessage, text), CHAT_TEXT_SIZE)
             ? nullptr
             : "the chat text is not terminated";
}

const char* CheckFileHeader(const BYTE* data, DWORD) {
  auto header = ReadWire<TvcFileHeaderMessage>(data);
  // Kind 0 is refused here, whereas CheckReceiveOk lets it through.
  if (header.kind < NETDATA_MAP || header.kind > NETDATA_LAST) return "the data kind is out of range";
  if (!IsTerminated(header.name, sizeof header.name)) return "the file name is not terminated";
  return nullptr;
}

const char* CheckFileData(const BYTE* data, DWORD size) {
  // The subtraction is unsigned and would wrap for a message under 16 bytes; the table's least
  // length rules that out. A 1040-byte message may announce up to 1024 bytes of data, and spare
  // bytes after the announced length are tolerated.
  return ReadWire<TvcFileDataMessage>(data).length <= size - sizeof(TvcFileDataMessage) ? nullptr
                                                                                     : "the block is shorter than it says";
}

const char* CheckReceiveOk(const BYTE* data, DWORD) {
  return ReadWire<TvcReceiveOkMessage>(data).kind <= NETDATA_LAST ? nullptr : "the data kind is out of range";
}

const char* CheckDisconnect(const BYTE* data, DWORD) {
  return ReadWire<TvcSlotMessage>(data).slot < NET_SLOT_COUNT ? nullptr : "the slot is out of range";
}

const char* CheckGameFromServer(const BYTE* data, DWORD size) {
  // As in CheckFileData, the least length (12 here) keeps the subtraction from wrapping.
  return ReadWire<TvcGameFromServerMessage>(data).size <= size - sizeof(TvcGameFromServerMessage)
             ? nullptr
             : "the data are shorter than the message says";
}

const char* CheckGameFromClient(const BYTE* data, DWORD size) {
  return ReadWire<TvcGameFromClientMessage>(data).size <= size - sizeof(TvcGameFromClientMessage)
             ? nullptr
             : "the data are shorter than the message says";
}

const char* CheckYourTurn(const BYTE* data, DWORD) {
  // The table gives this message no sender slot, so this is the only test its slot gets. Slot 0 is
  // valid.
  return ReadWire<TvcSlotValuesMessage>(data).slot < NET_SLOT_COUNT ? nullptr : "the slot is out of range";
}

const char* CheckVoteResult(const BYTE* data, DWORD) {
  for (u32 vote : ReadWire<TvcVoteResultMessage>(data).votes)
    if (vote > 3) return "a vote is out of range";
  return nullptr;
}

const char* CheckBusy(const BYTE* data, DWORD) {
  return ReadWire<TvcBusyMessage>(data).on <= 1 ? nullptr : "the busy state is neither on nor off";
}

const char* CheckVersion(const BYTE* data, DWORD) {
  return IsTerminated(reinterpret_cast<const char*>(data) + offsetof(TvcVersionMessage, text), NET_VERSION_SIZE)
             ? nullptr
             : "the version text is not terminated";
}

// Checks the nation word shared by the turn notice and the turn request. The low four bits must
// name a nation, while the next four may be 0 for "none fell": 0x52 is nation 2 with nation 5
// fallen. Bits 8 to 15 are not examined.
const char* CheckNationWord(u32 word) {
  if (!IsNation(word & 0xF)) return "the nation is out of range";
  if (((word >> 4) & 0xF) > NATION_COUNT) return "the fallen nation is out of range";
  return nullptr;
}

const char* CheckTurnNotice(const BYTE* data, DWORD) {
  u32 word = ReadWire<TvcTurnNoticeMessage>(data).turnWord;
  // The mask drops the turn number in the top byte. The request has no turn there, so
  // CheckTurnRequest compares all 16 upper bits with the phase limit.
  if (((word >> 16) & 0xFF) > PHASE_OVER) return "the phase is out of range";
  return CheckNationWord(word & 0xFFFF);
}

const char* CheckTurnRequest(const BYTE* data, DWORD) {
  u32 word = ReadWire<TvcTurnRequestMessage>(data).turnWord;
  if ((word >> 16) > PHASE_OVER) return "the phase is out of range";
  return CheckNationWord(word & 0xFFFF);
}

const char* CheckActionSync(const BYTE* data, DWORD) {
  NetActionRecord r = ReadWire<TvcActionSyncMessage>(data).record;
  if (r.selectedParty >= PARTY_COUNT) return "the party is out of range";
  if (!IsNation(r.nation)) return "the nation is out of range";
  // Each coordinate is judged alone, so a pair with only one half set to NO_CELL passes.
  if (!IsCoordinate(r.startX) || !IsCoordinate(r.startY) || !IsCoordinate(r.destX) || !IsCoordinate(r.destY) ||
      !IsCoordinate(r.endX) || !IsCoordinate(r.endY) || !IsCoordinate(r.targetX) || !IsCoordinate(r.targetY))
    return "a cell is off the map";
  if (r.targetParty >= PARTY_COUNT && r.targetParty != NO_INDEX) return "the target party is out of range";
  // NO_NATION itself is allowed, for an action without a target nation.
  if (r.targetNation > NO_NATION) return "the target nation is out of range";
  return nullptr;
}

const char* CheckProduction(const BYTE* data, DWORD) {
  auto m = ReadWire<TvcProductionMessage>(data);
  if (m.site >= SITE_COUNT) return "the site is out of range";
  if (m.weapon >= WEAPON_COUNT) return "the unit type is out of range";
  if (!IsNation(m.nation)) return "the nation is out of range";
  return nullptr;
}

const char* CheckUnitAction(const BYTE* data, DWORD) {
  OrderRecord order = ReadWire<TvcUnitActionMessage>(data).order;
  if (order.action < 0 || order.action >= ORDER_ACTION_COUNT) return "the action is out of range";
  // Ending the turn involves no party, so for that action the party field is left unchecked and
  // must not be used as an index.
  if (order.action != ORDER_END_TURN && (order.party < 0 || order.party >= PARTY_COUNT))
    return "the party is out of range";
  return nullptr;
}

const char* CheckLabel(const BYTE* data, DWORD) {
  NetLabelRecord r = ReadWire<TvcLabelMessage>(data).record;
  if (r.entry >= LABEL_COUNT) return "the label is out of range";
  // The kind decides which table the index points into, and so which limit applies. NO_INDEX
  // passes for both kinds.
  if (r.index != NO_INDEX && r.index >= (r.kind ? SITE_COUNT : PARTY_COUNT)) return "the site or unit is out of range";
  // The last of the 33 bytes must be zero, which is stricter than IsTerminated: an earlier
  // terminator followed by a non-zero last byte is refused.
  if (r.text[32] != 0) return "the label text is not terminated";
  // A position is absent only when both halves are NO_CELL; otherwise both must lie on the map.
  bool noPosition = r.x == NO_CELL && r.y == NO_CELL;
  if (!noPosition && (r.x >= MAP_SIZE || r.y >= MAP_SIZE)) return "the label's cell is off the map";
  return nullptr;
}

// Short forms for the accept column of the table below. In a row, the two numbers after the sender
// are the offset and width of the sender's slot: CHATDATA has 6 and 2, since its 16-bit slot
// follows the 4-byte id and 2-byte recipients. Rows with accept 0 are refused but must stay, as
// they keep later rows at index id - 1.
constexpr u8 H = NET_ACCEPT_HOST;
constexpr u8 C = NET_ACCEPT_CLIENT;
using S = NetSender;

// Indexed by id - 1.
constexpr NetMessageRule kRules[] = {
    {TVCMSG_SETSLOTID, "SETSLOTID", 8, C, S::Host, 0, 0, CheckSlotId},
    {TVCMSG_SETSLOTDATA, "SETSLOTDATA", SLOTDATA_NAMES_END, C, S::Host, 0, 0, CheckSlotData},
    {TVCMSG_REJECTPLAYER, "REJECTPLAYER", 8, C, S::Host, 0, 0, nullptr},
    {TVCMSG_NEXTMAPSELECT, "NEXTMAPSELECT", 4, C, S::Host, 0, 0, nullptr},
    {TVCMSG_NEXTGAMESETTING, "NEXTGAMESETTING", 4, C, S::Host, 0, 0, nullptr},
    {TVCMSG_GAMESETTING_PLAYER, "GAMESETTING_PLAYER", 0, 0, S::Any, 0, 0, nullptr},
    {TVCMSG_GAMESETTING_GAME, "GAMESETTING_GAME", 992, C, S::Host, 0, 0, CheckGameSettingGame},
    {TVCMSG_GAMESETTING_DONE, "GAMESETTING_DONE", 120, H, S::Client, 4, 4, CheckGameSettingDone},
    {TVCMSG_GAMESETTING_NEXT, "GAMESETTING_NEXT", 1000, C, S::Host, 0, 0, CheckGameSettingNext},
    {TVCMSG_ARRANGE_END, "ARRANGE_END", 8, H, S::Client, 4, 4, nullptr},
    {TVCMSG_GAME_START, "GAME_START", 4, C, S::Host, 0, 0, nullptr},
    {TVCMSG_CHATDATA, "CHATDATA", 93, H | C, S::Any, 6, 2, CheckChat},
    {TVCMSG_FILETRANSFER_HEADER, "FILETRANSFER_HEADER", 61, H | C, S::Any, 4, 4, CheckFileHeader},
    {TVCMSG_FILETRANSFER_DATA, "FILETRANSFER_DATA", 16, H | C, S::Any, 0, 0, CheckFileData},
    {TVCMSG_APP_FILETRANSFER, "APP_FILETRANSFER", 0, 0, S::Any, 0, 0, nullptr},
    {TVCMSG_RECEIVE_OK, "RECEIVE_OK", 16, H, S::Client, 4, 4, CheckReceiveOk},
    {TVCMSG_DISCCONECT, "DISCCONECT", 8, H | C, S::Any, 4, 4, CheckDisconnect},
    {TVCMSG_GAME_FROM_SERVER, "GAME_FROM_SERVER", 12, C, S::Host, 0, 0, CheckGameFromServer},
    {TVCMSG_GAME_FROM_CLIENT, "GAME_FROM_CLIENT", 16, H, S::Client, 4, 4, CheckGameFromClient},
    {TVCMSG_SEND_REPLY, "SEND_REPLY", 0, 0, S::Any, 0, 0, nullptr},
    {TVCMSG_RECEIVE_REPLY, "RECEIVE_REPLY", 0, 0, S::Any, 0, 0, nullptr},
    {TVCMSG_YOUR_TURN, "YOUR_TURN", 16, C, S::Host, 0, 0, CheckYourTurn},
    {TVCMSG_ITS_MINE, "ITS_MINE", 16, H, S::Client, 4, 4, nullptr},
    {TVCMSG_REQUEST_SEND_ORDER, "REQUEST_SEND_ORDER", 16, C, S::Host, 0, 0, nullptr},
    {TVCMSG_EXECUTE_THINK_END, "EXECUTE_THINK_END", 8, H, S::Client, 4, 4, nullptr},
    {TVCMSG_SESSION_LOST, "SESSION_LOST", 0, 0, S::Any, 0, 0, nullptr},
    {TVCMSG_VOTE, "VOTE", 12, H, S::Client, 4, 4, nullptr},
    {TVCMSG_VOTE_RESULT, "VOTE_RESULT", 28, C, S::Host, 0, 0, CheckVoteResult},
    {TVCMSG_BUSY, "BUSY", 16, H, S::Client, 4, 4, CheckBusy},
    {TVCMSG_HOST_VALUE, "HOST_VALUE", 8, C, S::Host, 0, 0, nullptr},
    {TVCMSG_MAP_REDRAW, "MAP_REDRAW", 4, C, S::Host, 0, 0, nullptr},
    {TVCMSG_VERSION, "VERSION", 24, H, S::Client, 4, 4, CheckVersion},
    {TVCMSG_ECHO, "ECHO", 16, H | C, S::Any, 4, 4, nullptr},
    {TVCMSG_ECHO_REPLY, "ECHO_REPLY", 16, H | C, S::Any, 4, 4, nullptr},
    {TVCMSG_TURN_NOTICE, "TURN_NOTICE", 20, C, S::Host, 0, 0, CheckTurnNotice},
    {TVCMSG_TURN_REQUEST, "TURN_REQUEST", 16, H, S::Client, 0, 0, CheckTurnRequest},
    {TVCMSG_RESERVED37, "RESERVED37", 0, 0, S::Any, 0, 0, nullptr},
    {TVCMSG_ACTION_SYNC, "ACTION_SYNC", 50, C, S::Host, 0, 0, CheckActionSync},
    {TVCMSG_ACTION_SYNC_REQUEST, "ACTION_SYNC_REQUEST", 50, H, S::Client, 0, 0, CheckActionSync},
    {TVCMSG_PRODUCTION, "PRODUCTION", 28, C, S::Host, 0, 0, CheckProduction},
    {TVCMSG_PRODUCTION_REQUEST, "PRODUCTION_REQUEST", 28, H, S::Client, 0, 0, CheckProduction},
    {TVCMSG_UNIT_ACTION, "UNIT_ACTION", 72, C, S::Host, 0, 0, CheckUnitAction},
    {TVCMSG_LABEL, "LABEL", 62, C, S::Host, 0, 0, CheckLabel},
    {TVCMSG_LABEL_REQUEST, "LABEL_REQUEST", 62, H, S::Client, 0, 0, CheckLabel},
};
// FindNetMessageRule indexes up to TVCMSG_LAST - 1, so a missing row would let it read past the
// end.
static_assert(std::size(kRules) == TVCMSG_LAST);

// Catches swapped or duplicated rows, which leave the count right but would apply one message's
// rule to another.
constexpr bool RulesInOrder() {
  for (u32 i = 0; i < std::size(kRules); ++i)
    if (kRules[i].id != i + 1) return false;
  return true;
}
static_assert(RulesInOrder());

}  // namespace

u32* NetGameNationField(NetGamePart& game, NetNationField field, int nation) {
  // The cast to const selects the other overload; without it this function would call itself
  // forever. Removing const from the result is valid because the caller passed a modifiable game.
  return const_cast<u32*>(NetGameNationField(static_cast<const NetGamePart&>(game), field, nation));
}

const u32* NetGameNationField(const NetGamePart& game, NetNationField field, int nation) {
  if (nation < 1 || nation > NATION_COUNT) return nullptr;
  const bool low = nation <= 4;
  // Nations 1 to 4 use the first arrays and 5 to 9 the High ones, each counted from zero: nation 7
  // gives index 2 of the High array.
  const int i = low ? nation - 1 : nation - 5;
  switch (field) {
    case NET_FIELD_CONTROLLER: return low ? &game.controller[i] : &game.controllerHigh[i];
    case NET_FIELD_ALLIANCE: return low ? &game.alliance[i] : &game.allianceHigh[i];
    case NET_FIELD_INDEX: return low ? &game.indexWord[i] : &game.indexWordHigh[i];
    case NET_FIELD_WORD22: return low ? &game.word22[i] : &game.word22High[i];
    case NET_FIELD_COUNTRY: return low ? &game.country[i] : &game.countryHigh[i];
  }
  return nullptr;
}

char* NetGameNationName(NetGamePart& game, int nation) {
  if (nation < 1 || nation > NATION_COUNT) return nullptr;
  // Same split as in NetGameNationField: nation 5 is nameHigh[0].
  return nation <= 4 ? game.name[nation - 1] : game.nameHigh[nation - 5];
}

const NetMessageRule* FindNetMessageRule(u32 id) {
  // The id comes straight from the wire, so both bounds matter: 0 would wrap to a huge index.
  return id >= 1 && id <= TVCMSG_LAST ? &kRules[id - 1] : nullptr;
}

const char* CheckNetMessage(const NetSenderView& view, const BYTE* data, DWORD size) {
  // Must come first, since the id itself takes four bytes.
  if (size < 4) return "shorter than its id";
  const NetMessageRule* rule = FindNetMessageRule(ReadWire<u32>(data));
  if (!rule || !rule->accept) return "not a message this program takes";
  // Every later fixed-offset read, here and in the rule's own check, depends on this test.
  if (size < rule->minLength) return "shorter than its layout";
  // A machine with no role gets 0, which matches no accept bits, so it takes nothing.
  const u8 role = view.role == NET_ROLE_HOST ? NET_ACCEPT_HOST : view.role == NET_ROLE_CLIENT ? NET_ACCEPT_CLIENT : 0;
  if (!(rule->accept & role)) return "not taken by this machine's role";
  if (view.role == NET_ROLE_HOST) {
    // Every sender the host hears from is a client; it must hold a slot.
    if (rule->sender == NetSender::Host) return "only the host sends it";
    // NET_NO_SLOT is the largest u32, so an unknown sender fails this too.
    if (view.senderSlot >= NET_SLOT_COUNT) return "the sender holds no slot";
  } else {
    if (rule->sender == NetSender::Host && !view.fromHost) return "only the host sends it";
    if (rule->sender == NetSender::Client && view.fromHost) return "only a client sends it";
  }
  // Offset 0 can stand for "no slot" because the id always lies there.
  if (rule->slotOffset) {
    u32 slot = rule->slotWidth == 2 ? ReadWire<u16>(data + rule->slotOffset) : ReadWire<u32>(data + rule->slotOffset);
    if (view.role == NET_ROLE_HOST || view.fromHost) {
      // A sender may speak only for itself. On a client, a message from the host is held to slot 0
      // in the same way.
      if (slot != view.senderSlot) return "it names another slot than its sender's";
    } else if (slot == 0 || slot >= NET_SLOT_COUNT || slot == view.ownSlot || !(view.occupied & (1u << slot))) {
      // A client cannot tell which guest a relayed message came from: the slot must be another
      // guest's that is in the game.
      return "it names a slot that is not another guest's";
    }
  }
  return rule->checkIndexes ? rule->checkIndexes(data, size) : nullptr;
}

// The search is bounded by the field, so text without a terminator is never read beyond it.
bool IsTerminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

void CopyPeerText(char* out, std::size_t size, const char* text, std::size_t fieldSize, std::size_t limit) {
  if (!size) return;
  std::string_view source(text, strnlen(text, fieldSize));
  // Leaves room for the terminator: size 17 with limit 16 allows 16 bytes, but size 16 with limit
  // 16 only 15.
  const std::size_t most = limit < size ? limit : size - 1;
  std::size_t n = 0;
  // Advances by whole Shift-JIS characters so that a cut never splits one. With room for 3 bytes
  // and two double-byte characters, n stops at 2.
  while (n < source.size()) {
    const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(source[n]));
    if (lead && n + 1 >= source.size()) break;  // a lead byte without its trail byte
    const std::size_t step = lead ? 2 : 1;
    if (n + step > most) break;
    n += step;
  }
  std::memcpy(out, source.data(), n);
  // n is at most size - 1, so at least one zero is written. Clearing the whole tail also leaves no
  // old bytes in out.
  std::memset(out + n, 0, size - n);
}

std::string DescribeSlotTable(const TvcSlotDataMessage& table) {
  std::string line;
  for (int i = 0; i < NET_SLOT_COUNT; ++i) {
    if (i) line += " | ";
    line += std::to_string(i) + " ";
    // A free slot's name and version are skipped, whatever they hold.
    if (!table.state[i]) {
      line += "-";
      continue;
    }
    // The length is bounded by the field because the name need not be terminated. Bytes are
    // appended unconverted; LogNetEvent expects Shift-JIS and converts it.
    line.append(table.name[i], strnlen(table.name[i], NET_NAME_SIZE));
    line += " ";
    line.append(table.version[i], strnlen(table.version[i], NET_VERSION_SIZE));
  }
  return line;
}

void LogNetEvent(const std::string& text) {
  std::string line = platform::SjisToUtf8Lossy(text);
  // Filtering after the conversion is sound byte by byte, since in UTF-8 these values occur only
  // as the control characters themselves. Line breaks are replaced too, so one event stays on one
  // line. The unsigned cast keeps bytes from 0x80 up from counting as negative and being replaced.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  std::fprintf(stderr, "net: %s\n", line.c_str());
}
