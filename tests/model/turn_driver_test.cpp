/*
 * Drives the turn machine through phases, nations and turns and checks who may hold it up.
 * RunPhaseStepEx does the current phase's work and returns 1 when the phase is done or 0 when it
 * must wait; AdvancePhase moves on to the next phase, nation or turn, and RunPhaseLoop joins the
 * two. EndActionPhase is the way a person lets the game go on. Test doubles for the host, the
 * computer player and the network record the calls. The thinking flag, auto-play, network slot and
 * off-line mode are put back in TearDown, so a test may change them freely.
 */
#include "model/turn_driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/message_pump.h"
#include "model/net_mode.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/turn_network.h"
#include "win/clock.h"
#include "win/user.h"

namespace {

constexpr u16 TANK = 1;

// A computer player that always has something to think about.
class ThinkingPlayer : public ComputerPlayer {
 public:
  // Installed for as long as the object lives and removed by the destructor, so a local variable
  // in a test is enough and the driver is not left with a dead pointer.
  ThinkingPlayer() { SetComputerPlayer(this); }
  ~ThinkingPlayer() override { SetComputerPlayer(nullptr); }
  // The answer 1 says that there is thinking to do, which keeps an action step waiting. With the
  // null player a computer nation's action phase passes at once.
  int StartThinkTurn(MoveGridCell*, u8*) override {
    ++starts;
    return 1;
  }
  i16 GoThink() override { return 0; }
  void GoThinkProduction() override { ++productions; }
  int starts = 0;
  int productions = 0;
};

// Turns reports into text that a test can compare: "phase nation phase turn" from SendPhaseChange
// and "state nation phase" from SendTurnState. Like the player above, it is installed while it
// lives.
class RecordingNetwork : public TurnNetwork {
 public:
  RecordingNetwork() { SetTurnNetwork(this); }
  ~RecordingNetwork() override { SetTurnNetwork(nullptr); }
  int SendPhaseChange(u16 nation, u16 phase, u16 turn) override {
    sent.push_back("phase " + std::to_string(nation) + " " + std::to_string(phase) + " " + std::to_string(turn));
    return 1;
  }
  int SendTurnState(u16 nation, u16 phase) override {
    sent.push_back("state " + std::to_string(nation) + " " + std::to_string(phase));
    return 1;
  }
  // A test sets busy to 1 to hold the host back.
  int IsAnyPeerBusy() override { return busy; }
  std::vector<std::string> sent;
  int busy = 0;
};

// Starts a test on turn 2 of 10 with the game running and nation 1 at its first phase. No nation
// is in play yet; a test adds those it needs with SetNation.
class TurnDriver : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    G().turnLimit = 10;
    G().turn = 2;
    G().nation = 1;
    G().phase = PHASE_TURNSTART;
    G().started = 1;
  }
  void TearDown() override {
    SetThinkingFlag(0);
    ClearAutoPlay();
    SetOfflineGame(1);
    SetLocalNetPlayer(255, 255);
    GameTablesTest::TearDown();
  }

  static GameStateRecord& G() { return *GetGameState(); }
  // Nations count from 1, the table from 0.
  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }
  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  // Jumps straight to a nation and phase, without the work that AdvancePhase would do on the way.
  void At(u16 nation, u16 phase) {
    G().nation = nation;
    G().phase = phase;
  }
};

TEST_F(TurnDriver, NationsInPlayTakeTheirTurnsAndTheLastEndsTheRound) {
  // Nations 2 and 4 stay out of play, so the end of nation 1 leads to nation 3.
  for (u16 n : {1, 3, 5}) SetNation(n, NATION_CTRL_COMPUTER, u16(1 << (n - 1)));
  At(1, PHASE_END);
  EXPECT_EQ(AdvancePhase(), ADVANCE_NEXT_NATION);
  // The tens digit is the nation and the units digit the phase: 30 is nation 3 in phase 0. Later
  // checks use the same form, some with the turn as the hundreds.
  EXPECT_EQ(G().nation * 10 + G().phase, 30);
  EXPECT_EQ(AdvancePhase(), ADVANCE_NEXT_PHASE);
  EXPECT_EQ(+G().phase, PHASE_TURNSTART);
  At(5, PHASE_END);
  EXPECT_EQ(AdvancePhase(), ADVANCE_NEXT_TURN);
  EXPECT_EQ(G().nation * 10 + G().phase, 10);
  EXPECT_EQ(+G().turn, 3);
  // One line for each of the three advances. The first number is 1 where the nation changed, the
  // second where the turn did.
  EXPECT_EQ(host.Lines("NotifyNationChangedAll"),
            (std::vector<std::string>{"NotifyNationChangedAll(1, 0)", "NotifyNationChangedAll(0, 0)",
                                      "NotifyNationChangedAll(1, 1)"}));
  EXPECT_EQ(host.Lines("ShowToolWindows").size(), 2u) << "the palettes hide for computer nations";
}

TEST_F(TurnDriver, AtTheTurnLimitTheGameEndsAndTheTurnStays) {
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  G().turn = G().turnLimit;
  At(1, PHASE_END);
  // Set so that the check below can show that the end of the game clears it.
  SetThinkingFlag(1);
  EXPECT_EQ(AdvancePhase(), ADVANCE_NEXT_TURN);
  EXPECT_EQ(+G().turn, 10);
  EXPECT_EQ(host.Lines("RequestGameOver").size(), 1u);
  EXPECT_EQ(GetThinkingFlag(), 0u);
  EXPECT_EQ(RunPhaseStepEx(), 0) << "nothing runs once the game is over";
}

TEST_F(TurnDriver, WithNoNationInPlayTheGameStillEndsAtItsTurnLimit) {
  // With nobody in play no step waits for anyone, so the loop must come to its end by itself, from
  // turn 1 up to the limit of 10.
  G().turn = 1;
  RunPhaseLoop();
  EXPECT_EQ(IsGameOver(), 1);
  EXPECT_EQ(+G().turn, 10);
}

TEST_F(TurnDriver, ADecidedGameStopsInPhaseOver) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);  // the user, who has no party left: a defeat
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  // Slot 200 is the first of nation 2, so nation 1 alone has no party.
  PlaceParty(200, TANK, 5, 5);
  At(1, PHASE_END);
  EXPECT_EQ(AdvancePhase(), ADVANCE_GAME_DECIDED);
  EXPECT_EQ(+G().phase, PHASE_OVER);
  // The game is decided before the turn passes on; otherwise nation 2 would be current by now.
  EXPECT_EQ(+G().nation, 1);
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_DEFEAT);
}

TEST_F(TurnDriver, WhoWaitsInTheActionAndProductionPhases) {
  struct Case {
    const char* what;
    u16 controller;
    u16 status;  // of the nation's one party; 65535 for none
    u16 phase;
    u16 production;
    int result;
  };
  // 1 means the phase is over, 0 that somebody must act first. A person is waited for only with a
  // deployed party, whether at this machine or another, and the production phase only counts when
  // the scenario has one.
  const Case cases[] = {
      {"a person with no party", NATION_CTRL_HUMAN, NO_INDEX, PHASE_ACTION, 0, 1},
      {"a person with undeployed parties only", NATION_CTRL_HUMAN, PARTYST_UNDEPLOYED, PHASE_ACTION, 0, 1},
      {"a person with a deployed party", NATION_CTRL_SECOND_HUMAN, 0, PHASE_ACTION, 0, 0},
      {"a person at another machine", NATION_CTRL_NETWORK, 0, PHASE_ACTION, 0, 0},
      {"a computer nation with the null player", NATION_CTRL_COMPUTER, 0, PHASE_ACTION, 0, 1},
      {"no production phase", NATION_CTRL_HUMAN, 0, PHASE_END, 0, 1},
      {"a person produces", NATION_CTRL_HUMAN, 0, PHASE_END, 1, 0},
      {"the computer produces", NATION_CTRL_COMPUTER, 0, PHASE_END, 1, 1},
      {"a nation out of play", NATION_CTRL_NOT_AT_WAR, 0, PHASE_ACTION, 0, 1},
  };
  for (const Case& c : cases) {
    SetNation(1, c.controller, 0x1);
    if (c.status == NO_INDEX) {
      GetPartyTable()[0].weapon = NO_INDEX;
    } else {
      PlaceParty(0, TANK, 3, 3).status = c.status;
    }
    At(1, c.phase);
    G().productionPhase = c.production;
    EXPECT_EQ(RunPhaseStepEx(), c.result) << c.what;
  }
}

TEST_F(TurnDriver, TheComputerPlayerHoldsTheTurnWhileItThinks) {
  ThinkingPlayer player;
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  SetNation(2, NATION_CTRL_HUMAN, 0x2);
  PlaceParty(0, TANK, 3, 3);
  PlaceParty(200, TANK, 4, 4);
  At(1, PHASE_ACTION);
  // The player has something to think about, so the step waits, blocks the user's input and opens
  // one acting window.
  EXPECT_EQ(RunPhaseStepEx(), 0);
  EXPECT_EQ(IsInputBlocked(), 1);
  EXPECT_EQ(host.Lines("OpenActingWindow").size(), 1u);

  At(2, PHASE_ACTION);
  EXPECT_EQ(RunPhaseStepEx(), 0);
  EXPECT_EQ(GetThinkingFlag(), 0u) << "a person plays without auto-play";
  // With auto-play on, the computer player also thinks for the person. In the production phase it
  // buys for them, and that step ends at once instead of waiting.
  ToggleAutoPlay();
  EXPECT_EQ(RunPhaseStepEx(), 0);
  EXPECT_EQ(GetThinkingFlag(), 1u);
  G().productionPhase = 1;
  At(2, PHASE_END);
  EXPECT_EQ(RunPhaseStepEx(), 1);
  EXPECT_EQ(player.productions, 1);
}

TEST_F(TurnDriver, MissilePhaseWaitsOnlyForMissilesInFlightThatHaveNotActed) {
  ThinkingPlayer player;
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  At(1, PHASE_MISSILE);
  PlaceParty(0, TANK, 3, 3);
  EXPECT_EQ(RunPhaseStepEx(), 1);
  // This flag is what makes the phase regard the party as a missile in flight. With PARTYST_ACTED
  // set there is still nothing to wait for; once the status is cleared, the step waits.
  P(0).flags = PARTYFL_AUTO;
  P(0).status = PARTYST_ACTED;
  EXPECT_EQ(RunPhaseStepEx(), 1);
  P(0).status = 0;
  EXPECT_EQ(RunPhaseStepEx(), 0);
  EXPECT_EQ(GetPhase0Flag(), 1u);
  EXPECT_EQ(GetThinkingFlag(), 1u);
  // The player was started in all three steps and said 1 each time, so it was the missile check
  // and not its answer that decided whether to wait.
  EXPECT_EQ(player.starts, 3);
}

TEST_F(TurnDriver, TheLoopRunsUntilAPersonPlaysAndGoesOnWhenThePhaseEnds) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  PlaceParty(0, TANK, 3, 3);
  PlaceParty(200, TANK, 9, 9);
  PlaceSite(0, SITETYPE_CAPITAL, 2, 9, 9);
  N(2).funds = 1000;
  // EndActionPhase asks the host for the loop to go on and does not run it itself. This hook
  // answers the request at once, so a whole round passes inside the one call below.
  host.onPhaseAdvance = [] { RunPhaseLoop(); };
  RunPhaseLoop();
  // Nation 1 in phase 5, the action phase: the earlier phases needed nobody.
  EXPECT_EQ(G().nation * 10 + G().phase, 15);

  EndActionPhase();
  // Turn 3, nation 1, phase 5. Nation 2's complete turn has run in between, and its funds have
  // grown by 500.
  EXPECT_EQ(G().turn * 100 + G().nation * 10 + G().phase, 315);
  EXPECT_EQ(+N(2).funds, 1500u);
  EXPECT_EQ(host.Lines("PliceDialog"),
            (std::vector<std::string>{"PliceDialog(1)", "PliceDialog(2)", "PliceDialog(1)"}));

  // From here on a request is recorded but not followed, so the state right after each
  // EndActionPhase can be read.
  host.onPhaseAdvance = nullptr;
  const size_t advances = host.Lines("RequestPhaseAdvance").size();
  At(1, PHASE_SUPPLY);
  EndActionPhase();
  SetNation(2, NATION_CTRL_HUMAN, 0x2);
  At(2, PHASE_END);
  EndActionPhase();
  EXPECT_EQ(G().nation * 10 + G().phase, 10) << "a person's production phase ends too";
  At(1, PHASE_ACTION);
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  EndActionPhase();
  EXPECT_EQ(+G().phase, PHASE_ACTION);
  // Of the three calls one made a request, the one in nation 2's production phase. The supply
  // phase and the computer nation's action phase are not ended this way.
  EXPECT_EQ(host.Lines("RequestPhaseAdvance").size(), advances + 1) << "only phases 5 and 6 of a person here end";
}

TEST_F(TurnDriver, ThePhaseLoopTakesWaitingMessagesFirstAndLeavesQuitToTheLoopOutside) {
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  // Static, because the lambda below captures nothing and can still reach it. It is cleared first,
  // as its contents outlive the test body when the test is repeated.
  static std::vector<UINT> offered;
  offered.clear();
  SetMessageTranslator([](MSG& m) {
    offered.push_back(m.message);
    return 1;
  });
  PostMessage(nullptr, WM_USER + 5, 0, 0);
  PostQuitMessage(3);
  At(1, PHASE_IDLE);
  RunPhaseLoop();
  SetMessageTranslator(nullptr);
  EXPECT_EQ(offered, std::vector<UINT>{WM_USER + 5}) << "the frame's accelerators see it first";
  EXPECT_EQ(+G().phase, PHASE_IDLE) << "no step ran";
  MSG m;
  // The quit message can still be fetched, with its exit code 3, which the loop outside needs in
  // order to end.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(TurnDriver, TurnStartCentresTheMapOnTheCapital) {
  struct Case {
    int centringOff;
    bool capital;
    const char* scroll;  // null: no scroll
  };
  // The capital site at (6, 7) has priority; without one the map goes to the position stored in
  // the nation's record, (20, 21). With centring off nothing scrolls, but the tool windows are
  // shown in all three cases.
  const Case cases[] = {
      {0, true, "ScrollCellIntoView(6, 7)"},
      {0, false, "ScrollCellIntoView(20, 21)"},
      {1, true, nullptr},
  };
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  N(1).capitalX = 20;
  N(1).capitalY = 21;
  for (const Case& c : cases) {
    host.calls.clear();
    host.centringOff = c.centringOff;
    if (c.capital) PlaceSite(0, SITETYPE_CAPITAL, 1, 6, 7);
    else GetSiteTable()[0].type = NO_INDEX;
    At(1, PHASE_TURNSTART);
    EXPECT_EQ(RunPhaseStepEx(), 1);
    const std::vector<std::string> scrolls = host.Lines("ScrollCellIntoView");
    EXPECT_EQ(scrolls, c.scroll ? std::vector<std::string>{c.scroll} : std::vector<std::string>{});
    EXPECT_EQ(host.Lines("ShowToolWindows"), std::vector<std::string>{"ShowToolWindows(1)"});
  }
}

TEST_F(TurnDriver, TheAlertWaitsForTheProgramToBeActivated) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  struct Case {
    const char* what;
    u16 turn;
    int inactive;
    int timerMade;
    u32 chimes;
    std::vector<std::string> lines;
  };
  // On turn 1 nothing happens, even with the program inactive. An active program just plays its 2
  // chimes; an inactive one starts the timer first and afterwards stops it and the flashing. If no
  // timer can be made, the alert ends there without a chime.
  const Case cases[] = {
      {"turn 1", 1, 1, 1, 2, {}},
      {"active: the chime plays out", 2, 0, 1, 2, {"PlayChime(0)", "PlayChime(1)"}},
      {"inactive: flashing and chimes until activated",
       2,
       3,
       1,
       2,
       {"SetTurnAlertTimer(1)", "PlayChime(0)", "PlayChime(1)", "SetTurnAlertTimer(0)", "StopFrameFlash()"}},
      {"no timer", 2, 4, 0, 2, {"SetTurnAlertTimer(1)"}},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    G().turn = c.turn;
    host.inactiveAnswers = c.inactive;
    host.alertTimerMade = c.timerMade;
    host.chimeCount = c.chimes;
    AlertPlayerTurn();
    EXPECT_EQ(host.Lines(), c.lines) << c.what;
    // The flag is down again on each of these paths, also the one that fails to get a timer.
    EXPECT_EQ(GetAlertFlag(), 0u) << c.what;
  }
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  host.calls.clear();
  AlertPlayerTurn();
  EXPECT_TRUE(host.calls.empty()) << "no alert for a computer nation";
}

TEST_F(TurnDriver, TheAlertSleepsWhileNothingHappens) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  // The clock starts at 1000, so the check below needs at least three waits of 500 ms. An alert
  // loop that spun without waiting would not move the time on that far.
  platform::VirtualClock clock(1000);
  platform::ScopedClock use(clock);
  host.inactiveAnswers = 5;
  AlertPlayerTurn();
  EXPECT_GE(clock.Milliseconds(), 1000u + 3 * 500) << "each idle pass waits for a message";
}

TEST_F(TurnDriver, NextPartySkipsWhatCannotActAndStaysInTheNationsSlots) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  PlaceParty(0, TANK, 1, 1);
  PlaceParty(1, TANK, 2, 2).status = PARTYST_ACTED;
  PlaceParty(2, TANK, 3, 3).status = PARTYST_ABOARD;
  PlaceParty(3, TANK, 4, 4);
  // Nation 2's first party. It could act, so a search that ran past nation 1's own slots would
  // choose it.
  PlaceParty(200, TANK, 5, 5);
  At(1, PHASE_ACTION);
  struct Case {
    u16 slots;
    std::set<u16> chosen;
  };
  const Case cases[] = {
      {200, {0, 3}},
      {250, {0, 3}},  // a count beyond the nation's slots
      {0, {0}},       // no count at all
  };
  for (const Case& c : cases) {
    N(1).partySlots = c.slots;
    std::set<u16> chosen;
    // Six calls go round the two candidates more than once, and the set gathers whatever was
    // chosen without depending on the order.
    for (int i = 0; i < 6; ++i) {
      SelectNextParty();
      chosen.insert(GetSelectedCell()->party);
    }
    EXPECT_EQ(chosen, c.chosen) << c.slots;
  }
  // With the last two candidates done, the search must end by itself, leave the selection empty
  // and not call the host.
  for (u16 p : {0, 3}) P(p).status = PARTYST_ACTED;
  ResetSelectionState();
  host.calls.clear();
  N(1).partySlots = 200;
  SelectNextParty();
  EXPECT_EQ(+GetSelectedCell()->party, NO_INDEX);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(TurnDriver, NextSiteIsOneThatCanProduceOrActNow) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  SiteRecord& full = PlaceSite(0, SITETYPE_CAPITAL, 1, 1, 1);
  // Fills the whole production stock, so the capital has no room for another product and the
  // production phase passes it over.
  for (u16 i = 0; i < full.capacity; ++i) full.stock[i] = static_cast<u16>(10 + i);
  PlaceSite(1, SITETYPE_PORT, 1, 2, 2);
  PlaceSite(2, SITETYPE_AIRPORT, 2, 3, 3);
  SiteRecord& base = PlaceSite(3, SITETYPE_MISSILE_BASE, 1, 4, 4);
  // One round in stock lets the base act in the action phase. The fortress is ruled out by its
  // fielded mark.
  base.stockAmmo[0] = 1;
  PlaceSite(4, SITETYPE_FORTRESS, 1, 5, 5).fielded = 1;
  struct Case {
    u16 phase;
    std::set<u16> cells;  // x of the chosen sites
  };
  // Each site's x is its number plus 1: 2 is the port, which has room to produce, and 4 the
  // missile base. The airport at 3 belongs to nation 2.
  const Case cases[] = {{PHASE_END, {2}}, {PHASE_ACTION, {4}}, {PHASE_SUPPLY, {}}};
  for (const Case& c : cases) {
    ResetSelectionState();
    At(1, c.phase);
    std::set<u16> cells;
    for (int i = 0; i < 3; ++i) {
      SelectNextSite();
      // Without a selection x means nothing, so it is read only when a cell is set and the supply
      // phase leaves the set empty.
      if (GetSelectedCell()->cell) cells.insert(GetSelectedCell()->x);
    }
    EXPECT_EQ(cells, c.cells) << c.phase;
  }
}

TEST_F(TurnDriver, NoStepWithoutAnOpenGame) {
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  host.gameOpen = 0;
  EXPECT_EQ(RunPhaseStepEx(), 0);
  host.gameOpen = 1;
  At(1, PHASE_IDLE);
  EXPECT_EQ(RunPhaseStepEx(), 1);
}

TEST_F(TurnDriver, ANetworkHostRunsOneStepAndReportsIt) {
  RecordingNetwork net;
  SetOfflineGame(0);
  SetLocalNetPlayer(0, 0);
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  At(1, PHASE_IDLE);
  SetAdvanceRequest();
  RunPhaseLoop();
  // The report names the phase that was run, 4, although the tables have already moved on to the
  // action phase, 5. EndActionPhase differs: on the host it reports the phase it has moved to.
  EXPECT_EQ(net.sent, std::vector<std::string>{"phase 1 4 2"});
  EXPECT_EQ(+G().phase, PHASE_ACTION);

  net.busy = 1;
  RunPhaseLoop();
  EXPECT_EQ(net.sent.size(), 1u) << "a busy peer holds the host";
  net.busy = 0;
  SetNation(1, NATION_CTRL_NETWORK + 1, 0x1);  // a person at another machine with a party
  PlaceParty(0, TANK, 3, 3);
  RunPhaseLoop();
  EXPECT_EQ(+G().phase, PHASE_ACTION) << "the step waits";
  // A step that waits leaves no advance request behind.
  EXPECT_EQ(GetAdvanceRequest(), 0u);

  SetLocalNetPlayer(1, 0);
  RunPhaseLoop();
  // The second report came from the waiting step before, so the client's loop has added none.
  EXPECT_EQ(net.sent.size(), 2u) << "a client runs no steps";
  EndActionPhase();  // the client's own person
  EXPECT_EQ(net.sent.back(), "state 1 6");
}

// A person ending a phase in a network game: the host reports the new phase and asks for its loop
// to go on (else it stops at the next nation's first phase); a client reports its own nation with
// the phase after the one it ended, 7 after production, though its advance moved to nation 2.
TEST_F(TurnDriver, APersonsPhaseEndIsReportedSoTheHostGoesOn) {
  struct Case {
    u32 slot;
    u16 phase;
    std::string sent;
    std::size_t advances;
  };
  const Case cases[] = {{0, PHASE_ACTION, "phase 1 6 2", 1},
                        {0, PHASE_END, "phase 2 0 2", 1},
                        {1, PHASE_ACTION, "state 1 6", 0},
                        {1, PHASE_END, "state 1 7", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // A new object for each case, so sent holds this case's report alone.
    RecordingNetwork net;
    host.calls.clear();
    SetOfflineGame(0);
    SetLocalNetPlayer(c.slot, 0);
    // The controller follows the slot, so in each case nation 1 belongs to the person at this
    // machine, whose phase EndActionPhase may end.
    SetNation(1, static_cast<u16>(NATION_CTRL_NETWORK + c.slot), 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    At(1, c.phase);
    EndActionPhase();
    EXPECT_EQ(net.sent, std::vector<std::string>{c.sent});
    EXPECT_EQ(host.Lines("RequestPhaseAdvance").size(), c.advances);
  }
}

// Production happens in network games too: the host produces for its computer nations and waits
// for the person at another machine to end the phase.
TEST_F(TurnDriver, ANetworkHostRunsTheProductionPhase) {
  RecordingNetwork net;
  ThinkingPlayer player;
  SetOfflineGame(0);
  SetLocalNetPlayer(0, 0);
  G().productionPhase = 1;
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  At(1, PHASE_END);
  // Calls the step by itself, without the loop, so nothing advances and the same phase can be
  // tried again with another controller.
  EXPECT_EQ(RunPhaseStep(PHASE_END), 1);
  EXPECT_EQ(player.productions, 1) << "the computer bought";
  SetNation(1, NATION_CTRL_NETWORK + 1, 0x1);
  EXPECT_EQ(RunPhaseStep(PHASE_END), 0) << "the person there produces and ends the phase";
  G().productionPhase = 0;
  EXPECT_EQ(RunPhaseStep(PHASE_END), 1) << "no production phase in this scenario";
  // Still 1: the computer bought neither for the person at the other machine nor in a scenario
  // without production.
  EXPECT_EQ(player.productions, 1);
}

TEST_F(TurnDriver, ANetworkHostTellsThePeersTheGameEndsAtTheTurnLimit) {
  RecordingNetwork net;
  SetOfflineGame(0);
  // Slot 1 makes this machine a client. The same call is repeated as slot 0, the host, to show
  // that the role alone makes the difference.
  SetLocalNetPlayer(1, 1);
  SetNation(1, NATION_CTRL_COMPUTER, 0x1);
  G().turn = G().turnLimit;
  AdvanceTurn();
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(IsGameOver(), 0) << "a client waits for the host";
  SetLocalNetPlayer(0, 0);
  AdvanceTurn();
  // The end goes out as an ordinary phase report, with 0 in the place of the turn number.
  EXPECT_EQ(net.sent, std::vector<std::string>{"phase 1 3 0"});
  EXPECT_EQ(IsGameOver(), 1);
}

}  // namespace
