// Screen wipes: a timer-driven copy of one picture onto another in six patterns, cell by cell,
// repainting a window after every step and posting UM_WIPE_DONE to it once the wipe is whole.
// And the spare step-by-step picture transitions. Nothing in the game starts a wipe.
#pragma once

#include "graphics/dib.h"
#include "win/user.h"

inline constexpr UINT_PTR WIPE_TIMER = 2050;
enum : int {
  WIPE_CENTRE_OUT = 1,
  WIPE_ROWS = 2,
  WIPE_SWEEP = 3,
  WIPE_INTERLEAVE = 4,
  WIPE_BLINDS = 5,
  WIPE_BANDS = 6,
};

// One wipe at a time: the source is cut into columns x rows cells and copied into the target at
// the origin, skipping the key index. Spacings are pixels for the blinds, cells for the interleave.
void SetupWipe(DibImage* target, const DibImage* source, int columns, int rows, int verticalSpacing,
               int horizontalSpacing, int originX, int originY);
// The same at origin (0, 0), with the progress reset.
void SetupWipeReset(DibImage* target, const DibImage* source, int columns, int rows, int verticalSpacing,
                    int horizontalSpacing);
void SetupWipeSimple(DibImage* target, const DibImage* source, int columns, int rows);
void SetWipeKey(BYTE key);
// Starts pattern 1..6 on the window's timer 2050 every interval ms; any other pattern does nothing.
void StartScreenWipe(HWND window, int pattern, UINT interval);
// Stops the timer; notify 1 posts UM_WIPE_DONE to the window.
void EndScreenWipe(HWND window, int notify);
// One step of the pattern: cells copied and the window repainted; 1 while the wipe goes on. At
// its end the timer stops and UM_WIPE_DONE (wParam 1) is posted to the window.
int WipeStep(HWND window, int pattern);
// One step of patterns 1 and 4 without repainting or telling; 1 while the wipe goes on.
int WipeCentreOutStep();
int WipeInterleaveStep();

// Spare transitions: the step's part of picture over background into target (key 255); 1 while
// the step still lies inside the picture.
int SlideUpStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed);
int SlideDownStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed);
// The picture's three horizontal strips slide in together, the middle one from the other side.
int ThreeStripStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed);
int RevealFromRightStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed);
int SlideInFromRightStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed);
// Steps 1..9: the background laid down, then ten horizontal bars of 5 pixels and ten vertical bars
// of a tenth of the width, each growing with the step.
int BarsStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed);
// A colour (0x00bbggrr) between start and target: step 0 the start, 9 and above the target, and
// step s of 1..8 s eighths of the way.
COLORREF StepColourTowards(COLORREF start, COLORREF target, int step);
