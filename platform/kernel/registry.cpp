// The read-only registry over the registry store.
#include "win/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "kernel/modules.h"
#include "kernel/native_file.h"
#include "win/text.h"

namespace platform {
namespace {

// The store is a few lines the build writes; a larger file, or a longer line, is none of it.
constexpr std::size_t kMaxStoreFile = 1u << 20;
constexpr std::size_t kMaxStoreLine = 4096;

// What one open handle sees: a copy taken by RegOpenKeyEx, so later changes to the store file do
// not reach it.
struct OpenKey {
  std::map<std::string, std::string> values;  // name in capitals -> value in Shift-JIS
};

// The mutex guards the other fields. A handle given to the caller is a number looked up in keys,
// not a pointer, so a closed one is simply not found; next moves forward on each open, so a closed
// number is not soon given out again.
struct Registry {
  std::mutex mutex;
  std::string storePath;  // empty: the program folder's store
  std::map<std::uintptr_t, std::unique_ptr<OpenKey>> keys;
  std::uintptr_t next = 0x1000;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Registry& State() {
  static Registry registry;
  return registry;
}

// ASCII capitals, double-byte characters kept whole, '/' as '\'.
std::string Folded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The second byte of a double-byte character can lie in the range 'a' to 'z'; raising it would
    // make a different character.
    if (IsSjisLeadByte(c) && i + 1 < s.size()) {
      out.push_back(s[i]);
      out.push_back(s[++i]);
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// Null for other keys, including those RegOpenKeyEx returned, so a subkey is reached only by its
// full path from a root.
const char* RootName(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  return nullptr;
}

// A quoted text starting at s[pos]; pos ends past the closing quote. False when malformed.
bool ReadQuoted(const std::string& s, size_t& pos, std::string& out) {
  out.clear();
  if (pos >= s.size() || s[pos] != '"') return false;
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (++pos >= s.size()) return false;
      c = s[pos];
    }
    out.push_back(c);
  }
  return false;
}

// The inverse of ReadQuoted: C:\a becomes "C:\\a" with its quotes.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// The values of the key (its full path in Shift-JIS, folded) in the store; false without the
// store or the key. Values that have no Shift-JIS form are left out.
bool ReadStoreKey(const std::string& storePath, const std::string& wanted, OpenKey& key) {
  std::string text, why;
  if (!ReadSmallNativeFile(storePath, kMaxStoreFile, text, why)) {
    std::fprintf(stderr, "tvwin: %s: %s\n", storePath.c_str(), why.c_str());
    return false;
  }
  bool found = false, inside = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    std::size_t length = end - at;
    std::string line = text.substr(at, std::min(length, kMaxStoreLine + 1));
    at = end + 1;
    if (length > kMaxStoreLine) continue;  // no key or value of the program is that long
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      std::string path, sjis;
      // The last ']' ends the path, so a key name may itself contain one; with no ']' the rest of
      // the line is taken.
      size_t close = line.rfind(']');
      path = line.substr(1, close == std::string::npos || close == 0 ? std::string::npos : close - 1);
      // Each header decides anew, so a key split over several sections collects the values of them
      // all. found stays set once matched, which lets a key without values open too.
      inside = Utf8ToSjis(path, sjis) && Folded(sjis) == wanted;
      found = found || inside;
      continue;
    }
    if (!inside) continue;
    size_t pos = 0;
    std::string name, value, sjisName, sjisValue;
    if (!ReadQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    if (!ReadQuoted(line, pos, value)) continue;
    // emplace keeps the first of several values whose names differ only in ASCII case.
    if (Utf8ToSjis(name, sjisName) && Utf8ToSjis(value, sjisValue)) key.values.emplace(Folded(sjisName), sjisValue);
  }
  return found;
}

}  // namespace

bool WriteRegistryStore(const std::string& nativePath, const std::vector<RegistryStoreValue>& values) {
  std::ostringstream text;
  text << "; The registry values the program reads.\n";
  std::string current;
  for (const RegistryStoreValue& v : values) {
    // A header is written when the key differs from that of the value before. Values of one key
    // that are not adjacent repeat its header, and ReadStoreKey merges the sections.
    if (v.key != current) {
      text << "[" << v.key << "]\n";
      current = v.key;
    }
    text << Quoted(v.name) << "=" << Quoted(v.value) << "\n";
  }
  std::string temporary = nativePath + ".tmp";
  {
    // Writing beside the store and renaming over it lets a reader meet the old file or the new
    // one, not a half-written one. The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Flushing brings out write errors that buffering would hide until the close; on failure the
    // old store stays as it was.
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), nativePath.c_str()) == 0;
}

// Affects only keys opened afterwards; an empty path goes back to the program folder's store.
void SetRegistryStorePath(const std::string& nativePath) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  r.storePath = nativePath;
}

}  // namespace platform

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, DWORD, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const char* root = platform::RootName(key);
  if (!root) return ERROR_INVALID_HANDLE;  // keys open only from a root
  std::string path = root;
  if (subKey && *subKey) path += std::string("\\") + subKey;
  platform::Registry& r = platform::State();
  std::lock_guard lock(r.mutex);
  std::string store =
      r.storePath.empty() ? platform::ProgramFolderNative() + "/" + platform::kRegistryStoreName : r.storePath;
  auto open = std::make_unique<platform::OpenKey>();
  // An unreadable store and an absent key give the same error, and neither uses up a handle
  // number.
  if (!platform::ReadStoreKey(store, platform::Folded(path), *open)) return ERROR_FILE_NOT_FOUND;
  std::uintptr_t value = r.next;
  r.next += 4;
  r.keys.emplace(value, std::move(open));
  *result = reinterpret_cast<HKEY>(value);
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, BYTE* data, LPDWORD dataSize) {
  platform::Registry& r = platform::State();
  std::lock_guard lock(r.mutex);
  auto it = r.keys.find(reinterpret_cast<std::uintptr_t>(key));
  if (it == r.keys.end()) return ERROR_INVALID_HANDLE;
  auto value = it->second->values.find(platform::Folded(valueName ? valueName : ""));
  if (value == it->second->values.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = REG_SZ;
  // The size counts the closing zero: "abc" needs 4, so a buffer of 3 gets ERROR_MORE_DATA, 4 in
  // *dataSize and no bytes copied.
  DWORD needed = static_cast<DWORD>(value->second.size() + 1);
  // Without a size the caller can still learn that the value exists and its type, but may not pass
  // a buffer.
  if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!data) {
    *dataSize = needed;
    return ERROR_SUCCESS;
  }
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, value->second.c_str(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  platform::Registry& r = platform::State();
  std::lock_guard lock(r.mutex);
  // Erasing the entry frees the key's values; closing the same handle again finds nothing and
  // fails.
  return r.keys.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
