// GameHost: every call of the rules out to the user interface. The shell installs the real host;
// tests install a recording one; tools without a window use the console host.
#pragma once

#include <cstdint>

// Message box types and answers, as the platform layer's MessageBox has them.
inline constexpr std::uint32_t HOST_MB_OK = 0x0;
inline constexpr std::uint32_t HOST_MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t HOST_MB_YESNO = 0x4;
inline constexpr std::uint32_t HOST_MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t HOST_MB_ICONEXCLAMATION = 0x30;
inline constexpr int HOST_IDOK = 1;
inline constexpr int HOST_IDCANCEL = 2;
inline constexpr int HOST_IDYES = 6;
inline constexpr int HOST_IDNO = 7;

class GameHost {
 public:
  virtual ~GameHost() = default;

  // A message box on the main frame; returns the button pressed.
  virtual int MessageBox(const char* text, const char* caption, std::uint32_t type) = 0;
  // The message of a code (string code + 21900) in a box with the caption.
  virtual void ShowMessage(const char* caption, int code) = 0;
  // Repaints the visible map, rebuilding the cell view records.
  virtual void RedrawMap() = 0;
  // Every tool window shows the game again (the selected cell among it).
  virtual void RefreshAllToolWindows() = 0;
  // The hourglass cursor while a file is written (on), and the cursor it replaced back (off).
  virtual void SetWaitCursor(int on) = 0;
};

// The console host: writes every message to standard error and answers OK (or Yes).
class ConsoleGameHost : public GameHost {
 public:
  int MessageBox(const char* text, const char* caption, std::uint32_t type) override;
  void ShowMessage(const char* caption, int code) override;
  void RedrawMap() override {}
  void RefreshAllToolWindows() override {}
  void SetWaitCursor(int) override {}
};

// The installed host; the console host until one is installed. SetGameHost(nullptr) goes back to
// the console host. The host must outlive its installation.
GameHost& GetGameHost();
void SetGameHost(GameHost* host);

// ShowMessage, SetWaitCursor and RefreshAllToolWindows of the installed host.
void ShowMessage(const char* caption, int code);
void SetWaitCursor(int on);
void RefreshAllToolWindows();

// Message codes of ShowMessage (string id = code + 21900).
enum : int {
  MSG_WRONG_DRIVE = 100,
  MSG_CANNOT_OPEN = 101,
  MSG_CANNOT_READ = 102,
  MSG_CANNOT_WRITE = 103,
  MSG_NOT_FOUND = 104,
  MSG_BAD_FILE_NAME = 105,
  MSG_AMBIGUOUS_FILE = 106,
  MSG_READ_SIZE = 107,
  MSG_WRITE_SIZE = 108,
  MSG_CANNOT_SEEK = 109,
  MSG_SEEK_SIZE = 110,
  MSG_CANNOT_LOAD_BITMAP = 111,
  MSG_NO_BITMAP_DC = 112,
  MSG_CANNOT_DRAW_BITMAP = 113,
  MSG_CANNOT_CREATE_DC = 114,
  MSG_CANNOT_CREATE_BITMAP = 115,
  MSG_CANNOT_CREATE_WINDOW = 116,
  MSG_NO_RESOURCE = 117,
  MSG_NO_PEN = 118,
  MSG_CANNOT_CREATE_FONT = 119,
  MSG_CANNOT_CREATE_DIALOG = 120,
  MSG_NO_MEMORY = 121,
};
inline constexpr int MESSAGE_STRING_BASE = 21900;
