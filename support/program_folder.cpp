#include "program_folder.h"

#include <cstring>

#include "win/kernel.h"
#include "win/text.h"

namespace {

char g_programFolder[256];

// Index one past the last path separator of s, Shift-JIS aware; 0 when there is none.
size_t AfterLastSeparator(const char* s) {
  size_t after = 0;
  for (size_t i = 0; s[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (platform::IsSjisLeadByte(c) && s[i + 1]) {
      ++i;
    } else if (c == '\\' || c == '/') {
      after = i + 1;
    }
  }
  return after;
}

void StoreFolder(const char* s, size_t n) {
  if (n > sizeof g_programFolder - 1) n = sizeof g_programFolder - 1;
  std::memcpy(g_programFolder, s, n);
  g_programFolder[n] = 0;
}

}  // namespace

void InitProgramFolderFromPath(const char* programFile) { StoreFolder(programFile, AfterLastSeparator(programFile)); }

void InitProgramFolder(HINSTANCE instance) {
  char path[260];
  if (!GetModuleFileName(instance, path, sizeof path) || GetLastError() == ERROR_INSUFFICIENT_BUFFER) path[0] = 0;
  InitProgramFolderFromPath(path);
}

void SetProgramFolder(const char* folder) {
  size_t n = std::strlen(folder);
  StoreFolder(folder, n);
  n = std::strlen(g_programFolder);
  if (n > 0 && AfterLastSeparator(g_programFolder) != n && n < sizeof g_programFolder - 1) {
    g_programFolder[n] = '\\';
    g_programFolder[n + 1] = 0;
  }
}

const char* GetProgramFolder() { return g_programFolder; }
