// The turn and phase driver. In each turn the nations in play take their turns in order 1..9;
// a nation's turn runs phases 0..6 (records.h PHASE_), after the last phase its fuel is burnt and
// the victory conditions are judged, then the next nation follows, and after the last nation the
// next turn. A step runs the current phase of the current nation; the loop runs steps until one
// waits for the person, the computer player or a peer.
#pragma once

#include "model/messages.h"  // UM_ADVANCE_PHASE runs the phase loop
#include "model/records.h"

// Results of AdvancePhase.
enum : int {
  ADVANCE_NEXT_PHASE = 0,
  ADVANCE_NEXT_NATION = 1,
  ADVANCE_NEXT_TURN = 2,
  ADVANCE_GAME_DECIDED = 3,  // or the turn passed 100
};

// The current phase of the current nation: 1 when it is finished, 0 when it waits (and always 0
// without an open game, once the game is over, and in PHASE_OVER). A nation not in play passes.
int RunPhaseStepEx();
// The same for a given phase, as a network host runs it (its production phase included).
int RunPhaseStep(u16 phase);
// Moves to the next phase, nation or turn and tells the tool windows.
int AdvancePhase();
// The next nation in play after the current one; 1 when the order wrapped to a new round (also
// when no nation is in play).
int AdvanceNation();
// The next turn, or at the turn limit the end of the game; 1 when the turn is above 100.
int AdvanceTurn();
// Run on UM_ADVANCE_PHASE. Off-line: handles waiting messages first, then runs steps and advances
// until a step waits. In a network game the host runs one step and reports it. Always 0.
int RunPhaseLoop();

// The alert at the turn start of a person here, from turn 2 on: while the program is inactive
// the frame flashes and the chime plays until the program is activated; while it is active the
// chime plays out. Messages are handled meanwhile.
void AlertPlayerTurn();
// The person's command that ends phase 5 or 6 of a nation played here.
void EndActionPhase();
// The network's end of a phase: advance and report it (B also runs the phase loop again).
void NetEndPhaseA();
void NetEndPhaseB();

// The next unit and the next site of the current nation that may act now, selected on the map and
// blinked.
void SelectNextParty();
void SelectNextSite();

// Parties of the nation with a unit type: deployed (not undeployed), guided missiles in flight
// that have not acted, and all.
int CountDeployedParties(u16 nation);
int CountMissilesInFlight(u16 nation);
int CountUsedPartySlots(u16 nation);
