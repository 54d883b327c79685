// Every message id through a real manager on loopback, as host and as client: the valid form is
// taken; a short one, one on the wrong role or from the wrong sender, one naming another slot,
// one with an index out of range and one with an unterminated text are each dropped with no
// notification.
#include <functional>
#include <optional>

#include "net_fixture.h"

namespace {

using namespace net_test;

template <class T>
std::vector<BYTE> Bytes(const T& message) {
  std::vector<BYTE> bytes(sizeof message);
  std::memcpy(bytes.data(), &message, sizeof message);
  return bytes;
}

template <class T>
T& As(std::vector<BYTE>& bytes) {
  return *reinterpret_cast<T*>(bytes.data());
}

template <class T>
std::vector<BYTE> WithData(const T& header, std::size_t extra) {
  std::vector<BYTE> bytes(sizeof header + extra, 0x5A);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

NetGameSetting ValidSetting() {
  NetGameSetting setting{};
  setting.currentSlot = 1;
  setting.player[1].slot = 1;
  setting.player[1].nation = 2;
  *NetGameNationField(setting.game, NET_FIELD_CONTROLLER, 9) = NATION_CTRL_NETWORK + 1;
  return setting;
}

NetActionRecord ValidAction() {
  NetActionRecord r{};
  r.selectedParty = 200;
  r.nation = 2;
  r.startX = r.startY = r.destX = r.destY = r.endX = r.endY = 5;
  r.targetParty = NO_INDEX;
  r.targetNation = NO_NATION;
  r.targetX = r.targetY = NO_CELL;
  return r;
}

// The valid form of a message from the sender in slot.
std::vector<BYTE> Valid(u32 id, u32 slot) {
  switch (id) {
    case 1: return Bytes(TvcSlotIdMessage{1, 1});
    case 2: {
      TvcSlotDataMessage m{};
      m.id = 2;
      m.state[0] = m.state[1] = m.state[2] = 1;
      std::strcpy(m.name[0], "host");
      std::strcpy(m.name[1], "guest");
      std::strcpy(m.name[2], "other");
      std::strcpy(m.version[0], "KZ2-V1");
      return Bytes(m);
    }
    case 3: return Bytes(TvcReservedMessage{3, 0});
    case 4: case 5: case 11: case 31: return Bytes(TvcIdMessage{id});
    case 7: return Bytes(TvcGameSettingGameMessage{7, ValidSetting()});
    case 8: {
      TvcGameSettingDoneMessage m{8, ValidSetting().player[1]};
      m.player.slot = slot;
      return Bytes(m);
    }
    case 9: return Bytes(TvcGameSettingNextMessage{9, 0, ValidSetting(), 1234});
    case 10: case 17: case 25: return Bytes(TvcSlotMessage{id, slot});
    case 12: {
      TvcChatMessage m{};
      m.id = 12;
      m.recipients = 0xFFFF;
      m.slot = static_cast<u16>(slot);
      std::strcpy(m.text, "1guest>hello");
      return Bytes(m);
    }
    case 13: {
      TvcFileHeaderMessage m{};
      m.id = 13;
      m.slot = slot;
      m.kind = slot == 0 ? NETDATA_MAP : NETDATA_TURN_TOKEN;  // the host sends maps, a guest its token
      m.totalSize = m.blockLength = 10;
      m.blockCount = 1;
      std::strcpy(m.name, "map");
      return Bytes(m);
    }
    case 14: return WithData(TvcFileDataMessage{14, 0, 0, 10}, 10);  // the first block of 13's transfer
    case 16: return Bytes(TvcReceiveOkMessage{16, slot, RECEIVE_COMPLETE, NETDATA_MAP});
    case 18: return WithData(TvcGameFromServerMessage{18, 3, 100}, 3);
    case 19: return WithData(TvcGameFromClientMessage{19, slot, 3, 1}, 3);
    case 22: return Bytes(TvcSlotValuesMessage{22, 1, 0, 0});
    case 23: case 33: case 34: return Bytes(TvcSlotValuesMessage{id, slot, 7, 8});
    case 24: return Bytes(TvcRequestSendOrderMessage{24, {}});
    case 27: return Bytes(TvcVoteMessage{27, slot, 1});
    case 28: return Bytes(TvcVoteResultMessage{28, 1, {1, 2, 3, 0, 0}});
    case 29: return Bytes(TvcBusyMessage{29, slot, 0, 1});
    case 30: return Bytes(TvcHostValueMessage{30, 77});
    case 32: {
      TvcVersionMessage m{32, slot, {}};
      std::strcpy(m.text, "KZ2-Vtest");
      return Bytes(m);
    }
    case 35: {
      TvcTurnNoticeMessage m{};
      m.id = 35;
      m.turnWord = 2 | (PHASE_ACTION << 16) | (3u << 24);
      return Bytes(m);
    }
    case 36: {
      TvcTurnRequestMessage m{};
      m.id = 36;
      m.turnWord = 2 | (PHASE_END << 16);
      return Bytes(m);
    }
    case 38: case 39: {
      TvcActionSyncMessage m{};
      m.id = id;
      m.record = ValidAction();
      return Bytes(m);
    }
    case 40: case 41: {
      TvcProductionMessage m{};
      m.id = id;
      m.site = 999;
      m.weapon = 639;
      m.nation = 9;
      return Bytes(m);
    }
    case 42: {
      TvcUnitActionMessage m{};
      m.id = 42;
      m.order.party = 201;
      m.order.action = ORDER_MOVE;
      return Bytes(m);
    }
    case 43: case 44: {
      TvcLabelMessage m{};
      m.id = id;
      m.record.kind = 1;
      m.record.entry = 59;
      m.record.index = 999;
      std::strcpy(m.record.text, "label");
      m.record.x = m.record.y = NO_CELL;
      return Bytes(m);
    }
    default: return Bytes(TvcReservedMessage{id, 0});  // 6, 15, 20, 21, 26, 37
  }
}

// The form with an index out of range, for the ids that carry one.
std::optional<std::vector<BYTE>> OutOfRange(u32 id, u32 slot) {
  std::vector<BYTE> b = Valid(id, slot);
  switch (id) {
    case 1: As<TvcSlotIdMessage>(b).slot = 5; break;
    case 2: As<TvcSlotDataMessage>(b).state[3] = 2; break;
    case 7: As<TvcGameSettingGameMessage>(b).setting.player[2].nation = 10; break;
    case 8: As<TvcGameSettingDoneMessage>(b).player.nation = 10; break;
    case 9: *NetGameNationField(As<TvcGameSettingNextMessage>(b).setting.game, NET_FIELD_CONTROLLER, 7) = 10; break;
    case 13: As<TvcFileHeaderMessage>(b).kind = 9; break;
    case 14: As<TvcFileDataMessage>(b).length = 11; break;
    case 16: As<TvcReceiveOkMessage>(b).kind = 9; break;
    case 18: As<TvcGameFromServerMessage>(b).size = 4; break;
    case 19: As<TvcGameFromClientMessage>(b).size = 4; break;
    case 22: As<TvcSlotValuesMessage>(b).slot = 5; break;
    case 28: As<TvcVoteResultMessage>(b).votes[4] = 4; break;
    case 29: As<TvcBusyMessage>(b).on = 2; break;
    case 35: As<TvcTurnNoticeMessage>(b).turnWord &= ~0xFu; break;  // nation 0
    case 36: As<TvcTurnRequestMessage>(b).turnWord |= 9u << 16; break;
    case 38: case 39: As<TvcActionSyncMessage>(b).record.selectedParty = PARTY_COUNT; break;
    case 40: case 41: As<TvcProductionMessage>(b).weapon = WEAPON_COUNT; break;
    case 42: As<TvcUnitActionMessage>(b).order.party = PARTY_COUNT; break;
    case 43: case 44: As<TvcLabelMessage>(b).record.entry = LABEL_COUNT; break;
    default: return std::nullopt;
  }
  return b;
}

// The form with a text that lacks its terminator, for the ids that carry one.
std::optional<std::vector<BYTE>> Unterminated(u32 id, u32 slot) {
  std::vector<BYTE> b = Valid(id, slot);
  switch (id) {
    case 2: std::memset(As<TvcSlotDataMessage>(b).name[2], 'n', NET_NAME_SIZE); break;
    case 12: std::memset(As<TvcChatMessage>(b).text, 'c', CHAT_TEXT_SIZE); break;
    case 13: std::memset(As<TvcFileHeaderMessage>(b).name, 'f', 33); break;
    case 32: std::memset(As<TvcVersionMessage>(b).text, 'v', NET_VERSION_SIZE); break;
    case 43: case 44: std::memset(As<TvcLabelMessage>(b).record.text, 't', 33); break;
    default: return std::nullopt;
  }
  return b;
}

// The form that names another slot than its sender's, for the ids that carry the sender's slot.
std::optional<std::vector<BYTE>> OtherSlot(u32 id, u32 slot, u32 other) {
  const NetMessageRule* rule = FindNetMessageRule(id);
  if (!rule || !rule->slotOffset) return std::nullopt;
  std::vector<BYTE> b = Valid(id, slot);
  if (rule->slotWidth == 2) {
    u16 value = static_cast<u16>(other);
    std::memcpy(b.data() + rule->slotOffset, &value, 2);
  } else {
    std::memcpy(b.data() + rule->slotOffset, &other, 4);
  }
  return b;
}

// The notification a valid message gives on the role that takes it (0: none).
u16 NoteOf(u32 id, NET_ROLE role) {
  switch (id) {
    case 13: case 14: case 16: case 30: case 33: case 34: return 0;
    case 17: return role == NET_ROLE_HOST ? 0 : 17;  // a guest's announced departure in the lobby is silent
    case 32: return 2;  // the host sends the table again
    default: return static_cast<u16>(id);
  }
}

// A message after each form, whose notification is told apart by a marker it carries: a vote
// from a guest to the host, a turn notice (its time value) from the host to a client.
struct Sentinel {
  u16 code;
  std::function<std::vector<BYTE>(u16 marker)> build;
  bool Is(const Note& note, u16 marker) const {
    return note.code == code && (code == TVCMSG_VOTE ? note.lParam == marker : note.extra == marker);
  }
};

Sentinel HostSentinel(u32 slot) {
  return {TVCMSG_VOTE, [slot](u16 marker) { return Bytes(TvcVoteMessage{TVCMSG_VOTE, slot, marker}); }};
}

Sentinel ClientSentinel() {
  return {TVCMSG_TURN_NOTICE, [](u16 marker) {
            TvcTurnNoticeMessage m{};
            m.id = TVCMSG_TURN_NOTICE;
            m.turnWord = 1;
            m.value = marker;
            return Bytes(m);
          }};
}

class NetTableTest : public NetTest {
 protected:
  // Sends one form and a sentinel after it; true when the form was taken. A dropped form leaves
  // no notification of its own.
  bool Taken(Machine& sender, DPID to, const std::vector<BYTE>& bytes, const Sentinel& sentinel,
             const std::string& what) {
    u32 dropped = manager_->GetDroppedMessageCount();
    std::size_t mark = notes_.size();
    const u16 marker = ++marker_;
    EXPECT_EQ(SendBytes(sender, to, bytes), DP_OK) << what;
    EXPECT_EQ(SendBytes(sender, to, sentinel.build(marker)), DP_OK) << what;
    EXPECT_TRUE(PumpUntil([&] { return !notes_.empty() && sentinel.Is(notes_.back(), marker); })) << what;
    bool taken = manager_->GetDroppedMessageCount() == dropped;
    if (!taken) {
      EXPECT_EQ(manager_->GetDroppedMessageCount(), dropped + 1) << what;
      EXPECT_EQ(notes_.size(), mark + 1) << what << ": a dropped message notified";
    }
    return taken;
  }

  void RunTable(Machine& sender, DPID to, u32 slot, u32 otherSlot, const Sentinel& sentinel) {
    const NET_ROLE role = manager_->GetRole();
    const u8 accept = role == NET_ROLE_HOST ? NET_ACCEPT_HOST : NET_ACCEPT_CLIENT;
    for (u32 id = 1; id <= TVCMSG_LAST; ++id) {
      const NetMessageRule* rule = FindNetMessageRule(id);
      const std::string name = rule->name;
      std::vector<BYTE> valid = Valid(id, slot);
      if (!(rule->accept & accept)) {
        EXPECT_FALSE(Taken(sender, to, valid, sentinel, name + " on the wrong role"));
        continue;
      }
      std::size_t before = NotesOf(NoteOf(id, role)).size();
      EXPECT_TRUE(Taken(sender, to, valid, sentinel, name + " valid"));
      if (u16 note = NoteOf(id, role)) {
        EXPECT_GT(NotesOf(note).size(), before + (note == sentinel.code ? 1 : 0)) << name << " notified";
      }
      if (rule->minLength > 4) {
        std::vector<BYTE> shortForm(valid.begin(), valid.begin() + rule->minLength - 1);
        EXPECT_FALSE(Taken(sender, to, shortForm, sentinel, name + " short"));
      }
      if (auto b = OtherSlot(id, slot, otherSlot)) {
        EXPECT_FALSE(Taken(sender, to, *b, sentinel, name + " naming another slot"));
      }
      if (auto b = OutOfRange(id, slot)) {
        EXPECT_FALSE(Taken(sender, to, *b, sentinel, name + " out of range"));
      }
      if (auto b = Unterminated(id, slot)) {
        EXPECT_FALSE(Taken(sender, to, *b, sentinel, name + " unterminated"));
      }
    }
    // Shorter than an id, and ids outside the set.
    EXPECT_FALSE(Taken(sender, to, {1, 0, 0}, sentinel, "three bytes"));
    EXPECT_FALSE(Taken(sender, to, Bytes(TvcSlotMessage{45, slot}), sentinel, "id 45"));
    EXPECT_FALSE(Taken(sender, to, Bytes(TvcSlotMessage{0, slot}), sentinel, "id 0"));
  }

  u16 marker_ = 1000;
};

TEST_F(NetTableTest, TheHostTakesOnlyValidMessagesFromTheSlotOfTheirSender) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  auto other = JoinRawClient(port, "other");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA, 2));
  ASSERT_EQ(manager_->GetSlot(1).playerId, guest->id);
  // The country choice has come to the guest, so that its choice (message 8) is in its turn.
  ASSERT_EQ(manager_->SetGameSettingAndSend(NetPlayerSetting{}, NetGamePart{}), DP_OK);
  RunTable(*guest, DPID_SERVERPLAYER, 1, 2, HostSentinel(1));

  // A player the host gave no slot is heard by nobody.
  session_test::Machine stranger;
  ASSERT_EQ(stranger.Join(port), DP_OK);
  manager_->SendNextMapSelect();  // no more newcomers: the stranger's player gets no slot
  ASSERT_EQ(stranger.CreatePlayer("stranger"), DP_OK);
  PumpFor(100);
  u32 dropped = manager_->GetDroppedMessageCount();
  std::size_t notes = notes_.size();
  ASSERT_EQ(SendBytes(stranger, DPID_SERVERPLAYER, Valid(TVCMSG_ARRANGE_END, 3)), DP_OK);
  EXPECT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() > dropped; })) << "a stranger is not heard";
  EXPECT_EQ(notes_.size(), notes);
}

TEST_F(NetTableTest, AClientTakesTheHostsMessagesAndFromAnotherGuestOnlyWhatAnyoneSends) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  StartClient(host.session->GetListenPort());
  Received created = NextSystem(host);
  ASSERT_EQ(created.Type(), DPSYS_CREATEPLAYERORGROUP);
  DPID me;
  std::memcpy(&me, created.bytes.data() + offsetof(DPMSG_CREATEPLAYERORGROUP, dpId), 4);
  // Slot 1 for the manager, slot 2 for another guest, as a host would tell them.
  auto other = std::make_unique<Machine>();
  ASSERT_EQ(other->Join(host.session->GetListenPort()), DP_OK);
  ASSERT_EQ(other->CreatePlayer("other"), DP_OK);
  ASSERT_EQ(SendBytes(host, me, Valid(TVCMSG_SETSLOTID, 0)), DP_OK);
  ASSERT_EQ(SendBytes(host, me, Valid(TVCMSG_SETSLOTDATA, 0)), DP_OK);
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  ASSERT_EQ(manager_->GetOwnSlot(), 1u);
  EXPECT_EQ(NextApp(host).Type(), TVCMSG_VERSION) << "the client announced its version";

  RunTable(host, me, 0, 1, ClientSentinel());

  // From another guest: what anyone sends, naming that guest's own slot (2), is taken; the
  // host's messages, and its own or the host's slot, are not.
  auto fromOther = [&](const std::vector<BYTE>& bytes, const std::string& what) {
    u32 dropped = manager_->GetDroppedMessageCount();
    std::size_t notes = notes_.size();
    EXPECT_EQ(SendBytes(*other, me, bytes), DP_OK);
    EXPECT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() > dropped || notes_.size() > notes; }))
        << what;
    return manager_->GetDroppedMessageCount() == dropped;
  };
  EXPECT_TRUE(fromOther(Valid(TVCMSG_CHATDATA, 2), "chat of slot 2"));
  EXPECT_FALSE(fromOther(Valid(TVCMSG_CHATDATA, 0), "chat naming the host's slot"));
  EXPECT_FALSE(fromOther(Valid(TVCMSG_CHATDATA, 1), "chat naming this machine's slot"));
  EXPECT_FALSE(fromOther(Valid(TVCMSG_CHATDATA, 3), "chat naming a free slot"));
  EXPECT_FALSE(fromOther(Valid(TVCMSG_NEXTMAPSELECT, 2), "the host's message"));
  EXPECT_FALSE(fromOther(Valid(TVCMSG_DISCCONECT, 0), "the host's departure"));
}

}  // namespace
