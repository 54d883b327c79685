/*
 * Runs captures, bombings, repairs, stowing, transformations and deletions on a small world and
 * checks the tables they leave behind. A test first places sites and parties; Act then writes the
 * acting party, its nation and the cell into the shared action state and game state, where the
 * commands, which take no arguments, find them. The fixture's host records dialogs, redraws and
 * the request to end the game, so that their number and order can be compared as text.
 */
#include "model/capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/game_outcome.h"
#include "model/tables.h"
#include "model/victory.h"
#include "model/war_stats.h"

namespace {

constexpr u16 INFANTRY = 1, BOMBER = 2, TANK = 3, JET = 4, TRUCK = 5;
// Nation 1 (the user) against nation 2; nation 3 a second enemy of nation 2.
constexpr u16 ours = 0, ours2 = 1, theirs = 200, theirs2 = 201, third = 400;

class Capture : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    // The last argument is a mask of the nations this one counts as allies, bit n - 1 for nation
    // n. Here each nation has just its own bit; tests that need an alliance call SetNation again.
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    SetNation(3, NATION_CTRL_COMPUTER, 0x4);
    DefineType(INFANTRY, DOMAIN_GROUND, MOVETYPE_INFANTRY).abilities = ABILITY_CAPTURE | ABILITY_DESTROY_BUILDINGS;
    DefineType(BOMBER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR).abilities = ABILITY_BOMB_BUILDINGS;
    // The bombs are in slot 1, so the bombing test counts ammo[1] and expects FindBombSlot to
    // return 1.
    ArmType(BOMBER, 1, SLOTKIND_BOMBS, 1, 50);
    DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    DefineType(JET, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
    DefineType(TRUCK, DOMAIN_GROUND, MOVETYPE_WHEELED).cargoCapacity = 2;
    // Somebody on each side far away, so that no capture ends the game by itself.
    PlaceParty(ours2, TANK, 60, 60);
    PlaceParty(theirs2, TANK, 61, 60);
  }

  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  static SiteRecord& S(u16 s) { return GetSiteTable()[s]; }
  // Nations are numbered from 1 and the table from 0. Owner 0 means no nation and must not be
  // passed here.
  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }
  // Reads the record of the current turn, so a test that changes the turn must do it before the
  // action whose losses it checks.
  static const WarStatsRecord& Stats(u16 n) { return *GetWarStatsRecord(n, GetGameState()->turn); }

  // The party acts on (x, y), where it stands, in its nation's turn.
  static void Act(u16 party, u16 x, u16 y) {
    ActionState& a = *GetActionState();
    a.selectedParty = party;
    // Party numbers come in blocks by nation, so the number alone gives the owner: 0 gives nation
    // 1, 200 nation 2 and 400 nation 3.
    a.selectedNation = static_cast<u16>(party / PARTIES_PER_NATION + 1);
    // The party's own record is not moved. The bombing test relies on this: its bomber is placed
    // on (9, 10) and acts on (10, 10).
    a.startX = a.destX = a.endX = a.targetX = x;
    a.startY = a.destY = a.endY = a.targetY = y;
    GetGameState()->nation = a.selectedNation;
  }

  // PlaceParty enters the party in the map cell, but a stowed party is found through the site's
  // stock, so the cell is emptied again. A party that is to stand on the site must therefore be
  // placed after this call.
  static PartyRecord& Stow(u16 site, int slot, u16 party, u16 weapon) {
    PartyRecord& p = PlaceParty(party, weapon, S(site).x, S(site).y);
    GetMapCell(p.x, p.y)->party = NO_INDEX;
    p.status = PARTYST_STOWED;
    S(site).stock[slot] = party;
    return p;
  }

  // The carrier must be placed first, as the passenger takes its position. PlaceParty gives the
  // cell to the passenger, so it is handed back to the carrier, even to a stowed one; in the
  // garrison test the captor placed afterwards takes the cell over. Both ends of the link are
  // written: the passenger's carrier, and the carrier's cargo, count and status.
  static void Board(u16 carrier, int slot, u16 party) {
    PartyRecord& c = P(carrier);
    PlaceParty(party, INFANTRY, c.x, c.y).status = PARTYST_ABOARD;
    GetMapCell(c.x, c.y)->party = carrier;
    P(party).carrier = carrier;
    c.cargo[slot] = party;
    c.cargoCount = static_cast<u16>(c.cargoCount + 1);
    c.status = static_cast<u16>(c.status | PARTYST_CARRYING);
  }
};

TEST_F(Capture, EachCaptureTakesThePartysStrengthFromThePoints) {
  PlaceSite(5, SITETYPE_SMALL_CITY, 2, 10, 10);  // 20 points
  PlaceParty(ours, INFANTRY, 10, 10).strength = 4;
  Act(ours, 10, 10);
  std::vector<int> results;
  for (int i = 0; i < 5; ++i) results.push_back(ExecCaptureCommand());
  // Strength 4 against 20 points: four captures leave 16, 12, 8 and 4 and return 0; the fifth
  // reaches 0 and returns 1.
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(+S(5).owner, 1);
  // The person at this machine watches every step with the points as they stood.
  EXPECT_EQ(host.Lines("OpenEventAnimeDialog"),
            (std::vector<std::string>{"OpenEventAnimeDialog(0, 10, 20, 4)", "OpenEventAnimeDialog(0, 10, 16, 4)",
                                      "OpenEventAnimeDialog(0, 10, 12, 4)", "OpenEventAnimeDialog(0, 10, 8, 4)",
                                      "OpenEventAnimeDialog(0, 10, 4, 4)"}));
}

TEST_F(Capture, AnAllyContinuesACaptureAndAnyOtherNationStartsAgain) {
  struct Case {
    const char* what;
    u16 firstAlliance;  // of nation 1, which began the capture
    u16 pointsLeft;     // after nation 3's capture
  };
  // Nation 1 brings the 20 points down to 12. An ally goes on from there to 8, and the capture
  // stays in nation 1's name; a stranger starts again from 20 and is left with 16 in its own name.
  // The mask of the nation that began the capture decides, as nation 3's mask is the same in both
  // cases.
  const Case cases[] = {{"ally", 0x1 | 0x4, 8}, {"stranger", 0x1, 16}};
  for (const Case& c : cases) {
    SetNation(1, NATION_CTRL_HUMAN, c.firstAlliance);
    PlaceSite(5, SITETYPE_SMALL_CITY, 2, 10, 10);
    PlaceParty(ours, INFANTRY, 10, 10).strength = 4;
    Act(ours, 10, 10);
    ExecCaptureCommand();
    ExecCaptureCommand();
    PlaceParty(third, INFANTRY, 10, 10).strength = 4;
    Act(third, 10, 10);
    EXPECT_EQ(ExecCaptureCommand(), 0) << c.what;
    EXPECT_EQ(+S(5).capturePoints, c.pointsLeft) << c.what;
    EXPECT_EQ(+S(5).capturingNation, c.firstAlliance == 0x1 ? 3 : 1) << c.what;
  }
}

TEST_F(Capture, ACapturedSiteChangesHandsAndItsGarrisonDies) {
  struct Case {
    u16 durability;
    u16 after;  // a destroyed site stays destroyed
  };
  for (Case c : {Case{4, 10}, Case{0, 0}}) {
    SiteRecord& s = PlaceSite(5, SITETYPE_SMALL_CITY, 2, 10, 10);
    s.durability = c.durability;
    // Four points against strength 4, so a single command completes the capture.
    s.capturePoints = 4;  // nation 1's capture is under way
    s.capturingNation = 1;
    // siteCounts is indexed by the site type less SITE_TYPE_FIRST. Both counts are set by hand so
    // that the move from one nation to the other can be read off as 1 to 0 and 0 to 1.
    N(2).siteCounts[SITETYPE_SMALL_CITY - SITE_TYPE_FIRST] = 1;
    N(1).siteCounts[SITETYPE_SMALL_CITY - SITE_TYPE_FIRST] = 0;
    ClearWarStats();
    Stow(5, 0, 202, TRUCK).strength = 6;
    Board(202, 0, 203);
    PlaceParty(ours, INFANTRY, 10, 10).strength = 4;
    Act(ours, 10, 10);
    EXPECT_EQ(ExecCaptureCommand(), 1);

    EXPECT_EQ(+s.owner, 1);
    EXPECT_EQ(+GetMapCell(10, 10)->owner, 1);
    EXPECT_EQ(+s.durability, c.after);
    // A captured site gets its full points back and forgets who was capturing it, so the next
    // capture starts from 20.
    EXPECT_EQ(+s.capturePoints, 20);
    EXPECT_EQ(+s.capturingNation, 0);
    EXPECT_EQ(+N(2).siteCounts[SITETYPE_SMALL_CITY - SITE_TYPE_FIRST], 0);
    EXPECT_EQ(+N(1).siteCounts[SITETYPE_SMALL_CITY - SITE_TYPE_FIRST], 1);
    // The capture is entered under the nation that lost the site, not under the captor.
    EXPECT_EQ(+Stats(2).sitesCaptured, 1);
    // The truck and its passenger died with the site.
    EXPECT_EQ(+S(5).stock[0], NO_INDEX);
    EXPECT_EQ(+P(202).weapon, NO_INDEX);
    EXPECT_EQ(+P(203).weapon, NO_INDEX);
    EXPECT_EQ(+Stats(2).partiesLost, 2);
    // The machines are the truck's strength of 6; its passenger adds to the parties lost but not
    // to the machines.
    EXPECT_EQ(+Stats(2).machinesLost, 6);
  }
  EXPECT_TRUE(host.Lines("OpenSurrenderDialog").empty());
  EXPECT_TRUE(host.Lines("RequestGameOver").empty());
}

TEST_F(Capture, ABridgeFallsAtOnce) {
  PlaceSite(5, SITETYPE_BRIDGE, 2, 10, 10);
  // Strength 1 would need 20 steps against a small city. A bridge has no countdown, so one call
  // takes it and no event dialog opens.
  PlaceParty(ours, INFANTRY, 10, 10).strength = 1;
  Act(ours, 10, 10);
  EXPECT_EQ(AttemptSiteCapture(), 1);
  EXPECT_EQ(+S(5).owner, 1);
  EXPECT_TRUE(host.Lines("OpenEventAnimeDialog").empty());
}

TEST_F(Capture, ACapturedCapitalBecomesALargeCityOfTheCaptor) {
  SiteRecord& s = PlaceSite(5, SITETYPE_CAPITAL, 2, 10, 10);
  // The default strength of a placed party is enough to use up these 10 points in one command.
  s.capturePoints = 10;
  s.capturingNation = 1;
  N(2).siteCounts[0] = 1;
  PlaceParty(ours, INFANTRY, 10, 10);
  Act(ours, 10, 10);
  EXPECT_EQ(ExecCaptureCommand(), 1);
  EXPECT_EQ(+s.type, SITETYPE_LARGE_CITY);
  EXPECT_EQ(+GetMapCell(10, 10)->terrain, SITETYPE_LARGE_CITY);
  EXPECT_EQ(+s.owner, 1);
  // From here on the record must hold the values of a large city. Changing the type alone would
  // leave it with those of a capital.
  EXPECT_EQ(+s.capturePoints, 40);
  EXPECT_EQ(+s.durability, 20);
  EXPECT_EQ(+s.capacity, 4);
  EXPECT_EQ(+s.income, 400);
  EXPECT_EQ(+s.params[0], 5);
  // The counts move across types as well as nations: one less at index 0, the capitals, for the
  // loser, and one more at index 1, the large cities, for the captor.
  EXPECT_EQ(+N(2).siteCounts[0], 0);
  EXPECT_EQ(+N(1).siteCounts[1], 1);
  EXPECT_EQ(host.Lines("DrawCapitalAsCity"), (std::vector<std::string>{"DrawCapitalAsCity(10, 10)"}));
}

TEST_F(Capture, OwnAndAlliedSitesAreNotCaptured) {
  SetNation(2, NATION_CTRL_COMPUTER, 0x2 | 0x1);  // nation 2 counts nation 1 as its ally
  // With one point left any capture step would take the site, so an unchanged 1 shows that the
  // command did nothing. For the second site the owner's mask is what protects it; nation 1's own
  // mask does not name nation 2.
  PlaceSite(5, SITETYPE_SMALL_CITY, 1, 10, 10).capturePoints = 1;
  PlaceSite(6, SITETYPE_SMALL_CITY, 2, 11, 10).capturePoints = 1;
  for (u16 x : {10, 11}) {
    PlaceParty(ours, INFANTRY, x, 10);
    Act(ours, x, 10);
    EXPECT_EQ(ExecCaptureCommand(), 0) << x;
  }
  EXPECT_EQ(+S(5).capturePoints, 1);
  EXPECT_EQ(+S(6).capturePoints, 1);
  EXPECT_EQ(+S(6).owner, 2);
}

TEST_F(Capture, AnEnemyTakingTheUsersCapitalDefeatsTheUser) {
  // The victory condition is read from the nation that profits, here the enemy, and not from the
  // one that loses its capital.
  N(2).victory = VICTORY_CAPITALS;
  GetGameState()->turn = 7;
  SiteRecord& s = PlaceSite(5, SITETYPE_CAPITAL, 1, 10, 10);
  s.capturePoints = 5;
  s.capturingNation = 2;
  PlaceSite(6, SITETYPE_SMALL_CITY, 1, 20, 20);  // still held, but not a site to keep
  PlaceParty(theirs, INFANTRY, 10, 10);
  Act(theirs, 10, 10);
  EXPECT_EQ(AttemptSiteCapture(), 1);
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_DEFEAT);
  // The fall is dated with the turn set above. The defeat is reported through the outcome and this
  // date, while the defeat flag stays 0.
  EXPECT_EQ(+N(1).fallTurn, 7);
  EXPECT_EQ(GetDefeatFlag(), 0u);
  EXPECT_EQ(host.Lines("RequestGameOver").size(), 1u);
}

TEST_F(Capture, NothingIsDoneWithAGameThatTheActionDecided) {
  N(2).victory = VICTORY_CAPITALS;
  struct Case {
    const char* what;
    u16 weapon;
    void (*act)();
  };
  const Case cases[] = {
      {"capture", INFANTRY, [] { AttemptSiteCapture(); }},
      {"bombing", BOMBER, [] { DestroySite(); }},
  };
  for (const Case& c : cases) {
    // The first case ends the game. Its outcome and recorded calls must go before the second, or
    // that one would start in a game already decided.
    ResetGameOutcome();
    host.calls.clear();
    SiteRecord& s = PlaceSite(5, SITETYPE_CAPITAL, 1, 10, 10);
    s.capturePoints = 5;
    s.capturingNation = 2;
    // Five capture points and a durability of 5 are both within the default strength, so either
    // action decides the game in one call.
    s.durability = 5;
    Stow(5, 0, ours, TANK);
    PlaceParty(theirs, c.weapon, 10, 10);
    Act(theirs, 10, 10);
    // The frame closes the game inside the request; whatever the rules did after it would show.
    std::vector<u8> closed;
    std::size_t callsAtClose = 0;
    // The handler refers to variables of this pass of the loop, so each pass installs its own
    // before it acts.
    host.onGameOver = [&] {
      closed = SnapshotTables();
      callsAtClose = host.calls.size();
    };
    c.act();
    // An empty snapshot means that the end of the game was not requested, and the comparisons
    // below would then have nothing to compare with.
    ASSERT_FALSE(closed.empty()) << c.what;
    EXPECT_TRUE(TablesMatch(closed)) << c.what;
    EXPECT_EQ(host.calls.size(), callsAtClose) << c.what;
    EXPECT_EQ(IsGameOver(), 1) << c.what;
  }
}

TEST_F(Capture, BombingWearsASiteDownAndUsesABomb) {
  PlaceSite(5, SITETYPE_FACTORY, 2, 10, 10);  // durability 10
  PlaceParty(ours, BOMBER, 9, 10).strength = 4;
  P(ours).ammo[1] = 2;
  Act(ours, 10, 10);
  DestroySite();
  // Each bomb takes the bomber's strength of 4 from the durability, 10 to 6 to 2, and one round
  // from the slot.
  EXPECT_EQ(+S(5).durability, 6);
  EXPECT_EQ(+P(ours).ammo[1], 1);
  EXPECT_EQ(FindBombSlot(ours), 1);
  DestroySite();
  EXPECT_EQ(+S(5).durability, 2);
  EXPECT_EQ(+P(ours).ammo[1], 0);
  // A bomb slot counts only while it has ammunition, so an empty one is reported like a missing
  // one.
  EXPECT_EQ(FindBombSlot(ours), NO_INDEX);
  // Here the first argument is 1 for bombing. The durability is the one before the hit, 10 and
  // then 6, and the capture points stay at 20.
  EXPECT_EQ(host.Lines("OpenEventAnimeDialog"),
            (std::vector<std::string>{"OpenEventAnimeDialog(1, 10, 20, 4)", "OpenEventAnimeDialog(1, 6, 20, 4)"}));
  EXPECT_TRUE(host.Lines("RedrawCell").empty());  // it still stands
}

TEST_F(Capture, ADestroyedBridgeTakesTheGroundPartyOnItWithIt) {
  struct Case {
    const char* what;
    u16 occupant;
    u16 weapon;
    bool dies;
  };
  // Two things spare the occupant: being in the air, or being the party that acts. The infantry of
  // the last case is a ground party and would otherwise fall with the bridge.
  const Case cases[] = {
      {"an enemy tank", theirs, TANK, true},
      {"a jet above it", theirs, JET, false},
      {"the demolishing party itself", ours, INFANTRY, false},
  };
  for (const Case& c : cases) {
    ClearWarStats();
    PlaceSite(5, SITETYPE_BRIDGE, 2, 10, 10).durability = 3;
    // In the last case the demolisher is the occupant itself and is placed on the bridge by the
    // next line.
    if (c.occupant != ours) PlaceParty(ours, INFANTRY, 9, 10);
    PlaceParty(c.occupant, c.weapon, 10, 10);
    Act(ours, 10, 10);
    DestroySite();
    EXPECT_EQ(+S(5).durability, 0) << c.what;
    EXPECT_EQ(P(c.occupant).weapon == NO_INDEX, c.dies) << c.what;
    EXPECT_EQ(GetMapCell(10, 10)->party == NO_INDEX, c.dies) << c.what;
    const u16 nation = static_cast<u16>(c.occupant / PARTIES_PER_NATION + 1);
    EXPECT_EQ(+Stats(nation).partiesLost, c.dies ? 1 : 0) << c.what;
  }
}

TEST_F(Capture, DeletingACarrierDeletesWhatItCarriesAndCountsEveryParty) {
  PlaceParty(theirs, TRUCK, 10, 10).strength = 7;
  Board(theirs, 0, 202);
  Board(theirs, 1, 203);
  KillParty(theirs);
  for (u16 p : {theirs, u16{202}, u16{203}}) EXPECT_EQ(+P(p).weapon, NO_INDEX) << p;
  EXPECT_EQ(+Stats(2).partiesLost, 3);
  EXPECT_EQ(+Stats(2).machinesLost, 7);
}

TEST_F(Capture, DeletingAPartyEndsOnACargoListThatLoops) {
  struct Case {
    const char* what;
    std::vector<std::pair<u16, u16>> carries;  // carrier, party
    int lost;                                  // carried parties counted as lost
  };
  // The count leaves out party 202, with which the deletion starts. In the ring 202 leads to 203
  // and 204, which are counted, and 204 leads back to 202, where it must stop: 2 lost.
  const Case cases[] = {
      {"carries itself", {{202, 202}}, 0},
      {"two carry each other", {{202, 203}, {203, 202}}, 1},
      {"listed twice", {{202, 203}, {202, 203}}, 1},
      {"three in a ring", {{202, 203}, {203, 204}, {204, 202}}, 2},
  };
  for (const Case& c : cases) {
    ClearWarStats();
    for (u16 p = 202; p <= 204; ++p) PlaceParty(p, TRUCK, 10, 10);
    int slot = 0;
    // The slot number runs on through the case, so a party listed twice fills two slots of its
    // carrier. cargoCount is not raised, so the links can be found only in the slots themselves.
    for (auto [carrier, party] : c.carries) P(carrier).cargo[slot++ % CARGO_COUNT] = party;
    // DeleteParty does not count the party it is called for, whereas KillParty in the test above
    // counted the carrier too.
    EXPECT_EQ(DeleteParty(202, 0), 1) << c.what;
    EXPECT_EQ(+P(202).weapon, NO_INDEX) << c.what;
    EXPECT_EQ(+Stats(2).partiesLost, c.lost) << c.what;
    for (u16 p = 202; p <= 204; ++p) ClearPartyRecord(p);
  }
}

TEST_F(Capture, DetachingLeavesTheSiteOrTheCarrier) {
  PlaceSite(5, SITETYPE_AIRPORT, 1, 10, 10);
  Stow(5, 0, 2, JET);
  Stow(5, 1, ours, JET).status = PARTYST_STOWED | PARTYST_HANGAR;
  Stow(5, 2, 3, JET);
  Act(ours, 10, 10);
  // The result tells what was left: 0 for a site, 1 for a carrier.
  EXPECT_EQ(DetachParty(), 0);
  EXPECT_EQ(+P(ours).status, 0);
  // The party left from the middle of the list, and the later entry moves up: 2, 0, 3 becomes 2, 3
  // and an empty place.
  EXPECT_EQ(+S(5).stock[0], 2);
  EXPECT_EQ(+S(5).stock[1], 3);
  EXPECT_EQ(+S(5).stock[2], NO_INDEX);

  PlaceParty(4, TRUCK, 20, 20);
  Board(4, 0, 5);
  Board(4, 1, 6);
  for (u16 party : {u16{5}, u16{6}}) {
    Act(party, 20, 20);
    EXPECT_EQ(DetachParty(), 1);
    EXPECT_EQ(+P(party).status, 0);
    EXPECT_EQ(+P(party).carrier, NO_INDEX);
  }
  EXPECT_EQ(+P(4).cargo[0], NO_INDEX);
  EXPECT_EQ(+P(4).cargoCount, 0);
  EXPECT_EQ(+P(4).status, 0);  // no longer carrying
}

TEST_F(Capture, StowingTakesTheFirstFreePlaceOnce) {
  struct Case {
    u16 type;
    u16 status;
  };
  // An airfield (an airport, also a port) puts its parties in a hangar; a medium city does not.
  for (Case c : {Case{SITETYPE_AIRPORT, PARTYST_STOWED | PARTYST_HANGAR}, Case{SITETYPE_MEDIUM_CITY, PARTYST_STOWED}}) {
    // The first place is taken, so the party must go to place 1. A second entry from the repeated
    // command would show in place 2.
    PlaceSite(5, c.type, 1, 10, 10).stock[0] = 7;
    PlaceParty(ours, JET, 10, 10);
    Act(ours, 10, 10);
    EXPECT_EQ(ExecStowCommand(), 1);
    EXPECT_EQ(ExecStowCommand(), 1);  // already in the list: keeps its one place
    EXPECT_EQ(+P(ours).status, c.status) << c.type;
    EXPECT_EQ(+S(5).stock[1], ours);
    EXPECT_EQ(+S(5).stock[2], NO_INDEX);
  }
}

TEST_F(Capture, TransformationAndArmamentChangeThePartyInPlace) {
  WeaponRecord& w = GetWeaponTable()[TANK];
  w.transform = TRUCK;
  // The five numbers are the ammunition of the slots and the 30 is the fuel; both must reach the
  // party when mode 2 is chosen.
  w.modes[2] = ArmamentMode{{4, 0, 9, 0, 0}, 6, 30};
  PlaceParty(ours, TANK, 10, 10);
  Act(ours, 10, 10);
  EXPECT_EQ(ExecTransformCommand(), 1);
  EXPECT_EQ(+P(ours).weapon, TRUCK);
  EXPECT_EQ(+P(ours).status, PARTYST_TRANSFORMED);
  EXPECT_EQ(ExecTransformCommand(), 0);  // a truck transforms into nothing

  PlaceParty(ours, TANK, 10, 10).fuel = 3;
  // The answers are used up in order. NO_INDEX cancels, which returns 0 and leaves the fuel at 3;
  // the 2 picks the mode set up above.
  host.dialogAnswers = {NO_INDEX, 2};
  EXPECT_EQ(ExecArmamentCommand(), 0);
  EXPECT_EQ(+P(ours).fuel, 3);
  EXPECT_EQ(ExecArmamentCommand(), 1);
  EXPECT_EQ(+P(ours).mode, 2);
  EXPECT_EQ(+P(ours).fuel, 30);
  EXPECT_EQ(+P(ours).ammo[0], 4);
  EXPECT_EQ(+P(ours).ammo[1], 0);
  EXPECT_EQ(+P(ours).ammo[2], 9);
}

TEST_F(Capture, RepairRestoresOwnAndAlliedSitesAndAnyBridge) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  // Nation 3 names nation 1 in its mask but not the other way round, so the owner's mask is what
  // allows the repair.
  SetNation(3, NATION_CTRL_COMPUTER, 0x4 | 0x1);
  struct Case {
    u16 type;
    u16 owner;
    u16 after;
  };
  const Case cases[] = {{SITETYPE_FACTORY, 1, 10}, {SITETYPE_FACTORY, 3, 10}, {SITETYPE_FACTORY, 2, 0},
                        {SITETYPE_BRIDGE, 2, 10}};
  for (const Case& c : cases) {
    PlaceSite(5, c.type, c.owner, 10, 10).durability = 0;
    PlaceParty(ours, INFANTRY, 10, 10);
    Act(ours, 10, 10);
    ExecRepairCommand();
    EXPECT_EQ(+S(5).durability, c.after) << c.type << " of " << c.owner;
  }
}

TEST_F(Capture, AFallenNationLosesItsPartiesAndItsSites) {
  PlaceSite(5, SITETYPE_PORT, 2, 10, 10);
  PlaceSite(6, SITETYPE_SMALL_CITY, 2, 12, 10);
  PlaceSite(7, SITETYPE_SMALL_CITY, 1, 14, 10);
  Stow(5, 0, 202, TANK);
  PlaceParty(theirs, TRUCK, 20, 20);
  Board(theirs, 0, 203);
  ClearWarStats();
  DeleteAllPartiesOfNation(2);
  EXPECT_EQ(+Stats(2).partiesLost, 4);  // theirs2, the tank, the truck and its passenger
  EXPECT_EQ(+S(5).stock[0], NO_INDEX);
  EXPECT_EQ(GetMapCell(20, 20)->party, NO_INDEX);

  // Owner 0 leaves the sites without a nation. The map cells must follow the site records, and the
  // redraw calls show that just the two changed sites are drawn again.
  TransferSites(2, 0);
  EXPECT_EQ(+S(5).owner, 0);
  EXPECT_EQ(+S(6).owner, 0);
  EXPECT_EQ(+GetMapCell(12, 10)->owner, 0);
  EXPECT_EQ(+S(7).owner, 1);
  EXPECT_EQ(host.Lines("RedrawCell"), (std::vector<std::string>{"RedrawCell(10, 10)", "RedrawCell(12, 10)"}));
}

}  // namespace
