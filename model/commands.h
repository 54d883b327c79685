// The unit commands: the handler behind the command window's twelve buttons (CMDBTN_), which a
// person presses and the orders press alike, the buttons' availability, and the executors of the
// attack, the launch of a guided missile, merging, boarding a carrier and taking a party aboard.
#pragma once

#include "model/command_availability.h"
#include "model/records.h"

// Button states: 0 disabled, 1 enabled.
void SetCommandButtons();
u16 GetCommandButtonState(u16 id);
// Runs a command as its button does; 1 when it ran.
int OnCommandButton(u16 id);

// The weapon slot that the computer player or a replayed order chose for an attack or a launch.
void SetChosenTarget(u16 slot);
u16 GetChosenTarget();

int ExecAttackCommand();
int RunAttackOnTarget();
int ExecFireCommand();
int RunFireOnTarget();
// A guided missile of the launcher's slot appears next to it, aimed at the cell (and party, 65535
// for a site). 0 when there is no free party slot or no free neighbour.
int LaunchMissileParty(u16 launcher, u16 targetX, u16 targetY, u16 target, u16 slot);
int ExecMergeCommand();
int MergeIntoTarget();
void MergeParties(u16 source, u16 target);
int ExecTakeAboard();
int TakeTargetAboard();
// The selected party boards the carrier; 1 when it found room.
int BoardCarrier(u16 carrier);
// The carrier's cargo, and theirs, stands on the action's end cell.
void MoveCarriedParties(u16 carrier);

// The steps of the commands that end a move: the party placed at the destination with its cargo,
// marked acted, the path revealed; and the fuel of the move.
void EndPartyMove();
void UseMoveFuel(u16 party);
