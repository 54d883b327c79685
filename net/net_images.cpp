/*
 * Carries a map or game file from the host to the guests as a run-length packed image. On the
 * host, SendImageFile packs, sends and then renders the file; on a guest, OnNetDataNotify hands
 * the completed transfer to ReceiveImage, which unpacks, applies, loads and sets up in that order.
 * A guest that fails at unpacking, applying or loading leaves the session. The same notifications
 * bring the turn token, whose sender is kept for the two getters.
 */
#include "net/net_images.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "model/files.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/run_length.h"
#include "model/tables.h"
#include "net/net_diagnostics.h"
#include "net/net_session_manager.h"
#include "net/net_ui_link.h"

namespace {

NetUiLink g_nullUi;
NetUiLink* g_ui = &g_nullUi;

u8 g_tokenNation = 255;
u8 g_tokenSlot = 255;
u8 g_lastImageKind = 0;  // 0 map, 1 game

constexpr char kImageCaption[] = "temp.wfm";

// Every kind but NETDATA_GAME gets the map size, so callers must pass only the two image kinds.
std::size_t ImageSize(u16 kind) { return kind == NETDATA_GAME ? GAME_FILE_SIZE : MAP_FILE_SIZE; }

void SetTransferMark(u16 kind) {
  // The two marks run opposite ways: a map sets transferMark to 1 and g_lastImageKind to 0, a game
  // the reverse.
  if (NetModeRecord* mode = GetNetModeRecord()) mode->transferMark = kind == NETDATA_MAP ? 1 : 0;
  g_lastImageKind = kind == NETDATA_MAP ? 0 : 1;
}

// The image cannot be played: the person is told, and this machine leaves rather than start a game
// without its map.
int RefuseImage() {
  ShowMessage(kImageCaption, MSG_CANNOT_READ);
  if (NetSessionManager* session = GetSession()) session->LeaveNetworkGame();
  return 0;
}

// The image's FNV-1a hash, written to the log so that a transfer can be compared end to end.
void LogImage(const char* what, const std::vector<u8>& image) {
  u32 hash = 2166136261u;
  for (u8 b : image) hash = (hash ^ b) * 16777619u;
  char text[64];
  std::snprintf(text, sizeof text, "%s %zu bytes %08x", what, image.size(), hash);
  LogNetEvent(text);
}

}  // namespace

NetUiLink& GetNetUi() { return *g_ui; }
// Null goes back to the do-nothing link, so GetNetUi can dereference g_ui without a test.
void SetNetUi(NetUiLink* link) { g_ui = link ? link : &g_nullUi; }

std::vector<u8> PackImageFile(u16 kind, const char* path) {
  const std::size_t size = ImageSize(kind);
  std::vector<u8> image, packed;
  try {
    image.resize(size);
    // Sized for the packer's upper bound, then cut to the bytes really written once packing is
    // done.
    packed.resize(PackedBound(static_cast<u32>(size)));
  } catch (const std::bad_alloc&) {
    return {};
  }
  const int loaded = kind == NETDATA_GAME ? LoadGameFile(path, image.data()) : LoadMapFile(path, image.data());
  if (!loaded) return {};
  // This sets up the host's own tables, so they have changed even if the send fails afterwards.
  SetupNewGame();
  LogImage("image sent", image);
  const u32 n = PackRunLengthAlways(packed.data(), static_cast<u32>(packed.size()), image.data(), static_cast<u32>(size));
  packed.resize(n);
  return packed;
}

int SendImageFile(u16 kind, const char* path) {
  NetSessionManager* session = GetSession();
  if (!session || !session->IsSessionHost()) return 0;
  const std::vector<u8> packed = PackImageFile(kind, path);
  if (packed.empty()) return 0;
  if (FAILED(session->SendDataToAll(nullptr, packed.data(), static_cast<u32>(packed.size()), kind, 0, 128, 0))) return 0;
  GetNetUi().RenderSentImage(path);
  return 1;
}

int ReceiveImage(u16 kind, const u8* packed, u32 packedSize) {
  const std::size_t size = ImageSize(kind);
  std::vector<u8> image;
  try {
    image.resize(size);
  } catch (const std::bad_alloc&) {
    SetTransferMark(kind);
    return RefuseImage();
  }
  // Output is limited to the image's size, and anything but exactly that size is refused, so a
  // short or damaged stream never reaches the tables.
  const u32 unpacked = UnpackRunLength(image.data(), packed, RLE_BYTES, packedSize, static_cast<u32>(size));
  int applied = 0;
  if (unpacked == size) LogImage("image received", image);
  if (unpacked == size) applied = kind == NETDATA_GAME ? ApplyGameImage(image.data()) : ApplyMapImage(image.data());
  if (applied) applied = GetNetUi().LoadReceivedImage(kind);
  if (applied) SetupNewGame();  // as the host set up the tables of the file it sent
  // Set before the outcome is acted on, so a refused image leaves the same mark as an applied one.
  SetTransferMark(kind);
  return applied ? 1 : RefuseImage();
}

void OnNetDataNotify(u16 subCode, LPARAM lParam) {
  NetSessionManager* session = GetSession();
  if (!session) return;
  // Test files are turned away before the switch because LogFileReceive releases their record
  // itself.
  if (session->GetMsgDataKind() == NETDATA_TEST) return LogFileReceive(subCode);
  switch (subCode) {
    case 1: {
      const auto* record = reinterpret_cast<const FileReceiveRecord*>(lParam);
      if (record && record->header.kind == NETDATA_TURN_TOKEN) {
        const u32 slot = record->header.slot;
        g_tokenSlot = slot < NET_SLOT_COUNT ? static_cast<u8>(slot) : 255;
        // The settings hold nations from 1 with 0 for none, while the token keeps them from 0:
        // nation 3 is stored as 2, and 0 or a bad slot as 255.
        const u32 nation = slot < NET_SLOT_COUNT ? session->GetGameSettingBlock()->player[slot].nation : 0;
        g_tokenNation = nation >= 1 && nation <= NATION_COUNT ? static_cast<u8>(nation - 1) : 255;
      }
      break;
    }
    case 3: {
      const u16 kind = session->GetMsgDataKind();
      if (kind == NETDATA_MAP || kind == NETDATA_GAME)
        ReceiveImage(kind, session->GetMsgData(), session->GetMsgDataSize());
      // Released for every kind, handled or not, and only after ReceiveImage has finished reading
      // the data inside the record.
      session->FreeReceiveRecord();
      break;
    }
    case TRANSFER_BROKEN:  // the host's image will never arrive whole
      // For this sub-code lParam carries the data kind, not a record pointer. Only a guest waits
      // for an image, so the host ignores it.
      if (!session->IsSessionHost() && (lParam == NETDATA_MAP || lParam == NETDATA_GAME)) {
        RefuseImage();
      }
      break;
    default:  // the progress of a block: no progress window is shown
      break;
  }
}

u8 GetTurnTokenNation() { return g_tokenNation; }
u8 GetTurnTokenSlot() { return g_tokenSlot; }
