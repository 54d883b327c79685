// The fire and impact effects of every fire pattern: nothing drawn or sounded before a shot's
// start, each machine's fire sound and each shot's impact sound once, and the hit reported at each
// routine's threshold, only for a shot with the kill flag.
#include <gtest/gtest.h>

#include "fixtures/sound.h"
#include "realfight/data_files.h"
#include "realfight/effects.h"
#include "realfight/sound.h"
#include "realfight/state.h"
#include "scene_fixture.h"
#include "win/automation.h"

namespace {

// The display's sound device on the headless output, with one short sound in every slot of both
// sides (with the copies of each slot: all 34 buffers), counting what plays.
class Effects : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    folder_->Write("beep.wav", wave::Pcm16(1, 22050, std::vector<std::int16_t>(2205, 1000)));
    ASSERT_TRUE(InitFightSound(frame_));
  }
  void TearDown() override {
    platform::RecordSounds(false);
    ReleaseFightSound();
    SceneTest::TearDown();
  }
  // Begins a scene of the shooter (side 0) firing the pattern at the target (side 1), with the
  // sounds loaded into every slot.
  void Shoot(int shooter, int pattern, int target, int targetPattern = 1) {
    FreeFightSounds();
    FreeFightPictures();
    Begin(KindSide(shooter, 0, 10, 10), pattern, KindSide(target, 1, 10, 0), targetPattern);
    const std::string path = folder_->ProgramFolder() + "rf/beep.wav";
    static constexpr int kCopies[FIGHT_SOUND_SLOTS] = {1, 5, 1, 5, 5};
    for (RealFightSide& s : FightState().sides) {
      for (int slot = 0; slot < FIGHT_SOUND_SLOTS; ++slot) s.sounds[slot] = LoadWaveToBuffer(path.c_str(), kCopies[slot]);
    }
    platform::RecordSounds(true);
    Plays();
  }
  // How many sounds played since the last call.
  static int Plays() {
    platform::RunFor(1);
    int n = 0;
    for (const platform::SoundEvent& e : platform::TakeSoundRecord().events) n += e.kind == platform::SoundEvent::kPlay;
    return n;
  }
};

// A shooter whose pictures and background the pattern needs: torpedoes leave under water.
int ShooterOf(int pattern) {
  return pattern == 21 || pattern == 22 || pattern == 37 || pattern == 38 ? KIND_SUBMARINE : KIND_VEHICLES;
}

TEST_F(Effects, AShotDrawsAndSoundsNothingBeforeItsStartAndItsMachinesFireSoundOnce) {
  for (int pattern = 1; pattern <= FIGHT_PATTERN_COUNT; ++pattern) {
    Shoot(ShooterOf(pattern), pattern, KIND_VEHICLES);
    Watch();
    for (int t = -30; t < 0; ++t) DrawFireEffect(t, 0, 200, 150, 0, 3);
    EXPECT_TRUE(requests_.empty()) << pattern;
    EXPECT_EQ(FightState().sides[0].effectFlags[3], 0u) << pattern;
    EXPECT_EQ(Plays(), 0) << pattern;
    int fireSounds = 0, first = -1;
    for (int t = 0; t < 2 * FIGHT_PHASE_FRAMES; ++t) {
      DrawFireEffect(t, 0, 200, 150, 0, 3);
      const int n = Plays();
      if (n && first < 0) first = t;
      fireSounds += n;
    }
    // The dives and the launches from under water sound their second stage once more.
    const bool secondStage = pattern == 29 || pattern == 30 || pattern == 37 || pattern == 38;
    EXPECT_EQ(fireSounds, secondStage ? 2 : 1) << pattern;
    EXPECT_EQ(first, 0) << pattern;
    // Every pattern but the salvo's shows its launch.
    EXPECT_EQ(requests_.empty(), pattern == 48) << pattern;
    for (const FightSpriteRequest& r : requests_) ASSERT_EQ(r.side, 0) << pattern;
  }
}

TEST_F(Effects, AnUnknownPatternDrawsAndSoundsNothing) {
  Shoot(KIND_VEHICLES, 1, KIND_VEHICLES);
  for (int pattern : {0, -1, 56, 1000}) {
    FightState().sides[0].firePattern = pattern;
    FightState().sides[1].firePattern = pattern;
    Watch();
    for (int t = 0; t < 75; ++t) {
      DrawFireEffect(t, 0, 200, 150, 0, 0);
      EXPECT_FALSE(DrawImpactEffect(t, 0, 200, 150, 0, 1, 0));
    }
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(Plays(), 0);
  }
}

TEST_F(Effects, TorpedoesAreSeenLeavingOnlyFromUnderWater) {
  for (int pattern : {21, 22}) {
    Shoot(KIND_SHIP, pattern, KIND_SUBMARINE);
    Watch();
    for (int t = 0; t < 75; ++t) DrawFireEffect(t, 0, 200, 150, 0, 0);
    EXPECT_TRUE(requests_.empty()) << pattern;
  }
}

TEST_F(Effects, EachShotArrivesAtItsRoutinesThresholdOnlyWithTheKillFlagAndSoundsOnce) {
  struct Case {
    int pattern;
    bool underWater;  // the hit side's background
    int threshold;    // the first frame the hit is reported, for a target at (200, 150)
  };
  const Case cases[] = {
      {1, false, 9},   {2, false, 9},   {3, false, 9},   {4, false, 15},  {5, false, 12},  {6, false, 12},
      {7, false, 15},  {8, false, 15},  {9, false, 14},  {10, false, 14}, {11, false, 12}, {12, false, 12},
      {13, false, 13}, {14, false, 13}, {15, false, 12}, {16, false, 12}, {17, false, 11}, {18, false, 12},
      {19, false, 29}, {20, false, 29}, {21, true, 26},  {21, false, 10}, {22, true, 26},  {23, false, 21},
      {24, false, 21}, {25, false, 21}, {26, false, 21}, {27, false, 21}, {28, false, 21}, {29, true, 26},
      {30, false, 10}, {31, false, 10}, {32, false, 10}, {33, false, 10}, {34, false, 8},  {35, false, 10},
      {36, false, 10}, {37, false, 21}, {38, false, 21}, {39, true, 26},  {40, false, 15}, {41, true, 41},
      {41, false, 26}, {42, false, 10}, {43, false, 10}, {44, false, 10}, {45, false, 4},  {46, false, 11},
      {47, false, 13}, {48, false, 9},  {49, false, 10}, {50, false, 4},  {51, false, 12}, {52, false, 12},
      {53, false, 11}, {54, false, 13}, {55, false, 10},
  };
  for (const Case& c : cases) {
    Shoot(c.underWater ? KIND_SUBMARINE : KIND_VEHICLES, 1, KIND_SHIP, c.pattern);
    ASSERT_EQ(IsUnderwaterBackground(FightState().sides[0].background), c.underWater);
    // The target is side 0; the shooter side 1 fires the pattern.
    Watch();
    for (int t = -20; t < 0; ++t) EXPECT_FALSE(DrawImpactEffect(t, 0, 200, 150, 0, 1, 2)) << c.pattern;
    EXPECT_TRUE(requests_.empty()) << c.pattern;
    EXPECT_EQ(Plays(), 0) << c.pattern;
    int first = -1, sounds = 0;
    for (int t = 0; t < 2 * FIGHT_PHASE_FRAMES; ++t) {
      const bool hit = DrawImpactEffect(t, 0, 200, 150, 0, 1, 2);
      if (first < 0 && hit) first = t;
      EXPECT_TRUE(first < 0 || hit) << c.pattern << " at " << t;  // in every frame from its arrival
      EXPECT_FALSE(DrawImpactEffect(t, 0, 200, 150, 0, 0, 4)) << c.pattern << " at " << t;
      sounds += Plays();
    }
    EXPECT_EQ(first, c.threshold) << c.pattern << (c.underWater ? " under water" : "");
    EXPECT_EQ(sounds, 2) << c.pattern;  // shots 2 and 4, once each
    for (const FightSpriteRequest& r : requests_) ASSERT_EQ(r.side, 0) << c.pattern;
  }
}

}  // namespace
