// The images of a network game: what the host packs arrives as the file it read, and a received
// image that does not unpack to its size or fails the validator is never applied.
#include <gtest/gtest.h>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/temp_folder.h"
#include "model/capture.h"
#include "model/files.h"
#include "model/run_length.h"
#include "model/war_stats.h"
#include "net/net_images.h"
#include "net/net_messages.h"
#include "net/net_ui_link.h"

namespace {

class CountingUi : public NetUiLink {
 public:
  int LoadReceivedImage(u16 kind) override {
    loaded.push_back(kind);
    return 1;
  }
  std::vector<u16> loaded;
};

class NetImages : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    BuildSmallWorld();
    map = SmallWorldMapImage();
    dir.Write("map.wfm", std::string(map.begin(), map.end()));
    SetNetUi(&ui);
  }
  void TearDown() override {
    SetNetUi(nullptr);
    GameTablesTest::TearDown();
  }
  int Refusals() const {
    int n = 0;
    for (const HostCall& c : host.calls) n += c.what == "ShowMessage" && c.code == MSG_CANNOT_READ;
    return n;
  }
  TempFolder dir;
  std::vector<u8> map;
  CountingUi ui;
};

// A guest's start from the received map gives the tables the host's start from its file gave,
// whatever the guest held before: a fresh program, or one whose last game left its parties and
// texts behind.
TEST_F(NetImages, APackedMapArrivesAsTheTablesTheHostSetUp) {
  ClearWarStats();  // a map carries none, and the game start clears them everywhere
  std::vector<u8> packed = PackImageFile(NETDATA_MAP, dir.File("map.wfm").c_str());
  ASSERT_FALSE(packed.empty());
  EXPECT_LE(packed.size(), PackedBound(MAP_FILE_SIZE));
  const std::uint64_t sent = HashGameTables();
  const struct {
    const char* guest;
    void (*before)();
  } cases[] = {
      {"a fresh program", [] {
         FreeGameMemory();
         ASSERT_EQ(AllocGameMemory(), 1);
       }},
      {"a program that played", [] {
         GetMapTextBlock()[0] = 'X';
         GetPartyTable()[3].x = 50;
         GetPartyTable()[1700].weapon = 2;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guest);
    c.before();
    ASSERT_NE(HashGameTables(), sent);
    ASSERT_EQ(ReceiveImage(NETDATA_MAP, packed.data(), static_cast<u32>(packed.size())), 1);
    EXPECT_EQ(HashGameTables(), sent);
    EXPECT_EQ(Refusals(), 0);
    EXPECT_EQ(+GetNetModeRecord()->transferMark, 1u);
  }
  EXPECT_EQ(ui.loaded, (std::vector<u16>{NETDATA_MAP, NETDATA_MAP}));
  EXPECT_TRUE(PackImageFile(NETDATA_MAP, dir.File("missing.wfm").c_str()).empty());
}

// A run-length bomb, a stream cut short and an image that unpacks whole but breaks a record are
// refused with message 102; the tables stay as they were.
TEST_F(NetImages, ABrokenImageIsRefusedAndNothingApplied) {
  std::vector<u8> bomb;
  for (int i = 0; i < 2000; ++i) bomb.insert(bomb.end(), {0, 0, 255});
  std::vector<u8> packed(PackedBound(MAP_FILE_SIZE));
  packed.resize(PackRunLengthAlways(packed.data(), static_cast<u32>(packed.size()), map.data(), MAP_FILE_SIZE));
  std::vector<u8> cut(packed.begin(), packed.begin() + packed.size() / 2);
  std::vector<u8> broken = map;
  reinterpret_cast<SiteRecord*>(broken.data() + IMAGE_SITES_AT)[0].owner = 200;
  std::vector<u8> brokenPacked(PackedBound(MAP_FILE_SIZE));
  brokenPacked.resize(
      PackRunLengthAlways(brokenPacked.data(), static_cast<u32>(brokenPacked.size()), broken.data(), MAP_FILE_SIZE));
  const std::uint64_t before = HashGameTables();
  int refused = 0;
  for (const std::vector<u8>* image : {&bomb, &cut, &brokenPacked}) {
    EXPECT_EQ(ReceiveImage(NETDATA_MAP, image->data(), static_cast<u32>(image->size())), 0);
    EXPECT_EQ(Refusals(), ++refused);
  }
  EXPECT_TRUE(ui.loaded.empty());
  EXPECT_EQ(HashGameTables(), before);
}

}  // namespace
