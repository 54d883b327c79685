// The timed popup: a self-closing message over a window (the resource library's dialog 107), one
// at a time for the whole program.
#pragma once

#include "win/dialog.h"

using TimedMessageCallback = void (*)();

inline constexpr int TIMED_MESSAGE_TEXT_SIZE = 80;  // texts of at most 79 bytes

// Shows text centred in the popup over parent; title, when given, is its caption. After
// milliseconds (none when 0) the callback runs, when one is given, and the popup closes; Enter
// (OK) closes it without the callback, and the close box does nothing. A popup still open is
// closed first, without its callback, so only the newest one's callback can run. Returns 1.
int ShowTimedMessage(HWND parent, const char* text, const char* title, TimedMessageCallback callback,
                     UINT milliseconds);
INT_PTR TimedMessageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The open popup, or null.
HWND GetTimedMessageWindow();
// The text of the open popup, or null.
const char* GetTimedMessageText();
