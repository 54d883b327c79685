/*
 * Turns fixed-size name fields of the record tables into terminated texts returned by value. Each
 * lookup checks its index before touching a table and passes the field with its size to one copy
 * routine, which handles the double-byte characters. A refused index goes the same way as a null
 * field of size 0.
 */
#include "windows/names.h"

#include <cstring>

#include "model/tables.h"
#include "model/unit_types.h"
#include "win/text.h"

char* CopyNameField(char* out, std::size_t outSize, const char* field, std::size_t fieldSize) {
  // A size of 0 must leave here, because outSize - 1 would wrap round to a huge number.
  if (!out || outSize == 0) return out;
  std::size_t n = 0;
  if (field) {
    // A lead byte whose trail lies beyond the field (or is its zero) is half a character: dropped.
    while (n < fieldSize && n < outSize - 1 && field[n] != '\0') {
      const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(field[n]));
      if (!lead) {
        ++n;
        continue;
      }
      // A pair is taken whole or not at all: with outSize 5 and n = 3, 3 + 2 exceeds 4, so the
      // text ends after 3 bytes.
      if (n + 1 >= fieldSize || field[n + 1] == '\0' || n + 2 > outSize - 1) break;
      n += 2;
    }
    std::memcpy(out, field, n);
  }
  out[n] = '\0';
  return out;
}

namespace {

NameText Name(const char* field, std::size_t size) {
  NameText name;
  CopyNameField(name.text, field, size);
  return name;
}

}  // namespace

NameText PartyNameText(u16 party) {
  return party < PARTY_COUNT ? Name(GetPartyTable()[party].name, RECORD_NAME_SIZE) : Name(nullptr, 0);
}

NameText WeaponNameText(u16 weapon) {
  return weapon < WEAPON_COUNT ? Name(GetWeaponTable()[weapon].name, RECORD_NAME_SIZE) : Name(nullptr, 0);
}

NameText NationNameText(u16 nation) {
  // Nations count from 1 and the table from 0, so nation 0 must be refused before the subtraction.
  return nation >= 1 && nation <= NATION_COUNT ? Name(GetNationTable()[nation - 1].name, SHORT_NAME_SIZE)
                                               : Name(nullptr, 0);
}

NameText SlotNameText(u16 weapon, int slot) {
  if (weapon >= WEAPON_COUNT || slot < 0 || slot >= WEAPON_SLOT_COUNT) return Name(nullptr, 0);
  return Name(GetWeaponTable()[weapon].slots[slot].name, SHORT_NAME_SIZE);
}

NameText TerrainNameText(u16 terrain) {
  // The fixed table stands in while the other one is null.
  const TerrainRecord* table = GetTerrainTable() ? GetTerrainTable() : GetFixedTerrainTable();
  return terrain < TERRAIN_COUNT ? Name(table[terrain].name, SHORT_NAME_SIZE) : Name(nullptr, 0);
}
