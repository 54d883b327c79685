// What the information windows and dialogs show of a party: the nation whose view the person at
// this machine has, the colour of a party's value (red when low, brown when middling), and the
// status code and text of a party.
#pragma once

#include "model/records.h"
#include "win/gdi.h"

// The nation whose view the person here has: 0 while no game is open; off-line the current nation
// when the human user plays it, else the user's nation (10 when nobody plays: no viewer); in a
// network game this machine's nation.
u16 GetViewerNation();

// Kinds of GetPartyValueColor: the party's strength, readiness and fuel, and a unit type's name.
enum : int {
  PARTY_VALUE_STRENGTH = 6,
  PARTY_VALUE_READINESS = 8,
  PARTY_VALUE_FUEL = 9,
  PARTY_VALUE_WEAPON = 12,
};
inline constexpr COLORREF VALUE_LOW_COLOUR = 0x0000FF;      // at most a fifth of the maximum
inline constexpr COLORREF VALUE_MIDDLE_COLOUR = 0x005078;   // at most three fifths
inline constexpr COLORREF WEAPON_CROSSES_SEA_COLOUR = 0xFF7F00;    // shallow sea or shoals
inline constexpr COLORREF WEAPON_CROSSES_RIVER_COLOUR = 0xFFBF7F;  // rivers
// The colour of a party's value (kinds 6, 8, 9 take a party index; the maximum is 10, 30 and the
// fuel of its armament mode): red up to max x 2 / 10, the DC's text colour above max x 6 / 10,
// brown between. Kind 12 takes a unit type: the colour of a ground or sea type that crosses
// shallow water or rivers. Anything else, a free slot or an index beyond its table, gives the
// DC's text colour.
COLORREF GetPartyValueColor(HDC dc, u16 index, int kind);

// Status codes of a party, from its status bits (the first that matches): broken 7, undeployed 6,
// acted 5, aboard 4, stowed or in a hangar 3, carrying 2, transformed 1, none 0.
enum : int {
  PARTY_STATUS_NONE = 0,
  PARTY_STATUS_TRANSFORMED = 1,
  PARTY_STATUS_CARRYING = 2,
  PARTY_STATUS_STOWED = 3,
  PARTY_STATUS_ABOARD = 4,
  PARTY_STATUS_ACTED = 5,
  PARTY_STATUS_UNDEPLOYED = 6,
  PARTY_STATUS_BROKEN = 7,
};
inline constexpr UINT IDS_PARTY_STATUS_FIRST = 22854;  // the texts, string 22854 + code
int GetPartyStatusCodeOf(u16 status);
// The code of a party of the table; 0 for an index beyond it.
int GetPartyStatusCode(u16 party);
// The code's text ("行動済", three full-width blanks for 0) into out of size bytes; returns out.
char* GetPartyStatusText(int code, char* out, int size);
