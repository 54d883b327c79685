// Controls of the layer for tests: what would leave the process is recorded instead, and the
// headless desktop is driven as a person would drive it: find windows, click, drag, press keys,
// type, read texts, run the message loop until it is idle, answer message boxes and dialogs,
// follow the messages dispatched, look at the desktop's pixels.
//
// The input calls deliver their events as the backend would and then run the calling thread's
// messages until it is idle (RunUntilIdle), as the running calls do: call them on the thread that
// owns the windows. A click that opens a modal loop returns when that loop ends, so script its
// answer first (AnswerNextDialog).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "win/types.h"

struct POINT;
struct HWND__;
using HWND = HWND__*;

namespace platform {

// While on, ShellExecute records the argument vector it would start instead of starting it.
void RecordShellOpens(bool on);
// The recorded argument vectors, oldest first; the record is emptied.
std::vector<std::vector<std::string>> TakeShellOpens();

// Sound: while on, the output keeps what it mixed and when each buffer started and stopped.
struct SoundEvent {
  enum Kind { kPlay, kLoop, kStop, kEnd };  // played once, looped, stopped, ran out
  Kind kind;
  std::uint32_t buffer;          // the buffer, numbered in the order buffers were made
  std::uint64_t frame;           // the output frame it happened at
  std::uint64_t milliseconds;    // the clock's time of that frame
};
struct SoundRecord {
  std::vector<SoundEvent> events;
  std::vector<std::int16_t> samples;  // the mixed output: left, right, at 44100 frames a second
};
void RecordSounds(bool on);
// What was recorded up to the clock's present (the headless output mixes what is due first); the
// record is emptied.
SoundRecord TakeSoundRecord();

// The beeps (MessageBeep) since the last call.
int TakeBeepCount();

// Finding windows. Windows are searched top-level first in z-order, each before its children.
HWND FindWindowByClass(const char* className);
HWND FindWindowByText(const char* text);
// A window anywhere below parent (null: anywhere) with that child id.
HWND FindWindowById(HWND parent, int id);
// The window's text (WM_GETTEXT), Shift-JIS.
std::string ReadWindowText(HWND window);

// Mouse input at a desktop point, or at a point of a window's client area. button is VK_LBUTTON,
// VK_RBUTTON or VK_MBUTTON.
void MoveMouseTo(POINT desktopPoint);
void PressButtonAt(POINT desktopPoint, int button);
void ReleaseButtonAt(POINT desktopPoint, int button);
void ClickAt(POINT desktopPoint, int button = 0x01);
void Click(HWND window, int x, int y, int button = 0x01);
// Presses at from, moves in steps and releases at to (client coordinates of the window).
void Drag(HWND window, POINT from, POINT to, int button = 0x01, int steps = 4);
void TurnWheelAt(POINT desktopPoint, int delta);

// Keyboard input to the focus window.
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
// Presses the keys in order and releases them in reverse: {VK_CONTROL, 'S'}.
void PressKeys(std::initializer_list<int> virtualKeys);
// Gives the window the focus (activating its top-level window), then presses the key.
void PressKeyAt(HWND window, int virtualKey);
// Types Shift-JIS text as WM_CHAR messages, a double-byte character as its two bytes.
void TypeText(const char* text);
// Asks the desktop to close, as the backend's window-close does.
void CloseDesktop();
// The desktop gains or loses the system's focus (the program becomes active or inactive).
void SetDesktopFocus(bool focused);

// Running. RunUntilIdle dispatches on the calling thread what is due now (sent, posted, input,
// paints, due timers) until nothing is left, and returns how many messages it dispatched.
int RunUntilIdle();
// Runs the message loop while the clock moves milliseconds on (on the virtual clock: at once).
void RunFor(DWORD milliseconds);
// Runs until done answers true or milliseconds have passed on the clock; done's last answer.
bool RunUntil(const std::function<bool()>& done, DWORD milliseconds);
// Moves the virtual clock by hand (no effect on another clock).
void AdvanceClock(DWORD milliseconds);
// Messages sent to the calling thread's windows by other threads, not yet handled.
int PendingSentMessages();

// Message boxes and dialogs. The answers are taken in order by the next message boxes shown;
// a handler runs inside the next dialog's own loop, with the dialog.
void AnswerNextMessageBox(int result);
void AnswerNextDialog(std::function<void(HWND dialog)> handler);
// A handler run inside the next menu loop (a popup menu, the menu bar, the system menu) with its
// first popup window (null for the bar before a popup opens). The loop takes its own input, so the
// handler delivers input as a backend does (backend/backend.h) rather than through the calls
// above, which would run the messages themselves.
void AnswerNextMenu(std::function<void(HWND popup)> handler);
// For the layer's message boxes and dialogs: the next scripted answer (false when none).
bool TakeMessageBoxAnswer(int* result);
// For the layer's dialogs, once a modal dialog's loop runs: posts the next handler to run in it.
void RunDialogHandler(HWND dialog);

// The trace of the procedure calls the layer made: every dispatched and every sent message.
struct TracedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool sent;  // false: dispatched from the queue
};
void TraceMessages(bool on);
std::vector<TracedMessage> TakeMessageTrace();

// The desktop. The headless desktop starts at 1024 x 768.
void SetDesktopSize(int width, int height);
// The colour of a desktop pixel after composing what changed.
COLORREF DesktopPixel(int x, int y);
// Writes the desktop as a 24-bit BMP file (native path); false when it cannot be written.
bool SaveDesktopScreenshot(const std::string& nativePath);
// The same for the part of the desktop that a window covers, as it shows there.
bool SaveWindowScreenshot(HWND window, const std::string& nativePath);

// Text: 1 draws every font with the layer's built-in face of fixed metrics (win/gdi.h), 0 with the
// installed faces, -1 as the backend says (the built-in face unless the sdl backend runs).
void UseBuiltinFont(int mode);
// The files of the installed faces that are missing or cannot be opened (empty when every one is
// there); text then falls back to the next face, and at last to the built-in one.
std::vector<std::string> MissingInstalledFaces();
// Forgets every rasterised glyph (the next text rasterises again).
void ClearGlyphCache();

// Destroys every window left over, empties the queues and the trace: a clean desktop for the next
// test.
void ResetDesktop();

}  // namespace platform
