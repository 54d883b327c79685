// The images of a network game: what the host packs arrives as the file it read, and a received
// image that does not unpack to its size or fails the validator is never applied.
#include <gtest/gtest.h>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/temp_folder.h"
#include "model/capture.h"
#include "model/files.h"
#include "model/run_length.h"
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

TEST_F(NetImages, APackedMapArrivesAsTheTablesTheHostSetUp) {
  std::vector<u8> packed = PackImageFile(NETDATA_MAP, dir.File("map.wfm").c_str());
  ASSERT_FALSE(packed.empty());
  EXPECT_LE(packed.size(), PackedBound(MAP_FILE_SIZE));
  const std::uint64_t sent = HashGameTables();
  ClearAllParties();
  ASSERT_NE(HashGameTables(), sent);
  ASSERT_EQ(ReceiveImage(NETDATA_MAP, packed.data(), static_cast<u32>(packed.size())), 1);
  EXPECT_EQ(ui.loaded, std::vector<u16>{NETDATA_MAP});
  EXPECT_EQ(Refusals(), 0);
  EXPECT_EQ(+GetNetModeRecord()->transferMark, 1u);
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
