// The dialog layer's demonstration, on the backend that TVWIN_BACKEND names: a dialog with a
// control of each kind, the open file dialog on a folder, and a message box.
//   dialog_demo <dialog.bmp> <file_dialog.bmp> <message_box.bmp> <folder>
// saves each as a screenshot once it has painted, and prints for each "text <shot> <l> <t> <r> <b>"
// (a Japanese label's extent in the screenshot) and "pixel <shot> <x> <y> <rrggbb>" (a pixel and
// the colour it must have); "saved <shot>" for each screenshot written.
#include <cstdio>
#include <string>

#include "win/automation.h"
#include "win/backend.h"
#include "win/commdlg.h"
#include "win/controls.h"

namespace {

// COLORREF keeps red in the low byte, so this is red 96, green E0, blue FF and prints as 96e0ff.
// The row is painted with it and the expected pixel is printed from it, so the two stay in step.
constexpr COLORREF kChosenRow = 0xFFE096;  // the game's selected-row background
constexpr COLORREF kRefusedText = 0x0000FF;

const char* const kRows[] = {"戦車", "歩兵", "戦闘機", "輸送艦"};

// Fills the controls before the first paint and draws the owner-drawn ones. TRUE means the message
// was handled, FALSE leaves it to the dialog manager.
INT_PTR DemoProc(HWND d, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The list is not sorted, so rows keep this order and index 1 below selects the second one.
      for (const char* row : kRows) SendDlgItemMessage(d, 1030, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
      SendDlgItemMessage(d, 1030, LB_SETCURSEL, 1, 0);
      for (const char* row : {"なし", "少し", "多い"})
        SendDlgItemMessage(d, 1040, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
      SendDlgItemMessage(d, 1040, CB_SETCURSEL, 1, 0);
      // Range 0 to 100, page 20, position 30. The page takes up part of the range, so the thumb
      // can go no further than 100 - 20 + 1 = 81.
      SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 20, 30, 0};
      SetScrollInfo(GetDlgItem(d, 1050), SB_CTL, &si, TRUE);
      // A progress bar runs from 0 to 100 unless told otherwise, so this fills 60 percent.
      SendDlgItemMessage(d, 1223, PBM_SETPOS, 60, 0);
      CheckDlgButton(d, 1011, BST_CHECKED);
      CheckDlgButton(d, 1020, BST_CHECKED);
      return TRUE;
    }
    // A fixed-height list asks for this once, before WM_INITDIALOG, so the height cannot depend on
    // anything set up there.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16; return TRUE;
    case WM_DRAWITEM: {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      RECT r = di->rcItem;
      if (di->CtlType == ODT_LISTBOX) {
        HBRUSH back = CreateSolidBrush((di->itemState & ODS_SELECTED) ? kChosenRow : RGB(255, 255, 255));
        FillRect(di->hDC, &r, back);
        DeleteObject(back);
        // LB_GETTEXT is given no buffer size, so a row may have at most 31 bytes plus the
        // terminator.
        char text[32] = "";
        SendMessage(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(text));
        SetBkMode(di->hDC, TRANSPARENT);
        SetTextColor(di->hDC, di->itemID == 2 ? kRefusedText : RGB(0, 0, 0));  // a row that cannot be chosen
        TextOut(di->hDC, r.left + 2, r.top + 1, text, static_cast<int>(std::string(text).size()));
      } else if (di->CtlType == ODT_BUTTON) {
        HBRUSH face = CreateSolidBrush((di->itemState & ODS_SELECTED) ? RGB(0, 64, 128) : RGB(0, 96, 192));
        FillRect(di->hDC, &r, face);
        DeleteObject(face);
        DrawEdge(di->hDC, &r, (di->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      }
      return TRUE;
    }
    // Button clicks are swallowed here, so OK and Cancel do not close the dialog; main destroys
    // it.
    case WM_COMMAND: return TRUE;
    default: return FALSE;
  }
}

// Six digits and the terminator need 7 of the 8 bytes.
std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// The extent of a static's text as it draws it, in the screenshot of its dialog.
void PrintTextExtent(const char* shot, HWND dialog, HWND label) {
  RECT window, r;
  // Both rectangles are in screen coordinates, so subtracting the dialog's corner gives positions
  // in its screenshot.
  GetWindowRect(dialog, &window);
  GetWindowRect(label, &r);
  std::string text = platform::ReadWindowText(label);
  HDC dc = GetDC(label);
  // A fresh DC holds the system font; measuring without the label's own font would give the wrong
  // extent.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0)));
  RECT calc{0, 0, r.right - r.left, r.bottom - r.top};
  // DT_CALCRECT draws nothing and shrinks calc to the wrapped text. With the label 75 right of the
  // dialog's edge and a text 60 wide, the line printed runs from 75 to 135.
  DrawText(dc, text.c_str(), -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  std::printf("text %s %ld %ld %ld %ld\n", shot, static_cast<long>(r.left - window.left),
              static_cast<long>(r.top - window.top), static_cast<long>(r.left - window.left + calc.right),
              static_cast<long>(r.top - window.top + calc.bottom));
}

// Takes x and y in the control's client area and moves them to screenshot coordinates. The colour
// is the expected one; the screenshot is not read.
void PrintPixel(const char* shot, HWND dialog, HWND control, int x, int y, COLORREF colour) {
  RECT window;
  GetWindowRect(dialog, &window);
  POINT p{x, y};
  ClientToScreen(control, &p);
  std::printf("pixel %s %ld %ld %s\n", shot, static_cast<long>(p.x - window.left), static_cast<long>(p.y - window.top),
              Hex(colour).c_str());
}

bool Save(HWND window, const char* path) {
  // Pending paint messages are run first, or the screenshot could show an unfinished window.
  platform::RunUntilIdle();
  bool saved = platform::SaveWindowScreenshot(window, path);
  if (saved) std::printf("saved %s\n", path);
  return saved;
}

}  // namespace

// Exits with 2 for missing arguments, 1 if the backend, the dialog or a screenshot fails, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: dialog_demo <dialog.bmp> <file_dialog.bmp> <message_box.bmp> <folder>\n");
    return 2;
  }
  if (!platform::StartBackend("dialog_demo")) return 1;
  // This dialog is modeless, so the call returns at once and main can take its screenshot
  // directly.
  HWND dialog = CreateDialogParam(nullptr, "EveryControlDialogBox", nullptr, DemoProc, 0);
  if (!dialog) return 1;
  UpdateWindow(dialog);
  bool ok = Save(dialog, argv[1]);
  PrintTextExtent(argv[1], dialog, platform::FindWindowByText("生産の進み具合"));
  HWND list = GetDlgItem(dialog, 1030);
  RECT row{};
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  // Row 1 is the selected one. Its rows are 16 high, so 8 down is the middle, and the right end is
  // clear of the short text.
  PrintPixel(argv[1], dialog, list, row.right - 4, row.top + 8, kChosenRow);
  HWND progress = GetDlgItem(dialog, 1223);
  RECT bar;
  GetClientRect(progress, &bar);
  PrintPixel(argv[1], dialog, progress, 4, bar.bottom / 2, GetSysColor(COLOR_HIGHLIGHT));  // in the first block
  PrintPixel(argv[1], dialog, GetDlgItem(dialog, 1), 6, 5, GetSysColor(COLOR_3DFACE));
  DestroyWindow(dialog);

  char file[260] = "";
  OPENFILENAME info{};
  info.lStructSize = sizeof info;
  // The filter list must end in two nulls; the literal's own terminator is the second.
  info.lpstrFilter = "マップファイル(*.wfg)\0*.wfg\0";
  info.nFilterIndex = 1;
  info.lpstrFile = file;
  info.nMaxFile = sizeof file;
  info.lpstrInitialDir = argv[4];
  info.Flags = OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // The answer has to be set up before GetOpenFileName, which does not return until the dialog is
  // ended.
  platform::AnswerNextDialog([&](HWND d) {
    // Save stands before ok, so this screenshot is taken even when an earlier one failed.
    ok = Save(d, argv[2]) && ok;
    PrintTextExtent(argv[2], d, platform::FindWindowByText("ファイル(&F):"));
    PrintPixel(argv[2], d, GetDlgItem(d, IDOK), 6, 5, GetSysColor(COLOR_3DFACE));
    EndDialog(d, IDCANCEL);
  });
  GetOpenFileName(&info);

  platform::AnswerNextDialog([&](HWND box) {
    ok = Save(box, argv[3]) && ok;
    PrintTextExtent(argv[3], box, platform::FindWindowById(box, 0xFFFF));
    PrintPixel(argv[3], box, GetDlgItem(box, IDNO), 6, 5, GetSysColor(COLOR_3DFACE));
    EndDialog(box, IDNO);
  });
  MessageBox(nullptr, "保存せずにゲームを終了しますか？", "トルヴェイン", MB_YESNO | MB_ICONQUESTION);
  std::fflush(stdout);
  platform::StopBackend();
  return ok ? 0 : 1;
}
