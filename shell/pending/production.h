// The production dialog as the map view opens it in the end phase. Its body in production.cpp
// stands in until the dialog is built.
#pragma once

#include "win/user.h"

// The production dialog of the selected site, modal; 1.
int SelProductionDialog(HWND parent);
// 1 while the production dialog runs.
int IsProductionDialogOpen();
