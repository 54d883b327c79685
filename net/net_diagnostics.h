// Diagnostics of network play, for a developer at the machine; no command of the game reaches
// them. A test file and test chat lines go to the peers, a test file that arrives is shown in a
// debug window, and a host's addresses are looked up.
#pragma once

#include <vector>

#include "model/records.h"
#include "win/types.h"

// 102,400 zero bytes to every player as a test file (blocks of 10,240). The send's result.
HRESULT SendTestFile();
// "はろー" to every nation.
HRESULT SendTestChat();
// The text typed into the debug input dialog, to every nation; E_FAIL when nothing was typed.
HRESULT SendDebugChat(HWND parent);

// The test file being received, shown in the debug window "データ受信": its kind, name, size and
// blocks at the header (1), the bytes so far at each block (2), and at the end (3) a copy of the
// data is kept, the transfer forgotten and the window closed. The name a peer gave is shown with
// its control characters replaced; nothing the peer sends names a file here.
void LogFileReceive(u16 subCode);
// The data of the last test file received whole.
const std::vector<BYTE>& GetReceivedTestFile();
// The debug window while a test file arrives, or null.
HWND GetFileReceiveWindow();

// One message box "IP address is: '%s'" per IPv4 address of the host, captioned "IP Address", or
// "gethostbyname failed: %d" with the resolver's error. The number of addresses shown.
int ShowHostAddresses(const char* host);
