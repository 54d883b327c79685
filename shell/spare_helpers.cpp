/*
 * Independent helpers without shared state: a file test, small accessors that put up with absent
 * data, and a trim of a window's system menu.
 */
#include "shell/spare_helpers.h"

#include <cctype>

#include "model/files.h"
#include "model/tables.h"
#include "shell/settings.h"
#include "support/file_object.h"
#include "win/menu.h"

namespace {
constexpr UINT SC_TASKLIST_ITEM = 0xF130;
}

// The file is really opened, so one that exists but is locked or denied to the program also counts
// as missing.
int FileMissing(const char* folder, const char* name) {
  char path[INSTALL_PATH_SIZE * 2];
  if (!JoinPath(path, sizeof path, folder ? folder : "", name ? name : "")) return 1;
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(file);
  return 0;
}

int ParseLetterNumber(const char* text) {
  if (!text) return 0;
  // The cast keeps bytes above 127 from reaching tolower as negative values. "C7" gives 3, "7"
  // gives 0.
  const int c = std::tolower(static_cast<unsigned char>(text[0]));
  return c >= 'a' && c <= 'z' ? c - 'a' + 1 : 0;
}

u16 GetTurnLimitWord() { return GetGameState() ? GetGameState()->turnLimit : 0; }

void SetTurnLimitWord(u16 value) {
  if (GameStateRecord* g = GetGameState()) g->turnLimit = value;
}

int StubReturnZero() { return 0; }
int StubReturn255() { return 255; }

const char* GetFileMagicString(int index) {
  const char* magic = GetFileMagic(index);
  return magic ? magic : "";
}

void StripToolSystemMenu(HWND window) {
  // FALSE returns the window's own copy of the menu, so other windows keep theirs. Move and Close
  // stay.
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu) return;
  for (UINT item : {static_cast<UINT>(SC_RESTORE), static_cast<UINT>(SC_SIZE), static_cast<UINT>(SC_MINIMIZE),
                    static_cast<UINT>(SC_MAXIMIZE), SC_TASKLIST_ITEM}) {
    DeleteMenu(menu, item, MF_BYCOMMAND);
  }
}
