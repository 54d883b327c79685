// The weapon details sheet of a unit type: its picture, names, price, sight, movement, fuel,
// abilities, supply, cargo and boarding, weapon slots with their attack values and ranges, the
// ammunition of its four armament modes and its defence. A type that transforms steps through its
// transformations with the transform button.
#pragma once

#include "model/records.h"
#include "win/gdi.h"
#include "win/user.h"

inline constexpr int DETAILS_TRANSFORM_BUTTON = 20032;
inline constexpr int DETAILS_OK_BUTTON = 20001;
inline constexpr WORD DETAILS_BACKGROUND_BITMAP = 8808;  // 608 x 420
inline constexpr WORD DETAILS_BUTTON_BITMAP = 174;       // 192 x 84: OK | transform, by state

// The modal sheet owned by parent; the tool windows are hidden around it unless the production
// dialog hid them already. 0.
int OpenWeaponDetailsDialog(HWND parent, u16 weapon);
// The unit type the open sheet shows (65535 when none is open).
u16 GetDetailsWeaponShown();
// The sheet of a unit type (or of a unit, which no caller gives); 65535 paints nothing.
void PaintWeaponDetails(HDC dc, u16 unit, u16 weapon);
