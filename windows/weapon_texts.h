// The sentences of the weapon details and party details sheets about a unit type: what it can do,
// where it is supplied, what it carries and what it may board. Each writes a terminated text of at
// most WEAPON_TEXT_SIZE - 1 bytes into out (which holds WEAPON_TEXT_SIZE) and returns out.
#pragma once

#include <cstddef>

#include "model/records.h"

inline constexpr std::size_t WEAPON_TEXT_SIZE = 256;

// The abilities (+42) of the unit type, joined with "･" and followed by "が可能": capture, the
// river and sea crossings of a type that does not fly, airborne, the building works, bombing,
// and VTOL. "" when it has none.
char* MakeAbilityText(u16 abilities, char* out, u16 weapon);
// Where it is supplied, by its supply flags (+40): "補給不可能" without bit 1, else the occasions
// (stowed, aboard, beside a supply unit) and "補給可能".
char* MakeLoadText(u16 weapon, u16 supplyFlags, char* out);
// What a carrier of the category takes aboard: the kinds of the unit types that may board it, and
// the capacity, "…が、6部隊搭載可能です". "" for a category that carries nothing.
char* MakeCargoText(u16 category, char* out, u16 capacity);
// The carriers the unit type may board (+46), "…に搭乗可能です"; "" when none.
char* MakeBoardText(u16 weapon, char* out);
