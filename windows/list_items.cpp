/*
 * Keeps a heap record behind each row of a list box or combo box and gives both kinds of control
 * one interface. The control id selects a table of message numbers, through which the other
 * functions talk to the control. The control's item data is the only place that holds the pointer,
 * so a row's record has to be freed before the row is deleted or the list reset. The text and
 * drawing helpers at the end leave the records alone.
 */
#include "windows/list_items.h"

#include <vector>

#include "win/dialog.h"

namespace {

// The messages of one kind of control and the value it returns on error; the initialisers below
// must follow this field order.
struct ListMessages {
  UINT add, getData, setData, remove, reset, count, getText, getTextLength;
  LRESULT error;
};

const ListMessages& MessagesOf(int list) {
  static constexpr ListMessages kList = {LB_ADDSTRING,   LB_GETITEMDATA, LB_SETITEMDATA, LB_DELETESTRING, LB_RESETCONTENT,
                                         LB_GETCOUNT,    LB_GETTEXT,     LB_GETTEXTLEN,  LB_ERR};
  static constexpr ListMessages kCombo = {CB_ADDSTRING,   CB_GETITEMDATA, CB_SETITEMDATA, CB_DELETESTRING, CB_RESETCONTENT,
                                          CB_GETCOUNT,    CB_GETLBTEXT,   CB_GETLBTEXTLEN, CB_ERR};
  return list == LIST_COMBO_ID ? kCombo : kList;
}

int RowCount(HWND dialog, int list) {
  const LRESULT n = SendDlgItemMessage(dialog, list, MessagesOf(list).count, 0, 0);
  // An error from the control is negative and counts as an empty list.
  return n > 0 ? static_cast<int>(n) : 0;
}

// The row keeps ownership: the pointer is good only until FreeListItemData. Item data of 0 comes
// back as null.
ListItemRecord* RecordAt(HWND dialog, int list, int row) {
  const ListMessages& m = MessagesOf(list);
  if (row < 0 || row >= RowCount(dialog, list)) return nullptr;
  const LRESULT data = SendDlgItemMessage(dialog, list, m.getData, static_cast<WPARAM>(row), 0);
  return data == m.error ? nullptr : reinterpret_cast<ListItemRecord*>(data);
}

}  // namespace

int AddProductionListItem(HWND dialog, int list, const char* text, u16 iconKind, int flag, u16 nation, u16 index) {
  const ListMessages& m = MessagesOf(list);
  const LRESULT row = SendDlgItemMessage(dialog, list, m.add, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  // Covers both the general error, -1, and the lack of space, -2.
  if (row < 0) return -1;
  // Flag 1 with nation 3 makes the word 0x0103.
  auto* record = new ListItemRecord{0, iconKind, MakeListItemWord(flag, nation), index};
  if (SendDlgItemMessage(dialog, list, m.setData, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(record)) ==
      m.error) {
    // Undoes both halves, so no row is left without a record and no record without a row.
    delete record;
    SendDlgItemMessage(dialog, list, m.remove, static_cast<WPARAM>(row), 0);
    return -1;
  }
  return static_cast<int>(row);
}

void FreeListItemData(HWND dialog, int list, int row) {
  ListItemRecord* record = RecordAt(dialog, list, row);
  if (!record) return;
  delete record;
  // With the data at 0 a second call finds no record and does not delete twice.
  SendDlgItemMessage(dialog, list, MessagesOf(list).setData, static_cast<WPARAM>(row), 0);
}

void ClearListItems(HWND dialog, int list, int from) {
  const ListMessages& m = MessagesOf(list);
  const int count = RowCount(dialog, list);
  if (from <= 0) {
    // Records go first: after the reset their pointers could no longer be read from the control.
    for (int row = 0; row < count; ++row) FreeListItemData(dialog, list, row);
    SendDlgItemMessage(dialog, list, m.reset, 0, 0);
    return;
  }
  // Deleting a row moves the later ones up, so the loop runs downwards. With 5 rows and from 2 it
  // removes 4, 3 and 2, leaving 0 and 1.
  for (int row = count - 1; row >= from; --row) {
    FreeListItemData(dialog, list, row);
    SendDlgItemMessage(dialog, list, m.remove, static_cast<WPARAM>(row), 0);
  }
}

const ListItemRecord* GetListItemRecord(HWND dialog, int list, int row) { return RecordAt(dialog, list, row); }

ListItemInfo GetListItemInfo(LONG_PTR itemData) {
  if (itemData == 0) return {0, 0};
  if (itemData == -1) return {-1, 0xFFFF};
  const auto* record = reinterpret_cast<const ListItemRecord*>(itemData);
  return {record->index, record->word};
}

ListItemInfo GetListItemInfoAt(HWND dialog, int list, int row) {
  // A row outside the list gives -1 and 0xFFFF, while a row inside it without a record gives 0 and
  // 0.
  if (row < 0 || row >= RowCount(dialog, list)) return GetListItemInfo(-1);
  return GetListItemInfo(reinterpret_cast<LONG_PTR>(RecordAt(dialog, list, row)));
}

std::string GetListItemText(HWND dialog, int list, int row) {
  const ListMessages& m = MessagesOf(list);
  if (row < 0 || row >= RowCount(dialog, list)) return "";
  const LRESULT length = SendDlgItemMessage(dialog, list, m.getTextLength, static_cast<WPARAM>(row), 0);
  if (length <= 0) return "";
  // The length the control reports leaves out the closing zero, hence one byte more.
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  SendDlgItemMessage(dialog, list, m.getText, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

// For "a\tb\tc" and n = 1 the first tab is at 1, so start becomes 2; the next tab at 3 ends the
// field, giving "b". The last field runs to the end of the text.
std::string GetTabField(const std::string& text, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    start = text.find('\t', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const std::size_t end = text.find('\t', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int BeginListRow(const DRAWITEMSTRUCT& item, int choosable) {
  const int selected = (item.itemState & ODS_SELECTED) ? 1 : 0;
  HBRUSH brush = CreateSolidBrush(selected ? LIST_ROW_SELECTED : LIST_ROW_BACKGROUND);
  FillRect(item.hDC, &item.rcItem, brush);
  DeleteObject(brush);
  SetBkMode(item.hDC, TRANSPARENT);
  // A COLORREF has red in its low byte, so LIST_ROW_REFUSED, 0x0000FF, is red.
  SetTextColor(item.hDC, choosable ? LIST_ROW_TEXT : LIST_ROW_REFUSED);
  return selected;
}
