// The names of the records as texts. A record's name field (32 bytes for parties and unit types,
// 16 for nations, weapon slots and terrain kinds) need not end in a zero, so every window formats
// names from these bounded copies: at most the field's bytes, up to its zero, never ending in
// half of a double-byte character.
#pragma once

#include <cstddef>

#include "model/records.h"

inline constexpr std::size_t RECORD_NAME_SIZE = 32;  // bytes of a party's or unit type's name
inline constexpr std::size_t SHORT_NAME_SIZE = 16;   // bytes of a nation's, slot's or terrain's name

// A terminated copy of a name field.
struct NameText {
  char text[RECORD_NAME_SIZE + 1];
  const char* c_str() const { return text; }
  operator const char*() const { return text; }
};

// Copies at most fieldSize bytes of field (up to its zero) into out of outSize bytes, cut before a
// double-byte character that would be split, and terminates it; returns out. A null field gives "".
char* CopyNameField(char* out, std::size_t outSize, const char* field, std::size_t fieldSize);
template <std::size_t N>
char* CopyNameField(char (&out)[N], const char* field, std::size_t fieldSize) {
  return CopyNameField(out, N, field, fieldSize);
}

// The name of a party (any slot of the table), a unit type, a nation 1..9, a weapon slot of a
// unit type (0..4) and a terrain kind or site type (0..42); "" for an index beyond its table.
NameText PartyNameText(u16 party);
NameText WeaponNameText(u16 weapon);
NameText NationNameText(u16 nation);
NameText SlotNameText(u16 weapon, int slot);
NameText TerrainNameText(u16 terrain);
