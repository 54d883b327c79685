// What the game dialogs share: the run of a modal dialog of the program's templates on the main
// frame, the tool windows hidden around it, the state a procedure keeps, and the small pictures
// several of them draw.
#pragma once

#include "model/records.h"
#include "win/dialog.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/resource.h"

// Command ids of the dialogs' own OK and Cancel buttons (IDCANCEL is Esc and the close box).
inline constexpr int ID_DIALOG_OK = 20001;
inline constexpr int ID_DIALOG_CANCEL = 20002;

// Hides the command window and disables the tool palette for its lifetime.
class ToolsHiddenForModal {
 public:
  ToolsHiddenForModal();
  ~ToolsHiddenForModal();
  ToolsHiddenForModal(const ToolsHiddenForModal&) = delete;
  ToolsHiddenForModal& operator=(const ToolsHiddenForModal&) = delete;
};

// Runs the modal dialog of the program's template (a number or a name) owned by owner (the main
// frame when null); the dialog's result, -1 when it could not be made.
INT_PTR RunGameDialog(LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);

// The state a procedure keeps from WM_INITDIALOG on (null before).
inline void KeepDialogData(HWND dialog, void* data) { SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data)); }
template <class T>
T* DialogData(HWND dialog) {
  return reinterpret_cast<T*>(GetWindowLongPtr(dialog, DWLP_USER));
}

// Centres the window on the screen at its present outer size.
void CentreOnScreen(HWND window);
// Gives the window a client area of width x height, keeping its frame and caption, and centres it.
void SizeClientAndCentre(HWND window, int width, int height);
// Sets the text of a dialog item from a format.
void SetItemTextF(HWND dialog, int id, const char* format, ...) __attribute__((format(printf, 3, 4)));

// WM_PAINT of a dialog drawn from an off-screen image: the image copied 1:1 to the client's
// origin. And of one that shows a bitmap at (x, y). Both in the game palette; nothing to draw
// without the picture.
class DibImage;
void PaintDialogImage(HWND dialog, const DibImage* image);
void PaintDialogBitmap(HWND dialog, HBITMAP bitmap, int x, int y);

// The hexagon highlight and the 32 x 32 icon of a unit type in its nation's colours at (x, y), in
// the game palette.
void DrawUnitBadge(HDC dc, int x, int y, u16 weapon, u16 nation);
