// The computer player's interpreter: the think script (up to 64 commands, each a tactic letter,
// a number of passes and three parameters) is walked over the thinking nation's 200 party slots,
// one party per step, and each party not yet acted is handed to the tactic of the current letter.
// When the list is used up the nation's turn ends with the end-of-turn order. In phase 0 only the
// guided missiles in flight act.
#pragma once

#include "model/records.h"

inline constexpr std::size_t THINK_COMMANDS_AT = 768;
inline constexpr int THINK_COMMAND_COUNT = 64;
inline constexpr std::size_t THINK_SCRATCH_AT = 8192;  // in the work buffer
inline constexpr std::size_t THINK_SCRATCH_SIZE = MAP_CELLS;
inline constexpr u16 REFERENCE_MOVER = 67;  // the unit type whose moves measure the land
inline constexpr int HOME_THREAT_RANGE = 8;
inline constexpr int OUTER_THREAT_RANGE = 16;

#pragma pack(push, 1)
struct ThinkCommand {
  u8 letter;  // 'A'..'Z'; 0 ends the list
  u8 repeat;  // passes over the party slots; 0 = 256
  u8 param1;
  u8 param2;
  u8 param3;
  u8 unused;
};
#pragma pack(pop)
static_assert(sizeof(ThinkCommand) == 6);

// The working record of the nation that thinks, rebuilt at every think turn and production run.
struct ThinkContext {
  GameStateRecord* state = nullptr;
  SiteRecord* sites = nullptr;
  NationRecord* nations = nullptr;
  MapCell* cells = nullptr;
  PartyRecord* parties = nullptr;
  WarStatsRecord* stats = nullptr;
  WeaponRecord* weapons = nullptr;
  u16 nation = 0;
  u16 capitalX = NO_CELL;
  u16 capitalY = NO_CELL;
  u16 homeThreat = 0;
  u16 goalNation = 0;  // 0: none
  u16 goalCapitalX = NO_CELL;
  u16 goalCapitalY = NO_CELL;
  u16 goalReachable = 0;
  MoveGridCell* grid = nullptr;
  u8* work = nullptr;
  u8* productionScratch = nullptr;
  const ThinkCommand* commandAt = nullptr;
  ThinkCommand command{};
  i16 commandCount = 0;
  i16 commandIndex = 0;
  i16 firstSlot = 0;
  i16 endSlot = 0;
  u8* scratch = nullptr;
  u8 outerThreat = 0;
  // The cursor: the party whose turn it is.
  u16 party = NO_INDEX;
};

ThinkContext& GetThinkContext();

// The start of a think turn for the current nation: 1 when it has something to think about.
int StartThinkTurn(MoveGridCell* grid, u8* work);
// One step: progress 0..100.
i16 GoThinkStep();
i16 GoThink();

void SetThinkContext(MoveGridCell* grid, u8* work);
int InitThinkCommand();
void CheckCapitalThreat();
void SetThinkGoal();

// Accessors over the context.
NationRecord* GetThinkNation();
int IsNationActive(unsigned nation);
int IsNotAlly(unsigned nation);
int CountNationUnits(unsigned nation);
int CountThinkUnits();
PartyRecord* GetNationUnits(unsigned nation);
PartyRecord* GetThinkUnits();
PartyRecord* GetUnit(u16 party);                            // null outside the table
SiteRecord* GetSite(u16 site);                              // null outside the table
const WeaponRecord* GetUnitType(const PartyRecord& party);  // null without a unit type
u16 GetMovePower(const PartyRecord& party, const WeaponRecord& weapon);
void GetHexNeighbour(u16 x, u16 y, unsigned direction, u16& nx, u16& ny);
int IsUnitFree(const PartyRecord& party);
int IsUnitReady(const PartyRecord& party);
int IsCellDetected(const MapCell& cell, unsigned layer, unsigned nation, u16 status);
// The cell at (x, y); null off the map.
MapCell* ThinkCell(int x, int y);
MoveGridCell* GridCell(int x, int y);
// The cursor's party and unit type (the interpreter sets both before it calls a tactic).
PartyRecord& CursorParty();
const WeaponRecord& CursorType();
// Tests: put the cursor on a party without the interpreter.
void SetThinkCursor(u16 party);
