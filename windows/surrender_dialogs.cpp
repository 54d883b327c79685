// The surrender question of a captured capital's owner to its conqueror, and the unconditional
// surrender order: the flag picture beside the nations' names and the template's fixed lines.
#include "graphics/bitmap_helpers.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "windows/dialog_support.h"
#include "windows/names.h"
#include "windows/notices.h"

namespace {

constexpr WORD SURRENDER_PICTURE = 8795;
constexpr int ID_FIRST_NATION = 21003, ID_SECOND_NATION = 21002;

// Input for both forms of the dialog. RunSurrender holds it by value, and the dialog procedure
// works on it through a pointer, so it lives until the modal dialog has ended.
struct Surrender {
  bool order;  // the unconditional surrender: no conqueror, no refusal
  u16 conqueror;
  u16 surrendering;
  HBITMAP picture = nullptr;
};

INT_PTR SurrenderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = DialogData<Surrender>(dialog);
  switch (message) {
    case WM_INITDIALOG:
      d = reinterpret_cast<Surrender*>(lParam);
      KeepDialogData(dialog, d);
      d->picture = LoadBitmapResource(SURRENDER_PICTURE, nullptr);
      // The question names both nations. The order names just the surrendering one and leaves the
      // second item as the template has it.
      if (!d->order) {
        SetItemTextF(dialog, ID_FIRST_NATION, "%sが", NationNameText(d->surrendering).c_str());
        SetItemTextF(dialog, ID_SECOND_NATION, "%sに", NationNameText(d->conqueror).c_str());
      } else {
        SetItemTextF(dialog, ID_FIRST_NATION, "%sは", NationNameText(d->surrendering).c_str());
      }
      CentreOnScreen(dialog);
      return TRUE;
    case WM_PAINT: PaintDialogBitmap(dialog, d->picture, 20, 10); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case ID_DIALOG_OK: EndDialog(dialog, 1); return TRUE;
        // The order cannot be refused: its close box agrees too.
        case ID_DIALOG_CANCEL:
        case IDCANCEL: EndDialog(dialog, d->order ? 1 : 0); return TRUE;
        default: return TRUE;
      }
    case WM_DESTROY:
      // The picture loaded in WM_INITDIALOG is owned by the dialog and released here. The test of
      // d covers a dialog destroyed before its data was set.
      if (d && d->picture) DeleteObject(d->picture);
      if (d) d->picture = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

// Returns 1 for agreement. Every other result, a dialog that failed to open included, becomes 0,
// which the caller of the question reads as a refusal.
int RunSurrender(HWND parent, WORD id, Surrender surrender) {
  RestoreFrame();
  // Lives to the end of the function, so the tool windows stay hidden for as long as the modal
  // dialog runs.
  ToolsHiddenForModal hidden;
  const INT_PTR result =
      RunGameDialog(MAKEINTRESOURCE(id), parent, SurrenderDialogProc, reinterpret_cast<LPARAM>(&surrender));
  return result == 1 ? 1 : 0;
}

}  // namespace

int OpenSurrenderDialog(HWND parent, u16 conqueror, u16 surrendering) {
  return RunSurrender(parent, 154, {false, conqueror, surrendering});
}

int OpenSurrenderNotice(HWND parent, u16 nation) {
  // The result is dropped, because the order has one outcome whichever button closes it.
  RunSurrender(parent, 153, {true, 0, nation});
  return 1;
}

int ShellGameHost::OpenSurrenderDialog(u16 conqueror, u16 surrendering) {
  // The leading :: picks the free function; inside the class the plain name would find this
  // member.
  return ::OpenSurrenderDialog(GetMainFrame(), conqueror, surrendering);
}
