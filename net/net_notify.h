// The user-interface side of the manager's notifications that the start from a lobby, the slots
// and the departures need: the player-name table, the departure notices and the rejection.
#pragma once

#include <cstddef>

#include "net/net_messages.h"
#include "win/types.h"

inline constexpr UINT NET_NOTICE_MS = 3000;
inline constexpr std::size_t NET_NOTICE_TITLE_SIZE = 80;

// The caption of the notices: the program's title, which the program gives once it knows it (cut
// to 79 bytes on a character boundary). Empty until then.
void SetNetNoticeTitle(const char* title);
const char* GetNetNoticeTitle();

// Code 2: the names of the occupied slots into the player-name table (free slots keep the last
// name they held, so a notice for a departed slot still names its player).
void OnPlayerList(const TvcSlotDataMessage& table);
// The name table's entry of a slot (16 bytes at most), empty for a slot out of range.
const char* GetSlotNameEntry(u32 slot);
void ClearSlotNames();
// Code 17: a player left (slot; local 1 when this machine lost the host).
void OnPlayerLeft(u16 slot, LPARAM local);
// The departure notice over the frame for three seconds; with close the session closes when it
// closes. A slot of 65535 names nobody.
void ShowDisconnectNotice(u16 slot, int withClose);
void CloseSessionOnNotice();
// Code 3: the host refused this machine.
void OnRejected();
