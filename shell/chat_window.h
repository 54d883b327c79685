// The chat window of a network game (tool window 11, dialog 148): the lines the players send,
// each in the colour of its sender's nation, the nations a line goes to and the line to send.
#pragma once

#include "net/net_messages.h"
#include "win/user.h"

inline constexpr int CHAT_TEXT_LIMIT = 60;
inline constexpr int CHAT_CHAR_WIDTH = 12;

// The modeless dialog, owned by owner; null when it cannot be made.
HWND OpenChatWindow(HWND owner);
// Sends the typed text to the nations whose boxes are checked; 1.
int SendChatInput(HWND dialog, const char* text);
// A received (or this machine's own) line: shown, once or cut into two rows that fit the list,
// when a nation of its mask is played by a person here (the window opens for it). 1 when shown.
int AddChatLine(const TvcChatMessage& message);
// The colour of a sender's slot: its nation's (blue, red, green, olive), black for any other.
COLORREF GetChatNationColor(int slot);
// List, group, recipients, text and button on or off (mode 0: a recipient box is enabled only for
// a nation in the game that is not this machine's; mode 1: all disabled); every box is checked.
void EnableChatControls(HWND dialog, int enable, int mode);
