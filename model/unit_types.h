// The three catalogues that never change during a run: the 640 unit types read from WEAPON.PRM,
// the 43 terrain kinds and the 16 site-type rows; the start-up load of the parameter files; the
// names that go with unit types.
#pragma once

#include <cstddef>

#include "model/records.h"

inline constexpr std::size_t WEAPON_FILE_SIZE = sizeof(FileHeader) + WEAPON_TABLE_SIZE;  // 225,296
inline constexpr std::size_t PRODUCT_FILE_SIZE = sizeof(FileHeader) + PRODUCT_TABLE_SIZE; // 2,220
inline constexpr int CATEGORY_COUNT = 53;
inline constexpr int COUNTRY_COUNT = 29;

// Categories the rules name.
enum : u16 {
  CATEGORY_EW_AIRCRAFT = 5,
  CATEGORY_AERIAL_TANKER = 10,
  CATEGORY_TROOP_HELI = 12,
  CATEGORY_HEAVY_TRANSPORT_HELI = 13,
  CATEGORY_INFANTRY_FIGHTING_VEHICLE = 18,
  CATEGORY_PERSONNEL_CARRIER = 19,
  CATEGORY_SUPPLY_TRUCK = 32,
  CATEGORY_CIVILIANS = 35,
  CATEGORY_CARRIER = 42,
  CATEGORY_LIGHT_CARRIER = 43,
  CATEGORY_LANDING_SHIP = 44,
  CATEGORY_HOVERCRAFT = 45,
  CATEGORY_SUPPLY_SHIP = 47,
  CATEGORY_HEADQUARTERS = 49,
  CATEGORY_ASSAULT_SHIP = 51,
  CATEGORY_MIDGET_SUBMARINE = 52,
  CATEGORY_NONE = 65535,
};

// Reads product.rnp, WEAPON.PRM and THINKCMD.PRM from the program folder. 1 on success; 0 after
// the "Weapon Error" box, with the weapon table as it was.
int LoadWeaponParams();
// Reads product.rnp into the product table (LoadProductFile); 1 on success.
int LoadProductTable();

// Checks one record read from WEAPON.PRM: values that bound loops or index tables are clamped
// (cargo capacity to 6, modes to 3, domain to 4, movement type to 7) or made none (a transform
// beyond the table becomes 65535; a launched unit type beyond it 0, which launches nothing).
void ValidateWeaponRecord(WeaponRecord& w);

const TerrainRecord* GetFixedTerrainTable();
// The 16 rows for site types 27..42 (row = type - 27).
const SiteTypeRecord* GetSiteTypeTable();
// The row of a site type, null for a type outside 27..42.
const SiteTypeRecord* GetSiteTypeRow(unsigned siteType);
inline void ReleaseSiteTypeTable() {}

// The program's resource of type 501, id 7002: eleven military rank titles, each with a few small
// numbers (616 bytes; nothing reads them). Loaded and locked on the first call; null when the
// program carries no such resource or a shorter one. FreeCustomResource lets it go.
inline constexpr std::size_t CUSTOM_RESOURCE_SIZE = 616;
const u8* LoadCustomResource();
void FreeCustomResource();

// Name tables. Each copies a NUL-terminated Shift-JIS text into out (at least 32 bytes).
void GetCategoryName(u16 weapon, u16 category, char* out);  // empty above 52
void GetMoveTypeName(u16 moveType, char* out);              // empty above 7
void GetFirstCountryName(u32 countryMask, char* out);       // lowest country bit 0..28, else "無所属"
const char* GetCountryName(u16 country);                    // null above 28
