/*
 * Scales a signal to a common peak and packs it, behind a 44-byte header, as a mono 16-bit WAVE
 * file in a string.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string PcmWave(const std::vector<double>& samples, int rate) {
  // Starts above zero so that a silent signal is not divided by zero.
  double peak = 1e-9;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLe(out, 36 + bytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<std::uint32_t>(rate), 4);
  PutLe(out, static_cast<std::uint32_t>(rate) * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, bytes, 4);
  for (double s : samples) {
    // With a peak of 0.5, a sample of -0.25 becomes -13000.
    PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s / peak * 26000))), 2);
  }
  return out;
}

}  // namespace synth
