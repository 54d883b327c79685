// The set-up dialog of a network game (dialog 149), opened over the frame when the program joined
// or hosts a session: the session's players, the host's map choice and transfer, one row per
// nation with its kind, the button that takes it and its alliances, and "戦場へ", which starts the
// game on every machine.
#pragma once

#include "net/net_messages.h"
#include "win/user.h"

inline constexpr int IDC_SETUP_STATUS = 3060;
inline constexpr int IDC_SETUP_PLAYERS = 3061;
inline constexpr int IDC_SETUP_SEND = 3562;
inline constexpr int IDC_SETUP_MAP = 3005;
inline constexpr int IDC_SETUP_TURNS = 3006;
inline constexpr int IDC_SETUP_FOG = 3010;
inline constexpr int IDC_SETUP_FIRST_ROW = 3012;  // four rows of 12 controls
inline constexpr int SETUP_ROW_CONTROLS = 12;
inline constexpr int SETUP_ROW_COUNT = 4;
inline constexpr int SETUP_ROW_KIND = 1;   // the kind combo
inline constexpr int SETUP_ROW_TAKE = 2;   // "参戦": this machine's player takes the nation
inline constexpr int SETUP_ROW_ALLY = 3;   // nine alliance boxes, nations 1..9
inline constexpr int IDC_SETUP_OK = 20001;
inline constexpr int IDC_SETUP_CANCEL = 20002;
inline constexpr UINT_PTR SETUP_TRANSFER_TIMER = 6001;  // host: 1000 ms, waits for the receipts
inline constexpr UINT_PTR SETUP_START_TIMER = 6002;     // guest: 100 ms, the country choice begins

// The dialog (modeless, owned by the frame); null when it cannot be made. One at a time.
HWND OpenNetSetupDialog(HWND frame);
// The open dialog, or null.
HWND GetNetSetupDialog();

// The row and the control of a country-row id (row -1 for an id outside the rows).
int CountryRowFromControl(int id, int* control);
// The row of nation row (0..3): its kind strings, its nation's name, its alliances.
void FillCountryRow(HWND dialog, int row);
// Enables the row's controls as the set-up stage allows them.
void EnableCountryRow(HWND dialog, int row, bool enable);
// The text of a slot's row in the player list ("ホ－Ｎｏ．1：name(version)" and so on).
void FormatSlotRow(char* text, int size, int slot, u32 state, const char* name, const char* version);

// What the protocol's handlers show in the dialog (nothing without it).
void SetupOnWelcome();
void SetupShowPlayerRows();
void SetupOnHostSelectingMap();
void SetupStartTimer();
void SetupOnCountrySetting(u16 current);
void CloseNetSetupDialog();
