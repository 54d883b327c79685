// The run-length codec on a map image: the network packs every map and saved game it sends.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/run_length.h"

namespace {

// A block shaped like a map image: long runs of zeros and repeated words, some noise.
std::vector<std::uint8_t> MapLikeImage() {
  std::vector<std::uint8_t> image(363892, 0);
  std::mt19937 rng(1);
  for (size_t i = 0; i < image.size(); i += 22) {
    if (rng() % 3 == 0) image[i] = static_cast<std::uint8_t>(rng() % 43);
  }
  return image;
}

void BM_PackRunLength(benchmark::State& state) {
  std::vector<std::uint8_t> image = MapLikeImage(), packed(image.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(PackRunLength(packed.data(), image.data(), RLE_BYTES, static_cast<std::uint32_t>(image.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_PackRunLength);

void BM_UnpackRunLength(benchmark::State& state) {
  std::vector<std::uint8_t> image = MapLikeImage(), packed(image.size()), out(image.size());
  std::uint32_t n = PackRunLength(packed.data(), image.data(), RLE_BYTES, static_cast<std::uint32_t>(image.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(UnpackRunLength(out.data(), packed.data(), RLE_BYTES, n, static_cast<std::uint32_t>(out.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_UnpackRunLength);

}  // namespace
