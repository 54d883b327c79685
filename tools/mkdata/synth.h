// What the synthesized sounds share: a noise source, a one-pole low-pass filter, and the mono
// 16-bit PCM WAVE file of a signal, its peak at about 80 % of full scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

struct Noise {
  std::uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// A one-pole low-pass over a signal.
struct LowPass {
  double k, y = 0;
  double operator()(double x) { return y += k * (x - y); }
};

std::string PcmWave(const std::vector<double>& samples, int rate);

}  // namespace synth
