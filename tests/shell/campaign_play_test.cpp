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
#include "campaign_person.h"

namespace campaign {

constexpr std::uint32_t kSeed = 1;

void Campaign::Progress() const {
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
  std::printf("  (nation: sites/parties)");
  if (objective_ != NO_INDEX) {
    const SiteRecord& r = GetSiteTable()[objective_];
    int near = 0, nearest = 99;
    for (u16 q = First(); q < Last(); ++q) {
      if (!IsLive(q) || !Captures(TypeOf(q)) || TypeOf(q).domain != DOMAIN_GROUND) continue;
      const int d = Dist(GetPartyTable()[q].x, GetPartyTable()[q].y, r.x, r.y);
      near += d <= 3;
      nearest = std::min(nearest, d);
    }
    int fighters = 0;
    for (u16 q = First(); q < Last(); ++q) {
      fighters += IsLive(q) && IsFighter(q) && Dist(GetPartyTable()[q].x, GetPartyTable()[q].y, r.x, r.y) <= 3;
    }
    const u16 holder = GetMapCell(r.x, r.y)->party;
    std::printf("; objective %d,%d: %d capture points by %d, durability %d, held by %d (type %d, strength %d), front %d%s, "
                "capturers within 3: %d, nearest %d", r.x, r.y, r.capturePoints, r.capturingNation, r.durability,
                IsLive(holder) ? GetPartyNation(holder) : 0, IsLive(holder) ? GetPartyTable()[holder].weapon : 0,
                IsLive(holder) ? GetPartyTable()[holder].strength : 0, front_, advancing_ ? ", advancing" : "", near, nearest);
    std::printf(", fighters within 3: %d, struck %d times the turn before", fighters, strikes_);
  }
  if (Crossing()) {
    std::printf("; landing craft");
    for (u16 q = First(); q < Last(); ++q) {
      const PartyRecord& r = GetPartyTable()[q];
      if (IsLive(q) && Lands(TypeOf(q))) std::printf(" %d,%d with %d", r.x, r.y, r.cargoCount);
    }
  }
  if (strike_.Active() || plan_->savesForBombers) {
    std::printf("; bombers");
    for (u16 q = First(); q < Last(); ++q) {
      const PartyRecord& r = GetPartyTable()[q];
      if (IsLive(q) && Bombs(TypeOf(q))) std::printf(" %d,%d fuel %d strength %d", r.x, r.y, r.fuel, r.strength);
    }
  }
  const NationRecord& me = *GetNationRecord(person_);
  if (me.victory & VICTORY_TRANSPORT) {
    std::printf("; delivered %d of %d; carriers", me.transportDelivered, me.transportNeeded);
    for (u16 q = First(); q < Last(); ++q) {
      const PartyRecord& r = GetPartyTable()[q];
      if (IsLive(q) && CarriesCivilians(TypeOf(q))) std::printf(" %d,%d fuel %d with %d", r.x, r.y, r.fuel, r.cargoCount);
    }
  }
  ReportSecondForce();
  ReportAirlift();
  std::printf("\n");
  std::fflush(stdout);
}

void Campaign::Report(const std::string& id, const std::string& end) {
  Survey();
  const NationRecord& me = *GetNationRecord(person_);
  std::printf("%s as %s (nation %d): %s after %d turns of the person; bought %d, attacked %d (declined %d), "
              "captures %d, bombings %d, refills %d, boardings %d, landings %d; sites taken %d, lost %d\n",
              id.c_str(), me.name, person_, end.c_str(), ledger_.turns, ledger_.bought, ledger_.attacks,
              ledger_.declined, ledger_.captures, ledger_.bombings, ledger_.refills, ledger_.boardings, ledger_.landings, ledger_.taken, ledger_.lost);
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



TEST_P(Campaign, APersonPlaysTheFirstScenarioOfTheSeries) {
  const Game game = GetParam();
  const std::string id = std::string("QTV2002_") + game.scenario;
  strike_ = BomberStrikeFor(id);
  plan_ = &PlanFor(game.scenario);
  SplitForces();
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

}  // namespace campaign
