// The notices of what the rules decided: the income at a person's turn start, the crash of an
// aircraft out of fuel, the delivery of a transported party, and the surrender question and order.
// Each is modal and centred, between the tool windows' hide and restore.
#pragma once

#include "model/records.h"
#include "win/user.h"

// Timer 1 of the notices that close by themselves.
inline constexpr UINT_PTR NOTICE_TIMER = 1;
inline constexpr UINT INCOME_NOTICE_MS = 4000;
inline constexpr UINT PARTY_NOTICE_MS = 1500;

// The income notice (収  入) of a nation at its turn start: the war funds and the cities' income,
// closing by itself 4 s after it was first drawn. 0 without a notice: before turn 2, or for a
// nation not played by a person here.
int PliceDialog(HWND parent, u16 nation);
// The crash notice of a party that ran out of fuel ("輸送中でした。" under its name when it carried
// parties), closing by itself after 1.5 s with autoClose. 0.
int OpenFallDialog(HWND parent, u16 party, int autoClose);
// The notice of a transported party delivered to its goal, the same way.
int ShowTransportComplete(HWND parent, u16 party, int autoClose);
// Asks whether the conqueror accepts the surrender of a nation; 1 accepted, 0 refused.
int OpenSurrenderDialog(HWND parent, u16 conqueror, u16 surrendering);
// The unconditional surrender of a nation that set no victory condition; 1.
int OpenSurrenderNotice(HWND parent, u16 nation);
