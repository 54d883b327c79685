// The opening: its set-up, which every start runs while the frame is made (the frame centred, the
// opening's folder, the sound started and the palettes), and the opening window itself: the logo
// movie, then an endless picture show of dissolves and a scrolling news banner, ended by a key or
// a click. No command opens the window; ShowOpening runs it.
#pragma once

#include "graphics/dib.h"
#include "win/dialog.h"

inline constexpr int OPENING_WIDTH = 640, OPENING_HEIGHT = 400;
inline constexpr UINT_PTR OPENING_TIMER = 51;
inline constexpr UINT OPENING_PERIOD = 50;
inline constexpr int OPENING_STAGE_COUNT = 21;
inline constexpr int OPENING_SLOT_COUNT = 13;
enum : int { OPENING_CANVAS = 0, OPENING_BACK = 1, OPENING_BANNER = 11 };

// The opening's folder: the program folder and "vq2open\".
const char* GetOpeningFolder();
// Centres the window at 640 x 400, fixes the opening's folder, sends UM_INIT_SOUND to it and makes
// the palettes. 1.
int RunOpeningSetup(HWND window);

// Runs the opening window modally over owner until a key or a click closes it. 1.
int ShowOpening(HWND owner);
INT_PTR OpeningDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// When the window opens: its folder, palette and pictures, the mouse captured, the movie started.
void OpeningInit(HWND window);
// The timer: one step of the show once the movie is over.
void OpeningTick(HWND window);
// One tick of the show: the stage's action, the banner, and the picture to the window.
void OpeningStep(HWND window);
// One tick t of a dissolve of canvas towards target over w x h: 128 x 80 blocks, each with a
// square of t mod 10 pixels at its corner copied; below tick 11 only the blocks with an even row
// or column.
void DissolveStep(DibImage* canvas, const DibImage* target, int t, int w, int h);
// The folder + name of a file of the opening into out (size bytes); out, or null when it does not fit.
char* MakeOpeningPath(const char* name, char* out, int size);
void FreeOpeningPictures();

struct OpeningStage {
  int limit;   // ticks acted on; 0: acts once and goes on at once
  int action;  // OPENING_CLEAR ...
  int slot;    // the picture dissolved towards or copied
};
enum : int { OPENING_CLEAR, OPENING_DISSOLVE, OPENING_HOLD, OPENING_FADE, OPENING_COPY, OPENING_RESTART };
const OpeningStage& GetOpeningStage(int stage);

struct OpeningState {
  HWND window = nullptr;
  int stage = 0;
  int tick = 0;
  int banner = 0;
  int bannerOffset = 0;
  int moviePlaying = 0;
};
const OpeningState& GetOpeningState();
// A picture slot (null when empty or out of range).
DibImage* GetOpeningPicture(int slot);
