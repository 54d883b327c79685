/*
 * Plays scenarios with the computer on every side and judges whether each one works as a game.
 * RunCheck sets up the headless backend, the game memory and the counting player, then
 * CheckScenario examines each scenario in turn: first its briefing, its loading and whether its
 * nations can reach an enemy, then one PlayGame per seed if nothing was wrong. Faults gather as
 * sentences in a list, and an empty list at the end is a pass. The game itself lives in global
 * tables that every start fills anew, so a game's figures are copied into a GameTally before the
 * next one begins.
 */
#include "check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/briefing_text.h"
#include "model/driver_flags.h"
#include "model/files.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/hex.h"
#include "model/move_range.h"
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
#include "think/production.h"
#include "win/backend.h"
#include "win/text.h"
#include "win/user.h"

namespace {

// Averaged over the seeds of a scenario, so a single quiet game does not fail it.
constexpr unsigned MIN_AVERAGE_SITE_CHANGES = 5;
constexpr u16 CIVIL_NATION = 9;  // the civil side fights nobody

struct CheckOptions {
  std::string game = TVWIN_GAME_DIR;
  std::vector<std::string> scenarios;
  unsigned seeds = 5;
  unsigned turns = 0;  // 0: the turn limit
  unsigned side = 0;   // 0: the scenario's own user nation
};

struct NationTally {
  u32 produced = 0;
  u32 lost = 0;
  u32 sites = 0;  // owned at the end
  u32 funds = 0;
  i16 result = RESULT_NONE;
};

// One game's figures, copied out of the global game tables; nation n is at nations[n - 1].
struct GameTally {
  int status = 0;  // the runner's: 0 whole, else broken
  std::string why;
  u8 outcome = GAME_OUTCOME_NONE;
  bool decided = false;  // by the victory conditions, before the turn limit ran out
  u16 turn = 0;
  u32 changes = 0;    // sites that changed hands
  u32 fromNation = 0; // of them, taken from a nation
  NationTally nations[NATION_COUNT];
};

// The runner's host, counting every change of a site's owner as the rules redraw its cell.
class CheckHost : public SimHost {
 public:
  // Takes the map's opening owners as the baseline and sizes owners_, which Note indexes. It runs
  // after the scenario has started and before the first phase, so that the initial ownership does
  // not count as a change.
  void RememberOwners() {
    owners_.assign(SITE_COUNT, 0);
    for (int i = 0; i < SITE_COUNT; ++i) owners_[i] = GetSiteTable()[i].owner;
  }
  // Every site whose owner differs from the one remembered; the last capture of a game ends it
  // before its cell is redrawn.
  void Sweep() {
    for (u16 i = 0; i < SITE_COUNT; ++i) Note(i);
  }
  void RedrawCell(u16 x, u16 y) override {
    if (const MapCell* c = IsOnMap(x, y) ? GetMapCell(x, y) : nullptr) Note(c->site);
  }
  u32 changes = 0, fromNation = 0;

 private:
  // Counts a site once per change, because the new owner is remembered at once: redrawing the same
  // cell again, or the final Sweep, adds nothing. A site going from owner 0 to 2 and then to 3
  // makes two changes, of which one is taken from a nation.
  void Note(u16 site) {
    // Cells without a site and unused site records end here, before owners_ is indexed.
    if (site >= SITE_COUNT || GetSiteTable()[site].type == NO_INDEX) return;
    const u16 now = GetSiteTable()[site].owner;
    if (now == owners_[site]) return;
    ++changes;
    fromNation += owners_[site] >= 1 && owners_[site] <= NATION_COUNT;
    owners_[site] = now;
  }
  std::vector<u16> owners_;
};

// The think player, counting the parties each nation buys.
class CountingPlayer : public ThinkPlayer {
 public:
  // Purchases are measured as the growth in used party slots across the base class's production
  // step, so the nation is read before that step and the same one is counted after it.
  void GoThinkProduction() override {
    const u16 nation = GetGameState()->nation;
    const int before = CountUsedPartySlots(nation);
    ThinkPlayer::GoThinkProduction();
    if (nation >= 1 && nation <= NATION_COUNT) produced[nation - 1] += CountUsedPartySlots(nation) - before;
  }
  // Adds up until PlayGame clears it at the start of the next game.
  u32 produced[NATION_COUNT] = {};
};

// Shared by all games of the run, since it is registered as the computer player only once.
CountingPlayer g_player;

int Usage(const char* why) {
  std::fprintf(stderr,
               "tvsim: %s\nusage: tvsim --check [--game FOLDER] [--seeds N] [--turns N] [--side N] [SCENARIO ...]\n",
               why);
  return 2;
}

// Accepts a whole decimal number from 1 to limit. Zero is refused because the options use it for
// "not given", and a negative number wraps to a huge one in strtoul and so exceeds the limit.
bool ParseCount(const char* text, unsigned long limit, unsigned& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  if (!*text || *end || v == 0 || v > limit) return false;
  out = static_cast<unsigned>(v);
  return true;
}

// Returns 0 to go on, or the exit code of Usage. An option that stands last, without its value,
// falls through to the unexpected argument message.
int Parse(int argc, char** argv, CheckOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") continue;
    if ((a == "--game" || a == "--seeds" || a == "--turns" || a == "--side") && i + 1 < argc) {
      const char* value = argv[++i];
      // The comma expression stores the folder and counts as true, so a folder name is not checked
      // at this point.
      const bool ok = a == "--game"    ? (o.game = value, true)
                      : a == "--seeds" ? ParseCount(value, 1000, o.seeds)
                      : a == "--turns" ? ParseCount(value, MAX_TURN_LIMIT, o.turns)
                                       : ParseCount(value, NATION_COUNT - 1, o.side);
      if (!ok) return Usage(("bad value for " + a + ": " + value).c_str());
    } else if (a.rfind("--", 0) == 0) {
      return Usage(("unexpected argument: " + a).c_str());
    } else {
      o.scenarios.push_back(a);
    }
  }
  if (o.scenarios.empty()) {
    for (int r = 0; r < SCENARIO_COUNT; ++r) o.scenarios.push_back(GetScenarioIdentifier(r));
  }
  return 0;
}

// A result of -1 tells CheckScenario to take the word as the path of a map file instead of an
// identifier.
int PickerRow(const std::string& id) {
  for (int r = 0; r < SCENARIO_COUNT; ++r) {
    if (id == GetScenarioIdentifier(r)) return r;
  }
  return -1;
}

// strnlen keeps the read inside the field even when the text fills it without a terminating zero.
std::string Utf8(const char* sjis, std::size_t size) {
  return platform::SjisToUtf8Lossy(std::string(sjis, strnlen(sjis, size)));
}

std::vector<u16> NationsInPlay() {
  std::vector<u16> in;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (IsNationInPlay(n)) in.push_back(n);
  }
  return in;
}

// ---- Loading ----

// The faults of the scenario's briefing: it must parse and fill every section.
void CheckBriefing(const std::string& path, std::vector<std::string>& faults) {
  BriefingTextRecord b;
  if (ParseBriefingText(&b, path.c_str()) != 1) {
    faults.push_back("the briefing " + path + " does not load");
    return;
  }
  // Of the body and the operation text only the first entry has to be filled.
  const char* fields[] = {b.heading,          b.subheading,        b.body[0],      b.operationName,
                          b.operationText[0], b.victoryConditions, b.participants, b.difficulty};
  for (const char* field : fields) {
    if (!field[0]) {
      faults.push_back("the briefing has an empty section");
      return;
    }
  }
}

// ---- Reach ----

bool AcceptsDomain(u16 kinds, u16 domain) {
  if ((kinds & 0x1) && domain != DOMAIN_HIGH_AIR && domain != DOMAIN_LOW_AIR) return false;
  if ((kinds & 0x2) && domain != DOMAIN_GROUND) return false;
  if ((kinds & 0x4) && domain != DOMAIN_SEA && domain != DOMAIN_UNDERWATER) return false;
  return true;
}

bool IsProducer(u16 type) {
  return type == SITETYPE_CAPITAL || type == SITETYPE_LARGE_CITY || type == SITETYPE_PORT || type == SITETYPE_AIRPORT;
}

// The unit-type categories the map's production profiles name.
std::set<u16> ProfileCategories() {
  std::set<u16> categories;
  for (int p = 0; p < PRODUCTION_PROFILE_COUNT; ++p) {
    const u8* profile = GetProductionProfile(p);
    for (int b = 0; b < PROFILE_ENTRY_COUNT * 3; ++b) {
      if (profile[b] != 255) categories.insert(profile[b]);
    }
  }
  return categories;
}

using Cell = std::pair<u16, u16>;

// The records are packed: their fields are copied, never bound to references.
Cell CellOf(u16 x, u16 y) { return {x, y}; }

// Where each unit type of the nation starts: its parties' cells, and for what the computer may
// buy, the sites that produce it.
std::vector<std::pair<u16, std::set<Cell>>> NationMovers(u16 nation) {
  std::vector<std::set<Cell>> starts(WEAPON_COUNT);
  const PartyRecord* parties = GetPartyTable();
  for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
    // Parties lie in blocks of PARTIES_PER_NATION, and nations count from 1: the block of nation 2
    // starts at index PARTIES_PER_NATION.
    const PartyRecord& p = parties[(nation - 1) * PARTIES_PER_NATION + slot];
    if (p.weapon < WEAPON_COUNT && IsOnMap(p.x, p.y)) starts[p.weapon].insert(CellOf(p.x, p.y));
  }
  const NationRecord& n = *GetNationRecord(nation);
  // Country 3 gives the mask 0x8. A country of 32 or more cannot be shifted into 32 bits, so it
  // gets an empty mask that no unit type matches, and the nation buys nothing.
  const u32 countryBit = n.country < 32 ? 1u << n.country : 0;
  const std::set<u16> wanted = ProfileCategories();
  const WeaponRecord* types = GetWeaponTable();
  for (u16 t = 0; t < WEAPON_COUNT; ++t) {
    const WeaponRecord& w = types[t];
    // A type can be bought only if the computer may produce it, the nation's country has it and
    // some production profile asks for its category.
    if (!(w.production & PRODUCTION_COMPUTER) || !(w.countries & countryBit) || !wanted.count(w.category)) continue;
    for (int i = 0; i < SITE_COUNT; ++i) {
      const SiteRecord& s = GetSiteTable()[i];
      if (IsProducer(s.type) && s.owner == nation && AcceptsDomain(s.kinds, w.domain)) {
        starts[t].insert(CellOf(s.x, s.y));
      }
    }
  }
  std::vector<std::pair<u16, std::set<Cell>>> movers;
  for (u16 t = 0; t < WEAPON_COUNT; ++t) {
    if (!starts[t].empty()) movers.push_back({t, starts[t]});
  }
  return movers;
}

// The cells of the nation's enemies: their parties on the map and their sites.
std::vector<Cell> EnemyCells(u16 nation) {
  std::vector<Cell> cells;
  for (u16 m : NationsInPlay()) {
    if (m == CIVIL_NATION || IsAllied(nation, m)) continue;
    for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
      const PartyRecord& p = GetPartyTable()[(m - 1) * PARTIES_PER_NATION + slot];
      if (p.weapon < WEAPON_COUNT && IsOnMap(p.x, p.y)) cells.push_back(CellOf(p.x, p.y));
    }
    for (int i = 0; i < SITE_COUNT; ++i) {
      const SiteRecord& s = GetSiteTable()[i];
      if (s.type != NO_INDEX && s.owner == m) cells.push_back(CellOf(s.x, s.y));
    }
  }
  return cells;
}

// One reached neighbour is enough, even when the enemy's own cell was not reached. The grid is
// stored row by row, so cell (x, y) is at y * MAP_SIZE + x.
bool Reached(const std::vector<MoveGridCell>& grid, Cell c) {
  if (grid[c.second * MAP_SIZE + c.first].total != MOVE_UNREACHED) return true;
  for (unsigned d = 0; d < HEXDIR_COUNT; ++d) {
    u16 x, y;
    GetNeighbourXY(static_cast<i16>(c.first), static_cast<i16>(c.second), d, x, y);
    if (IsOnMap(x, y) && grid[y * MAP_SIZE + x].total != MOVE_UNREACHED) return true;
  }
  return false;
}

// Whether a unit the nation has or may buy can come next to an enemy: ground and sea units with
// all the moves they like, aircraft as far as one tank of fuel takes them.
bool CanReachEnemy(u16 nation) {
  const std::vector<Cell> enemies = EnemyCells(nation);
  if (enemies.empty()) return false;
  std::vector<MoveGridCell> grid(MAP_CELLS);
  std::set<std::pair<std::string, Cell>> tried;  // one flood per way of moving and start
  for (const auto& [t, cells] : NationMovers(nation)) {
    const WeaponRecord& w = GetWeaponTable()[t];
    const ArmamentMode& m = w.modes[w.initialMode];
    const bool air = w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR;
    const u16 allowance = air ? m.maxFuel : 1000;
    // Unit types that share this key and a start cell are flooded once. A ground unit of move type
    // 2 with abilities 0x13 has the key 2/16/1000, as only the upper four bits of the abilities'
    // low byte count.
    const std::string way = std::to_string(w.moveType) + "/" + std::to_string(w.abilities & 0xF0) + "/" +
                            std::to_string(allowance);
    for (const Cell& start : cells) {
      if (!tried.insert({way, start}).second) continue;
      ComputeMoveRange({grid.data(), start.first, start.second, &w, allowance, nation, 0, 1});
      for (const Cell& e : enemies) {
        if (Reached(grid, e)) return true;
      }
    }
  }
  return false;
}

// ---- Games ----

// Every nation in play is the computer's; the user nation (the side option's, else the map's)
// stays the user under auto-play, so the victory conditions judge the game from its side.
void GiveEveryNationToTheComputer(unsigned side) {
  const u16 user = side ? static_cast<u16>(side) : GetUserNation();
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (!IsNationInPlay(n)) continue;
    GetNationRecord(n)->controller = n == user ? NATION_CTRL_HUMAN : NATION_CTRL_COMPUTER;
  }
  // Auto-play can only be toggled, so it is tested first; a second toggle in a later game would
  // switch it off again.
  if (!GetAutoPlay()) ToggleAutoPlay();
}

// Plays one whole game and copies its figures out. The steps have an order: the host is set before
// the game starts, the baseline of owners and the cleared purchase counts come before the first
// phase, and the sweep precedes the reading of the counters.
GameTally PlayGame(const std::string& path, u16 row, u32 seed, const CheckOptions& o) {
  GameTally t;
  CheckHost host;
  host.print = false;
  const HWND frame = CreateSimFrame();
  SetGameHost(&host);
  // Posting lets the current phase return to the message loop before the next begins, so phases do
  // not nest on the stack.
  host.onPhaseAdvance = [frame] { PostMessage(frame, UM_ADVANCE_PHASE, 0, 0); };
  host.lastTurn = o.turns;
  // Every game starts from the same random numbers, whatever the process played before (the game
  // start begins the deviation rolls afresh).
  SeedOfflineRandom(seed);
  SeedRandom(seed);
  SetOfflineGame(1);
  if (!frame || !StartScenarioGame(path.c_str(), row)) {
    t.status = 2;
    t.why = "the game does not start";
  } else {
    GiveEveryNationToTheComputer(o.side);
    host.RememberOwners();
    for (u32& p : g_player.produced) p = 0;
    host.RequestPhaseAdvance();
    t.status = RunSimLoop(host);
    t.why = host.broken;
    host.Sweep();
    const GameStateRecord& g = *GetGameState();
    const NationRecord* user = GetNationRecord(GetUserNation());
    t.outcome = GetGameOutcome();
    // An outcome other than victory counts as decided only if the user nation has fallen;
    // otherwise the table shows it as "limit".
    t.decided = t.outcome == GAME_OUTCOME_VICTORY || (user && user->fallTurn != 0);
    // The runner stops a shortened game as turn N + 1 begins.
    t.turn = o.turns ? std::min<u16>(g.turn, static_cast<u16>(o.turns)) : g.turn;
    t.changes = host.changes;
    t.fromNation = host.fromNation;
    const i16* codes = GetResultCodes();
    for (u16 n = 1; n <= NATION_COUNT; ++n) {
      NationTally& nt = t.nations[n - 1];
      nt.produced = g_player.produced[n - 1];
      nt.funds = GetNationRecord(n)->funds;
      for (int i = 0; i < SITE_COUNT; ++i) {
        const SiteRecord& site = GetSiteTable()[i];
        nt.sites += site.type != NO_INDEX && site.owner == n;
      }
      nt.result = codes[n - 1];
      for (int turn = 0; turn < STATS_TURNS; ++turn) {
        // The statistics hold STATS_TURNS records per nation in a row; their sum is the nation's
        // loss over the game.
        nt.lost += GetWarStatsTable()[(n - 1) * STATS_TURNS + turn].partiesLost;
      }
    }
  }
  // The host is a local object, so it is taken out of the game before it goes out of scope.
  SetGameHost(nullptr);
  if (frame) DestroyWindow(frame);
  return t;
}

const char* OutcomeWord(const GameTally& t) {
  if (!t.decided) return "limit";
  return t.outcome == GAME_OUTCOME_VICTORY ? "victory" : "defeat";
}

const char* ResultWord(i16 code) {
  switch (code) {
    case RESULT_VICTORY: return "won";
    case RESULT_DEFEAT: return "lost";
    case RESULT_DESTROYED: return "fell";
    case RESULT_SURRENDER: return "gave up";
    default: return "-";
  }
}

struct ScenarioVerdict {
  bool passed = true;
  bool decidedOnce = false;
};

// Loads the scenario once for the checks that need no play, then plays it once per seed. Faults
// found before the games keep them from being played.
ScenarioVerdict CheckScenario(const std::string& id, const CheckOptions& o) {
  ScenarioVerdict v;
  std::vector<std::string> faults;
  const int row = PickerRow(id);
  const bool isPath = row < 0;
  const std::string path = isPath ? id : o.game + "/map/" + id + ".wfm";
  // For a map given by path the briefing lies beside it: maps/a.wfm goes with maps/a.txt. The path
  // must therefore end in a dot and three letters.
  CheckBriefing(isPath ? path.substr(0, path.size() - 4) + ".txt" : o.game + "/map/" + id + ".txt", faults);

  CheckHost host;
  host.print = false;
  SetGameHost(&host);
  // SCENARIO_COUNT is one past the last picker row and stands for a map that is not in the picker.
  const bool loads = StartScenarioGame(path.c_str(), static_cast<u16>(isPath ? SCENARIO_COUNT : row));
  SetGameHost(nullptr);
  if (!loads) {
    faults.push_back("the map does not load");
    for (const std::string& f : faults) std::printf("%s: FAIL: %s\n", id.c_str(), f.c_str());
    v.passed = false;
    return v;
  }
  const GameStateRecord& g = *GetGameState();
  if (!isPath && g.scenarioNumber != row) {
    faults.push_back("its number is " + std::to_string(g.scenarioNumber) + ", its picker row " + std::to_string(row));
  }
  const std::vector<u16> nations = NationsInPlay();
  // Serves the printed line only; PlayGame takes the turn option itself.
  const unsigned limit = o.turns ? std::min<unsigned>(o.turns, g.turnLimit) : g.turnLimit;
  std::printf("%s %s: %zu nations in play, turn limit %u%s\n", id.c_str(),
              Utf8(g.scenarioName, sizeof g.scenarioName).c_str(), nations.size(), unsigned{g.turnLimit},
              limit < g.turnLimit ? (", played to turn " + std::to_string(limit)).c_str() : "");
  for (u16 n : nations) {
    if (n != CIVIL_NATION && !CanReachEnemy(n)) faults.push_back("nation " + std::to_string(n) + " reaches no enemy");
  }
  if (o.side && !IsNationInPlay(o.side)) faults.push_back("nation " + std::to_string(o.side) + " is not in play");

  u32 changes = 0;
  NationTally totals[NATION_COUNT];
  std::printf("  seed  outcome  turn  sites (from a nation)  nation: produced/lost/sites/funds/result\n");
  // The condition is tested again after each game, so a game decided in its first turn also ends
  // the series.
  for (u32 seed = 1; seed <= o.seeds && faults.empty(); ++seed) {
    const GameTally t = PlayGame(path, static_cast<u16>(isPath ? SCENARIO_COUNT : row), seed, o);
    if (t.status != 0) {
      faults.push_back("seed " + std::to_string(seed) + ": " + (t.why.empty() ? "the game stopped" : t.why));
      break;
    }
    std::printf("  %4u  %-7s  %4u  %5u (%u)", seed, OutcomeWord(t), unsigned{t.turn}, t.changes, t.fromNation);
    for (u16 n : nations) {
      const NationTally& nt = t.nations[n - 1];
      std::printf("  %u: %u/%u/%u/%u/%s", unsigned{n}, nt.produced, nt.lost, nt.sites, nt.funds, ResultWord(nt.result));
      totals[n - 1].produced += nt.produced;
      totals[n - 1].lost += nt.lost;
    }
    std::printf("\n");
    changes += t.changes;
    if (t.decided && t.turn <= 1) faults.push_back("seed " + std::to_string(seed) + ": decided in the first turn");
    v.decidedOnce |= t.decided;
  }
  if (faults.empty()) {
    // With 5 seeds the games need 25 changes between them; 24 fail.
    if (changes < MIN_AVERAGE_SITE_CHANGES * o.seeds) {
      faults.push_back("sites changed hands " + std::to_string(changes) + " times over " + std::to_string(o.seeds) +
                       " games, fewer than " + std::to_string(MIN_AVERAGE_SITE_CHANGES) + " a game");
    }
    for (u16 n : nations) {
      if (n == CIVIL_NATION) continue;
      // Judged on the totals of all seeds, so a nation may go without purchases or losses in some
      // of the games.
      if (totals[n - 1].produced == 0) faults.push_back("nation " + std::to_string(n) + " produced nothing");
      if (totals[n - 1].lost == 0) faults.push_back("nation " + std::to_string(n) + " lost nothing");
    }
  }
  for (const std::string& f : faults) std::printf("%s: FAIL: %s\n", id.c_str(), f.c_str());
  if (faults.empty()) std::printf("%s: ok%s\n", id.c_str(), v.decidedOnce ? ", decided before its turn limit" : "");
  v.passed = faults.empty();
  return v;
}

}  // namespace

// Returns 0 when everything passes, 1 when a scenario or the final count fails, and 2 for bad
// arguments or a folder that cannot be used.
int RunCheck(int argc, char** argv) {
  CheckOptions o;
  if (const int bad = Parse(argc, argv, o)) return bad;
  platform::StartHeadlessBackend();
  SetProgramFolder(o.game.c_str());
  if (!AllocGameMemory() || !LoadWeaponParams()) return Usage("cannot start in this program folder");
  InstallThinkPlayer();
  // Follows InstallThinkPlayer so that the counting player is the one in place during the games.
  SetComputerPlayer(&g_player);
  int failed = 0, decided = 0;
  for (const std::string& id : o.scenarios) {
    const ScenarioVerdict v = CheckScenario(id, o);
    failed += !v.passed;
    decided += v.decidedOnce;
    // Output to a pipe or file is buffered, so each scenario's lines are pushed out as soon as it
    // is done.
    std::fflush(stdout);
  }
  const int count = static_cast<int>(o.scenarios.size());
  std::printf("%d of %d scenarios pass; %d decided before their turn limit in some game\n", count - failed, count,
              decided);
  // Over the whole data set a third of the scenarios must come to a decision.
  if (count == SCENARIO_COUNT && decided * 3 < count) {
    std::printf("FAIL: fewer than a third of the scenarios are decided before their turn limit\n");
    ++failed;
  }
  SetComputerPlayer(nullptr);
  FreeGameMemory();
  return failed ? 1 : 0;
}
