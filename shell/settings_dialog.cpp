/*
 * Runs the modal settings dialog: a tab control whose pages edit a private copy of the option
 * switches. One table ties controls to switches and serves both directions, filling a page when it
 * is created and taking a control's value when it changes. OK and Apply move the copy to the live
 * switches and notify the frame, while Cancel just lets the copy go. All state sits in one global,
 * so a single dialog can be open at a time, and the copy must exist before the pages are created.
 */
#include "shell/settings_dialog.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "graphics/icons.h"
#include "model/messages.h"
#include "shell/pending/map_windows.h"
#include "shell/ui_draw.h"
#include "shell/ui_messages.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "win/comctl.h"
#include "win/resource.h"

namespace {

// Page i uses template 117 + i and tab string 22915 + i, so both sets of resources must be
// numbered without gaps.
constexpr WORD FIRST_PAGE_TEMPLATE = 117;
constexpr UINT FIRST_TAB_STRING = 22915;
constexpr int TAB_NAME_SIZE = 21;
constexpr int TAB_FONT_HEIGHT = 12;
constexpr int SAMPLE_CONTROL = 3638;
constexpr int SAMPLE_INSET = 8;
constexpr u16 SAMPLE_TERRAIN = 1;

enum Kind { CHECK, RADIO, COMBO };

// A control of a page and the switch it edits: a checkbox (checked = 1), one button of a radio
// group (value = its place in the group) or a combo box (value = selection + offset).
struct Binding {
  int page;
  int control;
  Kind kind;
  int option;
  int value;  // the radio button's value, the combo box's offset
};
// The buttons of a radio group share one option and differ in value. A control listed here needs
// no further code for loading or storing; only greying is handled separately, in UpdateEnables.
constexpr Binding kBindings[] = {
    {0, 3610, CHECK, OPT_REALFIGHT, 0},       {0, 3611, RADIO, OPT_REALFIGHT_STATUS, 0},
    {0, 3612, RADIO, OPT_REALFIGHT_STATUS, 1}, {0, 3613, CHECK, OPT_OTHER_REALFIGHT, 0},
    {1, 3620, CHECK, OPT_COUNT, 0},           {1, 3621, CHECK, OPT_BOMB, 0},
    {1, 3623, CHECK, OPT_PARTY_LABEL, 0},     {1, 3624, CHECK, OPT_BUILD_LABEL, 0},
    {1, 3625, CHECK, OPT_WIN_LABEL, 0},       {1, 3626, RADIO, OPT_FONT_STATUS, 0},
    {1, 3627, RADIO, OPT_FONT_STATUS, 1},     {2, 3630, CHECK, OPT_WINDOW, 0},
    {2, 3631, RADIO, OPT_WINDOW_STATUS, 0},   {2, 3632, RADIO, OPT_WINDOW_STATUS, 1},
    {2, 3633, RADIO, OPT_WINDOW_STATUS, 2},   {2, 3634, RADIO, OPT_POS_STATUS, 0},
    {2, 3635, RADIO, OPT_POS_STATUS, 1},      {2, 3636, RADIO, OPT_POS_STATUS, 2},
    {2, 3637, RADIO, OPT_POS_STATUS, 3},      {3, 3640, CHECK, OPT_MUSIC, 0},
    {3, 3641, CHECK, OPT_SOUND_EFFECT, 0},    {3, 3642, CHECK, OPT_CHIME, 0},
    {3, 3643, COMBO, OPT_CHIME_COUNT, 1},     {3, 3644, COMBO, OPT_CHIME_SELECT, 0},
};
// These follow the limits in the settings loader: counts 1 to 10, and selections 0 to 4 shown as 1
// to 5.
constexpr int CHIME_COUNT_ITEMS = 10;
constexpr int CHIME_SELECT_ITEMS = 5;

// The handles and the copy live from WM_INITDIALOG to WM_DESTROY; frame is set around the modal
// call by OpenSettingsDialog.
struct SettingsDialog {
  HWND frame = nullptr;
  HWND tab = nullptr;
  HWND pages[SETTINGS_PAGE_COUNT] = {};
  HFONT font = nullptr;
  // Owned here, with OPTION_SWITCH_COUNT bytes; null while no dialog is open.
  u8* copy = nullptr;
};
SettingsDialog g_dialog;

void Enable(HWND page, int control, bool on) {
  if (HWND w = GetDlgItem(page, control)) EnableWindow(w, on ? TRUE : FALSE);
}

// The controls that depend on another: greyed, their values kept.
void UpdateEnables(HWND page, int index) {
  // The decision rests on the copy and not on the buttons, so the copy has to be updated before
  // this is called.
  const u8* c = g_dialog.copy;
  switch (index) {
    case 0:
      for (int id : {3611, 3612, 3613}) Enable(page, id, c[OPT_REALFIGHT] != 0);
      break;
    case 1:
      for (int id : {3626, 3627}) {
        // The font choice is open as long as at least one of the three labels is on.
        Enable(page, id, c[OPT_PARTY_LABEL] || c[OPT_BUILD_LABEL] || c[OPT_WIN_LABEL]);
      }
      break;
    case 2:
      for (int id : {3631, 3632, 3633}) Enable(page, id, c[OPT_WINDOW] != 0);
      break;
    // The music box stays grey whatever its value, in line with LoadSettings, which turns the
    // music off.
    default: Enable(page, 3640, false); break;
  }
}

// A switch is computed from the item's position, so the items must stay in the order added; a
// sorted box would put "10" right after "1".
void FillCombos(HWND page) {
  char text[32];
  for (int i = 1; i <= CHIME_COUNT_ITEMS; ++i) {
    std::snprintf(text, sizeof text, "%d", i);
    SendDlgItemMessage(page, 3643, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  for (int i = 1; i <= CHIME_SELECT_ITEMS; ++i) {
    std::snprintf(text, sizeof text, "チャイム%02d", i);
    SendDlgItemMessage(page, 3644, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// The controls of a page from the working copy. A value that names no button or item checks and
// selects nothing.
void LoadPage(HWND page, int index) {
  // The items must be there before the loop below counts and selects them. Loading this page a
  // second time would add them twice.
  if (index == 3) FillCombos(page);
  for (const Binding& b : kBindings) {
    if (b.page != index) continue;
    const int v = g_dialog.copy[b.option];
    switch (b.kind) {
      case CHECK: CheckDlgButton(page, b.control, v ? BST_CHECKED : BST_UNCHECKED); break;
      case RADIO: CheckDlgButton(page, b.control, v == b.value ? BST_CHECKED : BST_UNCHECKED); break;
      case COMBO: {
        const int items = static_cast<int>(SendDlgItemMessage(page, b.control, CB_GETCOUNT, 0, 0));
        // A chime count of 3 with offset 1 selects item 2, which reads "3"; a count of 0 gives -1
        // and clears the selection.
        const int selection = v - b.value;
        SendDlgItemMessage(page, b.control, CB_SETCURSEL,
                           static_cast<WPARAM>(selection >= 0 && selection < items ? selection : -1), 0);
        break;
      }
    }
  }
  UpdateEnables(page, index);
}

// A control changed: the working copy takes its value. A combo box without a selection leaves it.
void TakeControl(HWND page, int index, int control, WORD code) {
  // Each control has a single row, so at most one switch changes. Other notifications, such as a
  // list dropping down, leave the copy as it is.
  for (const Binding& b : kBindings) {
    if (b.page != index || b.control != control) continue;
    u8& v = g_dialog.copy[b.option];
    if (b.kind == CHECK && code == BN_CLICKED) v = IsDlgButtonChecked(page, control) == BST_CHECKED ? 1 : 0;
    if (b.kind == RADIO && code == BN_CLICKED && IsDlgButtonChecked(page, control) == BST_CHECKED) {
      v = static_cast<u8>(b.value);
    }
    if (b.kind == COMBO && code == CBN_SELCHANGE) {
      const LRESULT selection = SendDlgItemMessage(page, control, CB_GETCURSEL, 0, 0);
      if (selection != CB_ERR) v = static_cast<u8>(selection + b.value);
    }
  }
  UpdateEnables(page, index);
  // The sample on this page shows the chosen corner and has to be drawn again.
  if (index == 2) InvalidateRect(page, nullptr, TRUE);
}

// Page 119's sample: a terrain tile with the command palette at the chosen corner beside it.
void PaintSample(HWND page) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(page, &paint);
  HWND area = GetDlgItem(page, SAMPLE_CONTROL);
  if (dc && area) {
    RECT r;
    GetWindowRect(area, &r);
    // GetWindowRect answers in screen coordinates, while the drawing below needs those of the
    // page.
    POINT origin{r.left, r.top}, end{r.right, r.bottom};
    ScreenToClient(page, &origin);
    ScreenToClient(page, &end);
    FrameRectColor(dc, origin.x, origin.y, end.x - 1, end.y - 1, RGB(128, 128, 128));
    const int x = (origin.x + end.x) / 2 - 16 + SAMPLE_INSET / 2, y = (origin.y + end.y) / 2 - 16;
    DrawTerrainIcon(dc, x, y, SAMPLE_TERRAIN, 0);
    const int corner = g_dialog.copy ? g_dialog.copy[OPT_POS_STATUS] : 0;
    // Corner 0 is upper left, 1 lower left, 2 upper right and 3 lower right.
    const bool left = corner == 0 || corner == 1, up = corner == 0 || corner == 2;
    // For a tile at x 138 the palette covers 118 to 131 on the left or 177 to 190 on the right.
    const int px = left ? x - 20 : x + 39, py = up ? y - 30 : y + 29;
    FillRectSolid(dc, px, py, px + 13, py + 33, RGB(192, 192, 192));
    FrameRectColor(dc, px, py, px + 13, py + 33, RGB(0, 0, 0));
    // Four bars 4 pixels high, one every 7: they start 3, 10, 17 and 24 below the palette's top
    // and end inside its 33.
    for (int i = 0; i < 4; ++i) FillRectSolid(dc, px + 3, py + 3 + i * 7, px + 10, py + 7 + i * 7, RGB(0, 0, 128));
  }
  // Runs even when nothing was drawn, because BeginPaint must be paired to finish the paint cycle.
  EndPaint(page, &paint);
}

INT_PTR SettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(GetWindowLongPtr(page, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // Stores the page number for later messages. During this one, index was read before the
      // store, so lParam is used instead. Filling the page does not come back as clicks or
      // selection changes, since setting a control by message sends none.
      SetWindowLongPtr(page, DWLP_USER, lParam);
      LoadPage(page, static_cast<int>(lParam));
      return TRUE;
    case WM_COMMAND:
      TakeControl(page, index, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_PAINT:
      // The other pages leave painting to the dialog manager.
      if (index != 2) return FALSE;
      PaintSample(page);
      return TRUE;
    default: return FALSE;
  }
}

// The frame is told even when nothing changed, with 0 in wParam. SendMessage waits until it has
// handled the news, so OK closes the dialog only afterwards.
void Commit(HWND dialog) {
  const int changed = ApplySettings();
  SendMessage(g_dialog.frame ? g_dialog.frame : GetParent(dialog), UM_SOUND_SETTINGS, static_cast<WPARAM>(changed), 0);
}

BOOL OnInit(HWND dialog) {
  // Must come before CreateSettingsPages: creating a page runs its WM_INITDIALOG at once, and
  // LoadPage reads the copy.
  g_dialog.copy = new (std::nothrow) u8[OPTION_SWITCH_COUNT];
  if (!g_dialog.copy) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  std::memcpy(g_dialog.copy, GetOptionSwitches(), OPTION_SWITCH_COUNT);
  RECT r;
  GetWindowRect(dialog, &r);
  CenterWindowSize(dialog, r.right - r.left, r.bottom - r.top);
  CreateSettingsPages(dialog);
  if (!g_dialog.font) g_dialog.font = CreateUiFont(TAB_FONT_HEIGHT, 1, 0);
  SendMessage(g_dialog.tab, WM_SETFONT, reinterpret_cast<WPARAM>(g_dialog.font), TRUE);
  ShowSettingsPage(0);
  // Shown last, when the pages are built and the first one is chosen.
  ShowWindow(dialog, SW_SHOW);
  return TRUE;
}

// The pages go before the copy they read. Clearing the handles and pointers lets the next opening
// start afresh and makes the query functions return null.
void OnDestroy() {
  for (HWND& page : g_dialog.pages) {
    if (page) DestroyWindow(page);
    page = nullptr;
  }
  if (g_dialog.font) DeleteObject(g_dialog.font);
  g_dialog.font = nullptr;
  delete[] g_dialog.copy;
  g_dialog.copy = nullptr;
  g_dialog.tab = nullptr;
}

}  // namespace

int OpenSettingsDialog(HWND frame) {
  g_dialog.frame = frame;
  HideToolsForModal(0, 1);
  // Returns only when the dialog has closed, so the second HideToolsForModal call follows it. The
  // result is ignored: OK and Cancel both lead to 1.
  DialogBox(GetInstance(), MAKEINTRESOURCE(116), frame, SettingsDialogProc);
  HideToolsForModal(1, 1);
  g_dialog.frame = nullptr;
  return 1;
}

INT_PTR SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInit(dialog);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->idFrom == SETTINGS_TAB_CONTROL && header->code == TCN_SELCHANGE) {
        ShowSettingsPage(TabCtrl_GetCurSel(g_dialog.tab));
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          Commit(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case SETTINGS_APPLY: Commit(dialog); return TRUE;
        // Drops what was edited since the last Apply; switches already applied stay changed.
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY: OnDestroy(); return TRUE;
    default: return FALSE;
  }
}

void CreateSettingsPages(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  // Placed at (7, 7) and sized from the dialog's outer rectangle: a dialog of 400 x 300 gets a tab
  // control of 377 x 224.
  g_dialog.tab = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 7, 7,
                                (r.right - r.left) - 23, (r.bottom - r.top) - 76, dialog,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(SETTINGS_TAB_CONTROL)), GetInstance(),
                                nullptr);
  for (int i = 0; i < SETTINGS_PAGE_COUNT; ++i) {
    char name[TAB_NAME_SIZE];
    LoadStringTo(FIRST_TAB_STRING + static_cast<UINT>(i), name, sizeof name);
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = name;
    TabCtrl_InsertItem(g_dialog.tab, i, &item);
  }
  for (int i = 0; i < SETTINGS_PAGE_COUNT; ++i) {
    // As a child of the tab control, the page moves with it, and its controls report to
    // SettingsPageProc instead of the dialog's procedure.
    HWND page = CreateDialogParam(GetInstance(), MAKEINTRESOURCE(FIRST_PAGE_TEMPLATE + i), g_dialog.tab,
                                  SettingsPageProc, i);
    // Keeps the template's size and moves the page down, clear of the tab labels. A page that
    // could not be created is stored as null and skipped elsewhere.
    if (page) SetWindowPos(page, nullptr, 4, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_dialog.pages[i] = page;
  }
}

// An index that names no page hides them all.
void ShowSettingsPage(int index) {
  for (int i = 0; i < SETTINGS_PAGE_COUNT; ++i) {
    if (g_dialog.pages[i]) ShowWindow(g_dialog.pages[i], i == index ? SW_SHOW : SW_HIDE);
  }
  if (g_dialog.tab) InvalidateRect(g_dialog.tab, nullptr, TRUE);
}

// Replaces the whole array, so switches without a control here return to the values they had when
// the dialog opened. The copy is kept, and a second Apply without further edits returns 0.
int ApplySettings() {
  if (!g_dialog.copy) return 0;
  u8* switches = GetOptionSwitches();
  if (std::memcmp(switches, g_dialog.copy, OPTION_SWITCH_COUNT) == 0) return 0;
  std::memcpy(switches, g_dialog.copy, OPTION_SWITCH_COUNT);
  return 1;
}

HWND GetSettingsPage(int index) {
  return index >= 0 && index < SETTINGS_PAGE_COUNT ? g_dialog.pages[index] : nullptr;
}

// The pointer is valid until the dialog is destroyed and must not be kept beyond that.
const u8* GetSettingsWorkingCopy() { return g_dialog.copy; }
