// The dialog manager: dialogs made from templates, their modal loop, DefDlgProc and the keyboard
// of IsDialogMessage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "user/controls/builtin_classes.h"
#include "user/dialog_internal.h"
#include "user/window_manager.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/resource.h"
#include "win/text.h"

namespace platform {
namespace {

// Builds dialog windows from parsed templates, runs modal ones in a nested message loop, and gives
// dialogs their default message handling and keyboard navigation. CreateDialogFromInfo registers a
// shared state per window handle, which DefDlgProc, EndDialog and IsDialogMessage look up through
// StateOf. A modal run disables other windows, pumps messages through IsDialogMessage until the
// state is marked ended, then re-enables them and destroys the dialog. EndDialog merely marks and
// hides, so destroying a modeless dialog is left to its creator. The registry has a mutex, but the
// fields of a state are used without it.
struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = nullptr;
  // True just for a font made from the template, which must be deleted with the dialog; the stock
  // fallback font must not be.
  bool ownsFont = false;
  // Pixel size of the base unit: 4 horizontal template units span baseX pixels and 8 vertical ones
  // span baseY.
  int baseX = 4;
  int baseY = 8;
  bool modal = false;
  // Set by EndDialog and by WM_NCDESTROY; either one stops the modal loop and keeps a dialog that
  // ended during WM_INITDIALOG from being shown.
  bool ended = false;
  INT_PTR result = 0;
  HWND disabledOwner = nullptr;       // re-enabled when the dialog ends
  std::vector<HWND> disabledWindows;  // task-modal: every window disabled for it
  // Id reported by DM_GETDEFID. It stays IDOK unless the template has a BS_DEFPUSHBUTTON or
  // DM_SETDEFID changes it.
  int defaultId = IDOK;
  // The control that gets the focus back when the dialog is activated. It may have been destroyed
  // since, so DefDlgProc checks it with IsWindow and IsChild before use.
  HWND savedFocus = nullptr;
};

// Allocated once and not deleted, like the map below, so both stay usable while static objects are
// destroyed at exit.
std::mutex& DialogsMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_map<HWND, std::shared_ptr<DialogState>>& Dialogs() {
  static auto* d = new std::unordered_map<HWND, std::shared_ptr<DialogState>>;
  return *d;
}

// Returns a shared reference, so a caller's state outlives the map entry even when a message it
// sends destroys the dialog. The lock is released before returning, which lets callers send
// messages without holding it.
std::shared_ptr<DialogState> StateOf(HWND dialog) {
  std::lock_guard<std::mutex> lock(DialogsMutex());
  auto it = Dialogs().find(dialog);
  return it == Dialogs().end() ? nullptr : it->second;
}

bool IsDialog(HWND window) { return StateOf(window) != nullptr; }

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }

// Visible by its own style (the dialog itself may not be shown yet) and enabled.
bool Usable(HWND w) { return (StyleOf(w) & WS_VISIBLE) && IsWindowEnabled(w); }

// The controls of a dialog in their order: its children, and the children of child dialogs
// (DS_CONTROL pages) in place of them.
void CollectControls(HWND parent, std::vector<HWND>& out) {
  // GW_HWNDNEXT follows the sibling order, so the order of the windows is also the Tab and group
  // order.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (IsDialog(c) && (StyleOf(c) & DS_CONTROL)) {
      CollectControls(c, out);
    } else {
      out.push_back(c);
    }
  }
}

// The control of the dialog (a child, or a child of a page) that holds window, or null.
HWND ControlHolding(HWND dialog, HWND window) {
  // Climbs from window through its parents until it meets a collected control, so the inner edit
  // of a combo box yields the combo box. The dialog itself yields null.
  std::vector<HWND> controls;
  CollectControls(dialog, controls);
  for (HWND w = window; w && w != dialog; w = GetParent(w)) {
    if (std::find(controls.begin(), controls.end(), w) != controls.end()) return w;
  }
  return nullptr;
}

// Asks the control which keys it wants. With a message, its key goes in wParam and the message in
// lParam, so the answer can depend on that key; with null the question is a general one.
LRESULT DlgCode(HWND control, const MSG* m) {
  return SendMessage(control, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
}

// Focus moved by the dialog manager selects an edit's whole text.
void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  if (DlgCode(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
  // Recorded even while the dialog is hidden, because WM_ACTIVATE reads it to place the focus once
  // the dialog is shown.
  if (auto st = StateOf(dialog)) st->savedFocus = control;
  // A dialog not shown yet takes the focus when it is activated.
  if (IsWindowVisible(dialog)) SetFocus(control);
}

HWND ButtonWithId(HWND dialog, int id) {
  // A direct child with the id wins; the wider search then reaches buttons inside DS_CONTROL
  // pages, which GetDlgItem on the outer dialog does not look into.
  HWND b = GetDlgItem(dialog, id);
  if (b) return b;
  std::vector<HWND> controls;
  CollectControls(dialog, controls);
  for (HWND c : controls) {
    if (GetDlgCtrlID(c) == id) return c;
  }
  return nullptr;
}

// Enter: the focused push button, else the default button; a disabled one does nothing.
void PressDefault(HWND dialog, HWND focus) {
  HWND control = focus ? ControlHolding(dialog, focus) : nullptr;
  int id = 0;
  HWND button = nullptr;
  // The two flags mark push buttons, default or not, so a focused Cancel button answers Enter with
  // its own id instead of the default one.
  if (control && (DlgCode(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    button = control;
    id = GetDlgCtrlID(control);
  } else {
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // Without DC_HASDEFID in the high word the answer carries no id, and IDOK is used.
    id = HIWORD(static_cast<WPARAM>(def)) == DC_HASDEFID ? LOWORD(static_cast<WPARAM>(def)) : IDOK;
    button = ButtonWithId(dialog, id);
  }
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  // Sent even when no button has the id; lParam is then null, and the dialog procedure still sees
  // the command.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Escape works without a Cancel button: IDCANCEL is sent with a null lParam. A disabled Cancel
// button blocks it with a beep.
void PressCancel(HWND dialog) {
  HWND button = ButtonWithId(dialog, IDCANCEL);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The modal dialogs running on this thread, innermost last.
std::vector<HWND>& ModalStack() {
  // Per thread, since each thread runs its own modal loops. RunModalDialog pushes before its loop
  // and pops after it, so nested dialogs leave in reverse order.
  thread_local std::vector<HWND> stack;
  return stack;
}

HWND FirstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// The letter after a single '&' in a control's text (lower case), 0 when it has none.
char MnemonicOf(const std::string& text) {
  // Stops one byte early so that text[i + 1] exists; a lone '&' at the end is therefore ignored.
  // "Save && E&xit" skips the doubled '&' and gives 'x'.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // A two-byte Shift-JIS character is stepped over whole, so its second byte is not examined as
    // a character of its own.
    if (IsSjisLeadByte(c)) {
      ++i;
    } else if (c == '&') {
      if (text[i + 1] == '&') {
        ++i;
      } else {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
      }
    }
  }
  return 0;
}

// A key of a control's "&" letter: a button is clicked, a label gives the focus to the control
// after it. False when no control has it.
bool PressMnemonic(HWND dialog, char key) {
  key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  // MnemonicOf returns 0 for a text without a letter, so a zero key would match every such
  // control.
  if (!key) return false;
  std::vector<HWND> controls;
  CollectControls(dialog, controls);
  for (size_t i = 0; i < controls.size(); ++i) {
    HWND c = controls[i];
    if (!Usable(c)) continue;
    LRESULT code = DlgCode(c, nullptr);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
    char cls[16] = "";
    GetClassName(c, cls, sizeof cls);
    if (SjisEqualNoCase(cls, WC_STATIC)) {
      // Labels only: text statics that show their '&'.
      DWORD type = StyleOf(c) & SS_TYPEMASK;
      bool label = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
      if (!label || (StyleOf(c) & SS_NOPREFIX)) continue;
    }
    // One extra byte leaves room for the terminator; the resize then cuts the string to the length
    // really copied, with a negative result taken as empty.
    int length = GetWindowTextLength(c);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowText(c, text.data(), length + 1))));
    if (MnemonicOf(text) != key) continue;
    if (code & DLGC_STATIC) {
      // A label or a group box: the next control that takes the focus.
      for (size_t k = i + 1; k < controls.size(); ++k) {
        if (Usable(controls[k]) && !(DlgCode(controls[k], nullptr) & DLGC_STATIC)) {
          FocusControl(dialog, controls[k]);
          break;
        }
      }
    } else {
      SendMessage(c, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

void MeasureBaseUnits(HFONT font, int& baseX, int& baseY) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SIZE size{};
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32(dc, kLetters, 52, &size);
  // The old font goes back before the context is released, so the measured font is no longer
  // selected and can be deleted later.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The average letter width, rounded to nearest: 52 letters over 26 gives twice the average, and
  // adding 1 before halving rounds it. A width of 338 gives 13, then 14 / 2 = 7. The lower bound
  // of 1 keeps sizes from collapsing to zero if measuring fails.
  baseX = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
  baseY = std::max(1, static_cast<int>(tm.tmHeight));
}

// Template units to pixels, multiplying first to keep precision: with baseX 6, 50 units give 300 /
// 4 = 75 pixels. The division drops the fraction.
int ScaleX(int v, const DialogState& st) { return v * st.baseX / 4; }
int ScaleY(int v, const DialogState& st) { return v * st.baseY / 8; }

LPCSTR ResourceNameOf(const std::string& name) {
  // "#101" becomes the integer resource 101; a lone "#" stays an ordinary name. Otherwise the
  // pointer refers into the given string, which must outlive its use.
  if (name.size() > 1 && name[0] == '#') return MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name.c_str() + 1)));
  return name.c_str();
}

// A text of the template as a control's window name: "#N" names resource N for the picture
// statics and buttons.
LPCSTR ControlText(const DialogControlInfo& c) {
  // Limited to STATIC controls of type SS_ICON or SS_BITMAP; elsewhere a text such as "#1" is
  // shown as it is written.
  if (c.text.size() > 1 && c.text[0] == '#' && SjisEqualNoCase(c.className, "STATIC")) {
    DWORD type = c.style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP) return ResourceNameOf(c.text);
  }
  return c.text.c_str();
}

}  // namespace

// Creates the window hidden, registers its state, adds the controls, sends WM_INITDIALOG and shows
// the dialog last, so the procedure can fill it in before it appears. Returns null when the window
// or a required control cannot be made, or when the dialog was destroyed during initialization.
HWND CreateDialogFromInfo(HINSTANCE instance, const DialogTemplateInfo& info, HWND owner, DLGPROC proc, LPARAM param,
                          bool modal) {
  auto st = std::make_shared<DialogState>();
  st->proc = proc;
  st->modal = modal;
  if ((info.style & DS_SETFONT) && info.pointSize) {
    LOGFONT lf{};
    // Points to pixels at 96 per inch, with 36 added to round to nearest: 9 points give (864 + 36)
    // / 72 = 12. The negative sign asks for the character height without internal leading.
    lf.lfHeight = -((info.pointSize * 96 + 36) / 72);
    lf.lfWeight = 400;
    lf.lfCharSet = 128;  // Shift-JIS
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", info.fontFace.c_str());
    st->font = CreateFontIndirect(&lf);
    st->ownsFont = st->font != nullptr;
  }
  if (!st->font) st->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Must come before any ScaleX or ScaleY call, since both use the units measured here.
  MeasureBaseUnits(st->font, st->baseX, st->baseY);

  bool child = (info.style & WS_CHILD) != 0;
  // Visibility is held back until the controls exist and WM_INITDIALOG has run.
  DWORD style = info.style & ~WS_VISIBLE;
  DWORD exStyle = info.exStyle;
  if (info.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (info.style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
  HMENU menu = nullptr;
  if (!child && !info.menu.empty()) menu = LoadMenu(instance, ResourceNameOf(info.menu));
  RECT r{0, 0, ScaleX(info.cx, *st), ScaleY(info.cy, *st)};
  AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
  int width = r.right - r.left, height = r.bottom - r.top;
  // The template places the client area; the frame lies around it.
  POINT at{ScaleX(info.x, *st) + r.left, ScaleY(info.y, *st) + r.top};
  if (!child) {
    if (owner && !(info.style & DS_ABSALIGN)) ClientToScreen(owner, &at);
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    if (info.style & DS_CENTER) {
      at = POINT{(screenW - width) / 2, (screenH - height) / 2};
    } else if (info.style & DS_CENTERMOUSE) {
      GetCursorPos(&at);
      at.x -= width / 2;
      at.y -= height / 2;
    }
    // The whole dialog stays on the screen.
    at.x = std::max(0, std::min(static_cast<int>(at.x), screenW - width));
    at.y = std::max(0, std::min(static_cast<int>(at.y), screenH - height));
  }
  LPCSTR className = info.className.empty() ? "#32770" : ResourceNameOf(info.className);
  HWND dialog = CreateWindowEx(exStyle, className, info.caption.c_str(), style, at.x, at.y, width, height, owner,
                               child ? nullptr : menu, instance, nullptr);
  if (!dialog) {
    // No window has taken over the menu or font yet, so they are released here; later failures
    // leave this to the window's destruction.
    if (menu) DestroyMenu(menu);
    if (st->ownsFont) DeleteObject(st->font);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(DialogsMutex());
    // Registered only after CreateWindowEx returns. Messages sent during creation find no state
    // and get default handling, so the dialog procedure does not see them.
    Dialogs()[dialog] = st;
  }
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (info.style & DS_SETFONT) SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(st->font), FALSE);
  for (const DialogControlInfo& c : info.controls) {
    HWND control =
        CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, ResourceNameOf(c.className), ControlText(c),
                       c.style | WS_CHILD, ScaleX(c.x, *st), ScaleY(c.y, *st), ScaleX(c.cx, *st), ScaleY(c.cy, *st),
                       dialog, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(c.id)), instance, nullptr);
    if (!control) {
      // With DS_NOFAILCREATE a control that cannot be made is left out; without it the whole
      // dialog is given up.
      if (info.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(st->font), FALSE);
    // If several controls have the default style, the last one in the template sets the id.
    if (SjisEqualNoCase(c.className, "BUTTON") && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) st->defaultId = c.id;
  }
  HWND first = FirstTabItem(dialog);
  st->savedFocus = first;
  // A nonzero answer leaves the focus to the dialog manager. Zero means the procedure placed it
  // itself, so the control it chose is remembered instead.
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param)) {
    if (first) FocusControl(dialog, first);
  } else if (HWND f = GetFocus(); f && IsChild(dialog, f)) {
    st->savedFocus = f;
  }
  // The procedure may have destroyed or ended the dialog during WM_INITDIALOG, so both are checked
  // before showing it.
  if (IsWindow(dialog) && (info.style & WS_VISIBLE) && !st->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplateInfo& info, HWND owner, DLGPROC proc, LPARAM param,
                       bool taskModal, const int* scriptedAnswer) {
  // Disabling works on the top-level window, so an owner that is a child control is replaced by
  // its root.
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  std::vector<HWND> disabled;
  if (taskModal) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM out) -> BOOL {
          // Windows already disabled are left out, so an outer modal dialog's owner is not enabled
          // when this inner one ends. The list is built before the dialog exists, so the dialog is
          // not in it.
          if (IsWindowEnabled(w) && IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
  } else if (top && IsWindowEnabled(top)) {
    disabled.push_back(top);
  }
  for (HWND w : disabled) EnableWindow(w, FALSE);
  DialogTemplateInfo shown = info;
  // Keeps CreateDialogFromInfo from showing the dialog; it is shown below, once the disabled
  // windows are stored where EndDialog can find them.
  shown.style &= ~WS_VISIBLE;
  HWND dialog = CreateDialogFromInfo(instance, shown, top, proc, param, true);
  auto st = dialog ? StateOf(dialog) : nullptr;
  if (!st) {
    for (HWND w : disabled) EnableWindow(w, TRUE);
    return -1;
  }
  // EndDialog during WM_INITDIALOG finds this list still empty; those windows are then enabled
  // after the loop.
  st->disabledWindows = disabled;
  if (scriptedAnswer) EndDialog(dialog, *scriptedAnswer);
  if (!st->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    // Runs after the dialog is shown and before the loop starts; if it ends the dialog, the loop
    // body does not run.
    if (!scriptedAnswer) RunDialogHandler(dialog);
  }
  ModalStack().push_back(dialog);
  MSG m;
  while (!st->ended && IsWindow(dialog)) {
    BOOL got = GetMessage(&m, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessage has consumed the WM_QUIT, so it is posted again with its exit code for the
      // outer loop.
      if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));  // the loop above ends too
      break;
    }
    if (!IsDialogMessage(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  ModalStack().pop_back();
  // EndDialog has usually emptied this list. It still holds windows when the loop stopped on
  // WM_QUIT or the dialog was destroyed directly.
  for (HWND w : st->disabledWindows) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  st->disabledWindows.clear();
  if (IsWindow(dialog)) {
    if (top && GetActiveWindow() == dialog) SetActiveWindow(top);
    DestroyWindow(dialog);
  }
  // The local shared reference keeps the state readable after DestroyWindow removed it from the
  // map. Without EndDialog the result is still 0.
  return st->result;
}

bool NobodyToAnswer() {
  auto lock = LockUser();
  return !CurrentBackendLocked().UsesInstalledFonts() && User().dialogHandlers.empty();
}

bool PassToModalDialog(MSG* message) { return !ModalStack().empty() && IsDialogMessage(ModalStack().back(), message); }

bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplateInfo& info) {
  HRSRC res = FindResource(instance, name, RT_DIALOG);
  if (!res) return false;
  const void* data = LockResource(LoadResource(instance, res));
  if (!ReadDialogTemplate(data, SizeofResource(instance, res), info)) {
    // Distinguishes a resource that was found but cannot be read from a missing one, where the
    // error is left as FindResource set it.
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

namespace controls {

LRESULT DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(window, message, wParam, lParam);
}

}  // namespace controls
}  // namespace platform

using platform::StateOf;
using platform::StyleOf;

// Returns -1 when the template cannot be loaded or the dialog cannot be created, otherwise the
// value given to EndDialog.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  platform::DialogTemplateInfo info;
  if (!platform::LoadDialogTemplate(instance, templateName, info)) return -1;
  return platform::RunModalDialog(instance, info, owner, procedure, param, false, nullptr);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  platform::DialogTemplateInfo info;
  if (!platform::LoadDialogTemplate(instance, templateName, info)) return nullptr;
  return platform::CreateDialogFromInfo(instance, info, owner, procedure, param, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto st = StateOf(dialog);
  if (!st) return FALSE;
  st->result = result;
  st->ended = true;
  // Enabling must precede the hiding below: a disabled owner could not be activated, and the
  // activation could pass to another window.
  if (st->modal) {
    // The owner takes the activation back before the dialog goes.
    for (HWND w : st->disabledWindows) {
      if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    st->disabledWindows.clear();
  }
  ShowWindow(dialog, SW_HIDE);
  // GetMessage would otherwise keep waiting for input, and the loop would not get to test the
  // ended flag.
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the loop
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto st = StateOf(dialog);
  if (st && st->proc) {
    // The procedure sees the message first, and a nonzero answer skips the defaults below. The
    // local st keeps the state alive if the procedure destroys the dialog.
    INT_PTR handled = st->proc(dialog, message, wParam, lParam);
    // Colour messages and WM_INITDIALOG answer with the procedure's own result, the rest with the
    // message result it set.
    bool ownResult = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG;
    if (handled) return ownResult ? handled : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
  }
  switch (message) {
    case WM_NCDESTROY: {
      // Default handling runs first, while the state is still registered; only then are the font
      // and the map entry released.
      LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
      if (st) {
        if (st->ownsFont) DeleteObject(st->font);
        st->ownsFont = false;
        // Ends a modal loop whose dialog was destroyed without EndDialog.
        st->ended = true;
        std::lock_guard<std::mutex> lock(platform::DialogsMutex());
        platform::Dialogs().erase(dialog);
      }
      return r;
    }
    case WM_CLOSE: {
      HWND cancel = platform::ButtonWithId(dialog, IDCANCEL);
      // Closing becomes a posted Cancel command, so the procedure decides what happens and the
      // window is not destroyed here. A disabled Cancel button makes the close request do nothing.
      if (!cancel || IsWindowEnabled(cancel)) {
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // The dialog procedure may give the background's brush.
      if (st && st->proc) {
        HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : GetDC(dialog);
        auto brush = reinterpret_cast<HBRUSH>(
            st->proc(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
        if (brush) {
          RECT r;
          GetClientRect(dialog, &r);
          FillRect(dc, &r, brush);
        }
        if (!wParam) ReleaseDC(dialog, dc);
        // Without a brush the message falls through to DefWindowProc, which erases with the class
        // background.
        if (brush) return TRUE;
      }
      break;
    case WM_SETFONT:
      if (st) st->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return st ? reinterpret_cast<LRESULT>(st->font) : 0;
    case DM_GETDEFID: return st ? MAKELRESULT(static_cast<WORD>(st->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (st) {
        // The old default button loses its heavy frame, the new one gets it.
        if (HWND old = GetDlgItem(dialog, st->defaultId);
            old && (platform::DlgCode(old, nullptr) & DLGC_DEFPUSHBUTTON)) {
          SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        st->defaultId = static_cast<int>(wParam);
        if (HWND now = GetDlgItem(dialog, st->defaultId);
            now && (platform::DlgCode(now, nullptr) & DLGC_UNDEFPUSHBUTTON)) {
          SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lParam means wParam is the control itself; otherwise wParam gives
      // the direction, nonzero for the previous one.
      if (LOWORD(static_cast<WPARAM>(lParam))) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      }
      platform::FocusControl(dialog, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (!st) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        // Leaving the dialog stores the focused control; the next activation restores it, falling
        // back to the first tab item and then to the dialog itself.
        if (f && IsChild(dialog, f)) st->savedFocus = f;
      } else if (st->savedFocus && IsWindow(st->savedFocus) && IsChild(dialog, st->savedFocus)) {
        SetFocus(st->savedFocus);
      } else if (HWND first = platform::FirstTabItem(dialog)) {
        platform::FocusControl(dialog, first);
      } else {
        SetFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      if (st && st->savedFocus && IsWindow(st->savedFocus) && IsChild(dialog, st->savedFocus) &&
          IsWindowVisible(st->savedFocus)) {
        // The dialog window passes the focus on to the remembered control, so that keys reach a
        // control and not the empty window.
        SetFocus(st->savedFocus);
      }
      return 0;
    default: break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

// TRUE means the message is fully dealt with, including the dispatch at the end, so the caller
// must not dispatch it again. FALSE comes back for messages of windows outside the dialog.
BOOL IsDialogMessage(HWND dialog, MSG* m) {
  if (!m || !dialog || !IsWindow(dialog)) return FALSE;
  if (m->hwnd != dialog && !IsChild(dialog, m->hwnd)) return FALSE;
  if (m->message == WM_KEYDOWN) {
    HWND control = platform::ControlHolding(dialog, m->hwnd);
    // Asks the window that received the key, which may be an inner part of control. When the
    // dialog itself has the focus the code is 0, so no key is reserved.
    LRESULT code = control ? platform::DlgCode(m->hwnd, m) : 0;
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      switch (static_cast<int>(m->wParam)) {
        case VK_TAB:
          // This break leaves the switch, so the key goes on to TranslateMessage and the control
          // receives it.
          if (code & DLGC_WANTTAB) break;
          platform::FocusControl(dialog, GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0));
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (!control || (code & DLGC_WANTARROWS)) break;
          bool back = m->wParam == static_cast<WPARAM>(VK_LEFT) || m->wParam == static_cast<WPARAM>(VK_UP);
          HWND next = GetNextDlgGroupItem(dialog, control, back);
          if (next && next != control) {
            SetFocus(next);
            // SetFocus is called directly here, without FocusControl's text selection, so the
            // remembered focus is updated by hand.
            if (auto st = StateOf(dialog)) st->savedFocus = next;
            // Arrows in a group of auto radio buttons check the one they reach.
            if ((platform::DlgCode(next, nullptr) & DLGC_RADIOBUTTON) &&
                (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
              SendMessage(next, BM_CLICK, 0, 0);
            }
          }
          return TRUE;
        }
        case VK_RETURN: platform::PressDefault(dialog, m->hwnd); return TRUE;
        case VK_ESCAPE: platform::PressCancel(dialog); return TRUE;
        default: break;
      }
    }
  } else if (m->message == WM_SYSCHAR) {
    // Alt with a letter is tried whatever the focused control wants; an unmatched one is
    // dispatched normally.
    if (platform::PressMnemonic(dialog, static_cast<char>(m->wParam))) return TRUE;
  } else if (m->message == WM_CHAR) {
    HWND control = platform::ControlHolding(dialog, m->hwnd);
    LRESULT code = control ? platform::DlgCode(m->hwnd, m) : 0;
    // A letter that the focused control does not take may be a control's "&" letter.
    if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) && m->wParam > 0x20 && m->wParam < 0x80 &&
        platform::PressMnemonic(dialog, static_cast<char>(m->wParam))) {
      return TRUE;
    }
    // The characters of the keys taken above never reach a control that does not want them.
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTCHARS)) &&
        (m->wParam == '\t' || m->wParam == '\r' || m->wParam == 0x1B)) {
      return TRUE;
    }
  }
  TranslateMessage(m);
  DispatchMessage(m);
  return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size) {
  // Emptied first, so the caller has a valid string even when the control does not exist.
  if (text && size > 0) text[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  if (!item || !text || size <= 0) return 0;
  return static_cast<UINT>(std::max(0, GetWindowText(item, text, size)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Large enough for the longest result, "-2147483648", which takes 12 bytes with its terminator.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemText(dialog, id, text);
}

// Accepts blanks, an optional sign when isSigned, digits and more blanks; anything else, such as
// "12a", gives 0. Since 0 is also a valid value, translated is what tells failure apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64];
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  GetWindowText(item, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Checked after each digit, so v is at most 0xFFFFFFFF before the next multiplication and
    // cannot overflow 64 bits.
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  // The negative range reaches one further: "-2147483648" is accepted, while "2147483648" is
  // refused.
  if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Both ends are included and missing ids are skipped. A check outside the range clears the whole
  // group.
  for (int id = first; id <= last; ++id) {
    if (HWND item = GetDlgItem(dialog, id))
      SendMessage(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  platform::CollectControls(dialog, controls);
  if (controls.empty()) return nullptr;
  int n = static_cast<int>(controls.size());
  int at = -1;
  if (control) {
    auto it = std::find(controls.begin(), controls.end(), control);
    if (it != controls.end()) at = static_cast<int>(it - controls.begin());
  }
  // Without a starting control the index is set so that the first step lands on an end: from n - 1
  // forward to 0, or from 0 back to n - 1.
  if (at < 0) at = previous ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    // The second addition of n corrects the negative remainder in C++: with n = 5, going back from
    // 0 gives -1, then 4.
    int i = ((at + (previous ? -step : step)) % n + n) % n;
    HWND c = controls[static_cast<size_t>(i)];
    if ((StyleOf(c) & WS_TABSTOP) && platform::Usable(c)) return c;
  }
  // The last step comes round to the starting control, so this is reached when no control is a
  // usable tab stop.
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  platform::CollectControls(dialog, controls);
  auto it = std::find(controls.begin(), controls.end(), control);
  if (it == controls.end()) return control;
  // The group: from the control at or before this one with WS_GROUP up to the next WS_GROUP.
  auto start = it;
  while (start != controls.begin() && !(StyleOf(*start) & WS_GROUP)) --start;
  auto end = it + 1;
  while (end != controls.end() && !(StyleOf(*end) & WS_GROUP)) ++end;
  std::vector<HWND> group(start, end);
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), control) - group.begin());
  // Wraps within the group and stops short of the starting control, which is returned when no
  // other member is usable.
  for (int step = 1; step < n; ++step) {
    int i = ((at + (previous ? -step : step)) % n + n) % n;
    if (platform::Usable(group[static_cast<size_t>(i)])) return group[static_cast<size_t>(i)];
  }
  return control;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  auto st = StateOf(dialog);
  if (!st || !rect) return FALSE;
  // Uses the units measured from the dialog's own font at creation, so the result matches how its
  // controls were placed.
  rect->left = platform::ScaleX(rect->left, *st);
  rect->right = platform::ScaleX(rect->right, *st);
  rect->top = platform::ScaleY(rect->top, *st);
  rect->bottom = platform::ScaleY(rect->bottom, *st);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  int x = 4, y = 8;
  platform::MeasureBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), x, y);
  // The horizontal unit is in the low word and the vertical one in the high word, measured from
  // the system font and not from a particular dialog.
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}
