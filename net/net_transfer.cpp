// The file transfer: a header and numbered blocks out, and on the receiving side the blocks
// collected in order into a buffer of the header's size, with the guests' receipts counted on
// the host. Every header, block and receipt is checked against the transfer it belongs to.
#include <cstdint>
#include <cstring>
#include <new>

#include "model/files.h"
#include "model/run_length.h"
#include "net/net_session_manager.h"
#include "win/kernel.h"

namespace {

constexpr DWORD kBlockPauseMs = 10;
constexpr u32 kMaxTokenSize = 16;

// Rounds up without adding to the size first, so a size near the 32-bit limit cannot overflow.
// 1000 bytes in blocks of 300 give 3 + 1 = 4 blocks, 900 bytes give 3. The block length must not
// be 0, which both callers test beforehand.
u32 BlockCount(u32 size, u32 blockLength) { return size / blockLength + (size % blockLength ? 1 : 0); }

// The length of block index of a transfer.
u32 BlockLengthAt(const TvcFileHeaderMessage& header, u32 index) {
  // The product is taken in 64 bits because index times block length can pass 32 bits. With 1000
  // bytes in blocks of 300, index 3 starts at 900 and has 100 left, so the last block is 100 long.
  const std::uint64_t start = static_cast<std::uint64_t>(index) * header.blockLength;
  const std::uint64_t rest = header.totalSize - start;
  return static_cast<u32>(rest < header.blockLength ? rest : header.blockLength);
}

}  // namespace

// The largest size a receiver accepts for a kind, tested before it allocates the buffer. An
// unknown kind gives 0, which refuses every size.
u32 MaxTransferSize(u16 kind) {
  switch (kind) {
    case NETDATA_MAP: return PackedBound(MAP_FILE_SIZE);
    case NETDATA_GAME: return PackedBound(GAME_FILE_SIZE);
    case NETDATA_TURN_TOKEN: return kMaxTokenSize;
    case NETDATA_TEST: return NET_TEST_FILE_SIZE;
    default: return 0;  // kind 2 has no sender
  }
}

// Runs on the caller's thread until the last block is out, pausing after each one, so 100 blocks
// take at least a second. The first failed send ends it and its result is returned.
HRESULT NetSessionManager::SendFile(DPID to, const char* name, const void* data, u32 size, u16 kind, u16 subValue,
                                    u32 blockLength, u32 reply) {
  if (!GetNetPlayer()) return E_FAIL;
  if (blockLength == 128) blockLength = NET_DEFAULT_BLOCK;
  // A transfer without data would never complete at its receivers; a block must fit a message.
  if (!data || size == 0 || blockLength == 0 || blockLength > NET_MAX_BLOCK) return E_FAIL;
  const bool host = IsRole(NET_ROLE_HOST);
  if (host) {
    // The counts are cleared before the header goes out, so that even the earliest receipt is
    // counted for this transfer. A non-zero countedKind_ is what lets OnReceiveOk accept
    // completions.
    std::lock_guard lock(mutex_);
    std::memset(receiveOrder_, 0, sizeof receiveOrder_);
    std::memset(receiveProgress_, 0, sizeof receiveProgress_);
    countedKind_ = kind;
  }
  sending_ = 0;
  TvcFileHeaderMessage header{};
  header.id = TVCMSG_FILETRANSFER_HEADER;
  header.slot = GetOwnSlot();
  header.subValue = subValue;
  header.kind = kind;
  header.totalSize = size;
  header.blockLength = blockLength;
  header.blockCount = BlockCount(size, blockLength);
  header.reply = reply;
  if (name) CopyPeerText(header.name, sizeof header.name, name, std::strlen(name) + 1, sizeof header.name - 1);
  HRESULT hr = SendToPlayer(to, &header, sizeof header);
  if (FAILED(hr)) return hr;
  // Set only once the header has gone out; each exit below clears it again.
  sending_ = 1;
  std::vector<BYTE> block;
  try {
    // One buffer serves all the blocks. It has room for a full one, and a shorter last block sends
    // only its own part.
    block.resize(sizeof(TvcFileDataMessage) + blockLength);
  } catch (const std::bad_alloc&) {
    sending_ = 0;
    return E_OUTOFMEMORY;
  }
  const auto* bytes = static_cast<const BYTE*>(data);
  for (u32 i = 0; i < header.blockCount; ++i) {
    const u32 length = BlockLengthAt(header, i);
    const TvcFileDataMessage head{TVCMSG_FILETRANSFER_DATA, 0, i, length};
    std::memcpy(block.data(), &head, sizeof head);
    std::memcpy(block.data() + sizeof head, bytes + static_cast<std::size_t>(i) * blockLength, length);
    hr = SendToPlayer(to, block.data(), static_cast<DWORD>(sizeof head + length));
    if (FAILED(hr)) {
      sending_ = 0;
      return hr;
    }
    Sleep(kBlockPauseMs);
  }
  sending_ = 0;
  return DP_OK;
}

void NetSessionManager::OnFileHeader(DPID from, const BYTE* data, DWORD size) {
  const auto header = ReadWire<TvcFileHeaderMessage>(data);
  const bool host = IsRole(NET_ROLE_HOST);
  const char* reason = nullptr;
  // A turn token is taken only by the host; the other kinds only by a guest, and only from the
  // server player. The order of the tests matters: a zero block length is refused before
  // BlockCount divides by it.
  if (header.kind == NETDATA_TURN_TOKEN ? !host : (host || from != DPID_SERVERPLAYER))
    reason = "the transfer's kind does not come from this sender";
  else if (header.totalSize == 0 || header.totalSize > MaxTransferSize(header.kind))
    reason = "the transfer's size is out of range";
  else if (header.blockLength == 0 || header.blockLength > NET_MAX_BLOCK)
    reason = "the block length is out of range";
  else if (header.blockCount != BlockCount(header.totalSize, header.blockLength))
    reason = "the block count does not match the size";
  if (reason) {
    Drop(from, data, size, reason);
    // The host's image that cannot arrive: the guest is told so rather than wait for it.
    const bool image = header.kind == NETDATA_MAP || header.kind == NETDATA_GAME;
    if (image && !host && from == DPID_SERVERPLAYER) NotifyMainWindow(TVCMSG_APP_FILETRANSFER, TRANSFER_BROKEN, header.kind);
    return;
  }
  // The record is built and its buffer filled outside the lock, which is then held only for the
  // exchange.
  auto record = std::make_unique<FileReceiveRecord>();
  try {
    record->buffer.assign(header.totalSize, 0);
  } catch (const std::bad_alloc&) {
    // The older transfer goes too, or the blocks of the refused one could be taken for its own.
    FreeReceiveRecord();
    return;
  }
  record->header = header;
  record->sender = from;
  FileReceiveRecord* kept;
  {
    // A new header discards an unfinished transfer.
    std::lock_guard lock(mutex_);
    receive_ = std::move(record);
    replyWanted_ = header.reply;
    kept = receive_.get();
  }
  // The window gets a bare pointer, good only until the next accepted header, a broken transfer or
  // FreeReceiveRecord.
  NotifyMainWindow(TVCMSG_APP_FILETRANSFER, 1, reinterpret_cast<LPARAM>(kept));
}

void NetSessionManager::OnFileData(DPID from, const BYTE* data, DWORD size) {
  const auto block = ReadWire<TvcFileDataMessage>(data);
  const char* reason = nullptr;
  bool broken = false;  // the transfer's own sender broke it: it can never complete
  u32 count = 0, reply = 0;
  u16 kind = 0;
  {
    // What the messages below need is copied out under the lock and sent after its release, since
    // the getters a window may call take the same mutex.
    std::lock_guard lock(mutex_);
    FileReceiveRecord* r = receive_.get();
    if (!r)
      reason = "a block without a transfer";
    else if (from != r->sender)
      reason = "a block from another sender than the transfer's";
    else if (block.index != r->received)
      reason = "a block out of order (one is missing)";
    else if (block.length != BlockLengthAt(r->header, block.index))
      reason = "a block of another length than its place";
    // Only the transfer's own sender can break it; a stray block from another leaves it intact. As
    // received is also the next index expected, a repeat breaks it as a gap does: with 3 received,
    // index 2 or 4 ends the transfer.
    if (reason && r && from == r->sender) {
      broken = true;
      kind = r->header.kind;
      receive_.reset();
    }
    if (!reason) {
      std::memcpy(r->buffer.data() + static_cast<std::size_t>(block.index) * r->header.blockLength,
                  data + sizeof block, block.length);
      r->lastBlock = block;
      ++r->received;
      count = r->header.blockCount;
      kind = r->header.kind;
      reply = replyWanted_;
    }
  }
  if (reason) {
    Drop(from, data, size, reason);
    if (broken) NotifyMainWindow(TVCMSG_APP_FILETRANSFER, TRANSFER_BROKEN, kind);
    return;
  }
  NotifyMainWindow(TVCMSG_APP_FILETRANSFER, 2, block.index);
  // The number still includes the block just stored: of 4 blocks, index 0 reports 4 and index 3
  // reports 1.
  if (reply) SendReceiveOk(count - block.index, 0, 0);
  if (block.index + 1 == count) {
    NotifyMainWindow(TVCMSG_APP_FILETRANSFER, 3, block.index);
    // Sent even when no progress receipts were asked for, because the host's count rests on it.
    // The kind lets the host match it to its transfer.
    SendReceiveOk(RECEIVE_COMPLETE, 0, kind);
  }
}

void NetSessionManager::OnReceiveOk(const BYTE* data, DWORD) {
  const auto ok = ReadWire<TvcReceiveOkMessage>(data);  // the table checked the slot is the sender's
  u32 progress[NET_SLOT_COUNT];
  bool complete = false;
  u16 kind;
  {
    std::lock_guard lock(mutex_);
    kind = countedKind_;
    if (ok.blocksLeft == RECEIVE_COMPLETE) {
      // One receipt per guest and transfer, and only for the transfer under way.
      if (!kind || ok.kind != kind || receiveOrder_[ok.slot]) return;
    }
    receiveProgress_[ok.slot] = ok.blocksLeft;
    std::memcpy(progress, receiveProgress_, sizeof progress);
    if (ok.blocksLeft == RECEIVE_COMPLETE) {
      // The receipts before this one are counted, so the order starts at 1. With three guests and
      // two already done, this one gets 3 and completes the transfer.
      u32 done = 0, guests = 0;
      for (u32 i = 1; i < NET_SLOT_COUNT; ++i) {
        done += receiveOrder_[i] ? 1 : 0;
        guests += slots_[i].state ? 1 : 0;
      }
      receiveOrder_[ok.slot] = done + 1;
      // Not a test for equality: a guest that confirmed and then left still counts as done but no
      // longer as a guest.
      complete = done + 1 >= guests;
      // Closes the count, so that completion is reported once per transfer.
      if (complete) countedKind_ = 0;
    }
  }
  NotifyMainWindow(TVCMSG_RECEIVE_OK, static_cast<u16>(ok.slot), reinterpret_cast<LPARAM>(progress));
  if (complete) NotifyMainWindow(TVCMSG_RECEIVE_OK, RECEIVE_COMPLETE, kind);
}

void NetSessionManager::FreeReceiveRecord() {
  std::lock_guard lock(mutex_);
  receive_.reset();
}

u32 NetSessionManager::GetMsgDataSize() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->header.totalSize : 0;
}

// Points into the record's own buffer, so it must not be used after the record is replaced or
// freed. Parts not yet received read as zero.
const BYTE* NetSessionManager::GetMsgData() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->buffer.data() : nullptr;
}

// A number of blocks, not of bytes.
u32 NetSessionManager::GetMsgTotalLength() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->header.blockCount : 0;
}

u16 NetSessionManager::GetMsgDataKind() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->header.kind : 0;
}

u32 NetSessionManager::GetMsgExtraWord() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->lastBlock.index : 0;
}

u32 NetSessionManager::GetMsgBlockLength() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->header.blockLength : 0;
}

// The name came over the wire and may fill its field without a terminator, hence the bounded
// length. The result is a copy that outlives the record.
std::string NetSessionManager::GetMsgName() const {
  std::lock_guard lock(mutex_);
  return receive_ ? std::string(receive_->header.name, strnlen(receive_->header.name, sizeof receive_->header.name))
                  : std::string();
}

u32 NetSessionManager::GetMsgLastBlockLength() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->lastBlock.length : 0;
}

// Without a transfer the answer is NET_NO_SLOT, as 0 is itself a slot index.
u32 NetSessionManager::GetMsgSenderSlot() const {
  std::lock_guard lock(mutex_);
  return receive_ ? receive_->header.slot : NET_NO_SLOT;
}

// 1 for the first guest to confirm, 2 for the next; 0 while the slot has not confirmed, or is out
// of range.
u32 NetSessionManager::GetReceiveOrder(u32 slot) const {
  std::lock_guard lock(mutex_);
  return slot < NET_SLOT_COUNT ? receiveOrder_[slot] : 0;
}

// The blocks left as the slot last reported them, then RECEIVE_COMPLETE; 0 means no report since
// the host's last SendFile.
u32 NetSessionManager::GetReceiveProgress(u32 slot) const {
  std::lock_guard lock(mutex_);
  return slot < NET_SLOT_COUNT ? receiveProgress_[slot] : 0;
}
