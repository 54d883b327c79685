// The receive thread: a burst delivered in order through a growing buffer, the close while it
// waits, from inside a handler of its notification and while a notification is pending, and
// sends from both threads at once. These also run under ThreadSanitizer.
#include "net_fixture.h"
#include "win/automation.h"
#include "win/dialog.h"

namespace {

using namespace net_test;

class NetThreadTest : public NetTest {
 protected:
  // A raw host with the manager joined in slot 1; the manager's player id.
  DPID JoinRawHost() {
    EXPECT_EQ(host_.Host(), DP_OK);
    EXPECT_EQ(host_.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
    StartClient(host_.session->GetListenPort());
    Received created = NextSystem(host_);
    DPID me = 0;
    std::memcpy(&me, created.bytes.data() + offsetof(DPMSG_CREATEPLAYERORGROUP, dpId), sizeof me);
    return me;
  }
  bool Closed() const { return manager_->IsLobbyLaunched() == 0 && manager_->GetNetPlayer() == nullptr; }
  Machine host_;
};

TEST_F(NetThreadTest, ABurstOfGrowingMessagesArrivesWholeAndInOrder) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  const u32 sizes[] = {10, 5000, 60000, 40, 30000, kMaxSessionMessage - 16, 4};
  for (u32 i = 0; i < std::size(sizes); ++i) {
    std::vector<BYTE> message(sizeof(TvcGameFromClientMessage) + sizes[i], static_cast<BYTE>(i + 1));
    TvcGameFromClientMessage header{TVCMSG_GAME_FROM_CLIENT, 1, sizes[i], i};
    std::memcpy(message.data(), &header, sizeof header);
    ASSERT_EQ(SendBytes(*guest, DPID_SERVERPLAYER, message), DP_OK);
  }
  ASSERT_TRUE(WaitForNote(TVCMSG_GAME_FROM_CLIENT, std::size(sizes)));
  auto notes = NotesOf(TVCMSG_GAME_FROM_CLIENT);
  for (u32 i = 0; i < std::size(sizes); ++i) {
    TvcGameFromClientMessage header;
    std::memcpy(&header, notes[i].data.data(), sizeof header);
    EXPECT_EQ(header.kind, i);
    ASSERT_EQ(notes[i].data.size(), sizeof header + sizes[i]);
    EXPECT_EQ(notes[i].data.back(), i + 1);
  }
}

// Each message sent only once the one before it was notified: the thread sleeps after each
// answer until the next message, notifies every one, and still closes at once.
TEST_F(NetThreadTest, MessagesSentOneByOneAreAllNotifiedAndTheThreadAsleepAfterThemClosesAtOnce) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  for (u32 i = 0; i < 20; ++i) {
    ASSERT_EQ(SendRaw(*guest, DPID_SERVERPLAYER, TvcGameFromClientMessage{TVCMSG_GAME_FROM_CLIENT, 1, 0, i}), DP_OK);
    ASSERT_TRUE(WaitForNote(TVCMSG_GAME_FROM_CLIENT, i + 1)) << "message " << i;
  }
  double start = RealMs();
  manager_->CloseSessionManager();
  EXPECT_LT(RealMs() - start, 1000);
  EXPECT_TRUE(Closed());
}

TEST_F(NetThreadTest, AClosedManagerWhoseThreadWaitedClosesAtOnce) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  double start = RealMs();
  manager_->CloseSessionManager();
  EXPECT_LT(RealMs() - start, 1000);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_NONE);
  EXPECT_EQ(NextSystem(*guest).Type(), DPSYS_DESTROYPLAYERORGROUP) << "the peers see this machine go";
  EXPECT_EQ(manager_->SendChat(1, "late", 0), E_FAIL);
}

// The rejection's handler closes the manager: the thread cannot be joined inside the handler,
// so the close waits for it to return, and what came after the rejection is never notified.
TEST_F(NetThreadTest, ACloseFromInsideAHandlerFinishesRightAfterItWithoutTheLaterMessages) {
  DPID me = JoinRawHost();
  dispatch_ = true;
  platform::AnswerNextMessageBox(IDOK);  // the rejection's box
  double noted = 0;
  onNote_ = [&](const Note& note) {
    if (note.code == TVCMSG_REJECTPLAYER) noted = RealMs();
  };
  ASSERT_EQ(SendRaw(host_, me, TvcReservedMessage{TVCMSG_REJECTPLAYER, 0}), DP_OK);
  for (u32 id : {TVCMSG_NEXTMAPSELECT, TVCMSG_GAME_START, TVCMSG_MAP_REDRAW})
    ASSERT_EQ(SendRaw(host_, me, TvcIdMessage{id}), DP_OK);
  ASSERT_TRUE(PumpUntil([&] { return noted > 0 && Closed(); }));
  EXPECT_LT(RealMs() - noted, 100) << "the close finished right after the handler";
  int answer;
  EXPECT_FALSE(platform::TakeMessageBoxAnswer(&answer)) << "the rejection's box was shown";
  EXPECT_EQ(NextSystem(host_).Type(), DPSYS_DESTROYPLAYERORGROUP);
  PumpFor(50);
  EXPECT_EQ(notes_.size(), 1u) << "nothing after the rejection";
}

TEST_F(NetThreadTest, ACloseWhileANotificationWaitsLetsItReturnAtOnce) {
  DPID me = JoinRawHost();
  ASSERT_EQ(SendRaw(host_, me, TvcIdMessage{TVCMSG_NEXTMAPSELECT}), DP_OK);
  double end = RealMs() + 5000;
  while (platform::PendingSentMessages() == 0 && RealMs() < end) usleep(500);
  ASSERT_EQ(platform::PendingSentMessages(), 1);
  manager_->CloseSessionManager();
  ASSERT_TRUE(PumpUntil([&] { return Closed(); }));
  EXPECT_TRUE(notes_.empty()) << "the waiting notification came while closing";

  // The manager deleted with a notification waiting ends its thread first.
  manager_.reset();
  host_.session.reset();
  host_.session = CreatePlaySession(session_test::FastTuning());
  me = JoinRawHost();
  ASSERT_EQ(SendRaw(host_, me, TvcIdMessage{TVCMSG_NEXTMAPSELECT}), DP_OK);
  end = RealMs() + 5000;
  while (platform::PendingSentMessages() == 0 && RealMs() < end) usleep(500);
  manager_.reset();
  EXPECT_TRUE(notes_.empty());
}

TEST_F(NetThreadTest, SendsFromBothThreadsAtOnceAllArriveInOrder) {
  WORD port = StartHost();
  auto first = JoinRawClient(port, "first");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  std::vector<std::unique_ptr<Machine>> others;
  const int kChats = 200;
  for (int i = 0; i < kChats; ++i) {
    ASSERT_EQ(manager_->SendChat(0xFFFF, std::to_string(i).c_str(), 0), DP_OK);
    if (i % 100 == 0) others.push_back(JoinRawClient(port, "other" + std::to_string(i)));  // the thread sends tables
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  int next = 0;
  while (next < kChats) {
    Received r = NextApp(*first);
    if (r.bytes.empty()) break;
    if (r.Type() != TVCMSG_CHATDATA) continue;
    TvcChatMessage chat;
    std::memcpy(&chat, r.bytes.data(), sizeof chat);
    ASSERT_EQ(std::string(chat.text), "0" + std::to_string(next));
    ++next;
  }
  EXPECT_EQ(next, kChats);
  EXPECT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA, 1 + others.size())) << "a table for each newcomer";
}

}  // namespace
