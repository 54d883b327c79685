// What the campaign person's plan for QTV2002_8-1 decides beyond its flags.
#pragma once

#include "model/records.h"
#include "win/user.h"

// A capture of the objective in the nation's hand, held by one of its capturing parties too weak
// to finish it this turn: a stronger capturing party within two cells that has not acted takes
// its place, which takes the site in fewer turns (each turn's capture counts the strength of the
// party on it). False when none is three or more stronger.
bool CapturerSwap(u16 nation, POINT objective, u16& off, u16& on);
