// The battle sound: the sounds each side loads, the copies that play in turn, the 34 buffers and
// the WAVE files that do not load.
#include <gtest/gtest.h>

#include <algorithm>

#include "fight_fixture.h"
#include "fixtures/sound.h"
#include "realfight/data_files.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/sound.h"
#include "realfight/state.h"
#include "win/automation.h"

namespace {

class FightSound : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    for (int n = 0; n < FIGHT_SOUND_COUNT; ++n) {
      for (int side = 0; side < 2; ++side) folder_->Write(FightSoundFile(n, side), Wave());
    }
    ASSERT_TRUE(Init());
    ASSERT_TRUE(HasFightSoundDevice());
    platform::RecordSounds(true);
  }
  void TearDown() override {
    platform::RecordSounds(false);
    FightTest::TearDown();
  }
  static std::string Wave() { return wave::Pcm16(1, 22050, std::vector<std::int16_t>(2205, 1000)); }
  // Jets firing pattern 1 against tanks firing pattern 34.
  void Start(bool sounds) {
    request_.sides[0] = Side(REC_JETS, 0, 0, 10, 10);
    request_.sides[1] = Side(REC_TANKS, 1, 0, 10, 10);
    ASSERT_TRUE(StartRealFight(&request_, sounds));
  }
  // Lets the first frame play its start sounds, then halts the scene's clock (the thread turns
  // but draws nothing more), so that only the test plays sounds, and forgets what played.
  void PastTheStart() {
    ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 0; }));
    Halt();
    Played();
  }
  static void Halt() {
    EnterCriticalSection(&FightState().section);
    FightState().currentFrame = -1;
    LeaveCriticalSection(&FightState().section);
  }
  // The buffers played since the last call, in order.
  static std::vector<std::uint32_t> Played() {
    platform::RunFor(1);
    std::vector<std::uint32_t> out;
    for (const platform::SoundEvent& e : platform::TakeSoundRecord().events) {
      if (e.kind == platform::SoundEvent::kPlay) out.push_back(e.buffer);
    }
    return out;
  }
  // The display's buffer indexes of what played: the layer numbers buffers in the order they were
  // made, so buffer 0's number tells them all.
  static std::vector<int> Indexes(const std::vector<std::uint32_t>& played) {
    PlayFightBuffer(0);
    const std::vector<std::uint32_t> zero = Played();
    std::vector<int> out;
    if (zero.size() != 1) return out;
    for (std::uint32_t b : played) out.push_back(static_cast<int>(b - zero[0]));
    return out;
  }
  RealFightRequest request_{};
};

TEST_F(FightSound, EachSideLoadsTheSoundsOfItsKindAndPatternWithTheirCopies) {
  Start(true);
  const RealFightSide& a = FightState().sides[0];
  const RealFightSide& d = FightState().sides[1];
  // The jets: engines, a missile's launch and the hit; the tanks: the gun and the hit.
  EXPECT_GE(a.sounds[FIGHT_SOUND_START], 0);
  EXPECT_GE(a.sounds[FIGHT_SOUND_FIRE], 0);
  EXPECT_EQ(a.sounds[FIGHT_SOUND_SECOND_STAGE], -1);
  EXPECT_EQ(a.sounds[FIGHT_SOUND_IMPACT], -1);
  EXPECT_GE(a.sounds[FIGHT_SOUND_HIT], 0);
  EXPECT_EQ(d.sounds[FIGHT_SOUND_START], -1);
  EXPECT_GE(d.sounds[FIGHT_SOUND_FIRE], 0);
  EXPECT_EQ(FightSoundBuffersUsed(), 1 + 5 + 5 + 5 + 5);
  // Both start sounds play at the first frame (only the jets have one), among the first shots'
  // fire sounds.
  ASSERT_TRUE(RunUntil([&] { return LastDrawnFrame() >= 0; }));
  const std::vector<std::uint32_t> played = Played();
  Halt();
  const std::vector<int> first = Indexes(played);
  EXPECT_EQ(std::count(first.begin(), first.end(), a.sounds[FIGHT_SOUND_START]), 1);
  for (int b : first) {
    const bool fire = (b >= a.sounds[FIGHT_SOUND_FIRE] && b < a.sounds[FIGHT_SOUND_FIRE] + 5) ||
                      (b >= d.sounds[FIGHT_SOUND_FIRE] && b < d.sounds[FIGHT_SOUND_FIRE] + 5);
    EXPECT_TRUE(fire || b == a.sounds[FIGHT_SOUND_START]) << b;
  }
  ResetRealFight();
  EXPECT_EQ(FightSoundBuffersUsed(), 0);
  EXPECT_EQ(FightState().sides[0].sounds[FIGHT_SOUND_FIRE], -1);
}

TEST_F(FightSound, FiveCopiesPlayInTurnAndBothSidesShareTheTurn) {
  Start(true);
  PastTheStart();
  const int attackerFirst = FightState().sides[0].sounds[FIGHT_SOUND_FIRE];
  const int defenderFirst = FightState().sides[1].sounds[FIGHT_SOUND_FIRE];
  std::vector<int> plays;
  for (int i = 0; i < 6; ++i) {
    PlayFightSound(0, FIGHT_SOUND_FIRE);
    for (int b : Indexes(Played())) plays.push_back(b - attackerFirst);
  }
  ASSERT_EQ(plays.size(), 6u);
  // The copies take turns, wherever the scene's first shots left the turn; the sixth restarts the
  // copy the first played.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(plays[i], (plays[0] + i) % 5) << i;
  // The defender's fire takes the next turn of the same counter.
  PlayFightSound(1, FIGHT_SOUND_FIRE);
  PlayFightSound(1, FIGHT_SOUND_START);  // it has none
  const std::vector<int> defender = Indexes(Played());
  ASSERT_EQ(defender.size(), 1u);
  EXPECT_EQ(defender[0] - defenderFirst, (plays[0] + 6) % 5);
}

TEST_F(FightSound, WithoutTheSoundSwitchNothingLoadsOrPlays) {
  Start(false);
  EXPECT_EQ(FightSoundBuffersUsed(), 0);
  PastTheStart();
  PlayFightSound(0, FIGHT_SOUND_FIRE);
  PlayFightSound(0, FIGHT_SOUND_START);
  EXPECT_TRUE(Played().empty());
}

TEST_F(FightSound, AFileThatIsNoPcmWaveStopsTheLoadAndWhatLoadedStillPlays) {
  const std::string withoutData = wave::Riff(wave::Fmt(1, 1, 22050, 16));
  const std::string cases[] = {
      withoutData,
      wave::Riff(wave::Fmt(2, 1, 22050, 4, "\x20\x00") + wave::Chunk("data", std::string(64, '\0'))),  // ADPCM
      wave::Pcm16(1, 22050, {}),                                                                       // no samples
      Wave().substr(0, 30),                                                                            // truncated
  };
  for (const std::string& bytes : cases) {
    folder_->Write(FightSoundFile(7, 0), bytes);
    Start(true);
    const RealFightSide& a = FightState().sides[0];
    EXPECT_GE(a.sounds[FIGHT_SOUND_START], 0);
    EXPECT_EQ(a.sounds[FIGHT_SOUND_FIRE], -1);
    EXPECT_EQ(a.sounds[FIGHT_SOUND_HIT], -1);                  // not tried after the failure
    EXPECT_EQ(FightState().sides[1].sounds[FIGHT_SOUND_FIRE], -1);
    EXPECT_EQ(FightSoundBuffersUsed(), 1);
    PastTheStart();
    PlayFightSound(0, FIGHT_SOUND_START);
    EXPECT_EQ(Played().size(), 1u);
    ResetRealFight();
  }
}

TEST_F(FightSound, The34BuffersAreNeverExceeded) {
  const std::string path = folder_->ProgramFolder() + "rf/" + FightSoundFile(0, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(LoadWaveToBuffer(path.c_str(), 5), 5 * i);
  EXPECT_EQ(LoadWaveToBuffer(path.c_str(), 5), -1);
  EXPECT_EQ(LoadWaveToBuffer(path.c_str(), 4), 30);
  EXPECT_EQ(LoadWaveToBuffer(path.c_str(), 1), -1);
  EXPECT_EQ(FightSoundBuffersUsed(), FIGHT_SOUND_BUFFERS);
  EXPECT_TRUE(PlayFightBuffer(33));
  EXPECT_FALSE(PlayFightBuffer(34));
  FreeFightSounds();
  EXPECT_EQ(LoadWaveToBuffer(path.c_str(), 5), 0);
  // Without the device nothing loads or plays.
  ReleaseFightSound();
  EXPECT_EQ(LoadWaveToBuffer(path.c_str(), 1), -1);
  EXPECT_FALSE(PlayFightBuffer(0));
}

}  // namespace
