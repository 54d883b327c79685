// Sound devices and buffers on the headless output: what sounds, and when it ends, on the manual
// clock (44.1 output frames a millisecond).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/sound.h"
#include "win/sound.h"

namespace {

// Plays sample buffers through the DirectSound calls and compares the mixed output, the states and
// the positions with worked-out values. The fixture opens a device for each test, and its helpers
// create, fill and remember buffers so that teardown can release them before the device. A test
// starts a buffer, advances the manual clock so that frames are mixed, and then takes the sound
// record, which holds the output since it was last taken. The order play, advance, take therefore
// matters: a second take without an advance between finds nothing new.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000));
// Buffers get these flags unless a test passes others. Without the three control flags the volume,
// pan and frequency calls answer DSERR_CONTROLUNAVAIL.
constexpr DWORD kControls = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// The block size and byte rate are worked out here because a block that disagrees with the
// channels and bits is refused. Pcm(2, 44100, 16) gives a block of 2 * 16 / 8 = 4 bytes and 176400
// bytes a second.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

std::string Bytes16(const std::vector<std::int16_t>& samples) { return wave::Samples16(samples); }

class SoundDeviceTest : public HeadlessSoundTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the device lives entirely inside it.
    HeadlessSoundTest::SetUp();
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    ASSERT_EQ(sound->SetCooperativeLevel(kWindow, DSSCL_NORMAL), DS_OK);
  }
  void TearDown() override {
    // Buffers go before their device, since a buffer whose device is gone answers its calls with
    // DSERR_INVALIDCALL.
    for (LPDIRECTSOUNDBUFFER b : buffers) b->Release();
    // TearDown also runs after a failed assertion in SetUp, when there may be no device.
    if (sound) sound->Release();
    HeadlessSoundTest::TearDown();
  }

  // A secondary buffer holding bytes, released at the end of the test.
  LPDIRECTSOUNDBUFFER Buffer(const std::string& bytes, WAVEFORMATEX format, DWORD flags = kControls) {
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = flags;
    d.dwBufferBytes = static_cast<DWORD>(bytes.size());
    // This points at the by-value parameter, so the pointer is good only until Buffer returns.
    d.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER b = nullptr;
    // ASSERT_EQ returns without a value and can't be used in a function that returns one, so a
    // failure is recorded here and null is returned below.
    EXPECT_EQ(sound->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    if (!b) return nullptr;
    buffers.push_back(b);
    Write(b, 0, bytes);
    return b;
  }
  LPDIRECTSOUNDBUFFER Mono16(const std::vector<std::int16_t>& samples, DWORD rate = 44100) {
    return Buffer(Bytes16(samples), Pcm(1, rate, 16));
  }

  static void Write(LPDIRECTSOUNDBUFFER b, DWORD offset, const std::string& bytes) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    // A range that runs past the end of the buffer comes back in two parts: p1 up to the end, and
    // p2 from the buffer's start. n1 + n2 is then the number of bytes asked for.
    ASSERT_EQ(b->Lock(offset, static_cast<DWORD>(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, bytes.data(), n1);
    // Without a wrap there is no second part, and p2 may not be a pointer that memcpy can take.
    if (n2) std::memcpy(p2, bytes.data() + n1, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  }
  static DWORD Status(LPDIRECTSOUNDBUFFER b) {
    // A value no test expects, so a call that succeeds without storing a status still fails the
    // caller's check.
    DWORD status = 0xDEAD;
    EXPECT_EQ(b->GetStatus(&status), DS_OK);
    return status;
  }
  static DWORD Position(LPDIRECTSOUNDBUFFER b) {
    DWORD play = 0xDEAD;
    // The two start values differ on purpose: if the call stored neither, the comparison of play
    // and write below would fail. In this output the two cursors are expected to coincide.
    DWORD write = 0xBEEF;
    EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, write);
    return play;
  }
  // The first n frames of one channel of what was mixed since the last call.
  static std::vector<std::int16_t> Heard(int channel, std::size_t n) {
    // Taking the record uses it up, so Heard can't be called once for each channel of the same
    // stretch. Tests that need both channels keep the record and split it themselves.
    std::vector<std::int16_t> heard = Channel(platform::TakeSoundRecord(), channel);
    // Cuts a longer recording to n frames and fills a shorter one up with zeros.
    heard.resize(n);
    return heard;
  }

  LPDIRECTSOUND sound = nullptr;
  std::vector<LPDIRECTSOUNDBUFFER> buffers;
};

// The length is frames / rate: 2205 frames at 22050 Hz last 100 ms. In the last case SetFrequency
// halves the rate of 441 frames from 44100 to 22050, which doubles 10 ms to 20 ms.
TEST_F(SoundDeviceTest, PlayedOnceABufferStopsExactlyWhenItsSamplesAreUsedUp) {
  struct Case {
    DWORD rate;
    std::size_t frames;
    DWORD frequency;  // 0: as the format has it
    std::uint64_t lastsMs;
  } cases[] = {
      {44100, 441, 0, 10}, {22050, 2205, 0, 100}, {11025, 441, 0, 40}, {8000, 80, 0, 10}, {44100, 441, 22050, 20},
  };
  for (const Case& c : cases) {
    LPDIRECTSOUNDBUFFER b = Mono16(std::vector<std::int16_t>(c.frames, 100), c.rate);
    if (c.frequency) {
      ASSERT_EQ(b->SetFrequency(c.frequency), DS_OK);
    }
    // Drops what earlier cases left in the record, so that exactly this case's two events are
    // counted below.
    platform::TakeSoundRecord();
    std::uint64_t start = clock.Milliseconds();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // One millisecond short of the end, the buffer must still be playing. The single millisecond
    // after that must end it.
    clock.Advance(c.lastsMs - 1);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING) << c.rate;
    EXPECT_GT(Position(b), 0u);
    clock.Advance(1);
    EXPECT_EQ(Status(b), 0u) << c.rate;
    EXPECT_EQ(Position(b), 0u) << "back at the start";
    // Runs on past the end, so that a second end event or a restart would show up in the record.
    clock.Advance(5);
    platform::SoundRecord record = platform::TakeSoundRecord();
    ASSERT_EQ(record.events.size(), 2u);
    EXPECT_EQ(record.events[0].kind, platform::SoundEvent::kPlay);
    EXPECT_EQ(record.events[0].milliseconds, start);
    EXPECT_EQ(record.events[1].kind, platform::SoundEvent::kEnd);
    EXPECT_EQ(record.events[1].milliseconds, start + c.lastsMs) << c.rate;
    // Frames are counted at the output rate whatever the buffer's own rate: 40 ms are 40 * 441 /
    // 10 = 1764 frames. The division is exact because each length is a multiple of 10 ms.
    EXPECT_EQ(record.events[1].frame - record.events[0].frame, c.lastsMs * 441 / 10);
    EXPECT_EQ(record.events[1].buffer, record.events[0].buffer);
  }
}

TEST_F(SoundDeviceTest, ALoopingBufferPlaysUntilStoppedAndStopKeepsItsPlace) {
  std::vector<std::int16_t> ramp(441);
  // Each sample holds its own frame number, so a heard value tells which frame was played.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i);
  LPDIRECTSOUNDBUFFER b = Mono16(ramp);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  clock.Advance(1005);  // 44320 frames: a hundred rounds and 220 frames
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  std::vector<std::int16_t> heard = Channel(platform::TakeSoundRecord(), 0);
  ASSERT_EQ(heard.size(), 44320u);
  EXPECT_EQ(heard[440], 440);
  EXPECT_EQ(heard[441], 0) << "round again";
  EXPECT_EQ(heard.back(), 219);

  ASSERT_EQ(b->Stop(), DS_OK);
  EXPECT_EQ(Status(b), 0u);
  // Positions are in bytes: 220 frames of 2 bytes each.
  EXPECT_EQ(Position(b), 440u);
  clock.Advance(100);
  EXPECT_EQ(Heard(0, 4410), std::vector<std::int16_t>(4410, 0)) << "silence while stopped";
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);  // on from frame 220, once
  // Frames 220 to 440 are 221 frames, a little over 5 ms. They still fit, because the half frame
  // left over at 1005 ms carries on: 1105 ms make 48730 whole frames and 1110 ms make 48951, a
  // difference of 221.
  clock.Advance(5);
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(Heard(0, 2), std::vector<std::int16_t>({220, 221}));
}

TEST_F(SoundDeviceTest, BuffersMixToTheClippedSumOfTheirSamples) {
  LPDIRECTSOUNDBUFFER a = Mono16({1000, 20000, -20000, 30000, 5});
  LPDIRECTSOUNDBUFFER b = Mono16({2000, 20000, -20000, -30000});
  ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  clock.Advance(1);
  platform::SoundRecord record = platform::TakeSoundRecord();
  // 20000 + 20000 = 40000 is held at 32767, and -40000 at -32768, instead of wrapping round. The
  // fifth frame is a's alone, as b has only four, and the sixth is silence.
  std::vector<std::int16_t> sum = {3000, 32767, -32768, 0, 5, 0};
  for (int channel : {0, 1}) {
    std::vector<std::int16_t> heard = Channel(record, channel);
    heard.resize(sum.size());
    EXPECT_EQ(heard, sum) << channel;
  }
}

// Eight-bit samples are unsigned around 0x80 and are scaled by 256: 0x8A is 10 above the middle,
// giving 2560, and 0x76 is 10 below, giving -2560. Mono goes to both channels; stereo alternates
// left and right, so the bytes 8A 76 are a single frame with 2560 on the left and -2560 on the
// right.
TEST_F(SoundDeviceTest, EveryLayoutReachesItsChannels) {
  struct Case {
    WORD channels;
    WORD bits;
    std::string bytes;  // four bytes at least
    std::vector<std::int16_t> left, right;
  } cases[] = {
      {1, 8, "\x8A\x76\x80\x80", {2560, -2560}, {2560, -2560}},
      {2, 8, "\x8A\x76\x80\xFF", {2560, 0}, {-2560, 127 << 8}},
      {1, 16, Bytes16({-7, 300}), {-7, 300}, {-7, 300}},
      {2, 16, Bytes16({-7, 300, 32767, -32768}), {-7, 32767}, {300, -32768}},
  };
  for (const Case& c : cases) {
    LPDIRECTSOUNDBUFFER b = Buffer(c.bytes, Pcm(c.channels, 44100, c.bits));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // One millisecond is about 44 frames, more than any of these buffers holds, so each case has
    // ended before the next one starts.
    clock.Advance(1);
    platform::SoundRecord record = platform::TakeSoundRecord();
    std::vector<std::int16_t> left = Channel(record, 0);
    std::vector<std::int16_t> right = Channel(record, 1);
    left.resize(2);
    right.resize(2);
    EXPECT_EQ(left, c.left) << c.channels << " x " << c.bits;
    EXPECT_EQ(right, c.right) << c.channels << " x " << c.bits;
  }
}

TEST_F(SoundDeviceTest, ASlowerRateIsInterpolatedBetweenItsFrames) {
  LPDIRECTSOUNDBUFFER b = Mono16({0, 1000, 2000}, 22050);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  clock.Advance(1);
  // At half the output rate each step advances half a source frame, so 500 lies midway between 0
  // and 1000. The last frame has no successor and is held, which gives 2000 twice before silence.
  EXPECT_EQ(Heard(0, 8), std::vector<std::int16_t>({0, 500, 1000, 1500, 2000, 2000, 0, 0}));
  EXPECT_EQ(Status(b), 0u);
}

// Volume and pan are in hundredths of a decibel. -2000 is -20 dB, a factor of 0.1, so 10000
// becomes 1000; -600 gives 5011.9, rounded to 5012. A positive pan quietens the left channel and a
// negative one the right, and pan adds to volume: at -2000 and -2000 the right channel loses 40 dB
// and falls to 100.
TEST_F(SoundDeviceTest, VolumeAndPanScaleTheChannels) {
  struct Case {
    LONG volume;
    LONG pan;
    std::int16_t left, right;
  } cases[] = {
      {0, 0, 10000, 10000},           {-2000, 0, 1000, 1000},          {-600, 0, 5012, 5012},
      {0, 2000, 1000, 10000},         {0, -2000, 10000, 1000},         {-2000, -2000, 1000, 100},
      {DSBVOLUME_MIN, 0, 0, 0},       {0, DSBPAN_RIGHT, 0, 10000},     {0, DSBPAN_LEFT, 10000, 0},
  };
  LPDIRECTSOUNDBUFFER b = Mono16({10000, -10000});
  for (const Case& c : cases) {
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    // No case uses 1 for either setting, so a getter that stored nothing would be noticed.
    LONG volume = 1;
    LONG pan = 1;
    EXPECT_EQ(b->GetVolume(&volume), DS_OK);
    EXPECT_EQ(b->GetPan(&pan), DS_OK);
    EXPECT_EQ(volume, c.volume);
    EXPECT_EQ(pan, c.pan);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    clock.Advance(1);
    platform::SoundRecord record = platform::TakeSoundRecord();
    std::vector<std::int16_t> left = Channel(record, 0);
    std::vector<std::int16_t> right = Channel(record, 1);
    EXPECT_EQ(left[0], c.left) << c.volume << " " << c.pan;
    EXPECT_EQ(right[0], c.right) << c.volume << " " << c.pan;
    // The second sample is the negative of the first and must come out as its mirror image, so
    // rounding may not favour one sign.
    EXPECT_EQ(left[1], -c.left);
    EXPECT_EQ(right[1], -c.right);
  }
}

TEST_F(SoundDeviceTest, ControlsAreThereOnlyWhenAskedForAndTakeOnlyTheirRange) {
  // Passing DSBCAPS_STATIC alone replaces the default flags and leaves out all three controls.
  LPDIRECTSOUNDBUFFER plain = Buffer(Bytes16({1, 2}), Pcm(1, 22050, 16), DSBCAPS_STATIC);
  LONG value = 0;
  DWORD frequency = 0;
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetVolume(&value), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetPan(&value), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->GetFrequency(&frequency), DSERR_CONTROLUNAVAIL);

  LPDIRECTSOUNDBUFFER b = Buffer(Bytes16({1, 2}), Pcm(1, 22050, 16));
  // Each value lies just outside a range: volume runs from -10000 to 0, pan from -10000 to 10000
  // and frequency from 100 to 100000.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->GetVolume(nullptr), DSERR_INVALIDPARAM);
  ASSERT_EQ(b->GetFrequency(&frequency), DS_OK);
  // The two refused frequencies must have left the setting alone.
  EXPECT_EQ(frequency, 22050u);
  // The upper limit itself is accepted. It also moves the setting away from 22050, so that the
  // restoring call below has something to undo.
  ASSERT_EQ(b->SetFrequency(100000), DS_OK);
  ASSERT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(b->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 22050u) << "the format's rate again";
}

TEST_F(SoundDeviceTest, ALockWrapsRoundTheEndAndDuplicatesShareTheSamples) {
  LPDIRECTSOUNDBUFFER b = Mono16({1, 2, 3, 4});
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  // The buffer is 8 bytes long, so four bytes from offset 6 are bytes 6 and 7, then bytes 0 and 1.
  ASSERT_EQ(b->Lock(6, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 2u);
  EXPECT_EQ(n2, 2u);
  EXPECT_EQ(std::memcmp(p1, Bytes16({4}).data(), 2), 0) << "a lock shows what the buffer holds";
  // The refused call is given p1 and n1 again and must leave them as they were, because the copies
  // and the unlock below still use them.
  EXPECT_EQ(b->Lock(0, 2, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDCALL) << "one lock at a time";
  std::memcpy(p1, Bytes16({40}).data(), 2);
  std::memcpy(p2, Bytes16({10}).data(), 2);
  // A wrong first pointer is refused without giving up the lock, so the correct unlock that
  // follows still succeeds.
  EXPECT_EQ(b->Unlock(p2, n1, p2, n2), DSERR_INVALIDPARAM);
  ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DSERR_INVALIDCALL);

  ASSERT_EQ(b->SetVolume(-2000), DS_OK);
  LPDIRECTSOUNDBUFFER copy = nullptr;
  ASSERT_EQ(sound->DuplicateSoundBuffer(b, &copy), DS_OK);
  buffers.push_back(copy);
  LONG volume = 0;
  ASSERT_EQ(copy->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, -2000) << "the settings come along";
  // Settings are copied at duplication and separate afterwards: this leaves the original at -2000,
  // which is why b is set to 0 itself before it plays.
  ASSERT_EQ(copy->SetVolume(0), DS_OK);
  Write(copy, 4, Bytes16({30}));  // changes the original's samples too
  ASSERT_EQ(b->SetVolume(0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  clock.Advance(1);
  EXPECT_EQ(Status(copy), 0u) << "a duplicate plays on its own";
  // 10 and 40 came through the wrapped lock, 30 through the duplicate at byte 4, and 2 was never
  // touched.
  EXPECT_EQ(Heard(0, 5), std::vector<std::int16_t>({10, 2, 30, 40, 0}));
  ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
  clock.Advance(1);
  EXPECT_EQ(Heard(0, 5), std::vector<std::int16_t>({10, 2, 30, 40, 0}));

  // The whole buffer, from the play position.
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(b->Stop(), DS_OK);  // at frame 0: nothing was mixed in between
  // A frame is 2 bytes here, so byte 5 is rounded down to 4.
  ASSERT_EQ(b->SetCurrentPosition(5), DS_OK);
  EXPECT_EQ(Position(b), 4u) << "a whole frame";
  // The flags override the zero offset and size: the lock starts at the cursor, byte 4, and covers
  // all 8 bytes, 4 to the end and 4 from the start.
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  EXPECT_EQ(std::memcmp(p1, Bytes16({30, 40}).data(), 4), 0);
  // Zero byte counts are accepted when nothing was written, and the lock is still released.
  ASSERT_EQ(b->Unlock(p1, 0, p2, 0), DS_OK);
  // Valid offsets are 0 to 7, so the buffer's size is already out of range, as is a length of 9.
  EXPECT_EQ(b->Lock(8, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 9, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetCurrentPosition(8), DSERR_INVALIDPARAM);
}

// Each row breaks one rule and keeps the rest. The 24-bit and three-channel rows use 18 bytes, a
// whole number of their 3-byte and 6-byte frames, so only the format can be at fault. Three bytes
// fail for being fewer than the minimum of four.
TEST_F(SoundDeviceTest, DescriptionsTheMixerCannotMeetAreRefused) {
  WAVEFORMATEX pcm = Pcm(1, 22050, 16);
  struct Case {
    const char* what;
    DWORD size, flags, bytes;
    WAVEFORMATEX format;
    bool noFormat;
    HRESULT result;
  } cases[] = {
      {"not PCM", sizeof(DSBUFFERDESC), 0, 16, [&] { auto f = pcm; f.wFormatTag = 2; return f; }(), false, DSERR_BADFORMAT},
      {"24 bits", sizeof(DSBUFFERDESC), 0, 18, Pcm(1, 22050, 24), false, DSERR_BADFORMAT},
      {"three channels", sizeof(DSBUFFERDESC), 0, 18, Pcm(3, 22050, 16), false, DSERR_BADFORMAT},
      {"a wrong block", sizeof(DSBUFFERDESC), 0, 16, [&] { auto f = pcm; f.nBlockAlign = 4; return f; }(), false,
       DSERR_BADFORMAT},
      {"99 Hz", sizeof(DSBUFFERDESC), 0, 16, Pcm(1, 99, 16), false, DSERR_BADFORMAT},
      {"100001 Hz", sizeof(DSBUFFERDESC), 0, 16, Pcm(1, 100001, 16), false, DSERR_BADFORMAT},
      {"3 bytes", sizeof(DSBUFFERDESC), 0, 3, pcm, false, DSERR_INVALIDPARAM},
      {"too big", sizeof(DSBUFFERDESC), 0, DSBSIZE_MAX + 1, pcm, false, DSERR_INVALIDPARAM},
      {"no format", sizeof(DSBUFFERDESC), 0, 16, pcm, true, DSERR_INVALIDPARAM},
      {"a wrong description size", 36 + 1, 0, 16, pcm, false, DSERR_INVALIDPARAM},
      {"3-D", sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D, 16, pcm, false, DSERR_CONTROLUNAVAIL},
      {"hardware", sizeof(DSBUFFERDESC), DSBCAPS_LOCHARDWARE, 16, pcm, false, DSERR_CONTROLUNAVAIL},
      {"position notes", sizeof(DSBUFFERDESC), DSBCAPS_CTRLPOSITIONNOTIFY, 16, pcm, false, DSERR_CONTROLUNAVAIL},
      {"an unknown flag", sizeof(DSBUFFERDESC), 0x00100000, 16, pcm, false, DSERR_INVALIDPARAM},
      {"a primary buffer with samples", sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 16, pcm, true,
       DSERR_INVALIDPARAM},
      {"a primary buffer with a format", sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, pcm, false,
       DSERR_INVALIDPARAM},
      {"a primary buffer with controls", sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME, 0, pcm,
       true, DSERR_CONTROLUNAVAIL},
  };
  // Not const, because the description takes a non-const pointer to the format.
  for (Case& c : cases) {
    DSBUFFERDESC d{};
    d.dwSize = c.size;
    d.dwFlags = c.flags;
    d.dwBufferBytes = c.bytes;
    d.lpwfxFormat = c.noFormat ? nullptr : &c.format;
    // Any non-null value would do here. It is never used as a buffer, and only shows that a
    // refused creation sets the result to null.
    LPDIRECTSOUNDBUFFER b = reinterpret_cast<LPDIRECTSOUNDBUFFER>(&d);
    EXPECT_EQ(sound->CreateSoundBuffer(&d, &b, nullptr), c.result) << c.what;
    EXPECT_EQ(b, nullptr) << c.what;
  }
  // The older description without the 3-D algorithm, and a PCM format without its extra size.
  DSBUFFERDESC old{};
  // Two description sizes are accepted: the whole structure, and this one that ends before
  // guid3DAlgorithm.
  old.dwSize = offsetof(DSBUFFERDESC, guid3DAlgorithm);
  old.dwBufferBytes = 16;
  // Exactly the 16 bytes before cbSize, so reading cbSize would run past the allocation.
  std::vector<BYTE> shortFormat(16);
  std::memcpy(shortFormat.data(), &pcm, 16);
  old.lpwfxFormat = reinterpret_cast<LPWAVEFORMATEX>(shortFormat.data());
  LPDIRECTSOUNDBUFFER b = nullptr;
  ASSERT_EQ(sound->CreateSoundBuffer(&old, &b, nullptr), DS_OK);
  buffers.push_back(b);
}

TEST_F(SoundDeviceTest, ThePrimaryBufferIsOneAPieceAndHoldsNoSamples) {
  DSBUFFERDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DSBCAPS_PRIMARYBUFFER;
  LPDIRECTSOUNDBUFFER first = nullptr;
  LPDIRECTSOUNDBUFFER second = nullptr;
  ASSERT_EQ(sound->CreateSoundBuffer(&d, &first, nullptr), DS_OK);
  buffers.push_back(first);
  ASSERT_EQ(sound->CreateSoundBuffer(&d, &second, nullptr), DS_OK);
  // The same pointer goes in twice, because each creation is matched by one Release.
  buffers.push_back(second);
  EXPECT_EQ(first, second);
  void* p1 = nullptr;
  DWORD n1 = 0;
  // SetUp asked for DSSCL_NORMAL, and at that level the primary buffer's samples can't be locked.
  EXPECT_EQ(first->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_PRIOLEVELNEEDED);
  LPDIRECTSOUNDBUFFER copy = nullptr;
  EXPECT_EQ(sound->DuplicateSoundBuffer(first, &copy), DSERR_INVALIDCALL);
  EXPECT_EQ(first->SetVolume(0), DSERR_CONTROLUNAVAIL);
  // The primary buffer only starts with the looping flag; playing it once is refused.
  EXPECT_EQ(first->Play(0, 0, 0), DSERR_INVALIDPARAM);
  ASSERT_EQ(first->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(first), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  ASSERT_EQ(first->Stop(), DS_OK);
  EXPECT_EQ(Status(first), 0u);
}

TEST_F(SoundDeviceTest, AReleasedDeviceSilencesItsBuffersAndTheOthersPlayOn) {
  LPDIRECTSOUND other = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &other, nullptr), DS_OK);
  DSBUFFERDESC d{};
  WAVEFORMATEX format = Pcm(1, 44100, 16);
  d.dwSize = sizeof d;
  d.dwBufferBytes = 4;
  d.lpwfxFormat = &format;
  LPDIRECTSOUNDBUFFER orphan = nullptr;
  ASSERT_EQ(other->CreateSoundBuffer(&d, &orphan, nullptr), DS_OK);
  LPDIRECTSOUNDBUFFER mine = Mono16({7, 7});
  ASSERT_EQ(orphan->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(mine->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  LPDIRECTSOUNDBUFFER copy = nullptr;
  // A device duplicates only buffers it created itself.
  EXPECT_EQ(sound->DuplicateSoundBuffer(orphan, &copy), DSERR_INVALIDPARAM) << "another device's buffer";

  // The count reaches zero although orphan still exists, so a buffer doesn't keep its device
  // alive.
  EXPECT_EQ(other->Release(), 0u);
  DWORD status = 0;
  // GetStatus is called directly because the Status helper expects DS_OK. The orphan can still be
  // called, but it only reports that its device is gone.
  EXPECT_EQ(orphan->GetStatus(&status), DSERR_INVALIDCALL);
  EXPECT_EQ(orphan->Play(0, 0, 0), DSERR_INVALIDCALL);
  EXPECT_EQ(Status(mine), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  clock.Advance(1);
  EXPECT_EQ(Heard(0, 3), std::vector<std::int16_t>({7, 7, 7}));
  // The orphan was never added to buffers, so TearDown won't release it.
  EXPECT_EQ(orphan->Release(), 0u);
}

TEST_F(SoundDeviceTest, BadArgumentsAreRefused) {
  // A non-null start value shows that the failed creation clears the result.
  LPDIRECTSOUND none = reinterpret_cast<LPDIRECTSOUND>(kWindow);
  GUID device{};
  EXPECT_EQ(DirectSoundCreate(&device, &none, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
  // The cooperative levels run from 1 to 4, so 5 is not one.
  EXPECT_EQ(sound->SetCooperativeLevel(kWindow, 5), DSERR_INVALIDPARAM);
  EXPECT_EQ(sound->SetCooperativeLevel(kWindow, DSSCL_PRIORITY), DS_OK);
  LPDIRECTSOUNDBUFFER b = Mono16({1, 2});
  // Play's first argument is reserved and must be zero. In the next call, 2 is a flag other than
  // DSBPLAY_LOOPING.
  EXPECT_EQ(b->Play(1, 0, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Play(0, 0, 2), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->GetStatus(nullptr), DSERR_INVALIDPARAM);
}

}  // namespace
