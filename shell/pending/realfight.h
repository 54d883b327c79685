// The battle display's test dialog as the frame calls it. Its body in realfight.cpp stands in
// until the dialog is built.
#pragma once

#include "win/user.h"

int OpenRealFightTestDialog(HWND frame);
