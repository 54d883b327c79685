// The full fog-of-war recomputation of a turn start on a crowded map: nine nations in play, every
// one of the 1,800 party slots and 1,000 sites in use.
#include <benchmark/benchmark.h>

#include <random>

#include "fixtures/world.h"
#include "model/fog.h"
#include "model/tables.h"

namespace {

void FullMap() {
  ClearWorld();
  GetGameState()->fog = 1;
  std::mt19937 rng(3);
  for (unsigned n = 1; n <= NATION_COUNT; ++n) SetNation(n, NATION_CTRL_COMPUTER, static_cast<u16>(1u << (n - 1)));
  // Sight ranges like the catalogue's: aircraft far, ground units near.
  const u16 sights[][LAYER_COUNT] = {{5, 4, 2, 2, 0, 0}, {2, 3, 3, 1, 0, 0}, {3, 3, 4, 4, 2, 0}, {1, 1, 2, 1, 0, 0}};
  for (u16 t = 0; t < 4; ++t) {
    WeaponRecord& w = DefineType(t, DOMAIN_GROUND, MOVETYPE_TRACKED);
    for (int k = 0; k < LAYER_COUNT; ++k) w.sight[k] = sights[t][k];
  }
  for (u16 p = 0; p < PARTY_COUNT; ++p) {
    u16 x = static_cast<u16>(rng() % MAP_SIZE), y = static_cast<u16>(rng() % MAP_SIZE);
    PlaceParty(p, static_cast<u16>(rng() % 4), x, y);
  }
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    u16 x = static_cast<u16>(rng() % MAP_SIZE), y = static_cast<u16>(rng() % MAP_SIZE);
    PlaceSite(s, static_cast<u16>(SITE_TYPE_FIRST + rng() % SITE_TYPE_COUNT), static_cast<u16>(1 + rng() % 9), x, y);
  }
}

void BM_RecalcVisibility(benchmark::State& state) {
  FullMap();
  for (auto _ : state) {
    RecalcVisibility();
    benchmark::DoNotOptimize(GetMapCells()[0]);
  }
}
BENCHMARK(BM_RecalcVisibility)->Name("BM_RecalcVisibility/full_map");

}  // namespace

int main(int argc, char** argv) {
  if (!AllocGameMemory()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FreeGameMemory();
  return 0;
}
