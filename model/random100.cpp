/*
 * Supplies random numbers from one of two generators, chosen at each draw by IsOfflineGame, and
 * walks a fixed table with a separate position. The generator state and that position are shared
 * by the whole program, so a seed repeats its results only if the draws come in the same order.
 */
#include "model/random100.h"

#include <ctime>

#include "model/net_mode.h"
#include "support/random.h"

namespace {

struct OfflineRandom {
  bool seeded = false;
  std::uint32_t state = 0;
  std::function<int()> source;
};

OfflineRandom& Offline() {
  static OfflineRandom generator;
  return generator;
}

int NextOfflineRandom() {
  OfflineRandom& g = Offline();
  if (g.source) return g.source();
  if (!g.seeded) {
    g.state = static_cast<std::uint32_t>(std::time(nullptr));
    g.seeded = true;
  }
  // Unsigned arithmetic wraps at 32 bits, and bits 16 to 30 form the result. From state 0 the new
  // state is 2531011 and the draw is 38.
  g.state = g.state * 214013u + 2531011u;
  return static_cast<int>((g.state >> 16) & 0x7FFF);
}

constexpr int kSyncSequence[30] = {86, 40, 26, 12, 16, 98, 0,  11, 45, 39, 58, 11, 50, 28, 48,
                                   3,  8,  9,  50, 89, 66, 54, 20, 11, 16, 64, 81, 13, 72, 65};
std::uint32_t g_syncPosition = 0;

}  // namespace

int NextRuleRandom() { return IsOfflineGame() ? NextOfflineRandom() : NextRandom(); }

int Random100() { return NextRuleRandom() % 100; }

void SeedOfflineRandom(std::uint32_t seed) {
  OfflineRandom& g = Offline();
  g.state = seed;
  g.seeded = true;
}

void SetOfflineRandomSource(std::function<int()> source) { Offline().source = std::move(source); }

void ResetSyncRandom() { g_syncPosition = 0; }

int NextSyncRandom() {
  int value = kSyncSequence[g_syncPosition % 30];
  g_syncPosition = (g_syncPosition + 1) % 30;
  return value;
}
