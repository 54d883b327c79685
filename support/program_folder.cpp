/*
 * Keeps one process-wide folder text and cuts paths into parts, finding separators with a scan
 * that steps over Shift-JIS double-byte characters. The folder comes either from a program file's
 * path, whose file name is dropped, or as a folder that gets a separator when it lacks one.
 * SplitPath leaves that stored text alone and peels the parts off the front of its argument.
 */
#include "program_folder.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win/kernel.h"
#include "win/text.h"

namespace {

std::string g_programFolder;

// Index one past the last path separator of s, Shift-JIS aware; 0 when there is none.
size_t AfterLastSeparator(const char* s) {
  size_t after = 0;
  for (size_t i = 0; s[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The second byte of a Shift-JIS character can have the backslash's value, so a lead byte
    // takes its follower with it. The test of s[i + 1] keeps a lone lead byte at the end from
    // carrying the scan past the zero.
    if (platform::IsSjisLeadByte(c) && s[i + 1]) {
      ++i;
    } else if (c == '\\' || c == '/') {
      after = i + 1;
    }
  }
  return after;
}

void StoreFolder(const char* s, size_t n) { g_programFolder.assign(s, n); }

void CopyPart(std::string_view part, char* out, size_t size) {
  if (!out) return;
  // One byte is kept for the zero, so size must be at least 1.
  size_t n = platform::SjisPrefixLength(part, size - 1);
  if (n > 0) std::memcpy(out, part.data(), n);
  out[n] = 0;
}

}  // namespace

void InitProgramFolderFromPath(const char* programFile) { StoreFolder(programFile, AfterLastSeparator(programFile)); }

std::string GetModulePath(HINSTANCE instance) {
  std::vector<char> path(260);
  for (;;) {
    const DWORD n = GetModuleFileName(instance, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::string(path.data(), n);
    path.resize(path.size() * 2);
  }
}

void InitProgramFolder(HINSTANCE instance) { InitProgramFolderFromPath(GetModulePath(instance).c_str()); }

void SetProgramFolder(const char* folder) {
  StoreFolder(folder, std::strlen(folder));
  const size_t n = g_programFolder.size();
  // "C:\GAME" has its last separator end at 3 of 7 bytes and gets a backslash; an empty folder
  // stays empty.
  if (n > 0 && AfterLastSeparator(g_programFolder.c_str()) != n) g_programFolder += '\\';
}

const char* GetProgramFolder() { return g_programFolder.c_str(); }

void SplitPath(const char* path, char* drive, char* folder, char* name, char* extension) {
  std::string_view rest = path ? path : "";
  bool hasDrive = rest.size() >= 2 && rest[1] == ':' &&
                  ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
  CopyPart(rest.substr(0, hasDrive ? 2 : 0), drive, SPLIT_DRIVE);
  if (hasDrive) rest.remove_prefix(2);
  // "C:\DATA\a.b.txt" without its drive gives file = 6, which leaves "a.b.txt"; the last dot is
  // then at 3, so the name is "a.b" and the extension ".txt".
  size_t file = AfterLastSeparator(std::string(rest).c_str());
  CopyPart(rest.substr(0, file), folder, SPLIT_FOLDER);
  rest.remove_prefix(file);
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (platform::IsSjisLeadByte(static_cast<unsigned char>(rest[i])) && i + 1 < rest.size()) {
      ++i;
    } else if (rest[i] == '.') {
      dot = i;
    }
  }
  CopyPart(rest.substr(0, dot), name, SPLIT_NAME);
  CopyPart(dot == std::string_view::npos ? std::string_view() : rest.substr(dot), extension, SPLIT_EXTENSION);
}
