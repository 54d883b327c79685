// The sound glue through the headless output: what each request plays and whether it waits, the
// gates of activity and the switches, the chime's limit, the movement sound's state, and the music
// that chooses its tracks but never sounds unless its switch is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/sound.h"
#include "model/driver_flags.h"
#include "model/nations.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/music.h"
#include "shell/settings.h"
#include "shell/shell_host.h"
#include "shell/sound_glue.h"
#include "shell_fixture.h"

namespace {

constexpr int kSoundMs = 200;

class SoundGlue : public ShellTest {
 protected:
  void SetUp() override {
    ::setenv("TVWIN_BACKEND", "headless", 1);
    ShellTest::SetUp();
    // 22050 samples a second for 200 ms make 4410 samples, long enough for a waiting effect to
    // pass the 100 ms its test asks for.
    const std::string wave = wave::Pcm16(1, 22050, std::vector<std::int16_t>(22050 * kSoundMs / 1000, 3000));
    std::vector<std::string> names = {"button.wav", "exp0.wav", "exp1.wav", "exp2.wav", "bomb.wav", "M12.wav", "M13.wav"};
    for (int i = 0; i < MOVE_SOUND_COUNT; ++i) names.push_back("tvse0" + std::to_string(i) + ".wav");
    for (int i = 0; i < MUSIC_TRACK_COUNT; ++i) names.push_back(MusicTrackName(i));
    for (int i = 0; i < CHIME_SOUND_COUNT; ++i) names.push_back("chime/chime0" + std::to_string(i) + ".wav");
    for (const std::string& name : names) folder_.Write(name, wave);
    ASSERT_EQ(LoadSettings(), 1);
    frame_ = Make(WS_OVERLAPPEDWINDOW, {0, 0, 200, 100});
    ASSERT_EQ(InitSound(frame_), 1);
    InitMusic(frame_);
    // Recording starts once sound and music are up, so a test's record begins with its own
    // requests.
    platform::RecordSounds(true);
  }
  void TearDown() override {
    // Music goes before the sound it was started after; the flags below are program-wide, so they
    // are put back for the next test.
    ShutdownMusic();
    ShutdownSound();
    SetAppActive(1);
    SetResultsDialogOpen(0);
    SetThinkingFlag(0);
    SetGameOpen(0);
    platform::RecordSounds(false);
    // Empties the record, or the next test's first Heard() would return this test's events.
    platform::TakeSoundRecord();
    ShellTest::TearDown();
  }
  // The kinds of what the output heard since the last call.
  static std::vector<platform::SoundEvent::Kind> Heard() {
    std::vector<platform::SoundEvent::Kind> kinds;
    for (const auto& e : platform::TakeSoundRecord().events) kinds.push_back(e.kind);
    return kinds;
  }
  // Goes through Heard(), so asking also empties the record: a second call sees newer events
  // alone. A loop or a stop does not count as played.
  static bool Played() {
    for (auto kind : Heard()) {
      if (kind == platform::SoundEvent::kPlay) return true;
    }
    return false;
  }
  // The last file named, after the folder.
  static std::string LastName() {
    // Cuts at the last slash of either kind, so a path ending in "chime/chime03.wav" gives
    // "chime03.wav"; a path without a slash is returned whole.
    std::string path = GetLastSoundPath();
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
  }
  HWND frame_ = nullptr;
};

// One row of the effects table: the request, the file it should name, and whether the call returns
// only after the sound has ended.
struct Effect {
  const char* file;
  std::function<void()> play;
  bool waits;
};

// The order matters at the end: "bomb.wav" comes last, and the first test expects that name to be
// still there after a refused request.
const std::vector<Effect>& Effects() {
  static const std::vector<Effect> effects = {
      {"button.wav", PlayButtonSound, true},
      {"fire03.wav", [] { PlayFireSound(3); }, true},
      {"fire16.wav", [] { PlayFireSound(16); }, true},
      {"exp0.wav", PlayExplosion0, false},
      {"exp1.wav", PlayExplosion1, false},
      {"exp2.wav", PlayExplosion2, false},
      {"M12.wav", [] { PlayJingle(1); }, false},
      {"M13.wav", [] { PlayJingle(0); }, false},
      {"bomb.wav", PlayBombSound, false},
  };
  return effects;
}

// The fire sounds are the program's own WAVE resources: their bare names load from there.
TEST_F(SoundGlue, EachEffectPlaysItsFileAndTheButtonAndFireSoundsWaitForTheirEnd) {
  for (const Effect& e : Effects()) {
    // Time is read from the test's clock around the call. An effect that does not wait must leave
    // it exactly where it was; one that waits moves it by 100 to 2000 ms.
    const std::uint64_t start = clock_.Milliseconds();
    e.play();
    const std::uint64_t waited = clock_.Milliseconds() - start;
    EXPECT_EQ(LastName(), e.file);
    EXPECT_TRUE(Played()) << e.file;
    if (e.waits) {
      EXPECT_GE(waited, 100u) << e.file;
      EXPECT_LE(waited, 2000u) << e.file;
    } else {
      EXPECT_EQ(waited, 0u) << e.file;
    }
  }
  // 16, tried in the table, is the last fire number. 17 must leave the last path alone, so it
  // still names the table's last row.
  PlayFireSound(17);
  EXPECT_EQ(LastName(), "bomb.wav") << "17 and above play nothing";
  EXPECT_FALSE(Played());
}

TEST_F(SoundGlue, NoEffectPlaysWhileInactiveOrSwitchedOffButTheChimeDoes) {
  // Gate 0 makes the program inactive; gate 1 makes it active again and turns the effects switch
  // off, so each gate is tried without the other.
  for (int gate = 0; gate < 2; ++gate) {
    if (gate == 0) {
      SetAppActive(0);
    } else {
      SetAppActive(1);
      GetOptionSwitches()[OPT_SOUND_EFFECT] = 0;
    }
    for (const Effect& e : Effects()) {
      e.play();
      EXPECT_FALSE(Played()) << e.file << " gate " << gate;
    }
    // A weapon with a valid sound number, so the silence comes from the gate and not from a
    // missing sound.
    GetWeaponTable()[5].moveSound = 2;
    PlayMoveSound(1, 5);
    EXPECT_FALSE(Played()) << gate;
    // The counter starts anew for each gate: with a limit of 1, one kept from gate 0 would make
    // the second chime return 0.
    u32 counter = 0;
    EXPECT_EQ(PlayChime(0, 1, counter), 1);
    EXPECT_TRUE(Played()) << "the chime calls the person back " << gate;
  }
}

TEST_F(SoundGlue, TheChimePlaysUntilItsCountAndTheHostAsksItsSwitch) {
  u32 counter = 0;
  std::vector<int> results;
  // The counter goes 0, 1, 2, 3; the fourth request finds it at the limit of 3, returns 0 and does
  // not raise it.
  for (int i = 0; i < 4; ++i) results.push_back(PlayChime(3, 3, counter));
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(counter, 3u);
  EXPECT_EQ(LastName(), "chime03.wav");
  EXPECT_NE(std::string(GetLastSoundPath()).find("chime"), std::string::npos) << "in the chime folder";

  u8* s = GetOptionSwitches();
  s[OPT_CHIME_SELECT] = 4;
  s[OPT_CHIME_COUNT] = 2;
  s[OPT_CHIME] = 0;
  ShellGameHost host;
  counter = 0;
  // The refused request must not use up the count: with a limit of 2, both chimes after the switch
  // goes on still play and the third is refused.
  EXPECT_EQ(host.PlayChime(counter), 0);
  s[OPT_CHIME] = 1;
  EXPECT_EQ(host.PlayChime(counter), 1);
  EXPECT_EQ(LastName(), "chime04.wav");
  EXPECT_EQ(host.PlayChime(counter), 1);
  EXPECT_EQ(host.PlayChime(counter), 0);
}

TEST_F(SoundGlue, AMovementSoundPlaysOnceForItsStateAndForgetsItsUnitWhenItEnds) {
  WeaponRecord* w = GetWeaponTable();
  w[7].moveSound = 3;
  w[8].moveSound = NO_MOVE_SOUND;
  w[9].moveSound = 9;  // no such file: nothing
  PlayMoveSound(1, 7);
  EXPECT_TRUE(Played());
  EXPECT_EQ(LastName(), "tvse03.wav");
  EXPECT_EQ(GetMovingWeapon(), 7);
  PlayMoveSound(1, 7);
  EXPECT_FALSE(Played()) << "a repeated request is ignored";
  PlayMoveSound(0, 7);
  EXPECT_EQ(GetMoveSoundState(), 0);
  EXPECT_EQ(GetMovingWeapon(), NO_INDEX);
  // The state was reset just above, so the silence here comes from the thinking flag and not from
  // the rule on repeated requests.
  SetThinkingFlag(1);
  PlayMoveSound(1, 7);
  EXPECT_FALSE(Played()) << "not while the computer player holds the turn";
  SetThinkingFlag(0);
  // Three ways to have no sound: a weapon marked as silent, a sound number without a file, and no
  // weapon at all.
  for (u16 silent : {u16{8}, u16{9}, u16{NO_INDEX}}) {
    PlayMoveSound(1, silent);
    EXPECT_FALSE(Played()) << silent;
  }
  ShellGameHost host;
  // The host takes a party index and finds the weapon through the party table: party 3 carries
  // weapon 7, whose sound is number 3.
  GetPartyTable()[3].weapon = 7;
  host.StartMoveSound(3);
  EXPECT_TRUE(Played());
  host.StopMoveSound();
  EXPECT_EQ(GetMoveSoundState(), 0);
  host.StartMoveSound(3);
  EXPECT_TRUE(Played()) << "stopping forgets the state";
}

TEST_F(SoundGlue, TheTrackFollowsTheCountryCodeOfTheCurrentNation) {
  struct Case {
    int country, track;
  };
  // Countries can share a track, as 0 and 3 share 2, and 1 and 6 share 7. Codes past 28, here 29
  // and 200, give track 0.
  for (Case c : {Case{0, 2}, {3, 2}, {1, 7}, {6, 7}, {21, 4}, {27, 8}, {25, 5}, {26, 3}, {10, 9}, {23, 6}, {28, 10},
                 {29, 0}, {200, 0}}) {
    EXPECT_EQ(TrackOfCountry(c.country), c.track) << c.country;
  }
  SelectNationMusic();
  EXPECT_EQ(GetMusicState().track, TITLE_TRACK) << "without a game";
  SetGameOpen(GAME_OPEN_WORD);
  GetGameState()->nation = 3;
  // Country 10 gives track 9, as in the table above. The music switch is off, so the track is
  // chosen but nothing is loaded.
  GetNationRecord(3)->country = 10;
  SelectNationMusic();
  EXPECT_EQ(GetMusicState().track, 9);
  EXPECT_EQ(GetMusicState().loaded, NO_TRACK);
}

TEST_F(SoundGlue, MusicStaysSilentWithItsSwitchOffAndLoopsItsTrackWhenItIsOn) {
  WriteSettings({"[RN for Windows]", "MusicSw=1"});
  ASSERT_EQ(LoadSettings(), 1);
  EXPECT_EQ(GetOptionSwitches()[OPT_MUSIC], 0) << "the file's music switch has no effect";
  PlayTitleMusic();
  SelectNationMusic();
  ResumeMusic();
  EXPECT_EQ(GetMusicState().playing, 0);
  EXPECT_TRUE(Heard().empty());

  // Set in memory, because loading the settings leaves this switch at 0 whatever the file says.
  GetOptionSwitches()[OPT_MUSIC] = 1;
  SetGameOpen(GAME_OPEN_WORD);
  GetGameState()->nation = 2;
  GetNationRecord(2)->country = 4;
  SelectNationMusic();
  ResumeMusic();
  EXPECT_EQ(GetMusicState().playing, 1);
  EXPECT_EQ(GetMusicState().loaded, 4);
  EXPECT_EQ(Heard(), (std::vector{platform::SoundEvent::kLoop}));

  SetAppActive(0);
  EXPECT_EQ(GetMusicState().playing, 0);
  // Heard() empties the record each time, so each check sees the newest step alone: loop, then
  // stop on leaving, then loop again on return.
  EXPECT_EQ(Heard(), (std::vector{platform::SoundEvent::kStop}));
  SetAppActive(1);
  EXPECT_EQ(GetMusicState().playing, 1);
  EXPECT_EQ(Heard(), (std::vector{platform::SoundEvent::kLoop}));

  SetResultsDialogOpen(1);
  SetAppActive(0);
  EXPECT_EQ(IsAppActive(), 1) << "ignored while the results show";
  EXPECT_EQ(GetMusicState().playing, 1);
}

}  // namespace
