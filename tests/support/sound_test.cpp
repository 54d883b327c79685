// The sound engine and the sound objects: on the headless output and the manual clock, and once
// on SDL's dummy audio driver.
#include "support/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/sound.h"
#include "fixtures/temp_folder.h"

// The system's D-Bus library, which SDL's audio start loads, leaves a block behind at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// A made-up handle that is merely not null; no window is created for it.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000));

// Sample i has the value i + 1, so a recorded value tells the position it was played from, and no
// sample can be mistaken for silence. The 4410 samples used here stay below the 16-bit limit of
// 32767.
std::vector<std::int16_t> Ramp(std::size_t n) {
  std::vector<std::int16_t> ramp(n);
  for (std::size_t i = 0; i < n; ++i) ramp[i] = static_cast<std::int16_t>(i + 1);
  return ramp;
}

// Starts the engine on the headless output with one good file at hand. The engine is ended before
// the base fixture takes its output down, since it still uses it until then.
class SoundEngineTest : public HeadlessSoundTest {
 protected:
  void SetUp() override {
    HeadlessSoundTest::SetUp();
    ASSERT_EQ(InitSoundSystem(kWindow), 1);
    dir.Write("tvse00.wav", wave::Pcm16(1, 44100, Ramp(4410)));  // 100 ms
  }
  void TearDown() override {
    TermSoundSystem();
    HeadlessSoundTest::TearDown();
  }
  std::string Path(const char* name) const { return dir.File(name); }

  // Loads the ramp until the slots are full; the number loaded.
  int FillSlots() const {
    // The count equals the slots that were free at the call. All slots are taken afterwards, and a
    // test that wants to count again has to free some first.
    int loaded = 0;
    while (LoadSoundSlot(Path("tvse00.wav").c_str()) != SOUND_SLOT_NONE) ++loaded;
    return loaded;
  }

  TempFolder dir;
};

TEST_F(SoundEngineTest, ThirtySoundsAreHeldAndAFreedSlotIsTakenAgain) {
  for (std::uint32_t i = 0; i < SOUND_SLOT_COUNT; ++i) EXPECT_EQ(LoadSoundSlot(Path("tvse00.wav").c_str()), i);
  EXPECT_EQ(LoadSoundSlot(Path("tvse00.wav").c_str()), SOUND_SLOT_NONE) << "the 31st";
  // Slot 7 is freed in the middle, so the next load must search for the free slot rather than go
  // on after the last one.
  FreeSoundSlot(7);
  EXPECT_EQ(IsSoundSlotPlaying(7), 0);
  EXPECT_EQ(LoadSoundSlot(Path("tvse00.wav").c_str()), 7u);
}

TEST_F(SoundEngineTest, WhatDoesNotLoadUsesNoSlot) {
  // A canonical PCM header takes 44 bytes, so a file cut at 40 ends before its first sample.
  dir.Write("cut.wav", wave::Pcm16(1, 44100, Ramp(10)).substr(0, 40));
  dir.Write("adpcm.wav", wave::Riff(wave::Fmt(2, 1, 22050, 4, "\x07\x08") + wave::Chunk("data", "0123")));
  dir.Write("empty.wav", wave::Pcm16(1, 44100, {}));
  const std::string names[] = {Path("missing.wav"), Path("cut.wav"), Path("adpcm.wav"), Path("empty.wav"), "BROKEN", ""};
  for (const std::string& name : names) EXPECT_EQ(LoadSoundSlot(name.c_str()), SOUND_SLOT_NONE) << name;
  EXPECT_EQ(LoadSoundSlot(nullptr), SOUND_SLOT_NONE);
  // All 30 slots are still free, so none of the failed loads kept one.
  EXPECT_EQ(FillSlots(), 30);
}

TEST_F(SoundEngineTest, ANonPcmFileKeepsItsExtraFormatBytes) {
  dir.Write("adpcm.wav", wave::Riff(wave::Fmt(2, 1, 22050, 4, "\x07\x08") + wave::Chunk("data", "0123")));
  platform::WaveSound read;
  ASSERT_EQ(LoadWaveFile(Path("adpcm.wav").c_str(), read), 0);
  // The format is 16 basic bytes, 2 for cbSize and the 2 extra ones, 20 in all; the extra bytes
  // therefore start at index 18.
  ASSERT_EQ(read.format.size(), 20u);
  // The plus makes a temporary value, because the test macro takes its arguments by reference and
  // the field sits in a packed structure.
  EXPECT_EQ(+read.Format().cbSize, 2);
  EXPECT_EQ(read.format[18], 7);
  EXPECT_EQ(read.format[19], 8);
  // A failed load also clears what the object held from the load before, so a caller cannot go on
  // with a stale format.
  EXPECT_EQ(LoadWaveFile(Path("missing.wav").c_str(), read), 1);
  EXPECT_TRUE(read.format.empty());
}

TEST_F(SoundEngineTest, AProgramResourceStandsInForAMissingFile) {
  // No file has this name, so the load falls back on the resource CHIME07; the lower-case spelling
  // finds it too.
  std::uint32_t slot = LoadSoundSlot("chime07");
  ASSERT_NE(slot, SOUND_SLOT_NONE);
  PlaySoundSlotOnce(slot);
  // One millisecond is about 44 samples at 44100 Hz, enough for the four of the sound. The fifth
  // value, 0, shows the silence after its end.
  clock.Advance(1);
  std::vector<std::int16_t> heard = Channel(platform::TakeSoundRecord(), 0);
  heard.resize(5);
  EXPECT_EQ(heard, std::vector<std::int16_t>({100, 200, 300, 400, 0}));
  EXPECT_EQ(IsSoundSlotPlaying(slot), 0);
}

TEST_F(SoundEngineTest, LoadingAnObjectAgainFreesItsOldSound) {
  std::unique_ptr<SoundObject> effect(NewSoundObject());
  EXPECT_EQ(effect->slot, SOUND_SLOT_NONE);
  ASSERT_TRUE(effect->LoadSoundObject(Path("tvse00.wav").c_str()));
  ASSERT_TRUE(effect->LoadSoundObject(Path("tvse00.wav").c_str()));
  // Slot 0 again: the old sound is freed before the new one is loaded. The other order would have
  // put the second sound into slot 1.
  EXPECT_EQ(effect->slot, 0u);
  EXPECT_FALSE(effect->LoadSoundObject(Path("missing.wav").c_str()));
  EXPECT_EQ(effect->slot, SOUND_SLOT_NONE) << "the old sound is gone all the same";
  ASSERT_TRUE(effect->LoadSoundObject(Path("tvse00.wav").c_str()));
  // The object holds one of the 30 slots, so 29 are left to fill. Deleting it gives back exactly
  // that one.
  EXPECT_EQ(FillSlots(), 29);
  DeleteSoundObject(effect.release());
  EXPECT_EQ(FillSlots(), 1);
}

TEST_F(SoundEngineTest, PlayingOnceStartsFromTheFirstSampleAfterAStop) {
  SoundObject effect;
  ASSERT_TRUE(effect.LoadSoundObject(Path("tvse00.wav").c_str()));
  effect.PlaySoundObject(0);
  clock.Advance(50);
  EXPECT_TRUE(effect.IsSoundObjectPlaying());
  effect.StopSoundObject();
  EXPECT_FALSE(effect.IsSoundObjectPlaying());
  // Throws away what was recorded so far, so that the next record begins with the second play.
  // Going on from 50 ms would show values above 2200 instead of 1, 2, 3.
  platform::TakeSoundRecord();
  effect.PlaySoundObject(0);
  clock.Advance(1);
  std::vector<std::int16_t> heard = Channel(platform::TakeSoundRecord(), 0);
  heard.resize(3);
  EXPECT_EQ(heard, std::vector<std::int16_t>({1, 2, 3}));
}

TEST_F(SoundEngineTest, ALoopedSoundPlaysUntilStopped) {
  SoundObject music;
  ASSERT_TRUE(music.LoadSoundObject(Path("tvse00.wav").c_str()));
  music.PlaySoundObject(1);
  // Ten times the sound's 100 ms, so a sound that played only once would long have ended.
  clock.Advance(1000);
  EXPECT_TRUE(music.IsSoundObjectPlaying());
  music.StopSoundObject();
  EXPECT_FALSE(music.IsSoundObjectPlaying());
  platform::SoundRecord record = platform::TakeSoundRecord();
  ASSERT_EQ(record.events.size(), 2u);
  EXPECT_EQ(record.events[0].kind, platform::SoundEvent::kLoop);
  EXPECT_EQ(record.events[1].kind, platform::SoundEvent::kStop);
  EXPECT_EQ(record.events[1].milliseconds, 1000u);
  // The number for no slot and a slot that was not loaded both have to answer 0, because an object
  // without a sound asks with the first.
  EXPECT_EQ(IsSoundSlotPlaying(SOUND_SLOT_NONE), 0);
  EXPECT_EQ(IsSoundSlotPlaying(29), 0);
}

// A wait ends with the sound, and a sound that never ends (a loop, or a device that stopped
// taking sound) holds the caller for its length and a second at most.
TEST_F(SoundEngineTest, AWaitEndsWithTheSoundOrAfterItsLengthAndASecond) {
  // Played once, the wait lasts the sound's 100 ms. Looped, it gives up after 100 + 1000 = 1100
  // ms.
  for (int loop : {0, 1}) {
    SoundObject effect;
    ASSERT_TRUE(effect.LoadSoundObject(Path("tvse00.wav").c_str()));
    std::uint64_t start = clock.Milliseconds();
    effect.PlaySoundObject(loop);
    std::atomic<bool> done{false};
    // A plain variable is enough: the waiter writes it before it sets done, and this thread reads
    // it only after the join.
    std::uint64_t returned = 0;
    // Read before the thread starts, so that the waiter's first sleep already counts as a new one.
    int waits = clock.Waits();
    std::thread waiter([&] {
      effect.WaitSoundObjectEnd();
      returned = clock.Milliseconds();
      done = true;
    });
    for (;;) {  // 5 ms each time the waiter sleeps again
      while (!done && clock.Waits() == waits) std::this_thread::yield();
      if (done) break;
      // The count is taken before the clock moves, since moving it can wake the waiter at once.
      // Taken afterwards, it could include the next sleep, and the loop would wait for one that
      // never comes.
      waits = clock.Waits();
      clock.Advance(5);
    }
    waiter.join();
    EXPECT_EQ(returned - start, loop ? 1100u : 100u) << loop;
  }
}

// The resource CHIME07 exists in this program, so a load that fails here fails for want of a
// started engine and not of a sound.
TEST(SoundWithoutEngine, NothingLoadsOrPlays) {
  SoundObject object;
  EXPECT_FALSE(object.LoadSoundObject("CHIME07"));
  object.PlaySoundObject(0);
  EXPECT_FALSE(object.IsSoundObjectPlaying());
  object.WaitSoundObjectEnd();
  EXPECT_EQ(LoadSoundSlot("CHIME07"), SOUND_SLOT_NONE);
  EXPECT_EQ(InitDirectSound(), 0);
  TermSoundSystem();
}

// The SDL output on SDL's dummy audio driver, which needs no sound card (CTest runs these under
// xvfb-run, as CI has no display either).
class SdlSound : public ::testing::Test {
 protected:
  // The backend and the driver are read from the environment when the engine starts, so they are
  // set here and InitSoundSystem is left to each test.
  void SetUp() override {
    ::setenv("TVWIN_BACKEND", "sdl", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { TermSoundSystem(); }
};

TEST_F(SdlSound, TheEngineOpensPlaysAndCloses) {
  TempFolder dir;
  // Two channels of 1102 samples at 22050 Hz last about 50 ms.
  dir.Write("bomb.wav", wave::Pcm16(2, 22050, std::vector<std::int16_t>(2 * 1102, 1000)));  // 50 ms
  ASSERT_EQ(InitSoundSystem(kWindow), 1);
  std::uint32_t slot = LoadSoundSlot(dir.File("bomb.wav").c_str());
  ASSERT_NE(slot, SOUND_SLOT_NONE);
  PlaySoundSlotOnce(slot);
  EXPECT_EQ(IsSoundSlotPlaying(slot), 1);
  // This output runs in real time with no manual clock, so the wait really blocks until the device
  // has taken the sound.
  WaitSoundSlotEnd(slot);
  EXPECT_EQ(IsSoundSlotPlaying(slot), 0) << "the device took the sound within its length and a second";
  PlaySoundSlotLooped(slot);
  StopSoundSlot(slot);
  TermSoundSystem();
}

TEST_F(SdlSound, WithoutADeviceTheGamePlaysSilently) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // A failed start is reported with 0 but leaves the engine callable: later loads simply find no
  // slot.
  EXPECT_EQ(InitSoundSystem(kWindow), 0);
  EXPECT_EQ(LoadSoundSlot("CHIME07"), SOUND_SLOT_NONE);
}

}  // namespace
