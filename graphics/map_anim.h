// Short animations on the map view that draw the eye: a blinking hex, the centre mark of an
// action, fire and explosion frames on the two cells of an attack, and the bombing pattern over
// the target of an area attack. They draw straight onto the map view window (or any DC given in
// its place, laid out as the window's client area), time themselves on the layer's millisecond
// clock without handling messages, and put back what they covered.
#pragma once

#include "model/attack.h"
#include "model/records.h"
#include "win/gdi.h"

// Attack modes as the animations read them: 2 shows no explosions and goes on to the bombing
// pattern, 3 shows no fire frames.
enum : int {
  ATTACK_MODE_AREA = 2,
  ATTACK_MODE_NO_FIRE = 3,
};

// Waits until the millisecond clock has advanced by milliseconds.
void Delay(unsigned milliseconds);

// Scrolls the cell into view when it is hidden, puts the centre mark on it in the back buffer,
// repaints that cell of the map view and waits 100 ms.
void CentreAndBlink(int x, int y);
// Scrolls the cell into view when it is hidden, realises the game palette into dc, then times
// times: 100 ms, the hex inverted, 100 ms, inverted back. The back buffer ends as it was.
void BlinkHex(HDC dc, int x, int y, int times);
// Inverts the back buffer under the cell's hexagon, copies its square to dc and marks it for
// repainting.
void PutHexOverlayBlink(HDC dc, int x, int y);
// Brings the map view forward, scrolls to the cell (force: even when it is shown) and blinks it
// twice on the map view.
void ScrollToHexAndBlink(int x, int y, int force);

// Fire frames on the attacker's cell (and the target's, unless the weapon kind is 2, 4 or 6)
// unless mode is 3 or the battle display is on; then, unless mode is 2, the explosion option is
// off or both sides were spared, explosion frames on each side that was not. 8 frames each at
// 100 ms. 1.
int AttackEffectAnimation(const BattleForecastRecord* record, int mode);
int AttackEffectAnimationOn(HDC dc, const BattleForecastRecord* record, int mode);
// The attack's effects, then for mode 2 (with the explosion option on) the bombing pattern: 9
// frames at 66 ms on the target and its neighbours in view, the water pattern on sea, shoal and
// river cells. 1, or 0 when its drawing surfaces cannot be made (message 114 or 115).
int PutBomberPattern(const BattleForecastRecord* record, int mode);
int PutBomberPatternOn(HDC dc, const BattleForecastRecord* record, int mode);
// The party's unit icon on its cell for 100 ms, then the cell as it was (mode 1: the whole map
// redrawn); only for a cell in view, and with fog of war on only while the current nation is the
// one shown.
void GoMoveWeapon(int mode, int unused, u16 party, int x, int y);
