// Choosing what shows the desktop: TVWIN_BACKEND=headless (in memory, on a virtual clock that
// jumps to the next timer when the program waits with nothing to do, driven through
// win/automation.h) or sdl (a real window, mouse and keyboard at real time), sdl by default.
#pragma once

namespace platform {

// Starts the backend that TVWIN_BACKEND names. False, after saying why on the standard error
// (the sdl backend without a display, an unknown name), when the program cannot go on.
bool StartBackend(const char* programName);
// Starts the headless backend with its virtual clock, whatever TVWIN_BACKEND says.
void StartHeadlessBackend();
// Closes the backend's window (the program's last step); the layer falls back to headless.
void StopBackend();

}  // namespace platform
