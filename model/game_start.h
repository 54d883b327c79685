// Setting up a game: the first state of a new game after its map is loaded, the initialisation of
// nations, sites and parties, the first turn, and the two ways to start: a scenario as a new game
// and a saved game resumed. The shell, the network start and the headless runner call the same.
#pragma once

#include "model/records.h"

// The scenario picker's identifiers by row; a scenario's map is MapFilePath + identifier +
// ".wfm". Null outside 0..19.
inline constexpr int SCENARIO_COUNT = 20;
const char* GetScenarioIdentifier(int row);

// Starts the scenario of the map file at path as a new game with the picker's scenario number:
// the tables are loaded and set up, the game is at phase 1 of nation 1 in turn 1, and the phase
// loop may run. A failed load shows message 102 and leaves the tables as they were; 0.
int StartScenarioGame(const char* path, u16 scenarioNumber);
// Resumes the saved game at path at its stored phase, nation and turn. A failed load shows
// message 102 and leaves the tables as they were; 0.
int ResumeSavedGame(const char* path);

// The first state of a new game once its map file is loaded: sites prepared and counted, cell
// owners and site links tidied, nations' counts and capitals, parties at full strength and
// armed with their usable armament mode, carriers and cargo linked, place names unowned.
void SetupNewGame();
// Writes every party on the map (not aboard, stowed or fielded by a site) into its cell.
void PlacePartiesOnCells();

// Play marks, the alliance and funds of nations out of play, and word +30.
void InitNations();
// Sites of types 27..41 take their income, sight, flags, capacity and production kinds from
// their site-type row.
void InitSitesFromTypeTable();
// Every party at full strength and readiness with the full fuel of its armament mode.
void InitAllParties();
// Sites of nations out of play become nobody's (a capital a large city), missile bases and
// fortresses are stocked, owned sites take their rows, capitals, labels and the transport goals
// are set.
void PrepareSitesForPlay();
// Turn 1, nation 1, phase 1 when the game has not started yet (with the sites prepared); in
// every case the map selection is reset.
void StartFirstTurn();

// Each owned capital gives its owner's capital position.
void SetCapitalPositions();
int NationHasCapital(u16 nation);
// The position of the nation's first headquarters party (category 49); 0 when it has none.
int FindNationHQParty(u16 nation, u16& x, u16& y);
