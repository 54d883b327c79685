/*
 * Shows a picture divided into equal rows, one for each scenario, and turns a click on a row into
 * the map file to load. Two copies of the picture are held in g_picker while the dialog lives:
 * frames are drawn into one, and the other supplies the clean pixels to remove them. The mouse
 * messages find the row, keep it as the scenario value and, on release, let Choose set both file
 * paths before the dialog ends with 1.
 */
#include "shell/scenario_picker.h"

#include <string>

#include "graphics/blit.h"
#include "graphics/dib.h"
#include "model/game_start.h"
#include "model/settings_record.h"
#include "shell/game_start.h"
#include "shell/pending/map_windows.h"
#include "shell/settings.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "shell/win_main.h"
#include "support/program_folder.h"
#include "win/dialog.h"
#include "win/resource.h"

namespace {

constexpr char kPicture[] = "title2.bmp";
constexpr int FRAME_EXTRA = 6;  // the dialog's frame around the picture

// The picture as it shows and a plain copy to restore rows from. Both live until the dialog goes.
struct Picker {
  DibImage* shown = nullptr;
  DibImage* plain = nullptr;
  int highlighted = -1;
};
Picker g_picker;

void FreePictures() {
  delete g_picker.shown;
  delete g_picker.plain;
  g_picker = Picker{};
}

// A picture of the program folder; null (after its message) when it does not load.
DibImage* LoadPicture() {
  auto* image = new DibImage();
  image->OpenDIB((std::string(GetProgramFolder()) + kPicture).c_str());
  // A picture with fewer pixel lines than scenarios would give rows of height 0, so it is refused
  // here.
  if (!image->GetDIBBits() || image->GetDIBHeight() < SCENARIO_COUNT) {
    delete image;
    return nullptr;
  }
  return image;
}

int RowHeight() { return g_picker.plain ? g_picker.plain->GetDIBHeight() / SCENARIO_COUNT : 0; }

int RowAt(LPARAM point) {
  // The casts to short keep the sign: a point just left of the window arrives as 0xFFFF and
  // becomes -1, which ScenarioRowAt rejects, instead of 65535.
  if (!g_picker.plain) return -1;
  return ScenarioRowAt(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)),
                       g_picker.plain->GetDIBWidth(), g_picker.plain->GetDIBHeight());
}

void InvalidateRow(HWND dialog, int row) {
  const int h = RowHeight();
  RECT r{0, row * h, g_picker.plain->GetDIBWidth(), (row + 1) * h};
  InvalidateRect(dialog, &r, FALSE);
}

// The previous row drawn plain again, the new one framed.
void Highlight(HWND dialog, int row) {
  // Mouse moves arrive in quick succession, and those within the same row need no drawing. Callers
  // pass a row of 0 or more, since it is used as a position below.
  if (row == g_picker.highlighted) return;
  const int h = RowHeight(), w = g_picker.plain->GetDIBWidth();
  if (g_picker.highlighted >= 0) {
    const int top = g_picker.highlighted * h;
    DIBitBltOpaque(g_picker.shown, 0, top, w, h, g_picker.plain, 0, top);
    InvalidateRow(dialog, g_picker.highlighted);
  }
  g_picker.highlighted = row;
  const int top = row * h;
  FrameRectOnImage(dialog, g_picker.shown, 0, top, w - 1, top + h - 1, PICKER_HIGHLIGHT);
  // A second frame one pixel further in makes the line two pixels thick.
  FrameRectOnImage(dialog, g_picker.shown, 1, top + 1, w - 2, top + h - 2, PICKER_HIGHLIGHT);
  InvalidateRow(dialog, row);
}

// The chosen row's map becomes the file to load.
bool Choose(int row) {
  char path[GAME_PATH_SIZE];
  const std::string file = std::string(GetScenarioIdentifier(row)) + ".wfm";
  // The calls run left to right and stop at the first failure. The result is then false, and the
  // dialog stays open.
  return MakeDataFolderPath(FOLDER_MAP_FILE, path, sizeof path, file.c_str()) && SetLoadPath(path) &&
         SetCurrentFile(path);
}

BOOL OnInit(HWND dialog) {
  // SCENARIO_COUNT is one past the last row, so a release before any move or press over the
  // picture matches no row.
  SetScenarioValue(SCENARIO_COUNT);
  if (!g_picker.shown) {
    g_picker.shown = LoadPicture();
    // The second copy is loaded only if the first one was, so testing plain below covers a failure
    // of either.
    g_picker.plain = g_picker.shown ? LoadPicture() : nullptr;
    if (!g_picker.plain) {
      FreePictures();
      EndDialog(dialog, 0);
      return TRUE;
    }
  }
  g_picker.highlighted = -1;
  CenterWindowSize(dialog, g_picker.plain->GetDIBWidth() + FRAME_EXTRA, g_picker.plain->GetDIBHeight() + FRAME_EXTRA);
  return TRUE;
}

}  // namespace

int ScenarioRowAt(int x, int y, int width, int height) {
  // The height is rounded down, and lines left over at the bottom belong to no row. For a height
  // of 490 each row is 24 high: y 100 gives row 4, and y 480 or more gives -1.
  const int h = height / SCENARIO_COUNT;
  if (h <= 0 || x < 0 || x >= width || y < 0 || y >= h * SCENARIO_COUNT) return -1;
  return y / h;
}

INT_PTR ScenarioPickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInit(dialog);
    case WM_MOUSEMOVE: {
      const int row = RowAt(lParam);
      if (row < 0) return TRUE;
      SetScenarioValue(row);
      Highlight(dialog, row);
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      const int row = RowAt(lParam);
      if (row >= 0) SetScenarioValue(row);
      return TRUE;
    }
    case WM_LBUTTONUP: {
      const int row = RowAt(lParam);
      // Moves and presses both store their row, and the release must fall on the stored one. The
      // dialog closes only once Choose has set the paths.
      if (row >= 0 && row == GetScenarioValue() && Choose(row)) EndDialog(dialog, 1);
      return TRUE;
    }
    case WM_RBUTTONUP: EndDialog(dialog, 0); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_PAINT:
      PaintBitmapWindow(dialog, g_picker.shown ? g_picker.shown->GetDIBHandle() : nullptr, nullptr);
      return TRUE;
    // Reporting the background as erased keeps Windows from clearing it before the picture is
    // painted, which would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_DESTROY: FreePictures(); return TRUE;
    default: return FALSE;
  }
}

int OpenScenarioPicker(HWND frame) {
  HideToolsForModal(0, 1);
  const INT_PTR result =
      DialogBox(GetInstance(), MAKEINTRESOURCE(SCENARIO_PICKER_DIALOG), frame, ScenarioPickerProc);
  HideToolsForModal(1, 1);
  // DialogBox gives -1 when it fails, and that counts as cancelled.
  return result == 1 ? 1 : 0;
}
