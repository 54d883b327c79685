// The software mixer: resamples every playing voice to the output rate, scales it by its channel
// gains, adds them up and clips the sum to 16 bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr std::uint32_t kOutputRate = 44100;  // frames a second, two 16-bit channels each
inline constexpr std::int32_t kUnityGain = 65536;

// One playing sound as the mixer sees it.
struct Voice {
  const std::uint8_t* samples = nullptr;  // PCM: unsigned 8-bit or signed 16-bit little-endian
  std::uint32_t frames = 0;               // whole sample frames in samples
  std::uint16_t channels = 1;             // 1 or 2
  std::uint16_t bits = 16;                // 8 or 16
  std::uint64_t position = 0;             // in source frames, 32.32 fixed point
  std::uint64_t step = 0;                 // source frames per output frame, 32.32
  std::int32_t gainLeft = kUnityGain;     // 16.16
  std::int32_t gainRight = kUnityGain;
  bool looping = false;
  bool playing = false;
  std::uint32_t id = 0;       // the buffer it belongs to, as the sound record names it
  std::uint32_t endedAt = 0;  // set when a one-shot voice runs out: output frames it made in that call

  // The step for a source rate, rounded up so that a sound never outlasts its length.
  static std::uint64_t StepFor(std::uint32_t rate) {
    return ((static_cast<std::uint64_t>(rate) << 32) + kOutputRate - 1) / kOutputRate;
  }
};

// The channel gain of a volume and pan in hundredths of a decibel (0 and below).
std::int32_t GainOf(std::int32_t attenuation);

class Mixer {
 public:
  // Mixes frames output frames (interleaved left, right) of the playing voices. A one-shot voice
  // whose last sample is taken stops (playing false, position 0, endedAt set).
  void Mix(std::span<Voice* const> voices, std::int16_t* out, std::size_t frames);

 private:
  static constexpr std::size_t kChunkFrames = 1024;
  std::array<std::int32_t, 2 * kChunkFrames> sum_;  // no allocation on the audio thread
};

}  // namespace platform
