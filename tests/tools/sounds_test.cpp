// The data set's sounds: every file the game names is a readable PCM WAVE of a length that suits
// its purpose, none is silent and no two are alike; the fire sounds go into the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "sounds.h"
#include "win/mmsys.h"

namespace {

struct Heard {
  double seconds = 0;
  double rms = 0;         // of full scale
  double brightness = 0;  // energy of the sample differences against the energy: higher is brighter
};

Heard Listen(const platform::WaveSound& w) {
  const WAVEFORMATEX f = w.Format();
  Heard h;
  const std::size_t n = w.samples.size() / 2;
  if (f.wFormatTag != 1 || f.wBitsPerSample != 16 || f.nChannels != 1 || n == 0) return h;
  double energy = 0, changes = 0, last = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s = static_cast<std::int16_t>(w.samples[2 * i] | (w.samples[2 * i + 1] << 8)) / 32768.0;
    energy += s * s;
    changes += (s - last) * (s - last);
    last = s;
  }
  h.seconds = static_cast<double>(n) / f.nSamplesPerSec;
  h.rms = std::sqrt(energy / n);
  h.brightness = changes / std::max(energy, 1e-12);
  return h;
}

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

TEST(GameSounds, EveryNamedFileIsInTheProgramFolderAndReadsAsASoundOfItsKind) {
  struct Expect {
    std::string name;
    double shortest, longest;
  };
  std::vector<Expect> files = {{"button.wav", 0.02, 0.1}, {"exp0.wav", 0.5, 2}, {"exp1.wav", 0.5, 2},
                               {"exp2.wav", 0.5, 2},      {"bomb.wav", 1, 3},    {"M12.wav", 1, 4},
                               {"M13.wav", 1, 4}};
  for (int i = 0; i < 8; ++i) files.push_back({Name("tvse%02d.wav", i), 1, 3});
  for (int i = 0; i < 10; ++i) files.push_back({Name("chime/chime%02d.wav", i), 0.5, 3});
  for (int i = 1; i <= 11; ++i) files.push_back({Name("M%02d.wav", i), 1, 4});
  files.push_back({"M14.wav", 1, 4});
  for (const Expect& e : files) {
    const std::string path = std::string(TVWIN_GAME_DIR) + "/" + e.name;
    platform::WaveSound wave;
    ASSERT_TRUE(platform::ReadWaveFile(path.c_str(), wave)) << e.name;
    const Heard h = Listen(wave);
    EXPECT_GE(h.seconds, e.shortest) << e.name;
    EXPECT_LE(h.seconds, e.longest) << e.name;
    EXPECT_GT(h.rms, 0.05) << e.name << " is not silent";
  }
}

TEST(GameSounds, TheSoundsDifferAndEachKindSoundsLikeItself) {
  std::set<std::string> seen;
  std::vector<std::string> resources;
  Heard click, boom, bell;
  for (const sounds::SoundFile& f : sounds::GameSounds()) {
    EXPECT_TRUE(seen.insert(f.bytes).second) << f.name << " repeats another sound";
    platform::WaveSound wave;
    ASSERT_TRUE(platform::ReadWaveImage(f.bytes.data(), f.bytes.size(), wave)) << f.name;
    if (f.resource) resources.push_back(f.name);
    if (f.name == "button.wav") click = Listen(wave);
    if (f.name == "exp2.wav") boom = Listen(wave);
    if (f.name == "chime/chime00.wav") bell = Listen(wave);
  }
  std::vector<std::string> fire;
  for (int i = 0; i < 17; ++i) fire.push_back(Name("fire%02d.wav", i));
  EXPECT_EQ(resources, fire) << "the fire sounds are known by their bare names: the program carries them";
  // A click is bright and short, an explosion dark and long, a chime in between.
  EXPECT_GT(click.brightness, bell.brightness);
  EXPECT_GT(bell.brightness, boom.brightness);
  EXPECT_GT(boom.seconds, 10 * click.seconds);
}

}  // namespace
