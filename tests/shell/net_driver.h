// shell_driver's "net" mode: one machine of a network game started by tvlobby. In the set-up
// dialog the host waits for its guests, prints the player rows ("row ..."), saves the desktop at
// the given path (when one is given) and presses OK, sends the picker's QTV2002_1-3 and, like every
// machine, takes the first nation it may when its turn comes; the host then presses "戦場へ".
// Every change of the status line is printed ("status ..."); once the game runs, "started" and
// the nations' controllers; the guest at slot 1 then sends a chat line to the host's nation, and the
// host, given a path, saves the desktop with its chat window at the path with "_chat" before ".bmp".
// Given turns to play, each machine's person ends its phases as they come and every machine prints
// "turn N hash H" (`HashGameTables`) when nation 1's production phase of turn N begins, then "played"
// after the last. The host's person waits there for a guest's chat line "ready N" from each guest,
// so that every machine hashes the same state.
#pragma once

#include <string>

// The map is the picker's row mapRow (QTV2002_1-1 at 0).
void StartNetDriver(const std::string& shot, int guests, int turns, int mapRow = 2);
