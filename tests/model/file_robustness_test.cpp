// Truncated and corrupted map and game images either load or are refused, with no memory error
// and, when refused, the tables and the production list as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "model/files.h"
#include "model/tables.h"

namespace {

using Loader = int (*)(std::span<const u8>, u8*);

class FileRobustness : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    BuildSmallWorld();
    map = SmallWorldMapImage();
    game = SmallWorldGameImage();
  }

  // Loads the image into the tables and remembers them as the state every refusal must keep.
  void Baseline(Loader load, const std::vector<u8>& image) {
    ASSERT_EQ(load(image, nullptr), 1);
    tables = SnapshotTables();
    list.assign(GetProductionList(), GetProductionList() + PRODUCTION_LIST_SIZE);
  }

  bool Unchanged() const {
    return TablesMatch(tables) &&
           std::memcmp(GetProductionList(), list.data(), PRODUCTION_LIST_SIZE) == 0;
  }

  // Each mutation sets one to four bytes; half of them land in the sections that carry indexes.
  int RunMutations(Loader load, std::vector<u8>& image, unsigned seed) {
    int refused = 0;
    std::mt19937 random(seed);
    const u8 interesting[] = {0x00, 0x01, 0x07, 0x40, 0x7F, 0x80, 0xFE, 0xFF};
    std::vector<u8> original = image;
    for (int i = 0; i < 10000; ++i) {
      std::size_t at[4];
      int count = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < count; ++k) {
        at[k] = random() % 2 ? IMAGE_STATE_AT + random() % (IMAGE_PRODUCTION_AT - IMAGE_STATE_AT)
                             : random() % image.size();
        image[at[k]] = random() % 2 ? interesting[random() % 8] : static_cast<u8>(random());
      }
      if (load(image, nullptr)) {
        EXPECT_EQ(load(original, nullptr), 1);  // back to the baseline for the next round
      } else {
        ++refused;
        EXPECT_TRUE(Unchanged()) << "mutation " << i;
      }
      for (int k = 0; k < count; ++k) image[at[k]] = original[at[k]];
    }
    return refused;
  }

  std::vector<u8> map, game, tables, list;
};

std::vector<std::size_t> TruncatedLengths(std::size_t size) {
  const std::size_t boundaries[] = {0,       16,      5136,    6804,    89804,   90884,
                                    180996,  185092,  200692,  362692,  363892,  394798};
  std::set<std::size_t> lengths;
  for (std::size_t b : boundaries) {
    for (std::size_t n : {b - 1, b, b + 1}) {
      if (b > 0 || n == 0) lengths.insert(n);
    }
  }
  std::mt19937 random(20020101);
  for (int i = 0; i < 300; ++i) lengths.insert(random() % size);
  std::erase_if(lengths, [size](std::size_t n) { return n >= size; });
  return {lengths.begin(), lengths.end()};
}

TEST_F(FileRobustness, TruncatedImagesAreRefused) {
  Baseline(LoadMapBytes, map);
  for (std::size_t n : TruncatedLengths(MAP_FILE_SIZE)) {
    EXPECT_EQ(LoadMapBytes({map.data(), n}, nullptr), 0) << n;
    ASSERT_TRUE(Unchanged()) << n;
  }
  Baseline(LoadGameBytes, game);
  for (std::size_t n : TruncatedLengths(GAME_FILE_SIZE)) {
    if (n == MAP_FILE_SIZE) continue;  // a map image: loads as a map
    EXPECT_EQ(LoadGameBytes({game.data(), n}, nullptr), 0) << n;
    ASSERT_TRUE(Unchanged()) << n;
  }
}

TEST_F(FileRobustness, MutatedImagesLoadOrAreRefusedWithTheTablesUntouched) {
  Baseline(LoadMapBytes, map);
  EXPECT_GT(RunMutations(LoadMapBytes, map, 1), 100) << "the mutations reach the validator";
  Baseline(LoadGameBytes, game);
  EXPECT_GT(RunMutations(LoadGameBytes, game, 2), 100);
}

}  // namespace
