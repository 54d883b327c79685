// The production dialog of a site in the production phase: the unit types the site may build and
// its stock, the orders paid from the war funds as they are placed, made into parties on OK.
#pragma once

#include "win/user.h"

// Controls of the dialog.
enum : int {
  ID_PRODUCTION_PICTURE = 21300,
  ID_PRODUCTION_SITE_NAME = 21301,
  ID_PRODUCTION_PARTIES = 21302,   // the nation's parties with the orders, of 200
  ID_PRODUCTION_CAPACITY = 21303,  // 最大収納数
  ID_PRODUCTION_FUNDS = 21304,     // 軍事費
  ID_PRODUCTION_RATE = 21305,      // 相場 (hidden)
  ID_PRODUCTION_AIR = 21310,       // the category buttons (hidden)
  ID_PRODUCTION_GROUND = 21311,
  ID_PRODUCTION_SEA = 21312,
  ID_PRODUCTION_WEAPONS = 21320,
  ID_PRODUCTION_STOCK = 21321,
  ID_PRODUCTION_STOCK_TITLE = 21322,
  ID_PRODUCTION_ADD = 21330,
  ID_PRODUCTION_REMOVE = 21331,
  ID_PRODUCTION_INFO = 21332,
};

// Opens the dialog for the selected cell's site, between the tool windows' hide and restore; the
// map and the tool windows are drawn again after it. 1.
int SelProductionDialog(HWND parent);
// 1 while the production dialog is open (the weapon details then leave the tool windows alone,
// and the command window's show leaves the tool window as it is).
int IsProductionDialogOpen();
