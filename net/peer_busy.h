// Whether another machine is busy: a busy word and one busy bit per guest slot (slot n: bit
// 31 - n), kept on the user-interface thread. The word starts at 0, so a network game is not held
// up by a busy state nobody set. A guest sets it while the host has its phase end and has not yet
// answered with a phase notice. A slot's bit is set or cleared only by that slot's own busy
// message and cleared when the slot departs.
#pragma once

#include "model/records.h"

void ResetPeerBusy();
// The busy word: non-zero while this machine waits for the host's answer.
void SetPeerBusyWord(u32 word);
u32 GetPeerBusyWord();
// The busy message of a slot (the message table has checked that the slot is its sender's).
void OnPeerBusy(u32 slot, u32 selector, u32 on);
// The slot left: it holds nobody up any more.
void ClearPeerBusy(u32 slot);
int IsPeerBusy(u32 slot);
int IsAnyPeerBusy();
// The last busy value a slot sent.
u32 GetPeerBusyValue(u32 slot);
