/*
 * Runs the modeless chat dialog of a network game. Incoming lines enter through AddChatLine, which
 * stores each list row with the sender's slot digit in front; the owner-draw code reads that digit
 * back to choose the colour. Typed text goes the other way, from the edit control through
 * SendTypedText to SendChatInput, which turns the recipient boxes into a bit mask for the session.
 * The edit control is subclassed so that Enter and Escape act as dialog commands. The file-level
 * handles serve one chat window at a time.
 */
#include "shell/chat_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/text_utils.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "net/net_session_manager.h"
#include "shell/main_frame.h"
#include "shell/ui_draw.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/gdi.h"

namespace {

enum : int {
  IDC_CHAT_LIST = 3062,
  IDC_CHAT_GROUP = 3559,
  IDC_CHAT_FIRST_NATION = 3064,  // Blue; Red, Green, Yellow follow
  IDC_CHAT_EDIT = 3068,
  IDC_CHAT_SEND = 3069,
};
constexpr int kRecipientCount = 4;
constexpr int kChatTemplate = 148;
constexpr int kFontHeight = 12;
constexpr int kRowHeight = 14;
constexpr COLORREF kSelectedBack = 0xFFE096;
// Indexed by nation from 0. A COLORREF keeps blue in its high byte, so 0x800000 is dark blue and
// 0x000080 dark red.
constexpr COLORREF kNationColours[kRecipientCount] = {0x800000, 0x000080, 0x008000, 0x008080};

HWND g_chat = nullptr;
HFONT g_font = nullptr;
WNDPROC g_editProc = nullptr;

// Turns Enter into IDOK and Escape into IDCANCEL for the dialog; other input goes on to the edit
// control's own procedure.
LRESULT ChatEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    SendMessage(GetParent(edit), WM_COMMAND, wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
    return 0;
  }
  // The key press handled above also produces a WM_CHAR, which has to be swallowed too or the edit
  // control would still receive the character.
  if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) return 0;
  return CallWindowProc(g_editProc, edit, message, wParam, lParam);
}

// The row's first character is its sender's slot, the rest its text.
void DrawChatLine(HDC dc, const char* row, const RECT& r, int plain) {
  // An empty row has no text after the slot character, so row + 1 would point past the terminator.
  if (!row[0]) return;
  // AddChatLine writes '?' for a slot above 9; that becomes -1 here, which GetChatNationColor
  // draws in black.
  const int slot = row[0] >= '0' && row[0] <= '9' ? row[0] - '0' : -1;
  SetTextColor(dc, plain ? RGB(0, 0, 0) : GetChatNationColor(slot));
  disptext(dc, r.left + 2, r.top + 1, row + 1, kFontHeight, 0, 1);
}

void OnChatDrawItem(const DRAWITEMSTRUCT& item) {
  // An item number of -1 means that the list is empty and only the focus changes.
  if (item.itemID == static_cast<UINT>(-1)) {
    DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  if ((item.itemAction & ODA_FOCUS) && !(item.itemState & ODS_FOCUS)) DrawFocusRect(item.hDC, &item.rcItem);
  HBRUSH brush = CreateSolidBrush((item.itemState & ODS_SELECTED) ? kSelectedBack : RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(item.hDC, RGB(0, 0, 0));
  const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
  FillRect(item.hDC, &item.rcItem, brush);
  char row[CHAT_TEXT_SIZE + 2] = {};
  // LB_GETTEXT takes no buffer size, so the length is checked first. A row too long for the buffer
  // stays empty and shows only its background.
  if (SendMessage(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0) < static_cast<LRESULT>(sizeof row))
    SendMessage(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(row));
  DrawChatLine(item.hDC, row, item.rcItem, 0);
  SetBkMode(item.hDC, oldMode);
  SetTextColor(item.hDC, oldText);
  DeleteObject(brush);
}

// With no stored place the window stands beside the map view's right edge, below the tool
// window, clear of the frame's menu bar; any place is kept on the screen.
void PlaceChatWindow(HWND dialog) {
  RECT own;
  GetWindowRect(dialog, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  int x = own.left, y = own.top;
  if (GetSettings()->placements[WIN_CHAT].x == PLACE_NO_POSITION) {
    HWND view = GetToolWindow(WIN_VIEW);
    if (!view) view = GetMdiClient();
    RECT area;
    if (view && GetWindowRect(view, &area)) {
      x = area.right;
      y = area.top;
    }
    HWND tool = GetToolWindow(WIN_TOOL);
    RECT below;
    if (tool && IsWindowVisible(tool) && GetWindowRect(tool, &below)) y = std::max<int>(y, below.bottom);
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
  // window 800 wide on a 640 wide screen gets the range 0 to 0 and so stands at x 0.
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SendTypedText(HWND dialog) {
  // 121 bytes: 60 characters of two bytes each and the terminator.
  char text[CHAT_TEXT_LIMIT * 2 + 1] = {};
  GetDlgItemText(dialog, IDC_CHAT_EDIT, text, sizeof text);
  SendChatInput(dialog, text);
  SetDlgItemText(dialog, IDC_CHAT_EDIT, "");
}

INT_PTR ChatDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      g_font = CreateUiFont(kFontHeight, 1, 0);
      SendDlgItemMessage(dialog, IDC_CHAT_LIST, LB_SETCOLUMNWIDTH, CHAT_TEXT_LIMIT, 0);
      SendDlgItemMessage(dialog, IDC_CHAT_EDIT, EM_LIMITTEXT, CHAT_TEXT_LIMIT, 0);
      HWND edit = GetDlgItem(dialog, IDC_CHAT_EDIT);
      // The previous procedure must be kept, because ChatEditProc passes on to it whatever it does
      // not handle.
      g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChatEditProc)));
      g_chat = dialog;
      RestoreWindowRect(dialog, WIN_CHAT);
      // Starts from the rectangle the window has now, so it has to follow RestoreWindowRect.
      PlaceChatWindow(dialog);
      EnableChatControls(dialog, 1, 0);
      return FALSE;  // focus is not set
    }
    case WM_SHOWWINDOW:
      if (wParam) EnableChatControls(dialog, 1, 0);
      return FALSE;
    case WM_CLOSE:
      ToggleToolWindow(WIN_CHAT);
      return TRUE;
    case WM_DESTROY:
      if (g_font) DeleteObject(g_font);
      g_font = nullptr;
      if (g_chat == dialog) g_chat = nullptr;
      return FALSE;
    case WM_MEASUREITEM:
      // Can arrive before WM_INITDIALOG, so the height must not depend on anything made there.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kRowHeight;
      return TRUE;
    case WM_DRAWITEM:
      if (wParam == IDC_CHAT_LIST) {
        OnChatDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      return FALSE;
    case WM_GETDLGCODE:
      // A dialog procedure hands back a message's result through DWLP_MSGRESULT; the TRUE only
      // says that the message was handled.
      SetWindowLongPtr(dialog, DWLP_MSGRESULT, DLGC_WANTCHARS);
      return TRUE;
    case UM_CHAT_ENABLE:
      EnableChatControls(dialog, static_cast<int>(wParam), static_cast<int>(lParam));
      return TRUE;
    case UM_CHAT_CLOSE:
      // The rectangle has to be saved while the window still exists.
      SaveWindowRect(WIN_CHAT);
      DestroyWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDC_CHAT_SEND: SendTypedText(dialog); return TRUE;
        case IDCANCEL: SetDlgItemText(dialog, IDC_CHAT_EDIT, ""); return TRUE;
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}

void AddRow(HWND list, const std::string& row) { SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str())); }

}  // namespace

HWND OpenChatWindow(HWND owner) {
  return CreateDialog(GetInstance(), MAKEINTRESOURCE(kChatTemplate), owner, ChatDialogProc);
}

int SendChatInput(HWND dialog, const char* text) {
  u16 mask = 0;
  // Bit i stands for box i: with Red and Yellow checked the mask is 2 + 8 = 10.
  for (int i = 0; i < kRecipientCount; ++i)
    if (IsDlgButtonChecked(dialog, IDC_CHAT_FIRST_NATION + i) == BST_CHECKED) mask |= static_cast<u16>(1u << i);
  if (NetSessionManager* session = GetSession()) session->SendChat(mask, text, 1);
  return 1;
}

COLORREF GetChatNationColor(int slot) {
  if (slot < 0) return RGB(0, 0, 0);
  const u16 nation = GetNetPlayerNation(static_cast<u32>(slot));
  // The comparison also catches the value for a slot without a nation, which would otherwise index
  // past the colours.
  return nation < kRecipientCount ? kNationColours[nation] : RGB(0, 0, 0);
}

void EnableChatControls(HWND dialog, int enable, int mode) {
  EnableWindow(GetDlgItem(dialog, IDC_CHAT_LIST), enable);
  EnableWindow(GetDlgItem(dialog, IDC_CHAT_GROUP), enable);
  // Made to count from 1, like the nation numbers compared below; 256 matches none of them, so no
  // box is then held back as this machine's own.
  const u32 own = GetNetPlayerNation(GetLocalSessionSlot()) + 1u;  // 256 without one
  for (int i = 0; i < kRecipientCount; ++i) {
    HWND box = GetDlgItem(dialog, IDC_CHAT_FIRST_NATION + i);
    // The box of this machine's own nation is checked although disabled, and SendChatInput does
    // not ask whether a box is enabled, so that nation's bit goes out as well. Choices made by
    // hand are lost whenever this runs, as it does each time the window is shown.
    CheckDlgButton(dialog, IDC_CHAT_FIRST_NATION + i, BST_CHECKED);
    if (mode == 1) {
      EnableWindow(box, FALSE);
    } else if (mode == 0) {
      const NationRecord* n = GetNationRecord(static_cast<u16>(i + 1));
      const bool inGame = n && n->controller != NATION_CTRL_NONE && n->controller != NATION_CTRL_NOT_AT_WAR;
      EnableWindow(box, enable && inGame && own != static_cast<u32>(i + 1));
    }
  }
  EnableWindow(GetDlgItem(dialog, IDC_CHAT_EDIT), enable);
  EnableWindow(GetDlgItem(dialog, IDC_CHAT_SEND), enable);
}

int AddChatLine(const TvcChatMessage& message) {
  int shown = -1;
  // Stops at the first addressed nation that a person plays here; one is enough, and a line for
  // two local players is added once.
  for (int i = 0; i < kRecipientCount && shown < 0; ++i)
    if ((message.recipients & (1u << i)) && IsLocalHumanNation(static_cast<unsigned>(i + 1))) shown = i;
  if (shown < 0) return 0;
  if (!GetToolWindow(WIN_CHAT)) ToggleToolWindow(WIN_CHAT);
  HWND chat = GetToolWindow(WIN_CHAT);
  if (!chat) return 0;
  HWND list = GetDlgItem(chat, IDC_CHAT_LIST);
  // strnlen bounds the read in case the text fills its array without a terminator.
  const std::string row(message.text, strnlen(message.text, sizeof message.text));
  if (row.empty()) return 0;
  // The colour is the real sender's: the slot the message came with, whatever digit its text holds.
  const std::string digit(1, message.slot < 10 ? static_cast<char>('0' + message.slot) : '?');
  const std::string text = row.substr(1);
  RECT client;
  GetClientRect(list, &client);
  // Text of 80 bytes with a fit of 50 becomes rows of 50 and 30 bytes. Both get the digit, or the
  // second would lose its colour.
  const int fit = TextFitWidth(text.c_str(), client.right - client.left, CHAT_CHAR_WIDTH);
  if (fit <= 0 || static_cast<std::size_t>(fit) >= text.size()) {
    AddRow(list, digit + text);
  } else {
    AddRow(list, digit + text.substr(0, fit));
    AddRow(list, digit + text.substr(fit));  // wrapped once only
  }
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  // Selecting the newest row also scrolls the list to it.
  if (count > 0) SendMessage(list, LB_SETCURSEL, count - 1, 0);
  return 1;
}
