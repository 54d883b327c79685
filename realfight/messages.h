// The battle display's window messages (they join the program's table of messages when the frame's
// header of them lands). The two scene windows take the RFM_ ones; the frame takes the UM_ ones of
// the same numbers.
#pragma once

#include "win/user.h"

inline constexpr UINT RFM_DESTROY = WM_USER + 1;  // the scene windows destroy themselves (posted)
inline constexpr UINT RFM_START = WM_USER + 2;    // a scene starts at frame 0
// The scene ends: wParam 0 for the one showing, else the number of the scene it was posted for.
inline constexpr UINT RFM_END = WM_USER + 3;

// wParam: the window that waits for the scene; the frame keeps it until the scene is done.
inline constexpr UINT UM_SET_FIGHT_DIALOG = WM_USER + 2;
// Posted by the defender's scene window when a scene has ended; the frame posts it on to the
// waiting window and forgets it.
inline constexpr UINT UM_FIGHT_DONE = WM_USER + 3;
