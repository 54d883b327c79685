// Windows paths of the game to native paths.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win/kernel.h"
#include "win/text.h"

namespace platform {
namespace {

// '\' becomes '/', except where 0x5C is the trail byte of a double-byte character.
std::string ToSlashes(const char* path) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
    if (IsSjisLeadByte(*p) && p[1] != 0) {
      out.push_back(static_cast<char>(p[0]));
      out.push_back(static_cast<char>(p[1]));
      ++p;
    } else {
      out.push_back(*p == '\\' ? '/' : static_cast<char>(*p));
    }
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (y == 0) return false;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return b[n] == 0;
}

// The entry of folder that matches name regardless of (ASCII) case; the first in byte order when
// several do. Empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::vector<std::string> matches;
  while (dirent* entry = readdir(dir)) {
    if (EqualsIgnoringCase(name, entry->d_name)) matches.emplace_back(entry->d_name);
  }
  closedir(dir);
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool NativePath(const char* gamePath, std::string& nativePath) {
  nativePath.clear();
  if (!gamePath) return false;
  std::string utf8;
  if (!SjisToUtf8(ToSlashes(gamePath), utf8)) return false;

  // Rebuild the path component by component; double slashes collapse.
  std::string out;
  if (!utf8.empty() && utf8[0] == '/') out.push_back('/');
  bool resolving = true;
  size_t pos = 0;
  while (pos <= utf8.size()) {
    size_t end = utf8.find('/', pos);
    if (end == std::string::npos) end = utf8.size();
    std::string part = utf8.substr(pos, end - pos);
    bool last = end == utf8.size();
    if (!part.empty()) {
      if (!out.empty() && out.back() != '/') out.push_back('/');
      std::string folder = out;
      if (resolving && part != "." && part != ".." && !Exists(folder + part)) {
        std::string found = FindIgnoringCase(folder, part);
        if (found.empty()) {
          resolving = false;
        } else {
          part = found;
        }
      }
      out += part;
    }
    if (last) break;
    pos = end + 1;
  }
  if (!utf8.empty() && utf8.back() == '/' && !out.empty() && out.back() != '/') out.push_back('/');
  nativePath = out;
  return true;
}

}  // namespace platform
