// The production dialog of a site in the production phase: the unit types the site may build and
// its stock, the orders paid from the war funds as they are placed, made into parties on OK.
#pragma once

#include "win/user.h"

// Opens the dialog for the selected cell's site; 1.
int SelProductionDialog(HWND parent);
// 1 while the production dialog is open (the weapon details then leave the tool windows alone,
// and the command window's show leaves the tool window as it is).
int IsProductionDialogOpen();
