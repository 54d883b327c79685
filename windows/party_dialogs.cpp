// Stand-ins of the dialogs that are built next, so that their callers can be written now.
#include "windows/party_dialogs.h"

namespace {
int g_detailsOpen = 0;
}

u16 PlaceOnDialog(HWND) { return NO_INDEX; }
int PartyNameConvDialog(HWND, u16) { return 0; }
int OpenPartyDetailsDialog(HWND, u16) { return 1; }
void SetPartyDetailsOpen(int flag) { g_detailsOpen = flag ? 1 : 0; }
int IsPartyDetailsOpen() { return g_detailsOpen; }
