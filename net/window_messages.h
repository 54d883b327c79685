// The program's window messages that network play sends to the frame. They move to the program's
// shared message header when the shell and network play come together.
#pragma once

#include "win/types.h"

inline constexpr UINT UM_NET_NOTIFY = 2026;        // code in the low word, extra in the high word / data
inline constexpr UINT UM_NET_RETARGET = 2027;      // the frame registers itself again for 2026
inline constexpr UINT UM_NET_GAME_STARTED = 2032;  // the frame answers 1
inline constexpr UINT UM_CLOSE_GAME = 2036;        // the frame closes the running game; answers 1
