// Shell services: opening a document or a web address with the desktop's own program.
#pragma once

#include "win/types.h"
#include "win/user.h"  // SW_SHOWNORMAL

inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_NOASSOC = 31;

// Opens a file (a game path) or an http or https address with xdg-open, started with an argument
// vector, never through a shell. Only the "open" verb (or none) and no parameters are offered.
// Returns a value above 32 once the opener was started, else SE_ERR_FNF for a missing file and
// SE_ERR_NOASSOC for what cannot be opened.
HINSTANCE ShellExecute(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       INT showCommand);
