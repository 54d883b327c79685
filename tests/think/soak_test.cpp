// Whole games of the data set's scenarios with every nation played by the computer: no side is
// the user, so a game ends only at its turn limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/game_start.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/unit_types.h"
#include "sim.h"
#include "support/program_folder.h"
#include "support/random.h"
#include "think/player.h"
#include "win/backend.h"
#include "win/user.h"

namespace {

constexpr unsigned SOAK_TURNS = 30;

// Summed over all games and checked once at the end, since a single game may well pass without a
// capture or a loss.
struct Totals {
  u32 produced = 0;
  u32 battles = 0;
  u32 destroyed = 0;
  u32 captured = 0;
};

// One game: 0 when every turn ended with the tables whole.
int PlayGame(const char* id, u32 seed, Totals& totals, std::string& why) {
  // A result of 2 means the game could not be set up and 3 that it stopped before its last turn;
  // other values come from the simulation loop, with the reason in why.
  SimHost host;
  host.print = false;
  const HWND frame = CreateSimFrame();
  if (!frame) {
    why = "no frame";
    return 2;
  }
  SetGameHost(&host);
  // The request is posted, not carried out on the spot, so a phase that asks for the next one
  // returns first and the phases do not nest.
  host.onPhaseAdvance = [frame] { PostMessage(frame, UM_ADVANCE_PHASE, 0, 0); };
  host.lastTurn = SOAK_TURNS;
  // Both generators get the seed, so a failing game can be played again from the seed in the
  // message.
  SeedOfflineRandom(seed);
  SeedRandom(seed);
  SetOfflineGame(1);
  int row = 0;
  while (row < SCENARIO_COUNT && std::string(GetScenarioIdentifier(row)) != id) ++row;
  const std::string path = std::string(TVWIN_GAME_DIR) + "/map/" + id + ".wfm";
  int result = StartScenarioGame(path.c_str(), static_cast<u16>(row)) ? 0 : 2;
  if (result == 0) {
    // Taken after the scenario is loaded and before the first phase, as the basis for counting
    // changed owners.
    std::vector<u16> owners(SITE_COUNT);
    for (int i = 0; i < SITE_COUNT; ++i) owners[i] = GetSiteTable()[i].owner;
    for (u16 n = 1; n <= NATION_COUNT; ++n) {
      if (IsNationInPlay(n)) GetNationRecord(n)->controller = NATION_CTRL_COMPUTER;
    }
    // Posts the first advance; the loop needs it to get started.
    host.RequestPhaseAdvance();
    result = RunSimLoop(host);
    why = host.broken;
    const GameStateRecord& g = *GetGameState();
    // A scenario with a limit of 20 turns is done at 20, one with 50 at 30.
    const unsigned last = std::min<unsigned>(SOAK_TURNS, g.turnLimit);
    if (result == 0 && g.turn < last) {
      why = "the game stopped at turn " + std::to_string(g.turn);
      result = 3;
    }
    for (int n = 0; n < NATION_COUNT; ++n) {
      for (int t = 0; t < STATS_TURNS; ++t) {
        const WarStatsRecord& s = GetWarStatsTable()[n * STATS_TURNS + t];
        totals.produced += s.productionCost;
        totals.battles += s.battles;
        totals.destroyed += s.partiesLost;
      }
    }
    // Compares only start and end, so a site taken and won back counts as nothing.
    for (int i = 0; i < SITE_COUNT; ++i) totals.captured += GetSiteTable()[i].owner != owners[i];
  }
  // The host is a local object, so the global pointer must be gone before the function returns.
  SetGameHost(nullptr);
  DestroyWindow(frame);
  return result;
}

TEST(Soak, EveryScenarioWithEveryNationAComputer) {
  platform::StartHeadlessBackend();
  SetProgramFolder(TVWIN_GAME_DIR);
  ASSERT_EQ(AllocGameMemory(), 1);
  ASSERT_EQ(LoadWeaponParams(), 1);
  InstallThinkPlayer();
  Totals totals;
  for (const char* id : {"QTV2002_1-1", "QTV2002_1-2", "QTV2002_1-3"}) {
    // Five seeds for three scenarios make 15 games on the same tables.
    for (u32 seed = 1; seed <= 5; ++seed) {
      std::string why;
      EXPECT_EQ(PlayGame(id, seed, totals, why), 0) << id << " seed " << seed << ": " << why;
    }
  }
  EXPECT_GT(totals.produced, 0u) << "parties are produced";
  EXPECT_GT(totals.battles, 0u) << "attacks are made";
  EXPECT_GT(totals.destroyed, 0u) << "parties are destroyed";
  EXPECT_GT(totals.captured, 0u) << "sites change hands";
  SetComputerPlayer(nullptr);
  FreeGameMemory();
}

}  // namespace
