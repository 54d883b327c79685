// A scene drawn frame by frame on the test's thread, as the drawing thread would draw it, without
// the display's windows or thread: the side records of a request, pictures of synthetic sprites
// large enough for every rectangle the renderers read, and two off-screen pictures in memory.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fight_fixture.h"
#include "realfight/blit.h"
#include "realfight/pictures.h"

// Unit data records of every unit kind with a renderer (record i is unit type i + 1).
enum : int {
  KIND_JETS, KIND_PROPS, KIND_LARGE_JET, KIND_LARGE_PROP, KIND_HELICOPTERS, KIND_VEHICLES, KIND_INFANTRY,
  KIND_AIR_DEFENCE, KIND_ARTILLERY, KIND_LAUNCHERS, KIND_SHIP, KIND_SUBMARINE, KIND_BOAT, KIND_BUILDING,
  KIND_MISSILES, KIND_SITE, KIND_RECORDS,
};

// A 496 x 344 off-screen picture in memory.
struct MemoryPicture {
  MemoryPicture(int w = FIGHT_WIDTH, int h = FIGHT_HEIGHT);
  std::vector<u16> pixels;
  FightPicture picture;
};

class SceneTest : public FightTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The record of a kind with its one arm of the pattern (muzzle (40, 30); pattern 33 two points).
  static UnitDataRecord KindRecord(int record, int pattern);
  // One side of a request: the record, its pattern, strengths, and the terrain kind - 1.
  static RealFightRequestSide KindSide(int record, int nation, int before, int after, int terrain = 0);
  // Fills both side records from the request (the display's generator seeded), writes synthetic
  // pictures for everything they load and loads them.
  void Begin(const RealFightRequestSide& attacker, int attackerPattern, const RealFightRequestSide& defender,
             int defenderPattern, std::uint32_t seed = 11);
  // Both sides of a frame (0..149), on cleared pictures.
  void DrawFrame(int frame);
  // FNV-1a of both play areas.
  std::uint64_t Checksum() const;
  // A side's pixel at play (x, y), through its mirror.
  u16 PlayPixel(int side, int x, int y) const;
  // The sprite requests of the routines from now on, into requests_ (cleared).
  void Watch();

  std::vector<FightSpriteRequest> requests_;
  MemoryPicture pictures_[2];

 private:
  std::set<std::string> written_;  // synthetic pictures already in the folder
};

// A synthetic TVRF sprite: a pattern of colours with a quarter of its pixels transparent.
std::string SyntheticSprite(int w, int h, int seed);
