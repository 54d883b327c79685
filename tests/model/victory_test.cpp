/*
 * Checks how the war is decided for the user's nation. Build lays out the user, an ally and an
 * enemy with one party apiece; a test then changes the setup and calls EvaluateVictory, which
 * returns whether the game ended, stores the outcome and asks the host for the game over. Losing a
 * site can reach that decision through the defeat flag that MarkDefeatIfKeptSite sets. The last
 * test covers IsWarOver, which asks whether enemies and nations played by people remain.
 */
#include "model/victory.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/game_outcome.h"
#include "model/net_mode.h"
#include "model/tables.h"

namespace {

constexpr u16 TANK = 1;
// The user (nation 1) and an ally (nation 3) against nation 2, each with one party.
constexpr u16 ours = 0, ally = 400, theirs = 200;

class Victory : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    Build();
  }

  // The table test calls this again before each row, so it must also undo the outcome and any
  // party or site the last row changed.
  static void Build() {
    ResetGameOutcome();
    ClearWorld();
    // Bit n-1 of the last argument stands for nation n: 0x1 | 0x4 allies nations 1 and 3, and each
    // of the two lists the other.
    SetNation(1, NATION_CTRL_HUMAN, 0x1 | 0x4);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    SetNation(3, NATION_CTRL_COMPUTER, 0x4 | 0x1);
    DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    PlaceParty(ours, TANK, 1, 1);
    PlaceParty(ally, TANK, 3, 1);
    PlaceParty(theirs, TANK, 5, 1);
  }

  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }
};

TEST_F(Victory, EachConditionDecidesAlone) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    u8 outcome;  // GAME_OUTCOME_NONE: the game goes on
  };
  // The goal stays reachable while delivered plus waiting parties come to at least the 5 needed: 3
  // + 2 goes on, 3 + 1 is a defeat. Slots from 10 up belong to nation 1.
  auto transport = [](u16 delivered, int waiting) {
    N(1).victory = VICTORY_TRANSPORT;
    N(1).transportNeeded = 5;
    N(1).transportDelivered = delivered;
    for (int i = 0; i < waiting; ++i) PlaceParty(static_cast<u16>(10 + i), TANK, 1, 2).transportMark = 1;
  };
  // Durability counts differently on the two sides: an enemy capital at 0 is destroyed and gives
  // the victory, but the user's own capital at 0 is still held and the game goes on. An ally can
  // hold the protected party or a marked site for the user, but its parties do not save a user who
  // has none left.
  const Case cases[] = {
      {"an enemy capital stands", [] { N(1).victory = VICTORY_CAPITALS; PlaceSite(0, SITETYPE_CAPITAL, 2, 9, 9); },
       GAME_OUTCOME_NONE},
      {"every enemy capital destroyed",
       [] { N(1).victory = VICTORY_CAPITALS; PlaceSite(0, SITETYPE_CAPITAL, 2, 9, 9).durability = 0; },
       GAME_OUTCOME_VICTORY},
      {"an ownerless capital is an enemy's",
       [] { N(1).victory = VICTORY_CAPITALS; PlaceSite(0, SITETYPE_CAPITAL, 0, 9, 9); }, GAME_OUTCOME_NONE},
      {"a marked enemy site stands",
       [] { N(1).victory = VICTORY_SITES; PlaceSite(0, SITETYPE_FACTORY, 2, 9, 9).victoryMark = 1; },
       GAME_OUTCOME_NONE},
      {"marked bridges do not count",
       [] { N(1).victory = VICTORY_SITES; PlaceSite(0, SITETYPE_BRIDGE, 2, 9, 9).victoryMark = 1; },
       GAME_OUTCOME_VICTORY},
      {"a marked enemy party is left", [] { N(1).victory = VICTORY_PARTIES; P(theirs).victoryMark = 1; },
       GAME_OUTCOME_NONE},
      {"no marked enemy party left", [] { N(1).victory = VICTORY_PARTIES; P(ours).victoryMark = 1; },
       GAME_OUTCOME_VICTORY},
      {"a site weapon names its site, no mark",
       [] {
         N(1).victory = VICTORY_PARTIES;
         // On a fielded party this is a site number, so 3 is no mark and nation 2 has no marked
         // party.
         P(theirs).victoryMark = 3;
         P(theirs).status = PARTYST_FIELDED;
       },
       GAME_OUTCOME_VICTORY},
      {"transport goal reached", [&] { transport(5, 0); }, GAME_OUTCOME_VICTORY},
      {"transport goal still reachable", [&] { transport(3, 2); }, GAME_OUTCOME_NONE},
      {"transport goal out of reach", [&] { transport(3, 1); }, GAME_OUTCOME_DEFEAT},
      {"a delivered party keeps its mark but is gone",
       [&] {
         transport(3, 2);
         // Slots 10 and 11 were waiting; emptying 11 leaves its transportMark at 1, but now just 3
         // + 1 = 4 can arrive.
         P(11).weapon = NO_INDEX;
       },
       GAME_OUTCOME_DEFEAT},
      {"a missile in flight is no transport",
       [&] {
         transport(3, 2);
         P(11).flags = PARTYFL_AUTO;
       },
       GAME_OUTCOME_DEFEAT},
      {"the protected party is lost", [] { N(1).defeat = 1; }, GAME_OUTCOME_DEFEAT},
      {"an ally keeps the protected party", [] { N(1).defeat = 1; P(ally).protectMark = 1; }, GAME_OUTCOME_NONE},
      {"an enemy plays for capitals and the user holds none", [] { N(2).victory = VICTORY_CAPITALS; },
       GAME_OUTCOME_DEFEAT},
      {"the user still holds its capital",
       [] { N(2).victory = VICTORY_CAPITALS; PlaceSite(0, SITETYPE_CAPITAL, 1, 9, 9).durability = 0; },
       GAME_OUTCOME_NONE},
      {"an ally holds a marked site",
       [] { N(2).victory = VICTORY_SITES; PlaceSite(0, SITETYPE_FACTORY, 3, 9, 9).victoryMark = 1; },
       GAME_OUTCOME_NONE},
      {"no enemy party left", [] { P(theirs).weapon = NO_INDEX; }, GAME_OUTCOME_VICTORY},
      {"no own party left, though an ally has one", [] { P(ours).weapon = NO_INDEX; }, GAME_OUTCOME_DEFEAT},
      {"the defeat flag", [] { SetDefeatFlag(); }, GAME_OUTCOME_DEFEAT},
  };
  for (const Case& c : cases) {
    Build();
    host.calls.clear();
    c.setup();
    EXPECT_EQ(EvaluateVictory(), c.outcome != GAME_OUTCOME_NONE) << c.what;
    EXPECT_EQ(GetGameOutcome(), c.outcome) << c.what;
    EXPECT_EQ(host.Lines("RequestGameOver").size(), c.outcome != GAME_OUTCOME_NONE ? 1u : 0u) << c.what;
    // The evaluation uses the flag up: it reads 0 afterwards even in the row that set it.
    EXPECT_EQ(GetDefeatFlag(), 0u) << c.what;
  }
}

TEST_F(Victory, NothingIsDecidedWithoutAUserNation) {
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  P(theirs).weapon = NO_INDEX;
  // A beaten enemy and a raised defeat flag are both in place, so the missing human nation alone
  // keeps the outcome open.
  SetDefeatFlag();
  EXPECT_EQ(EvaluateVictory(), 0);
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_NONE);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Victory, TheSitesToKeepAreTheUserSidesCapitalsAndMarkedSitesOnTheMap) {
  N(2).victory = VICTORY_SITES;
  PlaceSite(0, SITETYPE_CAPITAL, 1, 9, 9);
  PlaceSite(1, SITETYPE_FACTORY, 3, 9, 10).victoryMark = 1;
  PlaceSite(2, SITETYPE_FACTORY, 1, 9, 11);
  PlaceSite(3, SITETYPE_FACTORY, 2, 9, 12).victoryMark = 1;
  PlaceSite(4, SITETYPE_FACTORY, 1, 9, 13).victoryMark = 1;
  GetSiteTable()[4].x = 64;
  u16 bits = 0;
  EXPECT_EQ(CollectVictoryConditions(bits), 1);
  EXPECT_EQ(bits, VICTORY_SITES);
  // Site 0 is kept as a capital without a mark, site 1 as an ally's marked site; 2 has no mark, 3
  // is the enemy's, 4 is off the map and 5 was never placed.
  const int kept[] = {1, 1, 0, 0, 0, 0};
  for (u16 s = 0; s < 6; ++s) EXPECT_EQ(IsVictoryTargetSite(s, bits), kept[s]) << s;
  EXPECT_EQ(IsVictoryTargetSite(0, 0), 0);  // a capital only against collected conditions

  // Losing one of them sets the defeat flag; losing another site does not.
  MarkDefeatIfKeptSite(2);
  EXPECT_EQ(GetDefeatFlag(), 0u);
  MarkDefeatIfKeptSite(1);
  EXPECT_EQ(GetDefeatFlag(), 1u);
}

// The helpers of the war's end: enemies in play, the nations people play, and whether anyone is
// left to fight for.
TEST_F(Victory, TheWarIsOverWhenNoEnemyOrNoPersonIsLeft) {
  EXPECT_EQ(HasEnemyNation(1), 1);
  EXPECT_EQ(HasEnemyNation(3), 1);
  EXPECT_EQ(CountPlayableNations(), 1) << "off-line: nation 1 is the one a person plays";
  GetGameState()->nation = 1;
  EXPECT_EQ(IsWarOver(), 0);

  SetNation(2, NATION_CTRL_NOT_AT_WAR, 0x2);
  EXPECT_EQ(HasEnemyNation(1), 0) << "a nation not at war is no enemy";
  EXPECT_EQ(IsWarOver(), 1);

  SetNation(2, NATION_CTRL_SECOND_HUMAN, 0x2);
  EXPECT_EQ(CountPlayableNations(), 2);
  EXPECT_EQ(IsWarOver(), 0);
  N(1).fallTurn = 4;
  N(2).fallTurn = 5;
  EXPECT_EQ(IsWarOver(), 1) << "every person's nation has fallen";

  N(1).fallTurn = N(2).fallTurn = 0;
  SetOfflineGame(0);
  SetLocalNetPlayer(1, 0);
  // The control value carries the player number, 1, that SetLocalNetPlayer was given. Once the
  // local player is 2, no nation matches and the count drops to 0.
  SetNation(1, NATION_CTRL_NETWORK + 1, 0x1 | 0x4);
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  EXPECT_EQ(CountPlayableNations(), 1) << "this machine's person plays nation 1";
  EXPECT_EQ(IsWarOver(), 0);
  SetNation(2, NATION_CTRL_COMPUTER, 0x2 | 0x1 | 0x4);
  SetNation(1, NATION_CTRL_NETWORK + 1, 0x1 | 0x2 | 0x4);
  SetNation(3, NATION_CTRL_COMPUTER, 0x1 | 0x2 | 0x4);
  EXPECT_EQ(IsWarOver(), 1) << "everyone is allied";
  SetLocalNetPlayer(2, 0);
  EXPECT_EQ(CountPlayableNations(), 0) << "nobody here";
  // Build does not touch the network mode, so the test itself goes back to offline play before it
  // ends.
  SetOfflineGame(1);
  SetLocalNetPlayer(255, 255);
}

}  // namespace
