// The mixer's inner loops: linear interpolation between neighbouring source frames, one loop per
// sample layout, run in stretches that never need a bounds test per frame.
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Source frame i of a voice as 16-bit values.
template <int Bits, int Channels>
struct Frame {
  static void Get(const std::uint8_t* s, std::uint32_t i, std::int32_t& left, std::int32_t& right) {
    if constexpr (Bits == 8) {
      const std::uint8_t* p = s + static_cast<std::size_t>(i) * Channels;
      left = (static_cast<std::int32_t>(p[0]) - 128) << 8;
      right = Channels == 2 ? (static_cast<std::int32_t>(p[Channels - 1]) - 128) << 8 : left;
    } else {
      const std::uint8_t* p = s + static_cast<std::size_t>(i) * Channels * 2;
      left = static_cast<std::int16_t>(p[0] | (p[1] << 8));
      right = Channels == 2 ? static_cast<std::int16_t>(p[2] | (p[3] << 8)) : left;
    }
  }
};

inline std::int32_t Lerp(std::int32_t a, std::int32_t b, std::int32_t frac15) { return a + (((b - a) * frac15) >> 15); }
inline std::int32_t Scale(std::int32_t s, std::int32_t gain) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(s) * gain + 32768) >> 16);
}

// One output frame from source frames a and b at the position's fraction.
template <int Bits, int Channels>
inline void Emit(const Voice& v, std::uint32_t a, std::uint32_t b, std::int32_t* sum) {
  std::int32_t l0, r0, l1, r1;
  Frame<Bits, Channels>::Get(v.samples, a, l0, r0);
  Frame<Bits, Channels>::Get(v.samples, b, l1, r1);
  std::int32_t frac = static_cast<std::int32_t>((v.position >> 17) & 0x7FFF);
  sum[0] += Scale(Lerp(l0, l1, frac), v.gainLeft);
  sum[1] += Scale(Lerp(r0, r1, frac), v.gainRight);
}

template <int Bits, int Channels>
void MixVoice(Voice& v, std::int32_t* sum, std::uint32_t n) {
  const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
  const std::uint64_t lastFrame = static_cast<std::uint64_t>(v.frames - 1) << 32;
  std::uint32_t i = 0;
  while (i < n) {
    if (v.position >= end) {
      if (!v.looping) break;
      v.position %= end;
    }
    if (v.position < lastFrame) {
      // Every frame of this stretch has its right neighbour inside the buffer.
      std::uint64_t k = (lastFrame - v.position + v.step - 1) / v.step;
      std::uint32_t stretch = static_cast<std::uint32_t>(std::min<std::uint64_t>(k, n - i));
      std::int32_t* s = sum + 2 * static_cast<std::size_t>(i);
      for (std::uint32_t j = 0; j < stretch; ++j, s += 2) {
        std::uint32_t a = static_cast<std::uint32_t>(v.position >> 32);
        Emit<Bits, Channels>(v, a, a + 1, s);
        v.position += v.step;
      }
      i += stretch;
      continue;
    }
    // The last frame leads into the first one of a loop, or holds.
    Emit<Bits, Channels>(v, v.frames - 1, v.looping ? 0 : v.frames - 1, sum + 2 * static_cast<std::size_t>(i));
    v.position += v.step;
    ++i;
  }
  if (!v.looping && v.position >= end) {
    v.playing = false;
    v.position = 0;
    v.endedAt = i;
  }
}

void MixOne(Voice& v, std::int32_t* sum, std::uint32_t n) {
  if (v.frames == 0 || v.step == 0) return;
  if (v.bits == 8) {
    v.channels == 2 ? MixVoice<8, 2>(v, sum, n) : MixVoice<8, 1>(v, sum, n);
  } else {
    v.channels == 2 ? MixVoice<16, 2>(v, sum, n) : MixVoice<16, 1>(v, sum, n);
  }
}

}  // namespace

std::int32_t GainOf(std::int32_t attenuation) {
  if (attenuation >= 0) return kUnityGain;
  if (attenuation <= -10000) return 0;  // silence, not a hundred-thousandth
  return static_cast<std::int32_t>(std::lround(kUnityGain * std::pow(10.0, attenuation / 2000.0)));
}

void Mixer::Mix(std::span<Voice* const> voices, std::int16_t* out, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    std::uint32_t n = static_cast<std::uint32_t>(std::min(kChunkFrames, frames - done));
    std::fill(sum_.begin(), sum_.begin() + 2 * n, 0);
    for (Voice* v : voices) {
      if (!v->playing) continue;
      MixOne(*v, sum_.data(), n);
      if (!v->playing) v->endedAt += static_cast<std::uint32_t>(done);
    }
    std::int16_t* o = out + 2 * done;
    for (std::uint32_t j = 0; j < 2 * n; ++j) {
      o[j] = static_cast<std::int16_t>(std::clamp(sum_[j], -32768, 32767));
    }
    done += n;
  }
}

}  // namespace platform
