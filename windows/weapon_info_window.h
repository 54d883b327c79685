// The weapon information window (tool window 9): an MDI child listing every unit type that can be
// bought, sortable by number, category, name, movement and price through its five buttons; a
// double click on a row opens the type's details sheet.
#pragma once

#include <string>

#include "model/records.h"
#include "win/user.h"

inline constexpr int WEAPON_LIST_ID = 24006;
inline constexpr int WEAPON_SORT_FIRST = 21008;  // + column
inline constexpr WORD WEAPON_SORT_BITMAP = 8947;  // + column: the button's width x 40

enum : int {
  WEAPONCOL_NUMBER = 0,
  WEAPONCOL_CATEGORY,
  WEAPONCOL_NAME,
  WEAPONCOL_MOVEMENT,
  WEAPONCOL_PRICE,
  WEAPONCOL_COUNT,
};
inline constexpr int kWeaponColumnWidths[WEAPONCOL_COUNT] = {24, 96, 272, 48, 68};

// One row: the unit type, its owner mark (the viewer when one of the viewer's parties is of it,
// else 10), and its row number - 1, which it keeps whatever the order.
struct WeaponInfoRow {
  u16 weapon;
  u16 ownerMark;
  u16 rowIndex;
};
static_assert(sizeof(WeaponInfoRow) == 6);

int RegisterWeaponInfoClass();
HWND CreateWeaponInfoWindow(HWND mdiClient);
LRESULT WeaponInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The rows of the unit types that can be bought (a category and a price), in index order.
int BuildWeaponInfoRows(WeaponInfoRow* rows, u16 viewer);
// Sorts the rows by a column (WEAPONCOL_): number and category ascending, name, movement and price
// descending on the first press; descending reverses it. Equal keys go by unit type: the order is
// the same every time.
void SortWeaponInfoRows(WeaponInfoRow* rows, int count, int column, bool descending);
// The key order of two rows: negative when a goes first.
int CompareWeaponRows(const WeaponInfoRow& a, const WeaponInfoRow& b, int column, bool descending);
// The row's text: number, category, name, movement points and price, tab-separated.
std::string FormatWeaponInfoRow(const WeaponInfoRow& row);

// What the open window shows: its rows in their order, the sort column and whether descending.
const WeaponInfoRow* GetWeaponInfoRows(int* count);
int GetWeaponInfoColumn();
bool IsWeaponInfoDescending();
