// The picture that the battle forecast and the battle result draw into their off-screen image:
// both sides' nations, icons, names, values and machine boxes on grey, with loss markers over the
// machines lost.
#pragma once

#include <memory>

#include "graphics/dib.h"
#include "model/attack.h"
#include "win/gdi.h"

inline constexpr int BATTLE_CLIENT_WIDTH = 510;
inline constexpr int BATTLE_CLIENT_HEIGHT = 260;
inline constexpr int BATTLE_MACHINE_BOXES_Y = 147;
inline constexpr int BATTLE_ATTACKER_BOX_X = 50;
inline constexpr int BATTLE_DEFENDER_BOX_X = 285;

// Sizes a battle dialog to the picture's client area plus the system's frame and caption (the
// dialog has no caption: its client area is that much taller) and centres it.
void SizeBattleWindow(HWND dialog);

// The off-screen image and the marker picture of one battle dialog.
struct BattlePictures {
  std::unique_ptr<DibImage> image;
  std::unique_ptr<DibImage> marker;
  // The image of the window's client area in the game's colours, filled grey, and the marker
  // picture of that name; 0 when the image could not be made.
  int Create(HWND window, const char* markerName);
};

// A label in a rectangle, centred or from the left, in a 12-pixel font; with the panel flag the
// rectangle gets a sunken edge first and the text starts 4 pixels further right.
void DrawBattleBar(HWND window, DibImage* image, RECT r, const char* text, int panel, int centred);
// A 34 x 34 frame and, unless party is 65535, the unit type's icon in the party nation's colours.
void DrawBattleIcon(HWND window, DibImage* image, int x, int y, u16 weapon, u16 party);
// The white 168 x 46 box of a side's machines: unless party is 65535, a category icon for each of
// min(strength, 10) machines in two rows of five, and the marker over the first min(losses, 10).
void DrawBattleTargetImage(HWND window, DibImage* image, int x, int y, u16 weapon, DibImage* marker, int strength,
                           int losses, u16 party);
// The same with the markers limited to the step: machines k < step - 1 only (step 1 marks none).
void DrawBattlePartyImage(HWND window, DibImage* image, int x, int y, u16 weapon, DibImage* marker, int strength,
                          int losses, u16 party, int step);
// Where machine k of a box at (x, y) is drawn.
POINT BattleMachinePosition(int x, int y, int k);

// The whole picture: the forecast (its expected values and losses) or the result (the rolled
// values, and the losses marked up to the step).
void PaintTempBattle(HWND window, BattlePictures& pictures, const BattleForecastRecord& record);
void PaintBattleResult(HWND window, BattlePictures& pictures, const BattleForecastRecord& record, int step);
// The result's two machine boxes again at the step.
void DrawBattleResultSide(HWND window, BattlePictures& pictures, const BattleForecastRecord& record, int step);
