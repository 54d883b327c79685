// The first scenario of each series played off-line by a person of nation 1 against the computer,
// through the program's windows as a reasonable player plays: in the production phase it buys
// capturing infantry and the strongest units its funds allow at each of its producing sites; in
// the action phase it attacks what it reaches when the forecast favours it, sends its capturing
// parties to the nearest site it does not hold and captures, brings parties short of fuel or
// strength back to its own sites to refill, calls its nearest forces home when the enemy comes
// near its capital or its marked sites, sends help to an ally's capital in danger, walks the
// parties it must carry to their goal, and sends the rest toward the enemy's capital. Each game
// is seeded and plays the same every time; it prints what happened, a line a turn of the person
// and at the end.
//
// The suite plays the first turns of QTV2002_1-1; the whole games of the nine series are disabled
// and play with (a filter such as --gtest_filter='*QTV2002_4_1' picks one)
//   build-release/tests/shell/campaign_play_tests --gtest_also_run_disabled_tests
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/attack.h"
#include "model/cell_view.h"
#include "model/commands.h"
#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/fog.h"
#include "model/nations.h"
#include "model/production.h"
#include "model/random100.h"
#include "model/supply.h"
#include "model/tables.h"
#include "person_fixture.h"
#include "shell/shell_host.h"
#include "shell/window_table.h"
#include "support/random.h"
#include "think/player.h"
#include "win/automation.h"
#include "win/dialog.h"
#include "fixtures/dialog_answers.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/production_dialog.h"

namespace {

constexpr std::uint32_t kSeed = 1;

// The program's host, whose forecast the person reads before it answers the dialog.
class ForecastReadingHost : public ShellGameHost {
 public:
  int OpenTempBattleDialog(const BattleForecastRecord& forecast) override {
    shown = forecast;
    pending = true;
    const int go = ShellGameHost::OpenTempBattleDialog(forecast);
    pending = false;
    return go;
  }
  BattleForecastRecord shown{};
  bool pending = false;
};

bool IsAir(const WeaponRecord& w) { return w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR; }
bool Captures(const WeaponRecord& w) { return (w.abilities & ABILITY_CAPTURE) != 0; }
const WeaponRecord& TypeOf(u16 party) { return GetWeaponTable()[GetPartyTable()[party].weapon]; }

// What a unit type is worth in a fight: its best attack on ground parties and its defence.
int FightValue(const WeaponRecord& w) {
  int attack = 0;
  for (const WeaponSlot& s : w.slots) {
    if (s.kind != SLOTKIND_NONE && s.kind != SLOTKIND_SUPPLIES) attack = std::max<int>(attack, s.attack[DOMAIN_GROUND]);
  }
  return attack + w.defence[DOMAIN_GROUND];
}

struct Ledger {
  int turns = 0, bought = 0, attacks = 0, declined = 0, captures = 0, refills = 0;
  int taken = 0, lost = 0;           // sites that came to the person, and that it lost
  std::vector<std::string> events;  // "turn 5: took 大都市 (20,31) from 灰原公国"
};

struct Game {
  const char* scenario;
  int turns;  // the person's turns played, 0 to the end
};

class Campaign : public PersonTest, public testing::WithParamInterface<Game> {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    SetGameHost(&host_);
  }

  // ---- What the person sees ----

  bool Mine(u16 owner) const { return owner == person_; }
  bool Friendly(u16 owner) const { return owner >= 1 && owner <= NATION_COUNT && IsAllied(person_, owner); }
  static bool LiveSite(const SiteRecord& s) { return s.type != NO_INDEX; }
  static int Dist(int x1, int y1, int x2, int y2) {
    return GetHexDistance(static_cast<u16>(x1), static_cast<u16>(y1), static_cast<u16>(x2), static_cast<u16>(y2));
  }

  // Records the sites that changed hands since the last look.
  void Survey() {
    const GameStateRecord& g = *GetGameState();
    for (int s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      const u16 owner = LiveSite(r) ? r.owner : 0;
      const auto known = owners_.find(s);
      if (known != owners_.end() && known->second != owner) {
        const char* what = nullptr;
        if (Mine(owner)) {
          ++ledger_.taken;
          what = "took";
        } else if (Mine(known->second)) {
          ++ledger_.lost;
          what = "lost";
        }
        if (what) {
          char line[160];
          const NationRecord* other = GetNationRecord(Mine(owner) ? known->second : owner);
          std::snprintf(line, sizeof line, "turn %d: %s site type %d (%d,%d) %s %s", g.turn, what, r.type, r.x, r.y,
                        Mine(owner) ? "from" : "to", other ? other->name : "nobody");
          ledger_.events.push_back(line);
        }
      }
      owners_[s] = owner;
    }
  }

  // Enemy parties on the map that the person's nation detects.
  std::vector<u16> SeenEnemies() const {
    std::vector<u16> out;
    for (u16 p = 0; p < PARTY_COUNT; ++p) {
      if (!IsLive(p)) continue;
      const u16 n = GetPartyNation(p);
      if (n < 1 || n > NATION_COUNT || Friendly(n) || n == NATION_COUNT) continue;
      if (!IsPartyOnMap(GetPartyTable()[p]) || !IsPartyDetectedBy(person_, p)) continue;
      out.push_back(p);
    }
    return out;
  }

  // Sites the person does not hold and may capture: the enemies' and nobody's.
  std::vector<u16> SitesToTake() const {
    std::vector<u16> out;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || Friendly(r.owner) || r.type == SITETYPE_BRIDGE || r.type == SITETYPE_TUNNEL) continue;
      if (r.owner == NATION_COUNT) continue;  // the civil side is at peace
      out.push_back(s);
    }
    return out;
  }

  // ---- The action phase ----

  void PlayActionPhase() override {
    ++ledger_.turns;
    Survey();
    Progress();
    const NationRecord& me = *GetNationRecord(person_);
    enemies_ = SeenEnemies();
    claimed_.clear();
    // The capital and the sites the enemy needs for its victory: each keeps its nearest fighting
    // party on it, and the enemy near one calls as many more home.
    defenders_.clear();
    guards_.clear();
    // An ally's capital, whose fall loses the game too, is helped when the enemy is seen near it.
    std::vector<std::pair<POINT, bool>> keep{{POINT{me.capitalX, me.capitalY}, true}};
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r)) continue;
      if (Mine(r.owner) && r.victoryMark && r.type != SITETYPE_CAPITAL) keep.push_back({POINT{r.x, r.y}, true});
      if (!Mine(r.owner) && Friendly(r.owner) && r.owner != NATION_COUNT && r.type == SITETYPE_CAPITAL) {
        keep.push_back({POINT{r.x, r.y}, false});
      }
    }
    for (const auto& [k, own] : keep) {
      int threat = 0;
      for (u16 e : enemies_) threat += Dist(GetPartyTable()[e].x, GetPartyTable()[e].y, k.x, k.y) <= 7;
      if (!own && threat == 0) continue;
      std::vector<std::pair<int, u16>> near;
      for (u16 p = First(); p < Last(); ++p) {
        if (!IsLive(p) || TypeOf(p).domain != DOMAIN_GROUND || GetPartyTable()[p].protectMark) continue;
        if (defenders_.count(p) || GetPartyTable()[p].y >= MAP_SIZE) continue;
        near.push_back({Dist(GetPartyTable()[p].x, GetPartyTable()[p].y, k.x, k.y) + (Captures(TypeOf(p)) ? 3 : 0), p});
      }
      std::sort(near.begin(), near.end());
      for (std::size_t i = 0; i < near.size() && static_cast<int>(i) < threat + 1; ++i) {
        defenders_[near[i].second] = k;
        if (i == 0 && own) guards_.insert(near[i].second);
      }
    }
    for (u16 party = First(); party < Last(); ++party) {
      if (HasFailure() || !GetToolWindow(WIN_VIEW)) return;
      if (!IsLive(party)) continue;
      const PartyRecord& p = GetPartyTable()[party];
      if (p.status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN | PARTYST_ABOARD)) continue;
      Act(party);
    }
    Survey();
  }

  u16 First() const { return static_cast<u16>((person_ - 1) * PARTIES_PER_NATION); }
  u16 Last() const { return static_cast<u16>(person_ * PARTIES_PER_NATION); }

  bool NeedsRefill(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    const ArmamentMode& m = w.modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
    if (p.strength <= 3) return true;
    if (m.maxFuel > 0 && p.fuel * 100 < m.maxFuel * (IsAir(w) ? 55 : 35)) return true;
    bool armed = false, hasAmmo = false;
    for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
      if (m.maxAmmo[s] == 0 || w.slots[s].kind == SLOTKIND_NONE) continue;
      armed = true;
      hasAmmo |= p.ammo[s] > 0;
    }
    return armed && !hasAmmo;
  }

  bool Refilled(u16 party) const {
    const PartyRecord& p = GetPartyTable()[party];
    const ArmamentMode& m = TypeOf(party).modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0];
    return p.strength >= 7 && (m.maxFuel == 0 || p.fuel * 100 >= m.maxFuel * 90);
  }

  // The nearest own site that takes the party, or none.
  bool HomeOf(u16 party, POINT& at) const {
    const PartyRecord& p = GetPartyTable()[party];
    int best = 1000;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || !Mine(r.owner) || !CanPartyUseSite(s, party)) continue;
      const int d = Dist(p.x, p.y, r.x, r.y);
      if (d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    return best < 1000;
  }

  // Where the party goes this turn; stay is true when it holds its place.
  POINT GoalOf(u16 party, bool& stay, bool& home) {
    const PartyRecord& p = GetPartyTable()[party];
    const WeaponRecord& w = TypeOf(party);
    stay = home = false;
    POINT at{p.x, p.y};
    if (p.protectMark) {
      stay = true;
      return at;
    }
    if ((p.status & (PARTYST_STOWED | PARTYST_HANGAR)) && !Refilled(party)) {
      stay = true;  // refilling where it is
      return at;
    }
    // A party to be carried to its goal walks there where it can, and never at the enemy.
    if (p.transportMark && !(p.flags & PARTYFL_AUTO)) return POINT{p.targetX, p.targetY};
    if (NeedsRefill(party) && HomeOf(party, at)) {
      home = true;
      return at;
    }
    if (defenders_.count(party)) {
      const POINT k = defenders_[party];
      stay = guards_.count(party) && p.x == k.x && p.y == k.y;  // the guard holds the site
      return k;
    }
    if (Captures(w) && w.domain == DOMAIN_GROUND) {
      int best = 1000;
      u16 pick = NO_INDEX;
      // Any number go for the enemy's capital and marked sites, one for each other site.
      for (u16 s : SitesToTake()) {
        const SiteRecord& r = GetSiteTable()[s];
        const bool goal = r.type == SITETYPE_CAPITAL || r.victoryMark;
        if (claimed_.count(s) && !goal) continue;
        const int d = Dist(p.x, p.y, r.x, r.y) - (goal ? 8 : 0);
        if (d < best) {
          best = d;
          pick = s;
        }
      }
      if (pick != NO_INDEX) {
        claimed_.insert(pick);
        return POINT{GetSiteTable()[pick].x, GetSiteTable()[pick].y};
      }
    }
    // The nearest enemy seen close by, else the enemy's capital and marked sites, where the
    // capturing parties go.
    int best = IsAir(w) ? 8 : 5;
    bool found = false;
    for (u16 e : enemies_) {
      const PartyRecord& r = GetPartyTable()[e];
      const int d = Dist(p.x, p.y, r.x, r.y);
      if (d < best && (IsAir(w) || TypeOf(e).domain == w.domain)) {
        best = d;
        at = POINT{r.x, r.y};
        found = true;
      }
    }
    if (found) return at;
    best = 1000;
    for (u16 s : SitesToTake()) {
      const SiteRecord& r = GetSiteTable()[s];
      if (r.owner < 1 || r.owner > NATION_COUNT) continue;
      const int d = Dist(p.x, p.y, r.x, r.y) - (r.type == SITETYPE_CAPITAL || r.victoryMark ? 12 : 0);
      if (d < best) {
        best = d;
        at = POINT{r.x, r.y};
      }
    }
    return at;
  }

  // An attack on a marked enemy whose forecast favours the person; true when one was carried out.
  bool Attack(const char* doing) {
    if (!AttackMarkedEnemy(doing)) return false;
    ++ledger_.attacks;
    return true;
  }

  // The forecast favours the attack: it takes more than it loses and is not ruinous; an enemy on
  // the person's site or at its capital is fought whenever it can be hurt.
  bool Favourable(const BattleForecastRecord& f) const {
    const int dealt = f.attackerResult.forecastLosses, taken = f.defenderResult.forecastLosses;
    const int strength = f.attacker < PARTY_COUNT ? GetPartyTable()[f.attacker].strength : 0;
    const int x = f.defenderResult.x, y = f.defenderResult.y;
    const NationRecord& me = *GetNationRecord(person_);
    const u16 site = IsOnMap(x, y) ? GetMapCell(x, y)->site : NO_INDEX;
    const bool intruder = (site < SITE_COUNT && Mine(GetSiteTable()[site].owner)) || Dist(x, y, me.capitalX, me.capitalY) <= 2;
    if (intruder) return dealt > 0;
    return dealt > 0 && dealt >= taken && taken < strength;
  }

  void WalkTo(u16 party, POINT goal, bool home, bool fights) {
    // Its own site takes it in beside others.
    const POINT to = BestReachableCell([&](int x, int y) { return Dist(x, y, goal.x, goal.y); },
                                       [&](int x, int y) {
                                         return GetMapCell(x, y)->party == NO_INDEX || (home && x == goal.x && y == goal.y);
                                       });
    if (!ClickMap(to.x, to.y, "walking")) return;
    if (A().moveState != MOVE_STATE_WALKED || A().selectedParty != party) return;  // met an enemy on the way
    if (Button(CMDBTN_CAPTURE) && Press(CMDBTN_CAPTURE, "capturing")) {
      ++ledger_.captures;
      return;
    }
    if (home && Button(CMDBTN_STOW) && Press(CMDBTN_STOW, "going in to refill")) {
      ++ledger_.refills;
      return;
    }
    if (fights && Attack("attacking after the walk")) return;
    if (A().moveState == MOVE_STATE_WALKED) ClickMap(A().destX, A().destY, "confirming");
  }

  void Act(u16 party) {
    bool stay = false, home = false;
    const POINT goal = GoalOf(party, stay, home);
    if (!Select(party)) return;
    const bool carried = GetPartyTable()[party].transportMark != 0;
    if ((carried || !Attack("attacking")) && !stay) WalkTo(party, goal, home, !carried);
    for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !HasFailure(); ++i) {
      Press(CMDBTN_CANCEL, "cancelling");
    }
  }

  // ---- The production phase ----

  void PlayEndPhase() override {
    phaseFunds_ = GetNationRecord(person_)->funds;
    // The capital first, then the cities, the airports and the ports.
    std::vector<std::pair<int, u16>> sites;
    for (u16 s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (!LiveSite(r) || !Mine(r.owner) || r.capacity == 0 || r.durability == 0) continue;
      const int rank = r.type == SITETYPE_CAPITAL ? 0 : r.type == SITETYPE_LARGE_CITY ? 1
                       : r.type == SITETYPE_AIRPORT ? 2 : r.type == SITETYPE_PORT ? 3 : -1;
      if (rank >= 0) sites.push_back({rank, s});
    }
    std::sort(sites.begin(), sites.end());
    for (const auto& [rank, s] : sites) {
      if (HasFailure() || !GetToolWindow(WIN_VIEW)) return;
      producing_ = GetSiteTable()[s].type;
      ClickMap(GetSiteTable()[s].x, GetSiteTable()[s].y, "visiting a site to produce");
      producing_ = NO_INDEX;
    }
  }

  int CountOwn(bool capturers) const {
    int n = 0;
    for (u16 p = First(); p < Last(); ++p) {
      if (IsLive(p) && TypeOf(p).domain == DOMAIN_GROUND && Captures(TypeOf(p)) == capturers) ++n;
    }
    return n;
  }

  // The row to order next, or -1: capturing infantry while there are fewer than one for two
  // fighting parties, else the strongest unit within a third of the funds.
  int ChooseRow(HWND dialog, long funds, int ordered) {
    const bool wantCapturer = CountOwn(true) + orderedCapturers_ < std::max(3, (CountOwn(false) + ordered) / 2);
    int bestRow = -1, bestScore = -1;
    for (int row = 0;; ++row) {
      const ListItemRecord* r = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row);
      if (!r) break;
      if (ListItemFlag(r->word) != 1 || r->index >= WEAPON_COUNT) continue;
      const WeaponRecord& w = GetWeaponTable()[r->index];
      const long price = static_cast<long>(w.cost) * 10;
      if (w.cargoCapacity > 0 && !Captures(w)) continue;  // carriers want a plan the person lacks
      if (w.slots[0].kind == SLOTKIND_NONE && w.slots[1].kind == SLOTKIND_NONE) continue;
      int score = FightValue(w);
      if (producing_ <= SITETYPE_LARGE_CITY || producing_ == SITETYPE_CAPITAL) {
        if (w.domain != DOMAIN_GROUND) continue;
        if (wantCapturer != Captures(w)) continue;
        if (!wantCapturer && price * 3 > funds) continue;
      } else if (price * 3 > funds) {
        continue;
      }
      if (wantCapturer) score = 100000 - static_cast<int>(price);  // the cheapest that captures
      if (score > bestScore) {
        bestScore = score;
        bestRow = row;
      }
    }
    return bestRow;
  }

  void Produce(HWND dialog) {
    orderedCapturers_ = 0;
    const long reserve = static_cast<long>(phaseFunds_) / 10;
    // Ships and aircraft only when the funds are plenty.
    const bool plenty = producing_ == SITETYPE_CAPITAL || producing_ == SITETYPE_LARGE_CITY ||
                        FundsShown(dialog) > static_cast<long>(phaseFunds_) / 2;
    for (int ordered = 0; plenty && ordered < PRODUCTION_SLOT_COUNT && !HasFailure(); ++ordered) {
      const long funds = FundsShown(dialog);
      if (funds <= reserve) break;
      const int row = ChooseRow(dialog, funds - reserve, ordered);
      if (row < 0) break;
      const u16 weapon = GetListItemRecord(dialog, ID_PRODUCTION_WEAPONS, row)->index;
      if (!OrderRow(dialog, row)) break;  // no room left
      ++ledger_.bought;
      if (Captures(GetWeaponTable()[weapon])) ++orderedCapturers_;
    }
    PressButton(GetDlgItem(dialog, ID_DIALOG_OK));
  }

  // ---- The answers ----

  void AnswerDialog(HWND dialog) override {
    ++dialogs_;
    if (GetDlgItem(dialog, ID_PRODUCTION_WEAPONS)) {
      Produce(dialog);
    } else if (host_.pending && GetDlgItem(dialog, ID_DIALOG_OK) && GetDlgItem(dialog, ID_DIALOG_CANCEL)) {
      const bool go = Favourable(host_.shown);
      if (!go) ++ledger_.declined;
      PressButton(GetDlgItem(dialog, go ? ID_DIALOG_OK : ID_DIALOG_CANCEL));
    } else {
      AnswerGameDialog(dialog);
    }
  }

  // ---- The game ----

  // A line a turn of the person: its sites and parties against the enemies'.
  void Progress() const {
    int sites[NATION_COUNT + 1] = {}, parties[NATION_COUNT + 1] = {};
    for (int s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (LiveSite(r) && r.owner >= 1 && r.owner <= NATION_COUNT) ++sites[r.owner];
    }
    for (u16 p = 0; p < PARTY_COUNT; ++p) {
      if (IsLive(p) && GetPartyNation(p) <= NATION_COUNT) ++parties[GetPartyNation(p)];
    }
    std::printf("turn %d:", GetGameState()->turn);
    for (u16 n = 1; n < NATION_COUNT; ++n) {
      if (IsNationInPlay(n)) std::printf(" %d:%d/%d", n, sites[n], parties[n]);
    }
    std::printf("  (nation: sites/parties)\n");
    std::fflush(stdout);
  }

  void Report(const std::string& id, const std::string& end) {
    Survey();
    const NationRecord& me = *GetNationRecord(person_);
    std::printf("%s as %s (nation %d): %s after %d turns of the person; bought %d, attacked %d (declined %d), "
                "captures %d, refills %d; sites taken %d, lost %d\n",
                id.c_str(), me.name, person_, end.c_str(), ledger_.turns, ledger_.bought, ledger_.attacks,
                ledger_.declined, ledger_.captures, ledger_.refills, ledger_.taken, ledger_.lost);
    for (const std::string& e : ledger_.events) std::printf("  %s\n", e.c_str());
    bool headquarters = false;
    for (u16 p = First(); p < Last(); ++p) headquarters |= IsLive(p) && GetPartyTable()[p].protectMark;
    std::printf("  in turn %d; the headquarters %s\n", GetGameState()->turn, headquarters ? "stands" : "is lost");
    for (u16 n = 1; n < NATION_COUNT; ++n) {
      if (!IsNationInPlay(n)) continue;
      int sites = 0, parties = 0;
      for (int s = 0; s < SITE_COUNT; ++s) sites += LiveSite(GetSiteTable()[s]) && GetSiteTable()[s].owner == n;
      for (u16 p = static_cast<u16>((n - 1) * PARTIES_PER_NATION); p < n * PARTIES_PER_NATION; ++p) parties += IsLive(p);
      std::printf("  nation %d %s: %d sites, %d parties, funds %u\n", n, GetNationRecord(n)->name, sites, parties,
                  GetNationRecord(n)->funds);
    }
    std::fflush(stdout);
  }

  ForecastReadingHost host_;
  Ledger ledger_;
  std::map<int, u16> owners_;
  std::vector<u16> enemies_;
  std::set<u16> claimed_, guards_;
  std::map<u16, POINT> defenders_;  // the site each defender goes to
  u32 phaseFunds_ = 0;
  u16 producing_ = NO_INDEX;
  int orderedCapturers_ = 0;
};


TEST_P(Campaign, APersonPlaysTheFirstScenarioOfTheSeries) {
  const Game game = GetParam();
  const std::string id = std::string("QTV2002_") + game.scenario;
  InstallThinkPlayer();
  SeedOfflineRandom(kSeed);
  SeedRandom(kSeed);
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame(id), 1);
  ASSERT_TRUE(IsLocalHumanNation(person_));
  AnswerPickMenus();
  AnswerDialogs();
  Survey();
  PlayGame(game.turns);
  ASSERT_FALSE(HasFailure());
  Report(id, EndText());
  // The person reached the shop and the enemy through the windows, and in the first turns of the
  // first series a site; a whole game is decided and closed.
  EXPECT_GT(ledger_.bought, 0);
  EXPECT_GT(ledger_.attacks, 0);
  if (game.turns == 0) {
    EXPECT_EQ(GetToolWindow(WIN_VIEW), nullptr) << "the decided game is closed";
  } else {
    EXPECT_GT(ledger_.taken, 0);
  }
}

void PrintTo(const Game& game, std::ostream* out) { *out << game.scenario << ", " << game.turns << " turns"; }

std::string Name(const testing::TestParamInfo<Game>& info) {
  std::string name = info.param.scenario;
  std::replace(name.begin(), name.end(), '-', '_');
  return "QTV2002_" + name + (info.param.turns ? "_first_turns" : "");
}

INSTANTIATE_TEST_SUITE_P(FirstSeries, Campaign, testing::Values(Game{"1-1", 8}), Name);
INSTANTIATE_TEST_SUITE_P(DISABLED_WholeGames, Campaign,
                         testing::Values(Game{"1-1", 0}, Game{"2-1", 0}, Game{"3-1", 0}, Game{"4-1", 0}, Game{"5-1", 0},
                                         Game{"6-1", 0}, Game{"7-1", 0}, Game{"8-1", 0}, Game{"9-1", 0}),
                         Name);

}  // namespace
