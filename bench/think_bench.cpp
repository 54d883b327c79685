// The computer player's turn on the largest scenario of the program folder: one nation's whole
// think turn (its orders carried out, the end-of-turn order held back), as the scenario stands
// and with the nation filled to 200 parties. The slowest single step of each turn is reported as
// the counter max_step_ms. Also a whole game of 100 turns with every nation the computer's, as
// tvsim --all-computer plays it. Needs the data set (build the gamedata target first).
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "model/driver_flags.h"
#include "model/fog.h"
#include "model/game_start.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/orders.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/unit_types.h"
#include "sim.h"
#include "support/program_folder.h"
#include "support/random.h"
#include "think/orders.h"
#include "think/player.h"
#include "think/think.h"
#include "win/backend.h"
#include "win/user.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

constexpr const char* LARGEST = "QTV2002_9-1";  // eight nations
constexpr u16 LARGEST_ROW = 8;
constexpr u16 NATION = 2;

bool g_turnEnded = false;

// Every order is carried out but the end of the turn, which only ends the benchmark's turn.
void Execute(OrderRecord& order) {
  if (order.action == ORDER_END_TURN) {
    g_turnEnded = true;
    return;
  }
  GoOrder(order);
}

struct Saved {
  std::vector<u8> game, parties;
};

Saved Save() {
  Saved s;
  s.game.assign(LockGameBlock(), LockGameBlock() + GAME_BLOCK_SIZE);
  s.parties.assign(LockPartyBlock(), LockPartyBlock() + PARTY_BLOCK_SIZE);
  return s;
}

void Restore(const Saved& s) {
  std::memcpy(LockGameBlock(), s.game.data(), s.game.size());
  std::memcpy(LockPartyBlock(), s.parties.data(), s.parties.size());
}

bool StartLargest() {
  const std::string path = std::string(TVWIN_GAME_DIR) + "/map/" + LARGEST + ".wfm";
  if (!StartScenarioGame(path.c_str(), LARGEST_ROW)) return false;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (IsNationInPlay(n)) GetNationRecord(n)->controller = NATION_CTRL_COMPUTER;
  }
  GameStateRecord& g = *GetGameState();
  g.nation = NATION;
  g.phase = PHASE_ACTION;
  g.turn = 6;
  RecalcVisibility();
  return true;
}

// A free cell that a type can stand on, nearest to (x, y) by rings; false when none within 12.
bool FreeCellNear(u16 x, u16 y, const WeaponRecord& w, u16& fx, u16& fy) {
  for (int r = 1; r <= 12; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        const int cx = x + dx, cy = y + dy;
        if (!IsOnMap(cx, cy) || GetHexDistance(x, y, static_cast<u16>(cx), static_cast<u16>(cy)) != r) continue;
        const MapCell& c = *GetMapCell(cx, cy);
        if (c.party != NO_INDEX || c.site != NO_INDEX) continue;
        if (TerrainMoveCost(c.terrain, w.moveType, w, NO_INDEX) == MOVE_COST_BLOCKED) continue;
        fx = static_cast<u16>(cx);
        fy = static_cast<u16>(cy);
        return true;
      }
    }
  }
  return false;
}

// Copies of the nation's parties on the map, on free cells near them, until every slot is used.
void FillNation(u16 nation) {
  PartyRecord* own = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  std::vector<u16> models;
  for (u16 i = 0; i < PARTIES_PER_NATION; ++i) {
    if (own[i].weapon < WEAPON_COUNT && !(own[i].status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR)) &&
        IsOnMap(own[i].x, own[i].y)) {
      models.push_back(i);
    }
  }
  std::size_t k = 0;
  for (u16 i = 0; i < PARTIES_PER_NATION && !models.empty(); ++i) {
    if (own[i].weapon < WEAPON_COUNT) continue;
    for (std::size_t tries = 0; tries < models.size(); ++tries) {
      const PartyRecord model = own[models[k++ % models.size()]];
      u16 x = 0, y = 0;
      if (!FreeCellNear(model.x, model.y, GetWeaponTable()[model.weapon], x, y)) continue;
      own[i] = model;
      own[i].x = x;
      own[i].y = y;
      GetMapCell(x, y)->party = static_cast<u16>((nation - 1) * PARTIES_PER_NATION + i);
      break;
    }
  }
}

void ThinkTurn(benchmark::State& state, bool full) {
  if (!StartLargest()) {
    state.SkipWithError("no data set: build the gamedata target");
    return;
  }
  if (full) FillNation(NATION);
  const Saved start = Save();
  double slowest = 0;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(start);
    SeedOfflineRandom(1);
    g_turnEnded = false;
    state.ResumeTiming();
    if (!StartThinkTurn(GetMoveGrid(), GetWorkArea() + 2048)) continue;
    SetThinkingFlag(1);
    while (!g_turnEnded) {
      const double t0 = NowMs();
      GoThinkStep();
      const double ms = NowMs() - t0;
      slowest = std::max(slowest, ms);
      ++steps;
    }
    SetThinkingFlag(0);
  }
  state.counters["max_step_ms"] = slowest;
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["parties"] = CountNationUnits(NATION);
}

void BM_ComputerTurn(benchmark::State& state) { ThinkTurn(state, false); }
void BM_ComputerTurnFullNation(benchmark::State& state) { ThinkTurn(state, true); }
BENCHMARK(BM_ComputerTurn)->Name("BM_ComputerTurn/QTV2002_9-1")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerTurnFullNation)->Name("BM_ComputerTurn/QTV2002_9-1/200_parties")->Unit(benchmark::kMillisecond);

void BM_AllComputerGame(benchmark::State& state) {
  for (auto _ : state) {
    SimHost host;
    host.print = false;
    SetGameHost(&host);
    const HWND frame = CreateSimFrame();
    host.onPhaseAdvance = [frame] { PostMessage(frame, UM_ADVANCE_PHASE, 0, 0); };
    SeedOfflineRandom(1);
    SeedRandom(1);
    SetThinkOrderExecutor(GoOrder);
    if (!StartLargest()) {
      state.SkipWithError("no data set: build the gamedata target");
      break;
    }
    GetGameState()->nation = 1;
    GetGameState()->phase = PHASE_TURNSTART;
    GetGameState()->turn = 1;
    host.RequestPhaseAdvance();
    if (RunSimLoop(host) != 0) state.SkipWithError(host.broken.c_str());
    state.counters["turns"] = GetGameState()->turn;
    SetThinkOrderExecutor(Execute);
    SetGameHost(nullptr);
    DestroyWindow(frame);
  }
}
BENCHMARK(BM_AllComputerGame)->Name("BM_AllComputerGame/QTV2002_9-1")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  platform::StartHeadlessBackend();
  SetProgramFolder(TVWIN_GAME_DIR);
  if (!AllocGameMemory() || !LoadWeaponParams()) return 1;
  SetOfflineGame(1);
  SimHost quiet;
  quiet.print = false;
  SetGameHost(&quiet);
  InstallThinkPlayer();
  SetThinkOrderExecutor(Execute);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetGameHost(nullptr);
  FreeGameMemory();
  return 0;
}
