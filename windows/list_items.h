// The owner-drawn list rows of the production dialog, the weapon list, the unit table and the
// carrier choice: every row carries a ListItemRecord as its item data, made when the row is added
// and freed with the row. A control id of LIST_COMBO_ID is a combo box (its CB_ messages), any
// other id a list box.
#pragma once

#include <string>

#include "model/records.h"
#include "win/controls.h"
#include "win/gdi.h"

#pragma pack(push, 1)
struct ListItemRecord {
  u32 id;        // always 0
  u16 iconKind;  // the unit type's category (0..52), 65535 for an empty row
  u16 word;      // flag << 8 | nation
  u16 index;     // the unit type or party of the row
};
#pragma pack(pop)
static_assert(sizeof(ListItemRecord) == 10);

inline constexpr int LIST_COMBO_ID = 25001;

// The word of a record: the flag (1 a row that can be chosen, or an order against a waiting party,
// as the list says) in the high byte, a nation in the low byte.
constexpr u16 MakeListItemWord(int flag, u16 nation) { return static_cast<u16>(((flag & 0xFF) << 8) | (nation & 0xFF)); }
constexpr int ListItemFlag(u16 word) { return word >> 8; }
constexpr u16 ListItemNation(u16 word) { return word & 0xFF; }

// Colours of the rows: the background of the selected row and of the others, the text of a row
// that can be chosen and of one that cannot.
inline constexpr COLORREF LIST_ROW_SELECTED = 0xFFE096;
inline constexpr COLORREF LIST_ROW_BACKGROUND = 0xFFFFFF;
inline constexpr COLORREF LIST_ROW_TEXT = 0x000000;
inline constexpr COLORREF LIST_ROW_REFUSED = 0x0000FF;

// Adds a row with its record; the row's index, or -1 when the list refused it (nothing is kept).
int AddProductionListItem(HWND dialog, int list, const char* text, u16 iconKind, int flag, u16 nation, u16 index);
// Frees a row's record and sets the row's item data to 0.
void FreeListItemData(HWND dialog, int list, int row);
// from 0: frees every row's record and empties the list; otherwise deletes the rows from the last
// down to from, freeing each record.
void ClearListItems(HWND dialog, int list, int from);
// The record of a row, null for a row without one or beyond the list.
const ListItemRecord* GetListItemRecord(HWND dialog, int list, int row);

// A record's index and word: no record gives 0 and 0, the list's error value (-1) gives -1 and
// 0xFFFF.
struct ListItemInfo {
  int index;
  u16 word;
};
ListItemInfo GetListItemInfo(LONG_PTR itemData);
// The same for a row of a list.
ListItemInfo GetListItemInfoAt(HWND dialog, int list, int row);

// The text of a row; "" beyond the list.
std::string GetListItemText(HWND dialog, int list, int row);
// Field n (from 0) of a tab-separated text; "" when there are fewer fields.
std::string GetTabField(const std::string& text, int n);

// The start of drawing a row: its background filled (LIST_ROW_SELECTED when the row is selected),
// the text transparent in LIST_ROW_TEXT, or LIST_ROW_REFUSED when it cannot be chosen. 1 for a
// selected row.
int BeginListRow(const DRAWITEMSTRUCT& item, int choosable);
