// One second of output from 34 playing buffers (the battle display's full set): the mixer alone,
// a plain per-sample mixer as the reference, and the whole path through the sound buffers on the
// headless output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "sound/mixer.h"
#include "win/clock.h"
#include "win/sound.h"

namespace {

constexpr int kBuffers = 34;

// A mix of what the data set holds: mono and stereo, 8 and 16 bits, 11025 to 44100 Hz, a quarter
// to a whole second long, all looping so that every one plays for the whole second.
struct Sound {
  std::vector<std::uint8_t> bytes;
  std::uint16_t channels, bits;
  std::uint32_t rate;
};

std::vector<Sound> MakeSounds() {
  const std::uint32_t rates[] = {11025, 22050, 44100, 22050};
  std::vector<Sound> sounds;
  for (int i = 0; i < kBuffers; ++i) {
    Sound s{{}, static_cast<std::uint16_t>(1 + i % 2), static_cast<std::uint16_t>(i % 3 == 0 ? 8 : 16), rates[i % 4]};
    std::size_t frames = s.rate / 4 * (1 + i % 4);
    s.bytes.resize(frames * s.channels * s.bits / 8);
    for (std::size_t j = 0; j < s.bytes.size(); ++j) s.bytes[j] = static_cast<std::uint8_t>((j * 37 + i) & 0xFF);
    sounds.push_back(std::move(s));
  }
  return sounds;
}

void BM_MixVoices(benchmark::State& state) {
  std::vector<Sound> sounds = MakeSounds();
  std::vector<platform::Voice> voices(sounds.size());
  std::vector<platform::Voice*> playing;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    platform::Voice& v = voices[i];
    v.samples = sounds[i].bytes.data();
    v.channels = sounds[i].channels;
    v.bits = sounds[i].bits;
    v.frames = static_cast<std::uint32_t>(sounds[i].bytes.size() / (v.channels * v.bits / 8));
    v.step = platform::Voice::StepFor(sounds[i].rate);
    v.gainLeft = platform::GainOf(-static_cast<std::int32_t>(i) * 50);
    v.looping = true;
    v.playing = true;
    playing.push_back(&v);
  }
  std::vector<std::int16_t> out(2 * platform::kOutputRate);
  platform::Mixer mixer;
  for (auto _ : state) {
    mixer.Mix(playing, out.data(), platform::kOutputRate);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixVoices)->Name("BM_MixVoices/34")->Unit(benchmark::kMillisecond);

// The reference: per output frame and voice, the position in floating point, the two neighbouring
// samples fetched and converted one by one, the loop tested every time.
void BM_ReferenceMix(benchmark::State& state) {
  std::vector<Sound> sounds = MakeSounds();
  std::vector<double> positions(sounds.size());
  std::vector<double> gains;
  for (std::size_t i = 0; i < sounds.size(); ++i) gains.push_back(std::pow(10.0, -static_cast<double>(i) * 50 / 2000.0));
  std::vector<std::int16_t> out(2 * platform::kOutputRate);
  auto sample = [](const Sound& s, std::size_t frame, int channel) {
    std::size_t at = frame * s.channels + static_cast<std::size_t>(channel % s.channels);
    if (s.bits == 8) return (s.bytes[at] - 128) * 256.0;
    return static_cast<double>(static_cast<std::int16_t>(s.bytes[2 * at] | (s.bytes[2 * at + 1] << 8)));
  };
  for (auto _ : state) {
    for (std::uint32_t f = 0; f < platform::kOutputRate; ++f) {
      double sum[2] = {0, 0};
      for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        std::size_t frames = s.bytes.size() / (s.channels * s.bits / 8);
        std::size_t a = static_cast<std::size_t>(positions[i]);
        std::size_t b = (a + 1) % frames;
        double t = positions[i] - static_cast<double>(a);
        for (int c = 0; c < 2; ++c) {
          sum[c] += (sample(s, a, c) * (1 - t) + sample(s, b, c) * t) * (c == 0 ? gains[i] : 1);
        }
        positions[i] += static_cast<double>(s.rate) / platform::kOutputRate;
        if (positions[i] >= static_cast<double>(frames)) positions[i] -= static_cast<double>(frames);
      }
      for (int c = 0; c < 2; ++c) out[2 * f + c] = static_cast<std::int16_t>(std::clamp(sum[c], -32768.0, 32767.0));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReferenceMix)->Name("BM_ReferenceMix/34")->Unit(benchmark::kMillisecond);

// 34 looping sound buffers on the headless output, the manual clock moved by a second.
void BM_HeadlessSecond(benchmark::State& state) {
  ::setenv("TVWIN_BACKEND", "headless", 1);
  platform::ManualClock clock;
  platform::ScopedClock scoped(clock);
  LPDIRECTSOUND sound = nullptr;
  if (FAILED(DirectSoundCreate(nullptr, &sound, nullptr))) {
    state.SkipWithError("no sound device");
    return;
  }
  std::vector<Sound> sounds = MakeSounds();
  std::vector<LPDIRECTSOUNDBUFFER> buffers;
  for (Sound& s : sounds) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = s.channels;
    format.nSamplesPerSec = s.rate;
    format.wBitsPerSample = s.bits;
    format.nBlockAlign = static_cast<WORD>(s.channels * s.bits / 8);
    format.nAvgBytesPerSec = s.rate * format.nBlockAlign;
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    d.dwBufferBytes = static_cast<DWORD>(s.bytes.size());
    d.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER b = nullptr;
    sound->CreateSoundBuffer(&d, &b, nullptr);
    b->Play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  DWORD status = 0;
  for (auto _ : state) {
    clock.Advance(1000);
    buffers[0]->GetStatus(&status);  // mixes the second that is due
    benchmark::DoNotOptimize(status);
  }
  for (LPDIRECTSOUNDBUFFER b : buffers) b->Release();
  sound->Release();
}
BENCHMARK(BM_HeadlessSecond)->Name("BM_HeadlessSecond/34")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
