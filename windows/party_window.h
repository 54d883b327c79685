// The unit table (tool window 1): an MDI child listing the 200 party slots of the nation the
// person here views, one owner-drawn row per slot, sortable by any column through its header, with
// a footer of the party count and the details, rename and select buttons.
#pragma once

#include "model/records.h"
#include "win/user.h"
#include "windows/party_table.h"

inline constexpr int PARTY_LIST_ID = 30111;
inline constexpr int PARTY_DETAILS_BUTTON = 20019;
inline constexpr int PARTY_RENAME_BUTTON = 20020;
inline constexpr int PARTY_SELECT_BUTTON = 20021;
// Commands among the unit table, its header and its footer.
inline constexpr int PARTY_CMD_SORT = 1025;        // to the table: lParam the column
inline constexpr int PARTY_CMD_COUNT = 1026;       // to the footer: count the rows again
inline constexpr int PARTY_CMD_COLLECT = 1027;     // to the table: collect the rows again
inline constexpr int PARTY_CMD_SELECTION = 1034;   // to the footer: the selection changed
inline constexpr WORD PARTY_HEADER_BITMAP = 8725;  // + column
inline constexpr WORD PARTY_BUTTON_BITMAP = 8716;  // + 0 details, 1 rename, 2 select
inline constexpr int PARTY_HEADER_HEIGHT = 24;
inline constexpr int PARTY_FOOTER_HEIGHT = 16;

// RnPartyWinClass and its header ("SortMenuDisp") and footer ("CodeDisp").
int RegisterPartyWindowClasses();
HWND CreatePartyWindow(HWND mdiClient);
LRESULT PartyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the open table shows (null or 0 when it is closed): its rows in their order, the nation,
// the sort column and order.
const PartySortEntry* GetPartyTableRows();
u16 GetPartyTableViewer();
int GetPartyTableColumn();
bool IsPartyTableReversed();
// The party of the selected row, or -1 (with a beep) when the row is empty.
int GetSelectedPartyId(const PartySortEntry* rows);
// Selects the row of a party of the viewed nation; 1 when a row was selected.
int SelectPartyRow(HWND window, u16 party);
