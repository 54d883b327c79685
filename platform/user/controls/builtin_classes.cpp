// The table of the layer's own window classes.
#include "user/controls/builtin_classes.h"

#include "user/window_manager.h"
#include "win/comctl.h"
#include "win/text.h"

namespace platform {

// Builds the registration records that tie each built-in class name to its procedure, extra bytes,
// cursor and background. The mouse test below picks out the built-in classes that a hit passes
// through.
std::vector<WNDCLASSEX> BuiltinClasses() {
  using namespace controls;
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  auto make = [&](const char* name, WNDPROC proc, UINT style, int extra, int background, HCURSOR cursor) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = cursor;
    // A class brush may be a system colour index plus one, so that index 0 differs from a null
    // brush: COLOR_3DFACE, 15, is stored as 16. In this table 0 means no brush.
    wc.hbrBackground = background ? reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(background + 1)) : nullptr;
    wc.lpszClassName = name;
    return wc;
  };
  constexpr int kState = sizeof(LONG_PTR);  // a control keeps its state behind its first extra bytes
  return {
      make("#32770", DialogClassProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, COLOR_3DFACE, arrow),
      make(WC_BUTTON, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, kState, 0, arrow),
      make(WC_STATIC, StaticProc, CS_DBLCLKS, kState, 0, arrow),
      make(WC_EDIT, EditProc, CS_DBLCLKS, kState, 0, LoadCursor(nullptr, IDC_IBEAM)),
      make(WC_LISTBOX, ListBoxProc, CS_DBLCLKS, kState, 0, arrow),
      make(WC_COMBOBOX, ComboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, kState, 0, arrow),
      make("ComboLBox", ComboListProc, CS_DBLCLKS | CS_SAVEBITS, kState, 0, arrow),
      make(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, kState, 0, arrow),
      make(PROGRESS_CLASS, ProgressProc, CS_HREDRAW | CS_VREDRAW, kState, 0, arrow),
      make("MDICLIENT", MdiClientProc, 0, 0, COLOR_APPWORKSPACE, arrow),
      make("#32768", MenuPopupProc, CS_SAVEBITS, 0, 0, arrow),
      make(WC_TABCONTROL, TabControlProc, CS_DBLCLKS, kState, 0, arrow),
      make(TOOLTIPS_CLASS, ToolTipProc, CS_SAVEBITS, kState, 0, arrow),
  };
}

bool TransparentToMouseLocked(const Window& w) {
  // A program may register its own class under one of these names; its windows keep their mouse
  // input.
  if (!w.cls->system) return false;
  if (SjisEqualNoCase(w.cls->name, WC_STATIC)) return !(w.style & SS_NOTIFY);
  // Button types are numbers within the mask, not single flags, so the masked value is compared
  // whole.
  return SjisEqualNoCase(w.cls->name, WC_BUTTON) && (w.style & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace platform
