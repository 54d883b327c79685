// The file transfer: how a sender cuts data into blocks, what a receiver takes (in order, of the
// length its place has, from the transfer's sender, within a bounded size) and when it and the
// host count a transfer complete.
#include <numeric>

#include "net/net_diagnostics.h"
#include "net/net_images.h"
#include "net_fixture.h"
#include "win/controls.h"

namespace {

using namespace net_test;

std::vector<BYTE> Pattern(std::size_t size) {
  std::vector<BYTE> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<BYTE>(i * 7 + i / 251);
  return data;
}

TvcFileHeaderMessage Header(u16 kind, u32 total, u32 blockLength, u32 slot = 0) {
  TvcFileHeaderMessage h{};
  h.id = TVCMSG_FILETRANSFER_HEADER;
  h.slot = slot;
  h.kind = kind;
  h.totalSize = total;
  h.blockLength = blockLength;
  h.blockCount = blockLength ? total / blockLength + (total % blockLength ? 1 : 0) : 0;
  return h;
}

std::vector<BYTE> Block(u32 index, const std::vector<BYTE>& data, u32 claimed = NO_INDEX) {
  TvcFileDataMessage head{TVCMSG_FILETRANSFER_DATA, 0, index, claimed == NO_INDEX ? static_cast<u32>(data.size()) : claimed};
  std::vector<BYTE> message(sizeof head + data.size());
  std::memcpy(message.data(), &head, sizeof head);
  std::copy(data.begin(), data.end(), message.begin() + sizeof head);
  return message;
}

class NetTransferTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // What the record holds when the transfer completes (the user interface reads it then).
    onNote_ = [this](const Note& n) {
      if (n.code == TVCMSG_APP_FILETRANSFER && n.extra == 3) {
        const BYTE* data = manager_->GetMsgData();
        completed_.emplace_back(data, data + manager_->GetMsgDataSize());
      }
    };
  }
  // A raw host with the manager joined in slot 1.
  void Join() { me_ = JoinRawHost(host_); }
  void SendHeader(Machine& from, const TvcFileHeaderMessage& h) { ASSERT_EQ(SendRaw(from, me_, h), DP_OK); }
  void SendBlock(Machine& from, const std::vector<BYTE>& block) { ASSERT_EQ(SendBytes(from, me_, block), DP_OK); }
  // Receipts the host got, skipping everything else, until none comes for ms.
  std::vector<TvcReceiveOkMessage> Receipts(double ms = 300) {
    std::vector<TvcReceiveOkMessage> out;
    Received r;
    while (NextOf(host_, r, ms))
      if (r.from != DPID_SYSMSG && r.Type() == TVCMSG_RECEIVE_OK) out.push_back(Decode<TvcReceiveOkMessage>(r));
    return out;
  }
  Machine host_;
  DPID me_ = 0;
  std::vector<std::vector<BYTE>> completed_;
};

// The blocks a sender cuts: an exact multiple gives size / length full blocks, one byte more one
// block more of length 1.
TEST_F(NetTransferTest, TheSenderCutsTheDataIntoNumberedBlocks) {
  WORD port = StartHost();
  auto guest = JoinRawClient(port, "guest");
  ASSERT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
  struct Case {
    u32 size, blockLength;
    std::vector<u32> lengths;
  };
  const Case cases[] = {
      {20480, 128, {10240, 10240}},
      {10241, 128, {10240, 1}},
      {5, 2, {2, 2, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> data = Pattern(c.size);
    ASSERT_EQ(manager_->SendDataToAll("name", data.data(), c.size, NETDATA_MAP, 0, c.blockLength, 0), DP_OK);
    EXPECT_FALSE(manager_->IsSending());
    Received r;
    do r = NextApp(*guest);
    while (!r.bytes.empty() && r.Type() != TVCMSG_FILETRANSFER_HEADER);
    auto header = Decode<TvcFileHeaderMessage>(r);
    EXPECT_EQ(header.totalSize, c.size);
    EXPECT_EQ(header.blockCount, c.lengths.size());
    EXPECT_STREQ(header.name, "name");
    std::vector<BYTE> joined;
    for (u32 i = 0; i < c.lengths.size(); ++i) {
      r = NextApp(*guest);
      auto block = Decode<TvcFileDataMessage>(r);
      EXPECT_EQ(block.index, i) << c.size;
      EXPECT_EQ(block.length, c.lengths[i]) << c.size;
      ASSERT_EQ(r.bytes.size(), sizeof block + block.length);
      joined.insert(joined.end(), r.bytes.begin() + sizeof block, r.bytes.end());
    }
    EXPECT_EQ(joined, data);
  }
  EXPECT_EQ(manager_->SendDataToAll(nullptr, nullptr, 0, NETDATA_MAP, 0, 128, 0), E_FAIL) << "nothing to send";
}

TEST_F(NetTransferTest, AReceiverCollectsEveryBlockInOrderAndConfirmsOnce) {
  Join();
  const std::vector<BYTE> data = Pattern(10241);
  SendHeader(host_, Header(NETDATA_MAP, 10241, 10240));
  SendBlock(host_, Block(0, {data.begin(), data.begin() + 10240}));
  SendBlock(host_, Block(1, {data.begin() + 10240, data.end()}));
  ASSERT_TRUE(WaitForNote(TVCMSG_APP_FILETRANSFER, 4));
  ASSERT_EQ(completed_.size(), 1u);
  EXPECT_EQ(completed_[0], data) << "byte for byte";
  auto receipts = Receipts();
  ASSERT_EQ(receipts.size(), 1u) << "no receipt per block was asked";
  EXPECT_EQ(receipts[0].blocksLeft, RECEIVE_COMPLETE);
  EXPECT_EQ(receipts[0].kind, NETDATA_MAP);
  EXPECT_EQ(receipts[0].slot, 1u);

  // A second header discards the first transfer: its blocks do not complete the new one.
  SendHeader(host_, Header(NETDATA_MAP, 4, 2));
  SendBlock(host_, Block(0, {1, 2}));
  SendHeader(host_, Header(NETDATA_MAP, 4, 2));
  SendBlock(host_, Block(0, {5, 6}));
  SendBlock(host_, Block(1, {7, 8}));
  ASSERT_TRUE(PumpUntil([&] { return completed_.size() == 2; }));
  EXPECT_EQ(completed_[1], (std::vector<BYTE>{5, 6, 7, 8}));
}

// A peer that breaks the transfer gets nothing applied: a missing block, a block longer or shorter
// than its place, a block of another sender, a header beyond the bound or with a wrong count, and
// a map from a guest.
TEST_F(NetTransferTest, BrokenTransfersNeverComplete) {
  Join();
  Machine other;
  ASSERT_EQ(other.Join(host_.session->GetListenPort()), DP_OK);
  ASSERT_EQ(other.CreatePlayer("other"), DP_OK);
  const u32 dropped = manager_->GetDroppedMessageCount();
  // Block 1 never comes: block 2 is refused, and the transfer stays open.
  SendHeader(host_, Header(NETDATA_MAP, 6, 2));
  SendBlock(host_, Block(0, {1, 2}));
  SendBlock(host_, Block(2, {5, 6}));
  // An oversized block, and one that claims more than it carries.
  SendHeader(host_, Header(NETDATA_MAP, 4, 2));
  SendBlock(host_, Block(0, {1, 2, 3}));
  SendBlock(host_, Block(0, {1, 2}, 2000));
  // A block of another sender, relayed by the host.
  SendHeader(host_, Header(NETDATA_MAP, 2, 2));
  SendBlock(other, Block(0, {1, 2}));
  // Headers out of bounds.
  SendHeader(host_, Header(NETDATA_MAP, MaxTransferSize(NETDATA_MAP) + 1, 10240));
  auto wrongCount = Header(NETDATA_MAP, 100, 10);
  wrongCount.blockCount = 1;
  SendHeader(host_, wrongCount);
  SendHeader(host_, Header(NETDATA_MAP, 0, 10));
  SendHeader(host_, Header(NETDATA_MAP, 100, 0));
  SendHeader(host_, Header(NETDATA_GAME_START, 2, 2));
  {
    TvcFileHeaderMessage fromGuest = Header(NETDATA_MAP, 2, 2, 2);
    ASSERT_EQ(SendRaw(other, me_, fromGuest), DP_OK);
  }
  ASSERT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() >= dropped + 10; }));
  PumpFor(200);
  EXPECT_EQ(manager_->GetDroppedMessageCount(), dropped + 10);
  EXPECT_TRUE(completed_.empty());
  EXPECT_TRUE(Receipts().empty());
  // The host's own breaks give its image up; another sender's block and a kind that is no image
  // do not.
  std::size_t givenUp = 0;
  for (const Note& note : NotesOf(TVCMSG_APP_FILETRANSFER))
    if (note.extra == TRANSFER_BROKEN && note.lParam == NETDATA_MAP) ++givenUp;
  EXPECT_EQ(givenUp, 6u);
}

// A map the host breaks can never arrive: the guest shows why and leaves the session rather than
// wait for it, and the blocks that follow are not taken.
struct BrokenMap {
  const char* what;
  std::vector<std::vector<BYTE>> blocks;
  u32 total = 6;
};
const BrokenMap kBrokenMaps[] = {
    {"a missing block", {Block(0, {1, 2}), Block(2, {5, 6}), Block(1, {3, 4})}},
    {"an oversized block", {Block(0, {1, 2, 3, 4}), Block(1, {3, 4}), Block(2, {5, 6})}},
    {"a size beyond the bound", {Block(0, {1, 2})}, MaxTransferSize(NETDATA_MAP) + 1},
};

class NetBrokenMapTest : public NetTransferTest, public ::testing::WithParamInterface<int> {};

TEST_P(NetBrokenMapTest, TheGuestLeavesAndTakesNothing) {
  const BrokenMap& c = kBrokenMaps[GetParam()];
  SCOPED_TRACE(c.what);
  Join();
  dispatch_ = true;
  SendHeader(host_, Header(NETDATA_MAP, c.total, 2));
  for (const auto& block : c.blocks) SendBlock(host_, block);
  Received r;
  while (NextOf(host_, r) && (r.from == DPID_SYSMSG || r.Type() != TVCMSG_DISCCONECT)) {
  }
  ASSERT_FALSE(r.bytes.empty()) << "the guest never left";
  EXPECT_EQ(r.Type(), TVCMSG_DISCCONECT);
  PumpFor(100);
  EXPECT_TRUE(completed_.empty());
  EXPECT_EQ(manager_->GetSessionState(), NET_PHASE_NONE);
}

INSTANTIATE_TEST_SUITE_P(NetTransferTest, NetBrokenMapTest, ::testing::Range(0, 3));

TEST_F(NetTransferTest, TheHostCountsEachGuestsCompletionOnce) {
  WORD port = StartHost();
  // Each guest has its slot before the next joins, so that "one" is slot 1 and "two" slot 2.
  auto one = JoinRawClient(port, "one");
  ASSERT_TRUE(PumpUntil([&] { return manager_->CountPlayers() == 2; }));
  auto two = JoinRawClient(port, "two");
  ASSERT_TRUE(PumpUntil([&] { return manager_->CountPlayers() == 3; }));
  const std::vector<BYTE> data = Pattern(100);
  ASSERT_EQ(manager_->SendDataToAll(nullptr, data.data(), 100, NETDATA_MAP, 0, 128, 0), DP_OK);
  auto complete = [](u32 slot, u32 kind) { return TvcReceiveOkMessage{TVCMSG_RECEIVE_OK, slot, RECEIVE_COMPLETE, kind}; };
  auto completions = [&] {
    std::size_t n = 0;
    for (const Note& note : NotesOf(TVCMSG_RECEIVE_OK)) n += note.extra == RECEIVE_COMPLETE;
    return n;
  };
  ASSERT_EQ(SendRaw(*one, DPID_SERVERPLAYER, complete(1, NETDATA_MAP)), DP_OK);
  ASSERT_EQ(SendRaw(*one, DPID_SERVERPLAYER, complete(1, NETDATA_MAP)), DP_OK);
  ASSERT_EQ(SendRaw(*two, DPID_SERVERPLAYER, complete(2, NETDATA_GAME)), DP_OK) << "another transfer's kind";
  ASSERT_TRUE(PumpUntil([&] { return NotesOf(TVCMSG_RECEIVE_OK).size() >= 1; }));
  PumpFor(300);
  EXPECT_EQ(completions(), 0u) << "the first guest's second receipt counts nothing";
  EXPECT_EQ(manager_->GetReceiveOrder(1), 1u);
  ASSERT_EQ(SendRaw(*two, DPID_SERVERPLAYER, complete(2, NETDATA_MAP)), DP_OK);
  ASSERT_TRUE(PumpUntil([&] { return completions() == 1; }));
  EXPECT_EQ(NotesOf(TVCMSG_RECEIVE_OK).back().lParam, NETDATA_MAP);
  ASSERT_EQ(SendRaw(*two, DPID_SERVERPLAYER, complete(2, NETDATA_MAP)), DP_OK);
  PumpFor(300);
  EXPECT_EQ(completions(), 1u) << "a transfer completes once";
}

// A test file arriving is shown in the debug window, its name without the control characters the
// peer put in; the whole file is kept and the window closed. One byte over its size is refused.
TEST_F(NetTransferTest, ATestFileIsShownWhileItArrivesAndKeptWhole) {
  Join();
  dispatch_ = true;
  std::vector<std::string> lines;
  onNote_ = [&](const Note& n) {
    HWND window = GetFileReceiveWindow();
    if (n.code != TVCMSG_APP_FILETRANSFER || n.extra != 3 || !window) return;
    HWND list = GetWindow(window, GW_CHILD);
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char line[256] = {};
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
      lines.push_back(line);
    }
    lines.push_back(platform::ReadWindowText(window));
  };
  const std::vector<BYTE> data = Pattern(NET_TEST_FILE_SIZE);
  TvcFileHeaderMessage h = Header(NETDATA_TEST, NET_TEST_FILE_SIZE, NET_DEFAULT_BLOCK);
  std::strcpy(h.name, "te\x01st\n");
  SendHeader(host_, h);
  for (u32 i = 0; i < h.blockCount; ++i)
    SendBlock(host_, Block(i, std::vector<BYTE>(data.begin() + i * NET_DEFAULT_BLOCK,
                                                data.begin() + (i + 1) * NET_DEFAULT_BLOCK)));
  ASSERT_TRUE(WaitForNote(TVCMSG_APP_FILETRANSFER, 2 + h.blockCount));
  const std::vector<std::string> expected = {"kind 5 name 'te?st?' size 102400 block 10240 blocks 10",
                                             "受信中 00102400bytes/00102400bytes)", "データ受信"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(GetFileReceiveWindow(), nullptr);
  EXPECT_EQ(GetReceivedTestFile(), data);
  EXPECT_EQ(manager_->GetMsgDataSize(), 0u) << "the transfer is forgotten";

  const u32 dropped = manager_->GetDroppedMessageCount();
  SendHeader(host_, Header(NETDATA_TEST, NET_TEST_FILE_SIZE + 1, NET_DEFAULT_BLOCK));
  ASSERT_TRUE(PumpUntil([&] { return manager_->GetDroppedMessageCount() == dropped + 1; }));
  EXPECT_EQ(GetFileReceiveWindow(), nullptr);
}

}  // namespace
