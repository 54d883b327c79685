// The select, walk and confirm dialogue on the map: a click on an own party selects it and shows
// where it can go, a click on a reachable cell walks it there (with the surprises of an undetected
// enemy on the way), and a click on that cell again confirms the move; a command can be given at
// the new position instead, and commands that need a target wait for one more click. The map view,
// the computer player and replayed orders click through the same calls.
#pragma once

#include "model/records.h"

// Clears the shared move grid's costs and marks.
void ClearMoveGrid();
// The reachable cells of a party standing at (x, y), with the allowance of its armament mode's
// movement points and its fuel, marked in the shared move grid.
void ShowPartyMoveArea(u16 party, u16 x, u16 y);

// 1 when the party is now selected.
int BeginPartyMove(u16 party, u16 x, u16 y);
// The click after selecting (party: the one on the clicked cell, 65535 none). 1 when the party
// walked to a new destination.
int ClickWithPartySelected(u16 party, u16 x, u16 y);
// The click on the walked-to position, or a command's target click after a walk. 1 when the move
// was confirmed or the command ran.
int ClickToConfirm(u16 party, u16 x, u16 y);
// Walks the path to the end cell; 1 when an encounter cut it short (the move is then finished).
int WalkMovePath();
// End the selected party's move on the end cell.
void FinishPartyMove();
void FinishMoveForAttack();
// The cancel command: steps back one stage (a waiting command, the walk, the selection).
void CancelAction();

// The left click on cell (x, y) in the action phase as the map view makes it; chosen is the party
// picked from the cell's pick menu (65535: the plain click). 1 when something happened.
int MapClickDispatcher(u16 x, u16 y, u16 chosen);
