// shell_driver's "net" mode: one machine of a network game started by tvlobby. In the set-up
// dialog the host waits for its guests, prints the player rows ("row ..."), saves the desktop at
// the given path (when one is given) and presses OK, sends the picker's QTV2002_1-3 and, like every
// machine, takes the first nation it may when its turn comes; the host then presses "戦場へ".
// Every change of the status line is printed ("status ..."); once the game runs, "started" and
// the nations' controllers; the guest at slot 1 then sends a chat line to the host's nation, and the
// host, given a path, saves the desktop with its chat window at the path with "_chat" before ".bmp".
// Given turns to play, each machine's person (net_person.h) plays its phases through the windows
// as they come, ends each on the tool window and prints after its production phase
// "person turn N attacks A purchases P captures C" (what it did in the turn), or "person failed:
// ..." when it saw a broken table. Every machine prints "turn N hash H" (`HashGameTables`, the
// view nation, which is each machine's own, left out) when nation 1's production phase of turn N
// begins, then "played" after the last. The host's person waits there for a guest's chat line
// "ready N" from each guest, so that every machine hashes the same state.
#pragma once

#include <functional>
#include <string>

#include "win/user.h"

// The map is the picker's row mapRow (QTV2002_1-1 at 0).
void StartNetDriver(const std::string& shot, int guests, int turns, int mapRow = 2);
// Whether the person here plays, answering every dialog (the save question at the exit too).
bool NetPersonPlays();
// The person here answers the next menu loop with answer (the File menu's Exit); false when no
// person plays.
bool NetPersonTakesNextMenu(std::function<void(HWND)> answer);
