// hostile_peer: a peer of a network game that forges what a well-behaved session manager never
// sends, started by tvlobby like the game. It speaks the message set through its own wire images
// (net/net_messages.h) on the session layer, and takes its orders on the standard input, one line
// each; every event is one line on the standard output.
//
// As a guest it joins like the game: it announces a version, confirms the map, takes nation 2 when
// its turn comes (having chosen out of turn, and the host's nation, first) and follows the phase notices ("at TURN NATION PHASE"). The host tells it by chat
// what its forgeries may name ("sites ...", "party ..."; tests/shell/hostile_driver.h). "case NAME" sends the
// case's messages and then a chat line "probe NAME." to the host, whose answer it prints as
// "answer NAME ..."; the host handles one sender's messages in order, so the answer comes after
// the case was handled.
//
// As a host it gives a joiner slot 1 and its slot table ("guest ready" once the version came);
// "send NAME" selects a map and sends the joiner a broken map transfer. A joiner that leaves gives
// "guest left", and the next joiner gets slot 1 again.
//
// "quit" or the end of the standard input leaves.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/action_state.h"
#include "net/net_messages.h"
#include "support/net_guid.h"
#include "support/net_session.h"
#include "win/backend.h"
#include "win/kernel.h"
#include "win/text.h"

namespace {

constexpr u32 kNation = 2;  // the guest's nation
constexpr char kVersion[] = "KZ2-V1.0.0.2";
constexpr u32 kBlock = 10240;  // the block length of the game's transfers

void Say(const std::string& line) {
  std::printf("%s\n", platform::SjisToUtf8Lossy(line).c_str());
  std::fflush(stdout);
}

template <class T>
T Zeroed(u32 id) {
  T message{};
  std::memcpy(&message, &id, sizeof id);
  return message;
}

std::vector<BYTE> Bytes(const void* data, std::size_t size) {
  const auto* b = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(b, b + size);
}

template <class T>
std::vector<BYTE> Bytes(const T& message) {
  return Bytes(&message, sizeof message);
}

TvcFileHeaderMessage Header(u32 slot, u16 kind, u32 total, u32 blockLength) {
  auto h = Zeroed<TvcFileHeaderMessage>(TVCMSG_FILETRANSFER_HEADER);
  h.slot = slot;
  h.kind = kind;
  h.totalSize = total;
  h.blockLength = blockLength;
  h.blockCount = total / blockLength + (total % blockLength ? 1 : 0);
  return h;
}

// A block of a transfer: its header claims length bytes, and carries the data given.
std::vector<BYTE> Block(u32 index, u32 length, const std::vector<BYTE>& data) {
  const TvcFileDataMessage head{TVCMSG_FILETRANSFER_DATA, 0, index, length};
  std::vector<BYTE> message = Bytes(head);
  message.reserve(message.size() + data.size());
  for (const BYTE b : data) message.push_back(b);
  return message;
}

// The peer: a session opened through the lobby, and what it learnt of the game.
class Peer {
 public:
  explicit Peer(NetSession& session) : session_(session) {}

  void Send(DPID to, const std::vector<BYTE>& message) {
    session_.GetNetPlayer()->SendNetMessage(to, DPSEND_GUARANTEED, message.data(), static_cast<DWORD>(message.size()));
  }
  template <class T>
  void Send(DPID to, const T& message) {
    Send(to, Bytes(message));
  }

  void Handle(DPID from, const std::vector<BYTE>& bytes) {
    if (bytes.size() < 4) return;
    u32 id;
    std::memcpy(&id, bytes.data(), 4);
    if (from == DPID_SYSMSG)
      HandleSystem(id, bytes);
    else if (session_.hostFlag())
      HandleAsHost(id, bytes);
    else
      HandleAsGuest(id, bytes);
  }

  bool Command(const std::string& line) {
    if (line == "quit") return false;
    const std::string word = line.substr(0, line.find(' '));
    const std::string name = line.size() > word.size() ? line.substr(word.size() + 1) : "";
    if (word == "case" && !session_.hostFlag()) {
      if (!RunCase(name)) return true;
      char probe[64];
      std::snprintf(probe, sizeof probe, "probe %s.", name.c_str());
      SendChat(slot_, probe);
    } else if (word == "send" && session_.hostFlag()) {
      SendBrokenMap(name);
    } else {
      Say("unknown order: " + line);
    }
    return true;
  }

 private:
  void HandleSystem(u32 type, const std::vector<BYTE>& bytes) {
    if (type == DPSYS_CREATEPLAYERORGROUP && session_.hostFlag() && bytes.size() >= sizeof(DPMSG_CREATEPLAYERORGROUP)) {
      DPMSG_CREATEPLAYERORGROUP created;
      std::memcpy(&created, bytes.data(), sizeof created);
      guest_ = created.dpId;
      guestName_ = created.shortName;
      guestVersion_ = "接続中";
      Send(guest_, TvcSlotIdMessage{TVCMSG_SETSLOTID, 1});
      SendSlotTable();
    } else if (type == DPSYS_DESTROYPLAYERORGROUP) {
      if (session_.hostFlag() && guest_ != DPID_UNKNOWN) {
        guest_ = DPID_UNKNOWN;
        Say("guest left");
      }
    } else if (type == DPSYS_SESSIONLOST) {
      Say("session lost");
    }
  }

  // ---- as the host ----

  void SendSlotTable() {
    auto table = Zeroed<TvcSlotDataMessage>(TVCMSG_SETSLOTDATA);
    table.state[0] = 1;
    std::snprintf(table.name[0], NET_NAME_SIZE, "%s", session_.GetMemberAt8());
    std::snprintf(table.version[0], NET_VERSION_SIZE, "%s", kVersion);
    if (guest_ != DPID_UNKNOWN) {
      table.state[1] = 1;
      std::snprintf(table.name[1], NET_NAME_SIZE, "%s", guestName_.c_str());
      std::snprintf(table.version[1], NET_VERSION_SIZE, "%s", guestVersion_.c_str());
    }
    Send(DPID_ALLPLAYERS, table);
  }

  void HandleAsHost(u32 id, const std::vector<BYTE>& bytes) {
    if (id == TVCMSG_VERSION && bytes.size() >= sizeof(TvcVersionMessage)) {
      const auto version = ReadWire<TvcVersionMessage>(bytes.data());
      guestVersion_.assign(version.text, strnlen(version.text, sizeof version.text));
      SendSlotTable();
      Say("guest ready");
    } else if (id == TVCMSG_DISCCONECT) {
      guest_ = DPID_UNKNOWN;
      Say("guest left");
    }
  }

  // The map selected, then a transfer the guest can never apply.
  void SendBrokenMap(const std::string& name) {
    if (guest_ == DPID_UNKNOWN) {
      Say("no guest");
      return;
    }
    Send(DPID_ALLPLAYERS, Zeroed<TvcIdMessage>(TVCMSG_NEXTMAPSELECT));
    const std::vector<BYTE> full(kBlock, 7);
    if (name == "missing-block") {
      Send(DPID_ALLPLAYERS, Header(0, NETDATA_MAP, 2 * kBlock, kBlock));
      Send(DPID_ALLPLAYERS, Block(1, kBlock, full));
    } else if (name == "oversized-block") {
      std::vector<BYTE> more = full;
      more.resize(kBlock + 2048, 7);
      Send(DPID_ALLPLAYERS, Header(0, NETDATA_MAP, 2 * kBlock, kBlock));
      Send(DPID_ALLPLAYERS, Block(0, static_cast<u32>(more.size()), more));
      Send(DPID_ALLPLAYERS, Block(1, kBlock, full));
    } else if (name == "run-length-bomb") {
      // Runs of 255 zeros each, far beyond the map's size.
      std::vector<BYTE> bomb;
      for (int i = 0; i < 3000; ++i) bomb.insert(bomb.end(), {0, 0, 255});
      const u32 size = static_cast<u32>(bomb.size());
      Send(DPID_ALLPLAYERS, Header(0, NETDATA_MAP, size, kBlock));
      Send(DPID_ALLPLAYERS, Block(0, size, bomb));
    } else {
      Say("unknown transfer: " + name);
      return;
    }
    Say("sent " + name);
  }

  // ---- as a guest ----

  void SendChat(u32 slot, const char* text) {
    auto chat = Zeroed<TvcChatMessage>(TVCMSG_CHATDATA);
    chat.recipients = 0x1;  // the host's nation
    chat.slot = static_cast<u16>(slot);
    std::snprintf(chat.text, sizeof chat.text, "%u%s", slot_, text);
    Send(DPID_ALLPLAYERS, chat);
  }

  void HandleAsGuest(u32 id, const std::vector<BYTE>& bytes) {
    const BYTE* data = bytes.data();
    switch (id) {
      case TVCMSG_SETSLOTID: {
        slot_ = ReadWire<TvcSlotIdMessage>(data).slot;
        auto version = Zeroed<TvcVersionMessage>(TVCMSG_VERSION);
        version.slot = slot_;
        std::snprintf(version.text, sizeof version.text, "%s", kVersion);
        Send(DPID_SERVERPLAYER, version);
        Say("slot " + std::to_string(slot_));
        break;
      }
      case TVCMSG_FILETRANSFER_HEADER:
        transfer_ = ReadWire<TvcFileHeaderMessage>(data);
        break;
      case TVCMSG_FILETRANSFER_DATA: {
        const auto block = ReadWire<TvcFileDataMessage>(data);
        if (block.index + 1 != transfer_.blockCount) break;
        Send(DPID_SERVERPLAYER, TvcReceiveOkMessage{TVCMSG_RECEIVE_OK, slot_, RECEIVE_COMPLETE, transfer_.kind});
        Say("map received");
        break;
      }
      case TVCMSG_NEXTMAPSELECT:
        Send(DPID_SERVERPLAYER, Choice(kNation));  // forged: the country choice has not begun
        break;
      case TVCMSG_GAMESETTING_GAME: {
        NetGameSetting setting = ReadWire<TvcGameSettingGameMessage>(data).setting;
        if (setting.currentSlot != slot_ || chosen_) break;
        chosen_ = true;
        Send(DPID_SERVERPLAYER, Choice(1));  // forged: the host's nation
        auto done = Choice(kNation);
        NetPlayerSetting& p = done.player;
        p.index = *NetGameNationField(setting.game, NET_FIELD_INDEX, kNation);
        p.alliance = *NetGameNationField(setting.game, NET_FIELD_ALLIANCE, kNation);
        p.country = *NetGameNationField(setting.game, NET_FIELD_COUNTRY, kNation);
        std::memcpy(p.name, NetGameNationName(setting.game, kNation), sizeof p.name);
        Send(DPID_SERVERPLAYER, done);
        Say("took nation " + std::to_string(kNation));
        break;
      }
      case TVCMSG_GAMESETTING_NEXT:
        Say("game started");
        break;
      case TVCMSG_TURN_NOTICE: {
        const u32 word = ReadWire<TvcTurnNoticeMessage>(data).turnWord;
        char line[48];
        std::snprintf(line, sizeof line, "at %u %u %u", word >> 24, word & 0xF, (word >> 16) & 0xFF);
        Say(line);
        break;
      }
      case TVCMSG_CHATDATA: {
        const auto chat = ReadWire<TvcChatMessage>(data);
        const std::string text(chat.text, strnlen(chat.text, sizeof chat.text));
        if (chat.slot != 0) break;
        if (std::size_t at = text.find("sites "); at != std::string::npos) {
          const int n = std::sscanf(text.c_str() + at, "sites %u %u %u %u", &hostSite_.party, &hostSite_.x, &hostSite_.y,
                                    &capital_);
          Say(n == 4 ? "sites known" : "sites unreadable");
        } else if (std::size_t at = text.find("party "); at != std::string::npos) {
          const int n = std::sscanf(text.c_str() + at, "party %u %u %u", &own_.party, &own_.x, &own_.y);
          Say(n == 3 ? "party known" : "party unreadable");
        } else if (std::size_t at = text.find("answer "); at != std::string::npos) {
          Say(text.substr(at));
        }
        break;
      }
      default:
        break;
    }
  }

  TvcGameSettingDoneMessage Choice(u32 nation) const {
    auto done = Zeroed<TvcGameSettingDoneMessage>(TVCMSG_GAMESETTING_DONE);
    done.player.slot = slot_;
    done.player.nation = nation;
    return done;
  }

  struct Target {
    unsigned party = NO_INDEX, x = NO_CELL, y = NO_CELL;
  };

  // A party's action standing where it stands.
  static NetActionRecord ActionAt(const Target& party, u32 nation, u16 mode) {
    NetActionRecord r{};
    r.selectedParty = static_cast<u16>(party.party);
    r.nation = static_cast<u16>(nation);
    r.startX = r.destX = r.endX = static_cast<u16>(party.x);
    r.startY = r.destY = r.endY = static_cast<u16>(party.y);
    r.moveState = 0xFF00;  // no weapon slot
    r.actionMode = mode;
    r.targetParty = NO_INDEX;
    r.targetNation = 0;
    r.targetX = r.targetY = NO_CELL;
    return r;
  }

  void SendAction(const NetActionRecord& record) {
    auto message = Zeroed<TvcActionSyncMessage>(TVCMSG_ACTION_SYNC_REQUEST);
    message.record = record;
    Send(DPID_SERVERPLAYER, message);
  }

  void SendPurchase(u32 nation, u32 site) {
    auto message = Zeroed<TvcProductionMessage>(TVCMSG_PRODUCTION_REQUEST);
    message.site = site;
    message.weapon = 60;  // a main battle tank, which the capital builds
    message.nation = nation;
    Send(DPID_SERVERPLAYER, message);
  }

  void SendTurnRequest(u32 nation, u32 phase) {
    auto message = Zeroed<TvcTurnRequestMessage>(TVCMSG_TURN_REQUEST);
    message.turnWord = nation | phase << 16;
    Send(DPID_SERVERPLAYER, message);
  }

  // The case's messages; false for a case this peer does not know.
  bool RunCase(const std::string& name) {
    const std::map<std::string, std::function<void()>> cases = {
        {"baseline", [] {}},
        {"baseline-2", [] {}},
        // Requests for the host's nation.
        {"forged-action",
         [&] { SendAction(ActionAt(Target{0, hostSite_.x, hostSite_.y}, 1, ACTION_MODE_MOVE)); }},
        {"forged-purchase", [&] { SendPurchase(1, hostSite_.party); }},
        {"forged-phase-end", [&] { SendTurnRequest(1, PHASE_END); }},
        // Another slot named as the sender: the host's departure, a chat line of the host.
        {"forged-departure", [&] { Send(DPID_ALLPLAYERS, TvcSlotMessage{TVCMSG_DISCCONECT, 0}); }},
        {"forged-chat-slot", [&] { SendChat(0, "the host says so"); }},
        // The guest's own party attacks the host's site, far out of its reach.
        {"attack-out-of-reach",
         [&] {
           NetActionRecord r = ActionAt(own_, kNation, ACTION_MODE_ATTACK);
           r.moveState = 0x0000;  // the first weapon slot
           r.targetNation = 1;
           r.targetX = static_cast<u16>(hostSite_.x);
           r.targetY = static_cast<u16>(hostSite_.y);
           r.battleSeed = 12345;
           SendAction(r);
         }},
        // Transfers to the host.
        {"map-from-guest", [&] { Send(DPID_SERVERPLAYER, Header(slot_, NETDATA_MAP, 100, 100)); }},
        {"token-too-large", [&] { Send(DPID_SERVERPLAYER, Header(slot_, NETDATA_TURN_TOKEN, 1u << 20, kBlock)); }},
        {"token-missing-block",
         [&] {
           Send(DPID_SERVERPLAYER, Header(slot_, NETDATA_TURN_TOKEN, 16, 8));
           Send(DPID_SERVERPLAYER, Block(1, 8, std::vector<BYTE>(8, 1)));
         }},
        {"token-oversized-block",
         [&] {
           Send(DPID_SERVERPLAYER, Header(slot_, NETDATA_TURN_TOKEN, 16, 8));
           Send(DPID_SERVERPLAYER, Block(0, 4000, std::vector<BYTE>(4000, 1)));
         }},
        {"block-shorter-than-it-says",
         [&] { Send(DPID_SERVERPLAYER, Block(0, 10000, std::vector<BYTE>(10, 1))); }},
        // What the guest may do: buy a unit at its capital in its production phase and end it, end
        // its action phase.
        {"purchase", [&] { SendPurchase(kNation, capital_); }},
        {"production-end", [&] { SendTurnRequest(kNation, PHASE_OVER); }},
        {"phase-end", [&] { SendTurnRequest(kNation, PHASE_END); }},
    };
    const auto found = cases.find(name);
    if (found == cases.end()) {
      Say("unknown case: " + name);
      return false;
    }
    found->second();
    return true;
  }

  NetSession& session_;
  // As the host: the joiner.
  DPID guest_ = DPID_UNKNOWN;
  std::string guestName_, guestVersion_;
  // As a guest.
  u32 slot_ = NET_NO_SLOT;
  TvcFileHeaderMessage transfer_{};
  bool chosen_ = false;
  Target own_, hostSite_;  // the guest's party; a site of the host's nation (its index as the party)
  unsigned capital_ = NO_INDEX;
};

// One line of the standard input, or false at its end; waits at most ms.
bool ReadLine(std::string& pending, std::string& line, bool& ended, int ms) {
  if (std::size_t nl = pending.find('\n'); nl != std::string::npos) {
    line = pending.substr(0, nl);
    pending.erase(0, nl + 1);
    return true;
  }
  if (ended) return false;
  pollfd in{0, POLLIN, 0};
  if (poll(&in, 1, ms) <= 0) return false;
  char buffer[256];
  const ssize_t n = read(0, buffer, sizeof buffer);
  if (n <= 0) {
    ended = true;
    return false;
  }
  pending.append(buffer, static_cast<std::size_t>(n));
  return false;
}

}  // namespace

int main() {
  if (!platform::StartBackend("hostile_peer")) return 1;
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  int status = 0;
  {
    NetSession session;
    session.SetApplicationGuid(kTvwinApplicationGuid);
    session.SetNetReceiveEvent(event);
    if (session.ConnectLobby() != DP_OK || session.StartLobbySession() != DP_OK) {
      Say("no session");
      status = 1;
    } else {
      Say(session.hostFlag() ? "hosting" : "joined");
      Peer peer(session);
      std::vector<BYTE> buffer(kMaxSessionMessage + sizeof(DPMSG_DESTROYPLAYERORGROUP));
      std::string pending, line;
      bool ended = false;
      for (bool going = true; going;) {
        for (;;) {
          DPID from, to;
          DWORD size = static_cast<DWORD>(buffer.size());
          if (session.GetNetWrapper()->ReceiveNetMessage(&from, &to, DPRECEIVE_ALL, buffer.data(), &size) != DP_OK)
            break;
          peer.Handle(from, std::vector<BYTE>(buffer.begin(), buffer.begin() + size));
        }
        while (going && ReadLine(pending, line, ended, 20)) going = peer.Command(line);
        if (ended && pending.empty()) going = false;
      }
      Say("leaving");
    }
  }
  CloseHandle(event);
  platform::StopBackend();
  return status;
}
