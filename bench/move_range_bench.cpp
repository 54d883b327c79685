// The movement search against a plain Dijkstra search with cost buckets, on the same grids: read
// the ratio of BM_ComputeMoveRange/<map>/<allowance> to BM_ReferenceDijkstra/<map>/<allowance>.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "fixtures/reference_move_search.h"
#include "fixtures/world.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/tables.h"

namespace {

constexpr u16 MOVER = 1, ENEMY = 2;
constexpr u16 FOREST = 11, HILL = 12, WALL = 14;

void Prepare() {
  ClearWorld();
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  for (unsigned n = 2; n <= NATION_COUNT; ++n) SetNation(n, NATION_CTRL_COMPUTER, static_cast<u16>(1u << (n - 1)));
  DefineType(MOVER, DOMAIN_GROUND, MOVETYPE_TRACKED);
  DefineType(ENEMY, DOMAIN_GROUND, MOVETYPE_TRACKED);
  ArmType(ENEMY, 0, 0, 1, 10);
}

void OpenMap() { Prepare(); }

// Roads along a few rows and columns, winding rivers with bridges where the roads cross them,
// patches of forest and hills.
void MixedMap() {
  Prepare();
  std::mt19937 rng(7);
  for (int patch = 0; patch < 60; ++patch) {
    int cx = static_cast<int>(rng() % MAP_SIZE), cy = static_cast<int>(rng() % MAP_SIZE);
    u16 t = rng() % 2 ? FOREST : HILL;
    for (int y = cy - 2; y <= cy + 2; ++y) {
      for (int x = cx - 3; x <= cx + 3; ++x) {
        if (IsOnMap(x, y) && rng() % 3) SetTerrain(static_cast<u16>(x), static_cast<u16>(y), t);
      }
    }
  }
  for (int r = 0; r < 4; ++r) {
    int x = 8 + r * 16;
    for (int y = 0; y < MAP_SIZE; ++y) {
      x = std::clamp(x + static_cast<int>(rng() % 3) - 1, 0, MAP_SIZE - 1);
      SetTerrain(static_cast<u16>(x), static_cast<u16>(y), TERRAIN_RIVER);
    }
  }
  u16 site = 0;
  for (int i = 0; i < 8; ++i) {
    int line = 4 + i * 8;
    for (int k = 0; k < MAP_SIZE; ++k) {
      MapCell* c = i % 2 ? GetMapCell(line, k) : GetMapCell(k, line);
      if (c->terrain == TERRAIN_RIVER) {
        PlaceSite(site++, SITETYPE_BRIDGE, 0, i % 2 ? static_cast<u16>(line) : static_cast<u16>(k),
                  i % 2 ? static_cast<u16>(k) : static_cast<u16>(line));
      }
      c->roads = ROAD_E | ROAD_W | ROAD_NE | ROAD_SW;
    }
  }
}

// Serpentine corridors between walls, each wall with a gap of forest at alternating ends and a
// few forest shortcuts through it, and corridors of mixed plain, forest and road: a cell is often
// reached first by a dear way and later by a cheaper, longer one.
void MazeMap() {
  Prepare();
  std::mt19937 rng(11);
  for (int y = 0; y < MAP_SIZE; ++y) {
    for (int x = 0; x < MAP_SIZE; ++x) {
      MapCell* c = GetMapCell(x, y);
      if (y % 3 == 2) {
        bool gap = (y / 3) % 2 ? x < 2 : x > MAP_SIZE - 3;
        c->terrain = gap || rng() % 9 == 0 ? FOREST : WALL;
      } else {
        unsigned k = rng() % 4;
        c->terrain = k == 0 ? FOREST : u16{TERRAIN_PLAIN};
        if (k == 1) c->roads = ROAD_E | ROAD_W;
      }
    }
  }
}

// The mixed map with 200 enemy parties standing about, each with its zone.
void ZonesMap() {
  MixedMap();
  std::mt19937 rng(13);
  for (int placed = 0; placed < 200;) {
    u16 x = static_cast<u16>(rng() % MAP_SIZE), y = static_cast<u16>(rng() % MAP_SIZE);
    if (GetMapCell(x, y)->party != NO_INDEX || (x == 32 && y == 32) || (x == 0 && y == 0)) continue;
    PlaceParty(static_cast<u16>(PARTIES_PER_NATION + placed), ENEMY, x, y);
    ++placed;
  }
}

MoveRequest Request(u16 x, u16 y, u16 allowance) {
  SetTerrain(x, y, TERRAIN_PLAIN);
  return MoveRequest{GetMoveGrid(), x, y, GetWeaponTable() + MOVER, allowance, 1, 0, 0};
}

void RunOurs(benchmark::State& state, std::function<void()> build, u16 x, u16 y, u16 allowance) {
  build();
  MoveRequest r = Request(x, y, allowance);
  for (auto _ : state) {
    ComputeMoveRange(r);
    benchmark::DoNotOptimize(GetMoveGrid()[0]);
  }
}

void RunReference(benchmark::State& state, std::function<void()> build, u16 x, u16 y, u16 allowance) {
  build();
  MoveRequest r = Request(x, y, allowance);
  for (auto _ : state) {
    ReferenceMoveSearch(r);
    benchmark::DoNotOptimize(GetMoveGrid()[0]);
  }
}

void Register() {
  struct Map {
    const char* name;
    void (*build)();
  };
  const Map maps[] = {{"open", OpenMap}, {"mixed", MixedMap}, {"maze", MazeMap}, {"zones", ZonesMap}};
  struct Start {
    const char* name;
    u16 x, y;
  };
  const Start starts[] = {{"centre", 32, 32}, {"corner", 0, 0}};
  for (const Map& m : maps) {
    for (const Start& s : starts) {
      for (u16 allowance : {8, 20, 1000}) {
        std::string tail = std::string(m.name) + "_" + s.name + "/" + std::to_string(allowance);
        benchmark::RegisterBenchmark(("BM_ComputeMoveRange/" + tail).c_str(), RunOurs, m.build, s.x, s.y, allowance);
        benchmark::RegisterBenchmark(("BM_ReferenceDijkstra/" + tail).c_str(), RunReference, m.build, s.x, s.y,
                                     allowance);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!AllocGameMemory()) return 1;
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FreeGameMemory();
  return 0;
}
