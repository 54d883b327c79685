// Sessions over TCP on 127.0.0.1: joining, player ids, delivery and order, the receive queue,
// departures, refusals, and peers that break the protocol. These also run under ThreadSanitizer.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <sys/resource.h>

#include <atomic>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "fixtures/session_peer.h"
#include "session/wire.h"

namespace {

using namespace session_test;
using platform::session::FrameHeader;

// Copies the message out of the byte buffer instead of casting it, so alignment does not matter. A
// wrong size is recorded as a failure, yet the copy is cut to the smaller of the two sizes, and a
// short message leaves the remaining fields zero.
DPMSG_CREATEPLAYERORGROUP AsCreate(const Received& r) {
  DPMSG_CREATEPLAYERORGROUP m{};
  EXPECT_EQ(r.bytes.size(), sizeof m);
  std::memcpy(&m, r.bytes.data(), std::min(r.bytes.size(), sizeof m));
  return m;
}

// Works like AsCreate: a size mismatch fails the test without stopping it, and fields that did not
// arrive stay zero.
DPMSG_DESTROYPLAYERORGROUP AsDestroy(const Received& r) {
  DPMSG_DESTROYPLAYERORGROUP m{};
  EXPECT_EQ(r.bytes.size(), sizeof m);
  std::memcpy(&m, r.bytes.data(), std::min(r.bytes.size(), sizeof m));
  return m;
}

// The next application message, passing over system messages.
Received NextData(Machine& m, DWORD timeoutMs = 5000) {
  // Each call to Next gets the full time-out again, so a run of system messages can stretch the
  // total wait. The system messages passed over here are gone: a test that wants to see one must
  // read it before calling this.
  Received r;
  while (m.Next(r, timeoutMs))
    if (r.from != DPID_SYSMSG) return r;
  ADD_FAILURE() << "no message came";
  // The empty result lets callers with a loop notice the time-out, by an empty or too short bytes,
  // and stop.
  return {};
}

TEST(Session, EachJoinGivesTheHostOneCreateMessageAndUniqueIds) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  EXPECT_EQ(host.id, DPID_SERVERPLAYER);
  std::vector<std::unique_ptr<Machine>> clients;
  // The set starts with the host's id, so a client that was given the same id fails the insert
  // below just as a repeated client id would.
  std::set<DPID> ids{host.id};
  for (const char* name : {"alpha", "bravo", "charlie"}) {
    auto client = std::make_unique<Machine>();
    ASSERT_EQ(client->Join(host.session->GetListenPort()), DP_OK);
    ASSERT_EQ(client->CreatePlayer(name), DP_OK);
    EXPECT_NE(client->id, DPID_SYSMSG);
    EXPECT_NE(client->id, DPID_SERVERPLAYER);
    EXPECT_NE(client->id, DPID_UNKNOWN);
    EXPECT_TRUE(ids.insert(client->id).second) << "id " << client->id << " given twice";
    // Reading the create message inside the loop ties it to the client that has just joined,
    // before the next one can add its own.
    Received created = host.Expect();
    EXPECT_EQ(created.from, DPID_SYSMSG);
    ASSERT_EQ(created.Type(), DPSYS_CREATEPLAYERORGROUP);
    DPMSG_CREATEPLAYERORGROUP m = AsCreate(created);
    EXPECT_EQ(m.dpId, client->id);
    EXPECT_STREQ(m.shortName, name);
    EXPECT_EQ(m.dwFlags & DPPLAYER_SERVERPLAYER, 0u);
    clients.push_back(std::move(client));
  }
  // An absence can only be checked over a span of time: 200 ms without a message counts as none.
  Received extra;
  EXPECT_FALSE(host.Next(extra, 200)) << "a second create message";

  // The last client knows every player, itself as the local one and the host as the server.
  std::map<DPID, DWORD> seen;
  // The lambda captures nothing, so it converts to a plain callback pointer, and the map has to
  // travel through the context argument. Returning TRUE asks for the next player.
  auto collect = [](DPID id, DWORD flags, LPCSTR, LPCSTR, LPVOID context) -> BOOL {
    (*static_cast<std::map<DPID, DWORD>*>(context))[id] = flags;
    return TRUE;
  };
  ASSERT_EQ(clients.back()->session->EnumPlayers(nullptr, collect, &seen, 0), DP_OK);
  // One host and three clients make 4. The count comes before the lookups below because operator[]
  // would add a missing id with flags 0 and so change the size.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[DPID_SERVERPLAYER], DPPLAYER_SERVERPLAYER);
  EXPECT_EQ(seen[clients.back()->id], DPPLAYER_LOCAL);

  DWORD size = 0;
  // The first call, without a buffer, fails on purpose and only fetches the size for the second
  // one.
  ASSERT_EQ(clients.back()->session->GetSessionDesc(nullptr, &size), DPERR_BUFFERTOOSMALL);
  std::vector<BYTE> buffer(size);
  ASSERT_EQ(clients.back()->session->GetSessionDesc(buffer.data(), &size), DP_OK);
  auto* desc = reinterpret_cast<DPSESSIONDESC2*>(buffer.data());
  EXPECT_EQ(desc->dwCurrentPlayers, 4u);
  EXPECT_STREQ(desc->lpszSessionNameA, "test session");
}

TEST(Session, SendsReachExactlyTheirReceiversAndNeverTheSender) {
  Star star(3);
  // Index 0 is the host and 1 to 3 are the clients, so machine n is star.clients[n - 1]. The
  // sender, receiver and reached numbers in the cases below use these indexes.
  std::vector<Machine*> machines{&star.host};
  for (auto& c : star.clients) machines.push_back(c.get());
  // Sender index, receiver (an id, or -1 for all, -2 for the server player), who gets it.
  struct Case {
    int sender;
    int receiver;
    std::set<int> reached;
  };
  // For example {2, -2, {0}}: the second client writes to the server player and only the host may
  // get it. {3, 1, {1}} goes from one client to another, and the host must not see it as a message
  // of its own.
  const Case cases[] = {
      {0, -1, {1, 2, 3}}, {1, -1, {0, 2, 3}}, {2, -2, {0}}, {3, 1, {1}}, {0, 2, {2}}, {1, 3, {3}},
  };
  std::map<int, std::vector<std::string>> got;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    DPID to = c.receiver == -1 ? DPID_ALLPLAYERS
              : c.receiver == -2 ? DPID_SERVERPLAYER
                                 : machines[c.receiver]->id;
    ASSERT_EQ(machines[c.sender]->Send(to, "case" + std::to_string(i)), DP_OK);
  }
  // Each machine then says "end" to all; per-sender order puts it behind everything it sent.
  for (Machine* m : machines) ASSERT_EQ(m->Send(DPID_ALLPLAYERS, "end"), DP_OK);
  for (std::size_t who = 0; who < machines.size(); ++who) {
    int ends = 0;
    // Four machines each send one "end" and none hears its own, so each one waits for three.
    while (ends < 3) {
      Received r = NextData(*machines[who]);
      // An empty message means NextData timed out and has already recorded the failure; without
      // the break the loop would go on waiting for an "end" that may not come.
      if (r.bytes.empty()) break;
      // Even a message sent to all players arrives addressed to the receiving player's own id.
      EXPECT_EQ(r.to, machines[who]->id);
      if (r.Text() == "end")
        ++ends;
      else
        got[static_cast<int>(who)].push_back(r.Text());
    }
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    for (int who = 0; who < 4; ++who) {
      auto& list = got[who];
      int count = static_cast<int>(std::count(list.begin(), list.end(), "case" + std::to_string(i)));
      // The exact count catches a message delivered twice as well as one that went missing or
      // reached the wrong machine.
      EXPECT_EQ(count, cases[i].reached.count(who) ? 1 : 0) << "case " << i << " at machine " << who;
    }
  }
  // The sender is stamped by the host, whoever relays it.
  EXPECT_EQ(star.clients[0]->Send(star.clients[1]->id, "stamp"), DP_OK);
  EXPECT_EQ(NextData(*star.clients[1]).from, star.clients[0]->id);

  // These sends must be refused at the call itself: to oneself, to an id nobody has, in the name
  // of a player that belongs to another machine, and one byte above the size limit.
  EXPECT_EQ(star.clients[0]->Send(star.clients[0]->id, "self"), DPERR_INVALIDPLAYER);
  EXPECT_EQ(star.clients[0]->Send(77, "nobody"), DPERR_INVALIDPLAYER);
  EXPECT_EQ(star.clients[0]->session->Send(star.host.id, DPID_ALLPLAYERS, 0, "x", 1), DPERR_INVALIDPLAYER);
  std::vector<BYTE> big(kMaxSessionMessage + 1);
  EXPECT_EQ(star.clients[0]->session->Send(star.clients[0]->id, 0, 0, big.data(), kMaxSessionMessage + 1),
            DPERR_SENDTOOBIG);
}

// 10,000 messages of 4 to 10,256 bytes from two threads of one client to all: each thread's
// messages arrive whole and in order at the host and at another client.
TEST(Session, OrderPerSenderHoldsForTwoSendingThreads) {
  Star star(2);
  Machine& sender = *star.clients[0];
  constexpr int kPerThread = 5000;
  // The remainder runs from 0 to 10252, which gives sizes from 4 to 10256. Thread 0 starts with 4
  // and then 7923 bytes, thread 1 with 135. The 4 leaves room for the head that identifies the
  // message.
  auto sizeOf = [](int thread, int seq) { return 4 + static_cast<DWORD>((seq * 7919 + thread * 131) % 10253); };
  auto fill = [&](int thread, int seq) {
    std::vector<BYTE> bytes(sizeOf(thread, seq));
    // The thread goes into the top byte and the sequence number into the lower 24 bits: thread 1,
    // message 5 becomes 0x01000005. 5000 messages per thread fit easily.
    DWORD head = static_cast<DWORD>(thread) << 24 | static_cast<DWORD>(seq);
    std::memcpy(bytes.data(), &head, 4);
    // Each byte depends on the sequence number and its own position, so shifted, mixed or cut
    // contents differ from what check rebuilds with the same function.
    for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(seq + i);
    return bytes;
  };
  auto check = [&](Machine& receiver, const char* who) {
    // The next sequence number expected from each thread. The two streams may interleave freely;
    // order is required only within each one.
    int next[2] = {0, 0};
    int bad = 0;
    while (next[0] + next[1] < 2 * kPerThread) {
      Received r = NextData(receiver, 10000);
      if (r.bytes.size() < 4) break;
      DWORD head;
      std::memcpy(&head, r.bytes.data(), 4);
      int thread = static_cast<int>(head >> 24), seq = static_cast<int>(head & 0xFFFFFF);
      // The test for thread > 1 must stay first: it short-circuits the rest, so a damaged head
      // cannot index past the two entries of next.
      if (thread > 1 || seq != next[thread] || r.bytes != fill(thread, seq) || r.from != sender.id) ++bad;
      // Expectation resumes behind the number that came, so one lost message counts as one error:
      // after 6, 8, 9 only the 8 is bad.
      if (thread <= 1) next[thread] = seq + 1;
    }
    EXPECT_EQ(bad, 0) << who;
    EXPECT_EQ(next[0], kPerThread) << who;
    EXPECT_EQ(next[1], kPerThread) << who;
  };
  // Both readers run while the senders work. The senders retry on a full queue, so something has
  // to keep emptying the receiving ends.
  std::thread hostReader([&] { check(star.host, "host"); });
  std::thread clientReader([&] { check(*star.clients[1], "client"); });
  auto send = [&](int thread) {
    for (int seq = 0; seq < kPerThread; ++seq) {
      std::vector<BYTE> bytes = fill(thread, seq);
      HRESULT hr;
      // Only a full queue is retried, after a pause of 1 ms. Any other result leaves the loop and
      // is judged by the assertion, which on failure ends just this sending thread's function.
      while ((hr = sender.session->Send(sender.id, DPID_ALLPLAYERS, DPSEND_GUARANTEED, bytes.data(),
                                        static_cast<DWORD>(bytes.size()))) == DPERR_QUEUEFULL)
        Sleep(1);
      ASSERT_EQ(hr, DP_OK);
    }
  };
  std::thread a(send, 0), b(send, 1);
  a.join();
  b.join();
  hostReader.join();
  clientReader.join();
}

TEST(Session, ReceiveReportsTheSizeNeededAndKeepsTheMessage) {
  Star star(1);
  Machine& client = *star.clients[0];
  DPID from, to;
  char small[4];
  DWORD size = sizeof small;
  // An empty queue is reported as such even though the buffer is tiny; the size complaint needs a
  // message to refer to.
  EXPECT_EQ(star.host.session->Receive(&from, &to, DPRECEIVE_ALL, small, &size), DPERR_NOMESSAGES);
  ResetEvent(star.host.event);  // left set by the create message taken before

  ASSERT_EQ(client.Send(DPID_SERVERPLAYER, "a longer message"), DP_OK);
  ASSERT_EQ(WaitForSingleObject(star.host.event, 5000), WAIT_OBJECT_0) << "the event is set when it is queued";
  // The size is both input and output: the capacity going in, the length needed coming out. It is
  // therefore set again before each call that tests a different capacity.
  size = sizeof small;
  EXPECT_EQ(star.host.session->Receive(&from, &to, DPRECEIVE_ALL, small, &size), DPERR_BUFFERTOOSMALL);
  // "a longer message" has 16 characters and is sent without a terminating zero.
  EXPECT_EQ(size, 16u);
  size = 0;
  EXPECT_EQ(star.host.session->Receive(&from, &to, DPRECEIVE_ALL, nullptr, &size), DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, 16u);
  char fits[16];
  // The size still holds 16 from the call before, exactly the capacity of fits, so this also
  // checks that a buffer with no byte to spare is enough. That the text is still there shows that
  // the two refused calls did not remove it.
  EXPECT_EQ(star.host.session->Receive(&from, &to, DPRECEIVE_ALL, fits, &size), DP_OK);
  EXPECT_EQ(std::string(fits, size), "a longer message");
  EXPECT_EQ(from, client.id);
  EXPECT_EQ(to, DPID_SERVERPLAYER);
  EXPECT_EQ(star.host.session->Receive(&from, &to, DPRECEIVE_ALL, fits, &size), DPERR_NOMESSAGES);
}

TEST(Session, WhatAPlayerSentBeforeItClosedComesBeforeItsDestroyedMessage) {
  Star star(2);
  Machine& leaving = *star.clients[0];
  DWORD slot = 3;
  // The host attaches four bytes of its own to the player. They must come back in the destroyed
  // message, by which a host can tell what to clean up for a player that is already gone.
  ASSERT_EQ(star.host.session->SetPlayerData(leaving.id, &slot, sizeof slot, DPSET_LOCAL), DP_OK);
  ASSERT_EQ(leaving.Send(DPID_ALLPLAYERS, "last words"), DP_OK);
  DPID leavingId = leaving.id;
  leaving.session->Close();

  // Expect is used here and not NextData, so a destroyed message that overtook the text would show
  // up at this point instead of being passed over.
  Received words = star.host.Expect();
  EXPECT_EQ(words.Text(), "last words");
  Received gone = star.host.Expect();
  ASSERT_EQ(gone.Type(), DPSYS_DESTROYPLAYERORGROUP);
  DPMSG_DESTROYPLAYERORGROUP m = AsDestroy(gone);
  EXPECT_EQ(m.dpId, leavingId);
  ASSERT_EQ(m.dwLocalDataSize, 4u);
  DWORD stored;
  std::memcpy(&stored, m.localData, 4);
  EXPECT_EQ(stored, 3u);

  // The other client sees the same order, without the host's local data.
  Machine& other = *star.clients[1];
  // NextData discards system messages, so a destroyed message that came too early would be lost
  // here and the loop below would not find it. That is how the order is checked.
  EXPECT_EQ(NextData(other).Text(), "last words");
  Received r;
  // Passes over whatever else is queued, such as create messages, until the destroyed message
  // comes or the wait runs out.
  while (other.Next(r) && r.Type() != DPSYS_DESTROYPLAYERORGROUP) {
  }
  EXPECT_EQ(AsDestroy(r).dpId, leavingId);
  EXPECT_EQ(AsDestroy(r).dwLocalDataSize, 0u);
}

TEST(Session, WhenTheHostClosesEachClientGetsTheServerPlayersDestroyedThenTheLostSession) {
  Star star(2);
  ASSERT_EQ(star.host.Send(DPID_ALLPLAYERS, "goodbye"), DP_OK);
  star.host.session->Close();
  for (auto& client : star.clients) {
    // A destroyed message ahead of "goodbye" would be swallowed here and then missed by the checks
    // below, so the text has to come first.
    EXPECT_EQ(NextData(*client).Text(), "goodbye");
    Received r;
    // Create messages of clients that joined later may still be queued; the first message of
    // another type must be the server player's destruction.
    do {
      ASSERT_TRUE(client->Next(r));
    } while (r.Type() == DPSYS_CREATEPLAYERORGROUP);
    ASSERT_EQ(r.Type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(AsDestroy(r).dpId, DPID_SERVERPLAYER);
    EXPECT_EQ(AsDestroy(r).dwFlags & DPPLAYER_SERVERPLAYER, DPPLAYER_SERVERPLAYER);
    ASSERT_TRUE(client->Next(r));
    EXPECT_EQ(r.Type(), DPSYS_SESSIONLOST);
    // Once the loss has been reported the session refuses to send, with a reason of its own.
    EXPECT_EQ(client->Send(DPID_ALLPLAYERS, "anyone?"), DPERR_SESSIONLOST);
  }
}

TEST(Session, JoinsThatCannotBeLetInAreRefusedWithTheirReason) {
  const GUID other = {0xABCDEF01, 1, 2, {9, 9, 9, 9, 9, 9, 9, 9}};
  struct Case {
    const char* what;
    DWORD maxPlayers;
    bool disableJoins;
    const GUID* application;
    HRESULT expected;
  };
  // In the first case the limit of 2 is used up by the host's player and the star's one client, so
  // the late joiner would be the third. The other cases pass 0 for no limit, which leaves their
  // own reason as the only one to refuse.
  const Case cases[] = {
      {"full", 2, false, &kTestApplication, DPERR_SESSIONFULL},
      {"joins disabled", 0, true, &kTestApplication, DPERR_NONEWPLAYERS},
      {"another program", 0, false, &other, DPERR_WRONGAPPLICATION},
  };
  for (const Case& c : cases) {
    Star star(1, c.maxPlayers);
    if (c.disableJoins) {
      DWORD size = 0;
      // The description is read, changed in one flag and written back whole, so that the session's
      // other settings stay as they were.
      star.host.session->GetSessionDesc(nullptr, &size);
      std::vector<BYTE> buffer(size);
      ASSERT_EQ(star.host.session->GetSessionDesc(buffer.data(), &size), DP_OK);
      auto* desc = reinterpret_cast<DPSESSIONDESC2*>(buffer.data());
      desc->dwFlags |= DPSESSION_JOINDISABLED;
      ASSERT_EQ(star.host.session->SetSessionDesc(desc, 0), DP_OK);
    }
    Machine late;
    EXPECT_EQ(late.Join(star.Port(), *c.application), c.expected) << c.what;
    // A refused join must leave the session unopened, not half joined: creating a player then
    // fails as it would before any join.
    EXPECT_EQ(late.CreatePlayer("late"), DPERR_UNINITIALIZED) << c.what;
    Received r;
    EXPECT_FALSE(star.host.Next(r, 100)) << c.what << ": the host heard of it";
  }
  // Nobody listening: a clear failure, not an endless wait.
  WORD freePort;
  {
    // Hosting for a moment and letting the machine go out of scope yields a port number that was
    // valid just now and has no listener any more.
    Machine gone;
    ASSERT_EQ(gone.Host(), DP_OK);
    freePort = gone.session->GetListenPort();
  }
  Machine lonely;
  EXPECT_EQ(lonely.Join(freePort), DPERR_NOCONNECTION);
}

TEST(Session, AJoinPolledForItsStatusReportsConnectingThenTheResult) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  Machine client;
  ASSERT_EQ(client.session->InitializeConnection("127.0.0.1", host.session->GetListenPort()), DP_OK);
  DPSESSIONDESC2 desc{sizeof desc, 0, {}, kTestApplication, 0, 0, nullptr};
  HRESULT hr;
  int polls = 0;
  // The same call is repeated until it gives something other than "connecting". The cap of 40
  // turns a join that does not finish into a failed check below instead of a hang. The loop itself
  // does not pause, so any waiting happens inside Open.
  while ((hr = client.session->Open(&desc, DPOPEN_JOIN | DPOPEN_RETURNSTATUS)) == DPERR_CONNECTING && polls < 40)
    ++polls;
  EXPECT_EQ(hr, DP_OK);
  EXPECT_EQ(client.CreatePlayer("polled"), DP_OK);
}

// --- peers that break the protocol, spoken to with a raw socket ---

class RawPeer {
 public:
  // Without connectNow the socket is made now and connected later, by Connect.
  explicit RawPeer(WORD port, bool connectNow = true) : port_(port) {
    // Making the socket takes a descriptor, while connecting it later takes no further one; the
    // test at the descriptor limit relies on that.
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (connectNow) Connect();
  }
  void Connect() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  // Sends as much as the socket takes at once; false once the host closed it.
  bool SendSome(const void* data, std::size_t size) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return, where the default
    // signal would end the whole test process. A full socket buffer counts as success, and how
    // many bytes were taken is not reported.
    return send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT) >= 0 || errno == EAGAIN;
  }
  ~RawPeer() { close(fd_); }
  // Closes the sending half only: the host reads an end of stream, while this side can still read
  // and so see the host close.
  void FinishSending() { shutdown(fd_, SHUT_WR); }

  void SendBytes(const void* data, std::size_t size) {
    ASSERT_EQ(send(fd_, data, size, MSG_NOSIGNAL), static_cast<ssize_t>(size));
  }
  void SendFrame(WORD kind, DPID from, DPID to, const void* payload, std::size_t size) {
    // The length counts the payload without the header. The structure goes out as it lies in
    // memory, so both ends have to share its layout and byte order.
    FrameHeader header{static_cast<DWORD>(size), kind, 0, from, to};
    SendBytes(&header, sizeof header);
    if (size) SendBytes(payload, size);
  }
  // Hello, welcome and a player: the id it was given.
  DPID JoinWithPlayer(const char* name) {
    // The handshake is hello out, welcome in, then the request for a player. Nothing after the
    // welcome is read, so callers wait for the create message on the host when they need the
    // player to exist.
    platform::session::HelloRecord hello{platform::session::kMagic, platform::session::kProtocolVersion, 0,
                                         kTestApplication};
    SendFrame(platform::session::kHello, 0, 0, &hello, sizeof hello);
    FrameHeader header{};
    std::vector<BYTE> payload;
    EXPECT_TRUE(ReadFrame(header, payload));
    EXPECT_EQ(header.kind, platform::session::kWelcome);
    platform::session::WelcomeRecord welcome{};
    std::memcpy(&welcome, payload.data(), std::min(payload.size(), sizeof welcome));
    platform::session::CreatePlayerRecord create{};
    platform::session::WriteWireName(create.shortName, name);
    create.flags = DPPLAYER_SERVERPLAYER;  // a claim the host must not believe
    SendFrame(platform::session::kCreatePlayer, 0, 0, &create, sizeof create);
    // The id is already fixed by the welcome, before the player is created.
    return welcome.yourId;
  }
  bool ReadFrame(FrameHeader& header, std::vector<BYTE>& payload) {
    if (!ReadAll(&header, sizeof header)) return false;
    // A frame without payload gives size 0, for which ReadAll succeeds at once without touching
    // the socket.
    payload.resize(header.length);
    return ReadAll(payload.data(), payload.size());
  }
  // True once the host has closed the connection (within the time-out).
  bool ClosedByHost(int timeoutMs = 8000) {
    BYTE scratch[4096];
    // Frames still on their way, heartbeats for instance, are read and thrown away. Each arrival
    // starts the wait anew, so the time-out measures silence and not the whole duration.
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      ssize_t got = recv(fd_, scratch, sizeof scratch, 0);
      // An orderly end (0) and a reset (-1) both count as closed; a reset is common when the host
      // closes with unread bytes.
      if (got <= 0) return true;
    }
  }

 private:
  bool ReadAll(void* data, std::size_t size) {
    auto* at = static_cast<BYTE*>(data);
    // TCP may deliver a frame in pieces, so this loops until the size is complete. Each piece may
    // take up to 3 seconds; a time-out, an end of stream or an error gives false.
    while (size) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 3000) <= 0) return false;
      ssize_t got = recv(fd_, at, size, 0);
      if (got <= 0) return false;
      at += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }
  int fd_ = -1;
  WORD port_ = 0;
};

TEST(Session, APeerThatBreaksTheFramingIsDroppedAndItsPlayerDestroyed) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets its
    // peer as an argument.
    void (*misbehave)(RawPeer&);
  };
  const Case cases[] = {
      {"a frame above 64 KiB",
       [](RawPeer& p) {
         // Only the header is sent: the host has to refuse on the announced length, without
         // waiting for a payload.
         FrameHeader header{kMaxSessionMessage + 1, platform::session::kData, 0, 0, 0};
         p.SendBytes(&header, sizeof header);
       }},
      {"a truncated frame",
       [](RawPeer& p) {
         // The header announces 100 bytes, 9 follow, and then the stream ends. The host must not
         // go on waiting for the other 91.
         FrameHeader header{100, platform::session::kData, 0, 0, 0};
         p.SendBytes(&header, sizeof header);
         p.SendBytes("only part", 9);
         p.FinishSending();
       }},
      {"an unknown kind", [](RawPeer& p) { p.SendFrame(99, 0, 0, nullptr, 0); }},
      {"a system frame",
       [](RawPeer& p) {
         // The frame claims that the server player is gone. The checks below want the peer's own
         // id in the destroyed message, so the claim must not be carried out.
         platform::session::PlayerDestroyedRecord fake{DPID_SERVERPLAYER, DPPLAYER_SERVERPLAYER, 1};
         p.SendFrame(platform::session::kPlayerDestroyed, 0, 0, &fake, sizeof fake);
       }},
      {"a malformed heartbeat", [](RawPeer& p) { p.SendFrame(platform::session::kHeartbeat, 0, 0, "xx", 2); }},
      {"silence", [](RawPeer&) {}},
  };
  for (const Case& c : cases) {
    Machine host;
    ASSERT_EQ(host.Host(), DP_OK);
    ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
    {
      RawPeer peer(host.session->GetListenPort());
      DPID id = peer.JoinWithPlayer("raw");
      Received created = host.Expect();
      ASSERT_EQ(created.Type(), DPSYS_CREATEPLAYERORGROUP) << c.what;
      // JoinWithPlayer asked for the server flag; the host has to strip it before it announces the
      // player.
      EXPECT_EQ(AsCreate(created).dwFlags & DPPLAYER_SERVERPLAYER, 0u) << c.what << ": a forged server flag";
      c.misbehave(peer);
      // In the silence case nothing but the host's own time limit ends the connection, hence the
      // long wait.
      Received gone = host.Expect(8000);
      ASSERT_EQ(gone.Type(), DPSYS_DESTROYPLAYERORGROUP) << c.what;
      EXPECT_EQ(AsDestroy(gone).dpId, id) << c.what;
      EXPECT_TRUE(peer.ClosedByHost()) << c.what;
    }
    // The peer's socket is closed by now too, so this also catches a second destroyed message for
    // the same player.
    Received r;
    EXPECT_FALSE(host.Next(r, 100)) << c.what << ": nothing else arrives";
  }
}

// Random bytes after a proper join: whatever they make of frames, the host keeps going and the
// player is destroyed once the peer goes.
TEST(Session, RandomBytesFromAPeerNeverHarmTheHost) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  // A fixed seed gives the same bytes in each run, so a failing round can be repeated.
  std::mt19937 random(15);
  for (int round = 0; round < 20; ++round) {
    DPID id;
    {
      RawPeer peer(host.session->GetListenPort());
      id = peer.JoinWithPlayer("noise");
      ASSERT_EQ(host.Expect().Type(), DPSYS_CREATEPLAYERORGROUP);
      // The minimum of 64 bytes guarantees room for the header that odd rounds copy over the
      // start.
      std::vector<BYTE> noise(64 + random() % 4096);
      for (BYTE& b : noise) b = static_cast<BYTE>(random());
      if (round % 2) {  // a plausible header now and then, so that frames of every kind are tried
        FrameHeader header{static_cast<DWORD>(random() % 64), static_cast<WORD>(1 + random() % 12), 0, 0, 0};
        std::memcpy(noise.data(), &header, sizeof header);
      }
      peer.SendBytes(noise.data(), noise.size());
    }
    Received r;
    bool destroyed = false;
    // Some noise may form valid frames and reach the host as data, so other messages are passed
    // over. The sender is checked as well as the type because a player's data could begin with the
    // same number as a system message.
    while (!destroyed && host.Next(r, 8000)) {
      if (r.Type() == DPSYS_DESTROYPLAYERORGROUP && r.from == DPID_SYSMSG) destroyed = AsDestroy(r).dpId == id;
    }
    EXPECT_TRUE(destroyed) << "round " << round;
  }
}

TEST(Session, AForgedSenderIsReplacedByTheConnectionsTrueId) {
  Star star(1);
  RawPeer peer(star.Port());
  DPID id = peer.JoinWithPlayer("raw");
  star.host.Expect();  // its create message
  peer.SendFrame(platform::session::kData, DPID_SERVERPLAYER, DPID_ALLPLAYERS, "forged", 6);
  // This payload is just four bytes, the size of a message type, and it claims the system as its
  // sender.
  peer.SendFrame(platform::session::kData, DPID_SYSMSG, DPID_ALLPLAYERS, "\x31\0\0\0", 4);
  for (Machine* m : {&star.host, star.clients[0].get()}) {
    Received r = NextData(*m);
    EXPECT_EQ(r.from, id);
    EXPECT_EQ(r.Text(), "forged");
    // Had the forged system id been kept, NextData would pass over the message and time out.
    r = NextData(*m);
    EXPECT_EQ(r.from, id) << "not a system message";
  }
}

// A host played by hand: it lets one client in with itself as the server player.
class RawHost {
 public:
  ~RawHost() {
    if (peer_ >= 0) close(peer_);
  }
  WORD port() const { return listener_.port(); }
  // Takes the hello and answers with a welcome and the server player.
  void LetIn() {
    // Blocks until a client connects, so LetIn has to run on another thread than the client's
    // Join, which in turn waits for the welcome.
    peer_ = accept(listener_.fd(), nullptr, nullptr);
    ASSERT_GE(peer_, 0);
    BYTE hello[sizeof(FrameHeader) + sizeof(platform::session::HelloRecord)];
    // MSG_WAITALL waits for the complete hello frame. It is taken off the stream but its contents
    // are not examined.
    ASSERT_EQ(recv(peer_, hello, sizeof hello, MSG_WAITALL), static_cast<ssize_t>(sizeof hello));
    // The 2 is the id handed to the client; the test compares it with client.id after the join.
    platform::session::WelcomeRecord welcome{platform::session::kMagic, platform::session::kProtocolVersion, 0, 2, {},
                                             0, 0, 1};
    SendFrame(platform::session::kWelcome, &welcome, sizeof welcome);
    // The server player follows the welcome so that the client knows a player whose destruction it
    // can report later.
    platform::session::PlayerCreatedRecord server{};
    server.id = DPID_SERVERPLAYER;
    server.flags = DPPLAYER_SERVERPLAYER;
    server.currentPlayers = 1;
    platform::session::WriteWireName(server.shortName, "raw host");
    SendFrame(platform::session::kPlayerCreated, &server, sizeof server);
  }
  void SendFrame(WORD kind, const void* payload, std::size_t size) {
    FrameHeader header{static_cast<DWORD>(size), kind, 0, 0, 0};
    ASSERT_EQ(send(peer_, &header, sizeof header, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof header));
    if (size) {
      ASSERT_EQ(send(peer_, payload, size, MSG_NOSIGNAL), static_cast<ssize_t>(size));
    }
  }

 private:
  // Exists as soon as the RawHost does, so the port is known and a client can connect before LetIn
  // reaches accept.
  LoopbackListener listener_;
  // Stays -1 until LetIn accepts a client; the destructor closes it only after that.
  int peer_ = -1;
};

TEST(Session, AClientWhoseHostFallsSilentOrBreaksTheFramingLosesTheSession) {
  struct Case {
    const char* what;
    void (*misbehave)(RawHost&);
  };
  const Case cases[] = {
      {"silence", [](RawHost&) {}},
      {"an unknown kind", [](RawHost& h) { h.SendFrame(77, nullptr, 0); }},
      {"a hello to a client", [](RawHost& h) {
         platform::session::HelloRecord hello{};
         h.SendFrame(platform::session::kHello, &hello, sizeof hello);
       }},
  };
  for (const Case& c : cases) {
    RawHost host;
    Machine client;
    std::thread door([&] { host.LetIn(); });
    ASSERT_EQ(client.Join(host.port()), DP_OK) << c.what;
    door.join();
    // RawHost does not answer this request, so the client has to go by the id from the welcome
    // without waiting for a confirmation.
    ASSERT_EQ(client.CreatePlayer("guest"), DP_OK) << c.what;
    EXPECT_EQ(client.id, 2u);
    c.misbehave(host);
    // The client must end up with the same two messages, in the same order, as when a host closes
    // properly. Silence is noticed only after a time limit, so the first wait is long; the second
    // message follows directly.
    Received r = client.Expect(8000);
    ASSERT_EQ(r.Type(), DPSYS_DESTROYPLAYERORGROUP) << c.what;
    EXPECT_EQ(AsDestroy(r).dpId, DPID_SERVERPLAYER) << c.what;
    r = client.Expect(1000);
    EXPECT_EQ(r.Type(), DPSYS_SESSIONLOST) << c.what;
  }
}

TEST(Session, ABadHandshakeIsClosedWithoutAPlayer) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  struct Case {
    const char* what;
    void (*speak)(RawPeer&);
  };
  const Case cases[] = {
      {"no hello at all", [](RawPeer&) {}},
      {"another magic",
       [](RawPeer& p) {
         // Everything but the magic is correct, so the magic alone must be reason enough to close.
         platform::session::HelloRecord hello{0x12345678, platform::session::kProtocolVersion, 0, kTestApplication};
         p.SendFrame(platform::session::kHello, 0, 0, &hello, sizeof hello);
       }},
      {"data before the hello", [](RawPeer& p) { p.SendFrame(platform::session::kData, 0, 0, "hi", 2); }},
  };
  for (const Case& c : cases) {
    RawPeer peer(host.session->GetListenPort());
    c.speak(peer);
    // The peer keeps its side open, so even the one that says nothing has to be closed by the host
    // itself.
    EXPECT_TRUE(peer.ClosedByHost()) << c.what;
  }
  // One look after all the cases: had any peer become a player, its create message would be
  // waiting here.
  Received r;
  EXPECT_FALSE(host.Next(r, 100));
}

}  // namespace

namespace {

using namespace session_test;
using platform::session::FrameHeader;

// Seeded malformed exchanges, one connection each, before and after the handshake, some left
// open: the host drops every one and then lets a fresh client in at once.
TEST(Session, MalformedFramesReplayedAtAHostLeaveItOpenToAFreshClient) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  std::mt19937 random(20);
  std::vector<std::unique_ptr<RawPeer>> leftOpen;
  for (int round = 0; round < 300; ++round) {
    auto peer = std::make_unique<RawPeer>(host.session->GetListenPort());
    if (round % 3 == 0) peer->JoinWithPlayer("bad");  // a proper join first, then the junk
    std::vector<BYTE> junk(random() % 256);
    for (BYTE& b : junk) b = static_cast<BYTE>(random());
    FrameHeader header{};
    // The shapes are: a random length with a small kind; a data frame above the limit; a hello
    // that announces 1 to 64 bytes more than are sent; a frame of matching length with a kind from
    // 11 to 1010; and a welcome, which a host sends and does not expect to receive.
    switch (random() % 5) {
      case 0: header = {static_cast<DWORD>(random()), static_cast<WORD>(random() % 12), 0, 0, 0}; break;
      case 1: header = {kMaxSessionMessage + 1 + static_cast<DWORD>(random() % 1000), platform::session::kData, 0, 0, 0}; break;
      case 2: header = {static_cast<DWORD>(junk.size() + 1 + random() % 64), platform::session::kHello, 0, 0, 0}; break;
      case 3: header = {static_cast<DWORD>(junk.size()), static_cast<WORD>(11 + random() % 1000), 0, 0, 0}; break;
      default: header = {static_cast<DWORD>(junk.size()), platform::session::kWelcome, 0, 7, 9}; break;
    }
    // SendSome and not SendBytes, and its result is ignored: the host may already have closed the
    // connection, which is no failure here.
    peer->SendSome(&header, sizeof header);
    peer->SendSome(junk.data(), junk.size());
    if (round % 7 == 0) leftOpen.push_back(std::move(peer));  // a truncated frame, kept open
  }
  Received r;
  // Empties the queue until 200 ms pass without a message, so that leftovers from the junk are not
  // taken for the fresh client's text.
  while (host.Next(r, 200)) {
  }
  {
    SCOPED_TRACE("after 300 malformed exchanges");
    // The second covers joining, creating a player and the first delivered message together, while
    // the peers in leftOpen still hold their sockets.
    DWORD start = GetTickCount();
    Machine client;
    ASSERT_EQ(client.Join(host.session->GetListenPort()), DP_OK);
    ASSERT_EQ(client.CreatePlayer("fresh"), DP_OK);
    ASSERT_EQ(client.Send(DPID_SERVERPLAYER, "hello"), DP_OK);
    EXPECT_EQ(NextData(host).Text(), "hello");
    EXPECT_LT(GetTickCount() - start, 1000u) << "the join waited";
  }
}

// A client that floods the host and never reads does not hold back the welcome of a joiner.
TEST(Session, AFloodingClientThatNeverReadsDoesNotDelayAJoiner) {
  Machine host;
  ASSERT_EQ(host.Host(), DP_OK);
  ASSERT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
  RawPeer flood(host.session->GetListenPort());
  flood.JoinWithPlayer("flood");
  std::atomic<bool> stop{false};
  // SendSome does not wait for a full socket, so the thread keeps coming back to the stop flag. It
  // also ends when the host drops the connection.
  std::thread flooding([&] {
    std::vector<BYTE> frame(sizeof(FrameHeader) + 60000, 0x55);
    // 60000 bytes stay below the frame limit, so the frame is well formed and the host has to take
    // it as data for all players.
    FrameHeader header{60000, platform::session::kData, 0, 0, DPID_ALLPLAYERS};
    std::memcpy(frame.data(), &header, sizeof header);
    while (!stop && flood.SendSome(frame.data(), frame.size())) std::this_thread::yield();
  });
  Sleep(300);  // the flood is going
  DWORD start = GetTickCount();
  Machine client;
  ASSERT_EQ(client.Join(host.session->GetListenPort()), DP_OK);
  EXPECT_LT(GetTickCount() - start, 1000u) << "the welcome waited behind the flood";
  // The flag must be set before the join, or the thread could go on sending and the join would not
  // return.
  stop = true;
  flooding.join();
}

// The host at its process's limit of open files: it neither spins while accept fails nor forgets
// the players already in, and a joiner gets in within a second once a descriptor is free.
TEST(Session, AtTheDescriptorLimitTheHostWaitsQuietlyAndLetsAJoinerInOnceOneIsFree) {
  Star star(1);
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  RawPeer joiner(star.Port(), false);  // its socket exists before the limit is reached
  // A low limit keeps the filling short; the descriptors in use stay below it.
  // The fillers copy a descriptor of the test's own: the standard input may be closed.
  int source = open("/dev/null", O_RDONLY);
  ASSERT_GE(source, 0);
  // dup returns the lowest free number; closing it at once frees it again, and the number tells
  // where the fillers will start.
  int highest = dup(source);
  ASSERT_GE(highest, 0);
  close(highest);
  rlimit low = original;
  // The limit bounds descriptor numbers: with 20 as the lowest free one it becomes 84, and at most
  // 64 fillers, 20 to 83, use it up. The minimum keeps the current limit from being raised, and
  // the hard limit is left alone so that the old value can be restored.
  low.rlim_cur = std::min<rlim_t>(original.rlim_cur, static_cast<rlim_t>(highest) + 64);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fillers;
  for (int fd; (fd = dup(source)) >= 0;) fillers.push_back(fd);
  // Confirms that the filling stopped at the process's limit and not for another reason. Nothing
  // may come between the failed dup and this line, as it could change errno.
  ASSERT_EQ(errno, EMFILE);
  joiner.Connect();  // queued by the kernel; the host's accept fails for want of a descriptor

  rusage before{}, after{};
  // The usage is that of the whole process, in which the host runs too, so a busy loop in any of
  // its threads is counted.
  getrusage(RUSAGE_SELF, &before);
  DWORD wall = GetTickCount();
  ASSERT_EQ(star.clients[0]->Send(DPID_SERVERPLAYER, "still here"), DP_OK);
  EXPECT_EQ(NextData(star.host).Text(), "still here") << "the players already in are served";
  Sleep(1000);
  getrusage(RUSAGE_SELF, &after);
  auto seconds = [](const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  double cpu = seconds(after) - seconds(before);
  double elapsed = (GetTickCount() - wall) / 1000.0;
  // Over about one second the process may use 0.3 seconds of processor time. A thread that retries
  // a failing accept without pause would use close to the full second.
  EXPECT_LT(cpu, 0.3 * elapsed) << "the host spins while accept fails";

  // Frees exactly one descriptor, which is what the host's accept needs for the waiting joiner.
  close(fillers.back());
  fillers.pop_back();
  DWORD start = GetTickCount();
  platform::session::HelloRecord hello{platform::session::kMagic, platform::session::kProtocolVersion, 0,
                                       kTestApplication};
  // The connection has been in the kernel's queue since Connect, so the welcome can only come
  // after the host has tried accept again and read this hello.
  joiner.SendFrame(platform::session::kHello, 0, 0, &hello, sizeof hello);
  FrameHeader header{};
  std::vector<BYTE> payload;
  EXPECT_TRUE(joiner.ReadFrame(header, payload));
  EXPECT_EQ(header.kind, platform::session::kWelcome);
  EXPECT_LT(GetTickCount() - start, 1000u) << "the joiner waited for its welcome";

  for (int fd : fillers) close(fd);
  close(source);
  // The limit belongs to the process, so it has to be put back for the tests that run after this
  // one.
  setrlimit(RLIMIT_NOFILE, &original);
}

}  // namespace
