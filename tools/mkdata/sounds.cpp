#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "source_text.h"
#include "synth.h"

namespace sounds {
namespace {

constexpr int kRate = 22050;
constexpr int kMusicRate = 11025;  // the tracks never play: small loops are enough
constexpr double kPi = 3.14159265358979;

using Samples = std::vector<double>;

using synth::LowPass;
using synth::Noise;

// seconds of samples at rate, each the value of f at its time.
Samples Render(double seconds, int rate, const std::function<double(double)>& f) {
  Samples out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / rate);
  // The last 10 ms fade out, so that nothing ends in a click.
  const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(rate / 100));
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / fade;
  return out;
}

double Rise(double t, double attack) { return t < attack ? t / attack : 1.0; }
double Hump(double t, double length) { return std::sin(kPi * std::clamp(t / length, 0.0, 1.0)); }
double Saw(double phase) { return std::fmod(phase, 1.0) * 2 - 1; }

// A button's click: a short tick.
Samples Click() {
  Noise n{7};
  return Render(0.06, kRate, [&](double t) {
    return std::sin(2 * kPi * 1800 * t) * std::exp(-t * 90) + (t < 0.004 ? n.Next() * 0.8 : 0);
  });
}

// The eight movers: infantry, tracks, wheels, a jet, a helicopter, a ship, a submarine and a
// large aircraft.
Samples Movement(int kind) {
  Noise n{101u + static_cast<std::uint32_t>(kind) * 13u};
  LowPass low{0.04}, lower{0.008}, high{0.5};
  double phase = 0, phase2 = 0;
  const double length = kind == 3 || kind == 7 ? 2.0 : 1.6;
  return Render(length, kRate, [&, length](double t) {
    const double w = n.Next();
    const double dt = 1.0 / kRate;
    switch (kind) {
      case 0: {  // marching boots, four steps a second, left and right
        const double local = std::fmod(t, 0.25);
        const double foot = static_cast<int>(t / 0.25) % 2 ? 0.7 : 1.0;
        return low(w) * 6 * std::exp(-local * 45) * foot + high(w) * 0.25 * std::exp(-local * 120);
      }
      case 1: {  // a diesel's rumble and the clatter of the tracks' links
        phase += 45 * dt;
        const double clatter = std::exp(-std::fmod(t, 0.11) * 60);
        return Saw(phase) * 0.5 * (0.7 + 0.3 * std::sin(2 * kPi * 22 * t)) + high(w) * 0.5 * clatter + lower(w) * 4;
      }
      case 2:  // a truck's engine pulling away
        phase += (62 + 30 * t / length) * dt;
        return Saw(phase) * 0.45 * Rise(t, 0.2) + low(w) * 1.2;
      case 3:  // a jet: roar and turbine whine swelling and fading
        phase += (2600 + 600 * t / length) * dt;
        return (high(w) * 0.5 + lower(w) * 5 + std::sin(2 * kPi * phase) * 0.12) * Hump(t, length);
      case 4: {  // a helicopter: the rotor's chop over the turbine
        const double chop = std::pow(std::max(0.0, std::sin(2 * kPi * 11 * t)), 8);
        phase += 1900 * dt;
        return low(w) * 5 * chop + std::sin(2 * kPi * phase) * 0.05 + lower(w) * 1.5;
      }
      case 5:  // a ship: a slow diesel under the wash of the bow wave
        phase += 32 * dt;
        return Saw(phase) * 0.35 + low(w) * 2.0 * (0.6 + 0.4 * std::sin(2 * kPi * 0.8 * t));
      case 6:  // a submarine: the sonar's ping over a low hum
        phase += 60 * dt;
        return std::sin(2 * kPi * 1250 * t) * std::exp(-t * 3) * 0.8 + std::sin(2 * kPi * phase) * 0.2 + lower(w) * 0.8;
      default:  // a large aircraft: four propellers beating against each other
        phase += 88 * dt;
        phase2 += 92 * dt;
        return (Saw(phase) + Saw(phase2)) * 0.3 * Hump(t, length) + lower(w) * 3 * Hump(t, length);
    }
  });
}

// An explosion: a falling boom in noise, with a rumbling tail for the larger ones.
Samples Explosion(double length, double pitch, std::uint32_t seed) {
  Noise n{seed};
  LowPass low{0.06}, lower{0.012}, mid{0.2};
  double phase = 0;
  return Render(length, kRate, [&](double t) {
    phase += pitch * 70 * std::exp(-t * 3) / kRate;
    const double crack = t < 0.03 ? mid(n.Next()) * 1.5 * (1 - t / 0.03) : 0;
    return crack + (std::sin(2 * kPi * phase) * 0.8 + low(n.Next()) * 2) * std::exp(-t * 4.5 / length) +
           lower(n.Next()) * 4 * std::exp(-t * 2 / length);
  });
}

// A bomb: the whistle of its fall, then its explosion.
Samples Bomb() {
  Samples out;
  double phase = 0;
  const Samples fall = Render(0.7, kRate, [&](double t) {
    phase += (1500 - 1300 * t / 0.7) / kRate;
    return std::sin(2 * kPi * phase) * 0.35 * Rise(t, 0.1);
  });
  const Samples boom = Explosion(1.1, 0.8, 55);
  out.insert(out.end(), fall.begin(), fall.end());
  out.insert(out.end(), boom.begin(), boom.end());
  return out;
}

// A bell of frequency f with the inharmonic partials of a struck bar.
double Bell(double t, double f) {
  if (t < 0) return 0;
  return (std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 2.76 * t) * std::exp(-t * 4) +
          0.25 * std::sin(2 * kPi * f * 5.4 * t) * std::exp(-t * 8)) *
         std::exp(-t * 2.2) * Rise(t, 0.003);
}

// Chime n: two or three bell strokes of its own pitches.
Samples Chime(int n) {
  static constexpr double kNotes[10][3] = {
      {659.3, 523.3, 0},     {784.0, 659.3, 523.3}, {523.3, 659.3, 784.0}, {880.0, 698.5, 0},   {587.3, 740.0, 880.0},
      {1046.5, 784.0, 0},    {698.5, 880.0, 1046.5}, {493.9, 587.3, 0},    {987.8, 784.0, 587.3}, {440.0, 554.4, 659.3}};
  const double* notes = kNotes[n];
  return Render(1.4, kRate, [notes](double t) {
    double v = 0;
    for (int i = 0; i < 3; ++i) {
      if (notes[i] > 0) v += Bell(t - 0.28 * i, notes[i]);
    }
    return v;
  });
}

// A brass-like note: odd and even harmonics with a soft attack.
double Brass(double t, double f, double length) {
  if (t < 0 || t > length) return 0;
  double v = 0;
  for (int h = 1; h <= 6; ++h) v += std::sin(2 * kPi * f * h * t) / h;
  return v * Rise(t, 0.02) * std::min(1.0, (length - t) / 0.05);
}

struct Note {
  double at, frequency, length;
};

Samples Melody(const std::vector<Note>& notes, double seconds, int rate) {
  return Render(seconds, rate, [&notes](double t) {
    double v = 0;
    for (const Note& n : notes) v += Brass(t - n.at, n.frequency, n.length);
    return v;
  });
}

// The victory's fanfare climbs a major chord; the defeat's falls through a minor one.
Samples Jingle(bool victory) {
  if (victory) {
    return Melody({{0, 523.3, 0.18}, {0.2, 659.3, 0.18}, {0.4, 784.0, 0.18}, {0.6, 1046.5, 0.9},
                   {0.6, 784.0, 0.9}, {0.6, 659.3, 0.9}},
                  1.7, kRate);
  }
  return Melody({{0, 392.0, 0.45}, {0.5, 311.1, 0.45}, {1.0, 261.6, 0.45}, {1.5, 196.0, 1.1}, {1.5, 233.1, 1.1}},
                2.8, kRate);
}

// Track n: a two-second loop of a bass and a tune, in a key and at a pace of its own.
Samples MusicLoop(int n) {
  const double root = 110.0 * std::pow(2.0, (n * 5 % 12) / 12.0);
  const double beat = 0.25 - 0.01 * (n % 4);
  static constexpr int kScale[8] = {0, 2, 4, 7, 9, 7, 4, 2};
  std::vector<Note> notes;
  for (int i = 0; i * beat < 2.0 - beat; ++i) {
    notes.push_back({i * beat, root * std::pow(2.0, (kScale[(i * (n + 3)) % 8] + 12) / 12.0), beat * 0.9});
    if (i % 2 == 0) notes.push_back({i * beat, root / 2, beat * 1.8});
  }
  return Melody(notes, 2.0, kMusicRate);
}

// Fire sound n: small arms, cannon, guns, rockets, missiles and bombs by turns.
Samples Fire(int n) {
  Noise w{500u + static_cast<std::uint32_t>(n) * 31u};
  LowPass low{0.08}, high{0.6};
  const int kind = n % 6;
  const double pitch = 1.0 + 0.08 * (n / 6);
  const double length = kind == 3 || kind == 4 ? 0.7 : 0.45;
  double phase = 0;
  return Render(length, kRate, [&, kind, pitch, length](double t) {
    const double v = w.Next();
    switch (kind) {
      case 0: {  // a rifle's crack
        return high(v) * std::exp(-t * 40) + std::sin(2 * kPi * 300 * pitch * t) * std::exp(-t * 60) * 0.4;
      }
      case 1: {  // a machine gun's burst
        const double local = std::fmod(t, 0.07);
        return t < length - 0.07 ? high(v) * std::exp(-local * 70) : 0;
      }
      case 2:  // a cannon
      case 5: {  // a heavy gun
        phase += (kind == 2 ? 140 : 80) * pitch * std::exp(-t * 4) / kRate;
        return (std::sin(2 * kPi * phase) + low(v) * 2) * std::exp(-t * (kind == 2 ? 10 : 6));
      }
      case 3:  // a rocket's rush
        return high(v) * 0.7 * Rise(t, 0.03) * std::exp(-t * 3) + low(v) * 1.5 * std::exp(-t * 5);
      default:  // a missile leaving its rail
        phase += (300 + 900 * t) * pitch / kRate;
        return low(v) * 2 * Rise(t, 0.05) * std::exp(-t * 2.5) + std::sin(2 * kPi * phase) * 0.15 * std::exp(-t * 3);
    }
  });
}

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace

std::vector<SoundFile> GameSounds() {
  std::vector<SoundFile> files;
  auto add = [&files](std::string name, const Samples& s, int rate, bool resource) {
    files.push_back({std::move(name), synth::PcmWave(s, rate), resource});
  };
  add("button.wav", Click(), kRate, false);
  for (int i = 0; i < 8; ++i) add(Name("tvse%02d.wav", i), Movement(i), kRate, false);
  add("exp0.wav", Explosion(1.0, 1.0, 11), kRate, false);
  add("exp1.wav", Explosion(0.8, 1.3, 12), kRate, false);
  add("exp2.wav", Explosion(1.4, 0.7, 13), kRate, false);
  add("bomb.wav", Bomb(), kRate, false);
  add("M12.wav", Jingle(true), kRate, false);
  add("M13.wav", Jingle(false), kRate, false);
  for (int i = 0; i < 11; ++i) add(Name("M%02d.wav", i + 1), MusicLoop(i), kMusicRate, false);
  add("M14.wav", MusicLoop(11), kMusicRate, false);
  for (int i = 0; i < 10; ++i) add(Name("chime/chime%02d.wav", i), Chime(i), kRate, false);
  for (int i = 0; i < 17; ++i) add(Name("fire%02d.wav", i), Fire(i), kRate, true);
  return files;
}

bool WriteSoundFiles(const std::string& folder, std::string& error) {
  for (const SoundFile& f : GameSounds()) {
    if (f.resource) continue;
    const std::filesystem::path path = std::filesystem::path(folder) / f.name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

bool WriteSoundResourceSource(const std::string& path, std::string& error) {
  std::string text = "// Written by mkdata: the program's WAVE resources.\n";
  std::string table = "constexpr platform::CustomResource kGameWaves[] = {\n";
  int n = 0;
  for (const SoundFile& f : GameSounds()) {
    if (!f.resource) continue;
    const std::string array = "kWave" + std::to_string(n++);
    text += source_text::ByteArray(array, reinterpret_cast<const std::uint8_t*>(f.bytes.data()), f.bytes.size());
    table += "    {platform::ResourceName(\"WAVE\"), {platform::ResourceName(\"" + f.name + "\"), " + array + ", sizeof " +
             array + "}},\n";
  }
  text += table + "};\n";
  return source_text::WriteText(path, text, error);
}

}  // namespace sounds
