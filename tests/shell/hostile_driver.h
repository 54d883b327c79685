// shell_driver's "hostile" mode: the host of a network game whose one guest is the tests' hostile
// peer (tests/tools/hostile_peer.cpp). The set-up is the net mode's (one guest, QTV2002_1-1); once
// the game runs the host tells the guest by chat what its forged messages may name: "sites S X Y C"
// (a site of the host's nation and its cell, the capital of the guest's nation) and, once the
// guest's nation has a party in its action phase, "party P X Y". Its person ends its own phases,
// and each chat line "probe NAME." is answered, printed and sent back to the guest, as "answer NAME
// hash H refused R at TURN NATION PHASE" (the table hash, the requests refused so far and where
// the game stands).
#pragma once

void StartHostileHostDriver();
