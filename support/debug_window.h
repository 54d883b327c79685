// The debug window: an overlapped window holding a list of output lines, with an input dialog
// and three command hooks in its system menu. Diagnostics only: no command of the game opens it.
#pragma once

#include <string>

#include "win/dialog.h"
#include "win/gdi.h"

inline constexpr UINT DEBUG_MENU_INPUT = 100;   // "&Input1"
inline constexpr UINT DEBUG_MENU_COMMAND1 = 101;  // "Command&1" to "Command&3"
inline constexpr int DEBUG_INPUT_SIZE = 128;
inline constexpr int DEBUG_LINE_SIZE = 1024;

class DebugWindow {
 public:
  DebugWindow() = default;
  virtual ~DebugWindow();  // DeleteDebugWindow: closes the window
  DebugWindow(const DebugWindow&) = delete;
  DebugWindow& operator=(const DebugWindow&) = delete;
  // The system menu's commands 1 to 3; the debug window's own answer is 0.
  virtual int DebugCommandHook(int number);

  // Registers the window class (DebugWinProc, arrow cursor, grey background). A missing class
  // name is made as "DEBUGWIN" with the day, hour, minute and second; a missing title is the
  // class name. 1 or 0.
  int RegisterDebugWindowClass(HINSTANCE instance, HWND parent, const char* className, const char* title);
  // An overlapped window (topmost when asked) at that place, shown when show is non-zero; with
  // milliseconds non-zero it closes itself after that time. 1 or 0.
  int CreateDebugWindow(int show, int topmost, UINT milliseconds, int x, int y, int width, int height);
  // Both in one.
  int OpenDebugWindow(HINSTANCE instance, HWND parent, const char* className, const char* title, int show,
                      int topmost, UINT milliseconds, int x, int y, int width, int height);
  // Adds a line (at most 1024 bytes, never half a character), widening the list so that the line
  // can be scrolled into view, and moves the caret to it.
  void DebugPrint(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Replaces line index the same way (a missing line is added).
  void DebugPrintAt(int index, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void CloseDebugWindow();
  // The resource library's dialog 106 "Debug Input": OK keeps up to 127 bytes of edit 1014 and
  // returns 1, Cancel returns 0.
  INT_PTR ShowDebugInputDialog(HWND parent);
  // The dialog's text after OK, else null.
  const char* AskDebugInput(HWND parent);

  static LRESULT DebugWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR DebugInputDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  int keep = 0;  // 0: the object deletes itself when its window is destroyed
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;
  HWND window = nullptr;
  HWND list = nullptr;
  HFONT listFont = nullptr;
  std::string className;
  std::string title;
  int timer = 0;
  char input[DEBUG_INPUT_SIZE] = {};
  INT_PTR lastInputResult = 0;

 private:
  void AddLine(int index, const char* text);
};
