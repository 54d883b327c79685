// The battle display's 34 sounds, synthesized: engines and rotors for the start of a scene, guns,
// launches, bombs and torpedoes for the fire, flak for the impact and the explosions of a hit. The
// defender's copy ("b") of each is a little lower than the attacker's ("a"), so the two sides can
// be told apart.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle_data.h"
#include "realfight/data_files.h"
#include "synth.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

using synth::LowPass;
using synth::Noise;

double Envelope(double t, double attack, double length) {
  if (t < attack) return t / attack;
  return std::max(0.0, 1.0 - (t - attack) / std::max(1e-6, length - attack));
}

// Samples of sound number n; pitch scales its frequencies, seed its noise.
std::vector<double> Synthesize(int n, double pitch, std::uint32_t seed) {
  static constexpr double kLength[FIGHT_SOUND_COUNT] = {1.2, 1.5, 1.2, 1.2, 0.6, 0.5, 0.5, 0.9, 1.0,
                                                        0.8, 0.8, 0.9, 0.6, 0.8, 1.0, 1.0, 1.0};
  const int count = static_cast<int>(kLength[n] * kRate);
  std::vector<double> out(static_cast<std::size_t>(count));
  Noise noise{seed};
  LowPass low{0.05 * pitch}, lower{0.01 * pitch}, high{0.35 * pitch};
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate, len = kLength[n];
    const double w = noise.Next();
    double v = 0;
    switch (n) {
      case 0:  // a jet's pass
        v = high(w) * 0.6 * std::sin(kPi * t / len) + lower(w) * 3 * Envelope(t, 0.3, len);
        break;
      case 1:  // a large jet
        v = lower(w) * 5 * std::sin(kPi * t / len) + low(w) * 0.8 * Envelope(t, 0.5, len);
        break;
      case 2:  // propellers
        phase += 2 * kPi * 95 * pitch / kRate;
        v = (std::fmod(phase, 2 * kPi) / kPi - 1) * 0.35 * (0.7 + 0.3 * std::sin(2 * kPi * 6 * t)) * std::sin(kPi * t / len) +
            low(w) * 0.5 * std::sin(kPi * t / len);
        break;
      case 3:  // a rotor's chop
        v = low(w) * 2.2 * std::pow(std::max(0.0, std::sin(2 * kPi * 17 * pitch * t)), 6) * Envelope(t, 0.2, len);
        break;
      case 4:  // a big gun
      case 16:  // an explosion
      case 15:  // an explosion under water
      case 14: {  // a hit that throws up water
        const double f = (n == 4 ? 110 : 70) * pitch * std::exp(-t * 3);
        phase += 2 * kPi * f / kRate;
        const double decay = std::exp(-t * (n == 4 ? 7 : 3.5));
        v = (std::sin(phase) * 0.7 + (n == 15 ? lower(w) * 4 : low(w) * 1.6)) * decay;
        if (n == 14 && t > 0.15) v += high(w) * 0.35 * std::exp(-(t - 0.15) * 3);
        break;
      }
      case 5:  // a burst of a cannon
      case 6: {  // a machine gun
        const double period = n == 5 ? 0.1 : 0.06;
        const double local = std::fmod(t, period);
        v = t < len - period ? high(w) * std::exp(-local * 60) * 1.4 + std::sin(2 * kPi * 180 * pitch * local) * std::exp(-local * 80) * 0.5 : 0;
        break;
      }
      case 7:  // a missile's launch
      case 8:  // a ship's missile
        v = (n == 7 ? high(w) : low(w) * 1.8) * Envelope(t, 0.05, len) * 0.9 +
            (t < 0.12 ? std::sin(2 * kPi * 60 * pitch * t) * (1 - t / 0.12) * 0.6 : 0);
        break;
      case 9: {  // a falling bomb
        const double f = (1500 - 1100 * t / len) * pitch;
        phase += 2 * kPi * f / kRate;
        v = std::sin(phase) * 0.4 * Envelope(t, 0.1, len);
        break;
      }
      case 10:  // a torpedo's launch
      case 11:  // a launch under water
      case 12:  // a splash
      {
        const double bubbles = std::pow(std::max(0.0, std::sin(2 * kPi * (23 + 7 * std::sin(t * 9)) * pitch * t)), 8);
        v = low(w) * 1.5 * Envelope(t, 0.02, len) * (n == 12 ? 1.0 : bubbles + 0.3) +
            (n == 11 ? high(w) * 0.4 * Envelope(t, 0.4, len) : 0);
        break;
      }
      case 13: {  // flak bursts
        const double local = std::fmod(t, 0.25);
        v = low(w) * 2.5 * std::exp(-local * 25);
        break;
      }
      default: break;
    }
    out[static_cast<std::size_t>(i)] = v;
  }
  // Fade the last 10 ms so that no sound ends in a click.
  for (int i = 0; i < std::min(count, kRate / 100); ++i) out[static_cast<std::size_t>(count - 1 - i)] *= i / (kRate / 100.0);
  return out;
}

}  // namespace

std::vector<battle_art::NamedFile> BattleSounds() {
  std::vector<battle_art::NamedFile> files;
  for (int n = 0; n < FIGHT_SOUND_COUNT; ++n) {
    for (int side = 0; side < 2; ++side) {
      files.push_back({FightSoundFile(n, side), synth::PcmWave(Synthesize(n, side ? 0.9 : 1.0, 1234u + 97u * n + side), kRate)});
    }
  }
  return files;
}
