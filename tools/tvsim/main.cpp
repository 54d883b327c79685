// tvsim: runs one scenario of the program folder as a whole game with no window, the way the
// program's main loop drives it: UM_ADVANCE_PHASE runs the phase loop on a hidden frame, and every
// idle pass runs a step of the computer player while it holds the turn. The person's phases are
// ended at once (or every nation is the computer's with --all-computer).
//
//   tvsim [--game FOLDER] [--all-computer] [--turns N] [--seed S] [--record FILE | --replay FILE] SCENARIO
//   tvsim --check [--game FOLDER] [--seeds N] [--turns N] [--side N] [SCENARIO ...]
//
// SCENARIO is a scenario identifier (QTV2002_1-1) of FOLDER\map or a path to a map file. Prints a
// line per nation and turn, then the outcome and a hash of the game tables. Exits 0 when the game
// ran to the end of its turns, 1 when an invariant of the tables broke (or a replay went another way
// than its record, replay.h), 2 when it could not start.
// --check checks scenarios (every scenario of the picker without one named): check.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/unit_types.h"
#include "check.h"
#include "replay.h"
#include "sim.h"
#include "support/program_folder.h"
#include "support/random.h"
#include "think/player.h"
#include "win/backend.h"
#include "win/user.h"

namespace {

struct Options {
  std::string game = TVWIN_GAME_DIR;
  std::string scenario;
  bool allComputer = false;
  unsigned turns = 0;
  std::uint32_t seed = 1;
  std::string record, replay;
};

int Usage(const char* why) {
  std::fprintf(stderr, "tvsim: %s\nusage: tvsim [--game FOLDER] [--all-computer] [--turns N] [--seed S] "
               "[--record FILE | --replay FILE] SCENARIO\n",
               why);
  return 2;
}

bool ParseNumber(const char* text, unsigned long long limit, unsigned long long& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return *text && *end == '\0' && out <= limit;
}

// 0 when the arguments make a run, else the exit code of the usage message.
int Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    unsigned long long n = 0;
    if (a == "--all-computer") {
      o.allComputer = true;
    } else if ((a == "--game" || a == "--turns" || a == "--seed" || a == "--record" || a == "--replay") &&
               i + 1 < argc) {
      const char* value = argv[++i];
      if (a == "--game") {
        o.game = value;
      } else if (a == "--record" || a == "--replay") {
        (a == "--record" ? o.record : o.replay) = value;
        o.allComputer = true;
      } else if (!ParseNumber(value, a == "--turns" ? MAX_TURN_LIMIT : 0xFFFFFFFFull, n) ||
                 (a == "--turns" && n == 0)) {
        return Usage(("bad value for " + a + ": " + value).c_str());
      } else if (a == "--turns") {
        o.turns = static_cast<unsigned>(n);
      } else {
        o.seed = static_cast<std::uint32_t>(n);
      }
    } else if (a.rfind("--", 0) == 0 || !o.scenario.empty()) {
      return Usage(("unexpected argument: " + a).c_str());
    } else {
      o.scenario = a;
    }
  }
  if (!o.record.empty() && !o.replay.empty()) return Usage("--record and --replay exclude each other");
  return o.scenario.empty() ? Usage("no scenario") : 0;
}

// The scenario's map file and its picker row (20: not a row of the picker).
std::string MapPath(const Options& o, u16& row) {
  row = SCENARIO_COUNT;
  for (int r = 0; r < SCENARIO_COUNT; ++r) {
    if (o.scenario == GetScenarioIdentifier(r)) row = static_cast<u16>(r);
  }
  if (row == SCENARIO_COUNT) return o.scenario;
  return o.game + "/map/" + o.scenario + ".wfm";
}

const char* OutcomeName(u8 outcome) {
  return outcome == GAME_OUTCOME_VICTORY ? "victory" : outcome == GAME_OUTCOME_DEFEAT ? "defeat" : "none";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--check") return RunCheck(argc, argv);
  }
  Options o;
  if (const int bad = Parse(argc, argv, o)) return bad;
  platform::StartHeadlessBackend();
  SetProgramFolder(o.game.c_str());
  if (!AllocGameMemory()) return 2;
  SimHost host;
  SetGameHost(&host);
  const HWND frame = CreateSimFrame();
  if (!frame || !LoadWeaponParams()) return Usage("cannot start in this program folder");
  InstallThinkPlayer();
  host.onPhaseAdvance = [frame] { PostMessage(frame, UM_ADVANCE_PHASE, 0, 0); };
  host.lastTurn = o.turns;

  SeedOfflineRandom(o.seed);
  SeedRandom(o.seed);
  SetOfflineGame(1);
  if (!BeginRecordOrReplay(o.record, o.replay, host)) return 2;
  u16 row = 0;
  const std::string path = MapPath(o, row);
  if (!StartScenarioGame(path.c_str(), row)) return Usage(("cannot load " + path).c_str());
  if (o.allComputer) {
    for (u16 n = 1; n <= NATION_COUNT; ++n) {
      if (IsNationInPlay(n)) GetNationRecord(n)->controller = NATION_CTRL_COMPUTER;
    }
  }
  host.RequestPhaseAdvance();
  const int result = EndRecordOrReplay(RunSimLoop(host));
  std::printf("result %s\nhash %016llx\n", OutcomeName(GetGameOutcome()),
              static_cast<unsigned long long>(HashGameTables()));
  SetGameHost(nullptr);
  DestroyWindow(frame);
  FreeGameMemory();
  return result;
}
