// The message convention and the string loaders: a ShowMessage code + 21900 is a string of the
// program's table, shown on the main frame with a caption that names what failed. Strings load
// into fixed buffers, cut on a character boundary.
#pragma once

#include "win/types.h"

// Strings of the program's table that the shell reads.
inline constexpr UINT IDS_NEW_GAME = 3;             // "新規ゲーム"
inline constexpr UINT IDS_SCREEN_TOO_SMALL = 7;     // the display check's question
inline constexpr UINT IDS_SCREEN_CAPTION = 11;      // and its caption
inline constexpr UINT IDS_PROGRAM_TITLE = 22936;

// Sizes of the shared buffers (with the zero).
inline constexpr int SHARED_STRING_SIZE = 80;
inline constexpr int STATIC_STRING_SIZE = 512;
inline constexpr int MESSAGE_BOX_STRING_SIZE = 179;
inline constexpr int SHORT_MESSAGE_SIZE = 40;   // MessageWithText and AskOkCancel load at most 39 bytes

// String id into the shared 80-byte buffer; returns it. A missing string gives "".
char* LoadStringShared(UINT id);
// String id into buffer (at most size - 1 bytes); returns buffer.
char* LoadStringTo(UINT id, char* buffer, int size);
// String id into the shared 512-byte buffer, cleared first; returns it.
char* LoadStringStatic(UINT id);
// The program title: the caption of the frame and of the program's message boxes.
const char* GetTitleString();

// The message of the code (string code + 21900, at most 79 bytes) in an OK box on the frame.
void ShowMessageBox(const char* caption, int code);
// prefix followed by string id (at most 39 bytes), with the exclamation icon; the button pressed.
int MessageWithText(HWND owner, UINT id, const char* caption, const char* prefix);
// String id (at most 39 bytes) with OK and Cancel and the question icon; the button pressed.
int AskOkCancel(HWND owner, UINT id, const char* caption);
// String id in the 179-byte buffer, OK.
int MessageBoxFromId(HWND owner, UINT id, const char* caption);
// String id with the program title as caption.
int MessageWithTitle(HWND owner, UINT id, UINT type);
