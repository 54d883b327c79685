// The dialogs about one party: the carrier choice of the load and land commands, the rename of the
// unit table, and the party details sheet that the unit table, the selected-party window and the
// production dialog open. Each is modal, owned by the main frame, between the tool windows' hide
// and restore.
#pragma once

#include "model/records.h"
#include "win/user.h"

// Controls: the carrier list, the rename's edit field.
inline constexpr int ID_CARRIER_LIST = 23010;
inline constexpr int ID_RENAME_EDIT = 23000;
inline constexpr int CARRIER_CANDIDATES = 1 + SITE_STOCK_COUNT;  // the hex's party and the site's

// The carrier the moving party of the action state boards on the command's target cell: the
// chosen candidate's party index, or 65535 when the person cancelled or none can take it.
u16 PlaceOnDialog(HWND parent);
// Renames a party; 1 when the person pressed OK (the name, at most 32 bytes and never half a
// double-byte character, is stored, an empty one too), 0 otherwise.
int PartyNameConvDialog(HWND parent, u16 party);
// The details sheet of a party; 1 at once, showing nothing, while a sheet is open or blocked
// (SetPartyDetailsOpen), the weapon choice or the battle forecast being shown.
int OpenPartyDetailsDialog(HWND parent, u16 party);
void SetPartyDetailsOpen(int flag);
int IsPartyDetailsOpen();
