// In-game synchronisation on one machine's tables: a phase notice equal to the state runs no step,
// the end of the game reaches the receiver, production of this machine's nation is not made twice,
// and the host takes a guest's request only for a nation its slot plays, in its turn and with a
// target its command offers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "fixtures/headless_person.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/commands.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/fuel.h"
#include "model/game_outcome.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/production.h"
#include "model/random100.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/turn_network.h"
#include "model/turn_start.h"
#include "model/unit_types.h"
#include "net/net_session_manager.h"
#include "net/net_setup.h"
#include "net/net_standins.h"
#include "net/net_sync.h"

namespace {

class NetSync : public ActionWorldTest {
 protected:
  void SetUp() override {
    ActionWorldTest::SetUp();
    BuildWorld();
  }
  void BuildWorld() {
    // The host (slot 0) plays nation 1; the guest at slot 1 plays nation 2, whose turn it is.
    ResetWorld();
    SetOfflineGame(0);
    SetLocalNetPlayer(0, 0);
    GetNationRecord(1)->controller = NATION_CTRL_NETWORK;
    GetNationRecord(2)->controller = NATION_CTRL_NETWORK + 1;
    GameStateRecord& g = *GetGameState();
    g.nation = 2;
    g.phase = PHASE_ACTION;
    g.turn = 3;
    PlaceSite(0, SITETYPE_SMALL_CITY, 1, 26, 10);
    Unit(200, T_TANK, 20, 10);
    Unit(0, T_TANK, 23, 10);
    Unit(1, T_TANK, 40, 40);
    u32 state = 12345;
    SetOfflineRandomSource([state]() mutable {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) & 0x7FFF);
    });
  }
  void TearDown() override {
    SetLocalNetPlayer(255, 255);
    SetOfflineGame(1);
    ActionWorldTest::TearDown();
  }
  static NetActionRecord Attack(u16 party, u16 nation, u16 x, u16 y, u16 targetX, u16 targetY) {
    NetActionRecord r{};
    r.selectedParty = party;
    r.nation = nation;
    r.startX = r.destX = r.endX = x;
    r.startY = r.destY = r.endY = y;
    r.moveState = 0x0000;  // weapon slot 0
    r.actionMode = ACTION_MODE_ATTACK;
    r.targetParty = NO_INDEX;
    r.targetNation = NO_NATION;
    r.targetX = targetX;
    r.targetY = targetY;
    r.battleSeed = 77;
    return r;
  }
  int Calls(const std::string& what) const { return static_cast<int>(host.Lines(what).size()); }
};

TEST_F(NetSync, APhaseNoticeEqualToTheStateRunsNoStepAndPhase3Turn0EndsTheGame) {
  host.calls.clear();
  OnPhaseChange(2u | (PHASE_ACTION << 16) | (3u << 24), 0);
  EXPECT_EQ(Calls("NotifyNationChangedAll"), 0);
  OnPhaseChange(2u | (PHASE_END << 16) | (3u << 24), 0);
  EXPECT_EQ(+GetGameState()->phase, PHASE_END);
  EXPECT_EQ(Calls("NotifyNationChangedAll"), 1);
  EXPECT_EQ(IsGameOver(), 0);
  OnPhaseChange(2u | (PHASE_REPLENISH << 16), 0);
  EXPECT_EQ(IsGameOver(), 1);
}

TEST_F(NetSync, AProductionOfThisMachinesNationIsNotMadeTwice) {
  PlaceSite(1, SITETYPE_CAPITAL, 1, 5, 5).capacity = 4;
  PlaceSite(2, SITETYPE_CAPITAL, 2, 8, 8).capacity = 4;
  GetNationRecord(2)->funds = GetNationRecord(1)->funds = 100000;
  const int before = CountNationParties(1);
  OnProduction(1, 1, T_TANK);
  EXPECT_EQ(CountNationParties(1), before) << "nation 1 is played here: it made the party itself";
  const int others = CountNationParties(2);
  OnProduction(2, 2, T_TANK);
  EXPECT_EQ(CountNationParties(2), others + 1);
}

// A nation's turn ends with one fuel use (its aircraft aloft lose fuel, its parties' acted marks
// clear) after its production on every machine: on the one that played it by its own advance, on
// the others when the next nation's phase arrives; the start of the production phase uses none.
TEST_F(NetSync, EveryMachineUsesANationsFuelOnceAfterItsProduction) {
  struct Case {
    const char* machine;
    u16 phase;      // nation 2's phase here
    u32 notice;     // a phase notice received, or 0 for the person here ending the phase
    bool used;
  };
  const Case cases[] = {
      {"another guest, production begins", PHASE_ACTION, 2u | (PHASE_END << 16) | (3u << 24), false},
      {"another guest, the next nation begins", PHASE_END, 3u | (PHASE_MISSILE << 16) | (3u << 24), true},
      {"another guest, the host relays the end", PHASE_END, 2u | (PHASE_OVER << 16) | (3u << 24), true},
      {"the guest playing it ends its action", PHASE_ACTION, 0, false},
      {"the guest playing it ends production", PHASE_END, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    BuildWorld();
    SetLocalNetPlayer(c.notice ? 2 : 1, c.notice ? 2 : 1);
    Unit(201, T_FIGHTER, 30, 30);
    GetPartyTable()[200].status |= PARTYST_ACTED;
    const u16 fuel = GetPartyTable()[201].fuel;
    GetGameState()->phase = c.phase;
    if (c.notice)
      OnPhaseChange(c.notice, 0);
    else
      EndActionPhase();
    EXPECT_EQ(GetPartyTable()[201].fuel < fuel, c.used);
    EXPECT_EQ((GetPartyTable()[200].status & PARTYST_ACTED) == 0, c.used);
  }
}

// The person here ends its action phase and at once its production, before the host's notices of
// that production phase arrive: they neither put the game here back into it nor play it again.
TEST_F(NetSync, AGuestThatWentOnTakesNoNoticeOfAPhaseItEndedItself) {
  InstallNetSync();
  SetLocalNetPlayer(1, 1);
  EndActionPhase();  // reports 2, 6
  ASSERT_EQ(+GetGameState()->phase, PHASE_END);
  EndActionPhase();  // reports 2, 7; the game here goes on with the next nation
  const GameStateRecord after = *GetGameState();
  ASSERT_NE(after.nation, 2);
  host.calls.clear();
  for (u16 phase : {PHASE_END, PHASE_END, PHASE_OVER}) OnPhaseChange(2u | (u32{phase} << 16) | (3u << 24), 0);
  EXPECT_EQ(+GetGameState()->nation, after.nation);
  EXPECT_EQ(+GetGameState()->phase, after.phase);
  EXPECT_EQ(Calls("NotifyNationChangedAll"), 0);
  // The host's next phase is taken.
  OnPhaseChange(3u | (PHASE_MISSILE << 16) | (3u << 24), 0);
  EXPECT_EQ(+GetGameState()->nation, 3);
  EXPECT_EQ(+GetGameState()->phase, PHASE_MISSILE);
  SetTurnNetwork(nullptr);
}

// A forged request: another slot's nation, the wrong phase, an attack on a cell that is not a
// candidate or holds no party. Nothing is applied and every one is counted as refused.
TEST_F(NetSync, TheHostRefusesRequestsAGuestMayNotMake) {
  PlaceSite(2, SITETYPE_CAPITAL, 2, 8, 8).capacity = 4;
  GetNationRecord(2)->funds = 100000;
  const std::vector<u8> before = SnapshotTables();
  const u32 refused = GetRefusedRequestCount();
  OnActionRecord2(Attack(200, 2, 20, 10, 23, 10), 2);      // slot 2 does not play nation 2
  OnActionRecord2(Attack(0, 1, 23, 10, 20, 10), 1);        // nation 1 is the host's
  OnProduction2(2, 2, T_TANK, 1);                          // not in the production phase
  OnTurnMessage(1u | (PHASE_END << 16), 1);                // nation 1 does not hold the turn
  OnActionRecord2(Attack(200, 2, 20, 10, 40, 40), 1);      // far out of reach: no candidate
  OnActionRecord2(Attack(200, 2, 20, 10, 50, 50), 1);      // an empty cell: no party to attack
  OnActionRecord2(Attack(200, 2, 20, 10, 26, 10), 1);      // a site without a party
  EXPECT_EQ(GetRefusedRequestCount(), refused + 7);
  EXPECT_TRUE(TablesMatch(before));
  EXPECT_EQ(IsStrictReplay(), 0);
}

// A player's choice in the set-up gives the nation its player, but not the war funds the record
// names: every machine keeps those of the map, so a guest cannot name its own.
TEST_F(NetSync, AChoiceTakesTheNationButNotTheFundsItNames) {
  GetNationRecord(2)->funds = 5000;
  NetGameSetting setting{};
  setting.player[1].slot = 1;
  setting.player[1].nation = 2;
  setting.player[1].funds = 0x7FFFFFFF;
  ApplyPlayerSettings(setting);
  EXPECT_EQ(+GetNationRecord(2)->controller, NATION_CTRL_NETWORK + 1);
  EXPECT_EQ(GetNationRecord(2)->funds, 5000u);
}

// A guest's purchase is taken only as its production dialog would take it: a unit type the site
// produces for the nation, within the war funds, the party limit and the site's stock. A refused
// one makes nothing and pays nothing.
TEST_F(NetSync, TheHostRefusesAPurchaseTheGuestsDialogWouldNotMake) {
  constexpr u16 kSite = 2, kPrice = 6000;
  struct Case {
    const char* what;
    u16 weapon;
    std::function<void()> arrange;
    bool taken;
  };
  const Case cases[] = {
      {"a purchase within the funds", T_TANK, [] {}, true},
      {"no money", T_TANK, [] { GetNationRecord(2)->funds = kPrice - 1; }, false},
      {"an aircraft at a capital", T_FIGHTER, [] {}, false},
      {"a type of another country", T_TANK, [] { GetWeaponTable()[T_TANK].countries = 1u << 5; }, false},
      {"a type nobody produces", T_TANK, [] { GetWeaponTable()[T_TANK].production = 0; }, false},
      {"the party limit reached",
       T_TANK,
       [] {
         for (u16 p = 201; p < 2 * PARTIES_PER_NATION; ++p) GetPartyTable()[p].weapon = T_ARTILLERY;
       },
       false},
      {"the site's stock full",
       T_TANK,
       [] {
         GetSiteTable()[kSite].capacity = 1;
         GetSiteTable()[kSite].stock[0] = 201;
         PlaceParty(201, T_TANK, 8, 8).status = PARTYST_STOWED;
       },
       false},
      {"a site of the host's nation", T_TANK, [] { GetSiteTable()[kSite].owner = 1; }, false},
      {"a destroyed site", T_TANK, [] { GetSiteTable()[kSite].durability = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildWorld();
    GetGameState()->phase = PHASE_END;
    PlaceSite(kSite, SITETYPE_CAPITAL, 2, 8, 8).capacity = 4;
    for (const u16 t : {T_TANK, T_FIGHTER}) {
      WeaponRecord& w = GetWeaponTable()[t];
      w.cost = kPrice / 10;
      w.countries = 1u << GetNationRecord(2)->country;
      w.production = PRODUCTION_PRODUCIBLE;
    }
    GetNationRecord(2)->funds = kPrice;
    c.arrange();
    const std::vector<u8> before = SnapshotTables();
    const int parties = CountNationParties(2);
    const u32 refused = GetRefusedRequestCount();
    OnProduction2(2, kSite, c.weapon, 1);
    EXPECT_EQ(GetRefusedRequestCount(), refused + (c.taken ? 0 : 1));
    if (c.taken) {
      EXPECT_EQ(CountNationParties(2), parties + 1);
      EXPECT_EQ(GetNationRecord(2)->funds, 0u);
    } else {
      EXPECT_TRUE(TablesMatch(before));
    }
  }
}

// The guest's report of its phase end moves the host on: to its production after the action
// phase, and to the next nation, with the host's loop asked to go on, after production. An action
// phase with nothing deployed the host's loop has passed already: its end moves nothing, so the
// guest's production is not skipped.
TEST_F(NetSync, TheHostTakesTheGuestsPhaseEndAndGoesOn) {
  struct Case {
    u16 phase, reported, nation, next;
    std::size_t advances;
  };
  for (const Case c : {Case{PHASE_ACTION, PHASE_END, 2, PHASE_END, 0}, Case{PHASE_END, PHASE_OVER, 1, PHASE_MISSILE, 1},
                       Case{PHASE_END, PHASE_END, 2, PHASE_END, 0}}) {
    SCOPED_TRACE(c.reported);
    BuildWorld();
    GetGameState()->phase = c.phase;
    host.calls.clear();
    const u32 refused = GetRefusedRequestCount();
    OnTurnMessage(2u | (u32{c.reported} << 16), 1);
    EXPECT_EQ(GetRefusedRequestCount(), refused);
    EXPECT_EQ(+GetGameState()->nation, c.nation);
    EXPECT_EQ(+GetGameState()->phase, c.next);
    EXPECT_EQ(host.Lines("RequestPhaseAdvance").size(), c.advances);
  }
}

// The missiles in flight of the guest's nation fly in its missile phase by the host's computer
// player, as a computer nation's orders do; in the action phase the host waits for the person.
TEST_F(NetSync, TheHostFliesAPersonsMissilesInItsMissilePhase) {
  struct SteppingPlayer : ComputerPlayer {
    SteppingPlayer() { SetComputerPlayer(this); }
    ~SteppingPlayer() override { SetComputerPlayer(nullptr); }
    int StartThinkTurn(MoveGridCell*, u8*) override { return 1; }
    i16 GoThink() override { return static_cast<i16>(++steps); }
    void GoThinkProduction() override {}
    int steps = 0;
  };
  for (const u16 phase : {PHASE_MISSILE, PHASE_ACTION}) {
    SCOPED_TRACE(phase);
    SteppingPlayer player;
    GetGameState()->phase = phase;
    SetThinkingFlag(1);
    SetPhase0Flag(phase == PHASE_MISSILE ? 1 : 0);
    AfterNetworkEvent();
    EXPECT_EQ(player.steps, phase == PHASE_MISSILE ? 1 : 0);
    SetThinkingFlag(0);
  }
}

// With fog of war the host sees with its own nation; the guest's attack is judged by what the
// guest's nation sees, so an enemy it sees next to it is attacked and one it does not see is not.
TEST_F(NetSync, TheHostJudgesAGuestsAttackByWhatTheGuestsNationSees) {
  struct Case {
    u16 seenBy;  // detection bits of the target's cell
    bool taken;
  };
  for (const Case c : {Case{0x2, true}, Case{0x1, false}}) {
    SCOPED_TRACE(c.seenBy);
    BuildWorld();
    FogOn();
    GetGameState()->viewNation = 1;
    Unit(2, T_TANK, 21, 10);
    for (u16& d : GetMapCell(21, 10)->detect) d = c.seenBy;
    for (u16& d : GetMapCell(20, 10)->detect) d = 0x2;
    const u32 refused = GetRefusedRequestCount();
    const u16 strength = GetPartyTable()[2].strength;
    OnActionRecord2(Attack(200, 2, 20, 10, 21, 10), 1);
    EXPECT_EQ(GetRefusedRequestCount(), refused + (c.taken ? 0 : 1));
    EXPECT_EQ(GetPartyTable()[2].strength < strength, c.taken);
  }
}

// Nation 2's end of turn on each machine of a game, as the notices reach it: the aircraft aloft
// use their fuel once, and what the nation bought in its production phase ends the turn as it
// does on the machine that played it, so every machine holds the same tables afterwards. Nation 2
// is a person at slot 1 (who ends both phases there), or the host's computer.
TEST_F(NetSync, ANationsTurnEndUsesItsFuelOnceAndLeavesTheSameTablesEverywhere) {
  NetSessionManager session;  // not connected: what it would send goes nowhere
  InstallNetSync();
  constexpr u16 kSite = 2, kFighter = 201;
  const u32 after6 = 2u | (PHASE_END << 16) | (3u << 24), after7 = 2u | (PHASE_OVER << 16) | (3u << 24);
  const u32 nextTurn = 1u | (PHASE_MISSILE << 16) | (4u << 24);
  auto buy = [] { ASSERT_NE(CreateProducedParty(2, kSite, T_TANK), NO_INDEX); };
  struct Machine {
    const char* name;
    u16 slot;
    bool computer;  // nation 2 is the host's computer
    std::function<void()> play;
  };
  const std::vector<Machine> machines = {
      {"the guest that plays it", 1, false,
       [&] {
         EndActionPhase();
         OnPhaseChange(after6, 0);  // the host's relay of its own report
         buy();
         EndActionPhase();
         OnPhaseChange(after7, 0);
         OnPhaseChange(nextTurn, 0);
       }},
      {"the host", 0, false,
       [&] {
         OnTurnMessage(2u | (PHASE_END << 16), 1);
         OnProduction2(2, kSite, T_TANK, 1);
         OnTurnMessage(2u | (PHASE_OVER << 16), 1);
       }},
      {"another guest", 2, false,
       [&] {
         OnPhaseChange(after6, 0);
         OnProduction(2, kSite, T_TANK);
         OnPhaseChange(after7, 0);
         OnPhaseChange(nextTurn, 0);
       }},
      {"the host playing its computer", 0, true,
       [&] {
         NetEndPhaseA();
         buy();
         NetEndPhaseA();
       }},
      {"a guest of the computer's turn", 1, true,
       [&] {
         OnPhaseChange(after6, 0);
         OnProduction(2, kSite, T_TANK);
         OnPhaseChange(nextTurn, 0);
       }},
  };
  auto build = [&](const Machine& m) {
    BuildWorld();
    ResetNetSyncState();  // each machine starts with no phase end of its own reported
    SetLocalNetPlayer(m.slot, m.slot);
    if (m.computer) GetNationRecord(2)->controller = NATION_CTRL_COMPUTER;
    PlaceSite(kSite, SITETYPE_CAPITAL, 2, 8, 8).capacity = 4;
    WeaponRecord& tank = GetWeaponTable()[T_TANK];  // on the capital's list, as a map has it
    tank.countries = 1u << GetNationRecord(2)->country;
    tank.production = PRODUCTION_PRODUCIBLE;
    tank.cost = 600;
    GetNationRecord(2)->funds = 100000;
    Unit(kFighter, T_FIGHTER, 30, 30);
    GetGameState()->turnLimit = 20;
  };
  build(machines[0]);
  ConsumeFuel();
  const u16 once = GetPartyTable()[kFighter].fuel;  // what one turn's end leaves
  ASSERT_LT(once, 60);
  std::uint64_t tables[2] = {};
  for (const Machine& m : machines) {
    SCOPED_TRACE(m.name);
    build(m);
    m.play();
    EXPECT_EQ(+GetGameState()->nation, 1);
    EXPECT_EQ(+GetGameState()->turn, 4);
    EXPECT_EQ(+GetPartyTable()[kFighter].fuel, once);
    std::uint64_t& same = tables[m.computer];
    if (!same) same = HashGameTables();
    EXPECT_EQ(HashGameTables(), same);
  }
  SetTurnNetwork(nullptr);
}

// The turn alert takes the waiting messages while it chimes (or waits to be activated), and so do
// the income notice and the replenishment question: the host's notices of the phases after the
// guest's turn start wait until that has run whole, so its income, which comes after the alert,
// is not lost, and the phases still follow one by one.
TEST_F(NetSync, NoticesThatComeDuringAGuestsTurnStartWaitForIt) {
  struct ChimingHost : RecordingHost {
    std::function<void()> whileChiming;
    int PlayChime(u32& counter) override {
      if (auto f = std::exchange(whileChiming, nullptr)) f();
      return RecordingHost::PlayChime(counter);
    }
  };
  {
    ChimingHost chiming;
    chiming.chimeCount = 1;
    SetLocalNetPlayer(1, 1);
    PlaceSite(2, SITETYPE_CAPITAL, 2, 8, 8);
    GetGameState()->phase = PHASE_MISSILE;
    const u32 funds = GetNationRecord(2)->funds;
    const u32 income = SiteIncome(2);
    ASSERT_GT(income, 0u);
    chiming.whileChiming = [] {
      for (u32 phase : {PHASE_SUPPLY, PHASE_REPLENISH, PHASE_IDLE, PHASE_ACTION})
        OnPhaseChange(2u | (phase << 16) | (3u << 24), 0);
    };
    OnPhaseChange(2u | (PHASE_TURNSTART << 16) | (3u << 24), 0);
    EXPECT_EQ(chiming.Lines("PlayChime").size(), 1u);
    EXPECT_EQ(GetNationRecord(2)->funds, funds + income);
    EXPECT_EQ(+GetGameState()->phase, PHASE_ACTION);
    EXPECT_EQ(chiming.Lines("NotifyNationChangedAll").size(), 5u);
  }
  SetGameHost(&host);
}

// The host's person attacks with the weapon it chose in the dialog, while the slot its computer
// chose last is another: the action that goes to the guests carries the person's slot, so a guest
// replaying it fights the same battle and ends with the same tables.
TEST_F(NetSync, APersonsAttackReplaysOnAGuestWithTheWeaponThePersonChose) {
  struct SendingHost : RecordingHost {
    void SyncEndOfAction() override { sent.push_back(RecordFromState()); }
    std::vector<NetActionRecord> sent;
  } acting;
  GetGameState()->nation = 1;
  Unit(0, T_ARTILLERY, 23, 10);  // slot 0 of range 3, slot 1 of range 1
  Unit(201, T_TANK, 24, 10);
  const std::vector<u8> before = SnapshotTables();
  SetGameHost(&acting);
  SetChosenTarget(0);  // what the computer here chose last
  acting.weaponChoices = {1};
  person.Click(23, 10);
  ASSERT_EQ(person.Press(CMDBTN_ATTACK), 1);
  person.Click(24, 10);
  SetGameHost(&host);
  ASSERT_EQ(acting.sent.size(), 1u);
  ASSERT_EQ(+GetPartyTable()[0].ammo[1], 4) << "the person fought with slot 1";
  const std::uint64_t fought = HashGameTables();

  RestoreTables(before);
  SetLocalNetPlayer(1, 1);  // a guest, which plays nation 2
  SetChosenTarget(0);
  OnActionRecord(acting.sent[0]);
  EXPECT_EQ(+GetPartyTable()[0].ammo[1], 4);
  EXPECT_EQ(+GetPartyTable()[0].ammo[0], 5);
  EXPECT_EQ(HashGameTables(), fought);
}

// A guest's battle scene of the host's attack takes the messages while it plays. The host's next
// attack and its phase notice, come meanwhile, wait until this attack has been fought whole, so
// the guest ends with the tables of the two attacks fought one after the other.
TEST_F(NetSync, MessagesThatComeDuringAReplayedBattleWaitForIt) {
  struct ScenePlayingHost : RecordingHost {
    void ShowRealFight(const BattleForecastRecord& b) override {
      RecordingHost::ShowRealFight(b);
      if (const std::function<void()> now = std::exchange(meanwhile, nullptr)) now();
    }
    std::function<void()> meanwhile;
  } scenes;
  scenes.options[OPT_REALFIGHT] = scenes.options[OPT_OTHER_REALFIGHT] = 1;
  SetGameHost(&scenes);
  SetLocalNetPlayer(1, 1);  // a guest, which plays nation 2
  GetGameState()->nation = 1;
  Unit(0, T_TANK, 21, 10);
  Unit(2, T_ARTILLERY, 22, 10);
  NetActionRecord first = Attack(0, 1, 21, 10, 20, 10), second = Attack(2, 1, 22, 10, 20, 10);
  second.battleSeed = 991;
  const u32 production = 1u | (PHASE_END << 16) | (3u << 24);
  const std::vector<u8> before = SnapshotTables();

  OnActionRecord(first);
  OnActionRecord(second);
  OnPhaseChange(production, 0);
  const std::uint64_t oneAfterTheOther = HashGameTables();
  ASSERT_EQ(scenes.Lines("ShowRealFight").size(), 2u);

  RestoreTables(before);
  scenes.meanwhile = [&] {
    OnActionRecord(second);
    OnPhaseChange(production, 0);
    EXPECT_EQ(+GetGameState()->phase, PHASE_ACTION) << "the notice waits for the battle";
  };
  OnActionRecord(first);
  EXPECT_EQ(+GetGameState()->phase, PHASE_END);
  EXPECT_EQ(HashGameTables(), oneAfterTheOther);
  SetGameHost(&host);
}

TEST_F(NetSync, APersonsActionTravelsAsTheOrderItStandsFor) {
  NetActionRecord r = Attack(200, 2, 20, 10, 23, 10);
  r.moveState = 0x0100;  // slot 1
  r.endX = 22;
  OrderRecord o;
  ASSERT_TRUE(BuildOrderRecord(r, o));
  EXPECT_EQ(o.action, ORDER_BATTLE);
  EXPECT_EQ(o.moveFirst, 1) << "the party ends elsewhere than it stands";
  EXPECT_EQ(o.weaponSlot, 1);
  EXPECT_EQ(o.seed, 77u);
  r.actionMode = ACTION_MODE_REARM;
  EXPECT_FALSE(BuildOrderRecord(r, o)) << "no order carries a rearm";
}

}  // namespace
