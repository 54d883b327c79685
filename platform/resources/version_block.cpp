// Version blocks: built from a module's version resource, searched by VerQueryValue.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "kernel/modules.h"
#include "resources/module_tables.h"
#include "win/kernel.h"
#include "win/resource.h"
#include "win/text.h"
#include "win/version.h"

namespace platform {
namespace {

constexpr WORD kTextType = 1;

// Overwrites two bytes that must already exist, low byte first; EndNode uses it to fill in a
// length after the fact.
void PutWord(std::vector<BYTE>& out, std::size_t at, WORD w) {
  out[at] = static_cast<BYTE>(w & 0xFF);
  out[at + 1] = static_cast<BYTE>(w >> 8);
}

void AlignTo4(std::vector<BYTE>& out) {
  while (out.size() % 4) out.push_back(0);
}

// Starts a node; returns its offset for EndNode.
std::size_t BeginNode(std::vector<BYTE>& out, const char* key, const char* value) {
  // The padding comes before start is taken, so it belongs to the parent's length and not to this
  // node's.
  AlignTo4(out);
  std::size_t start = out.size();
  // Room for three words: the node's length, which EndNode writes, the value's length and the
  // type.
  out.resize(start + 6);
  // Counts the terminating zero: "1.0" gives 4. Without a value it is 0, which VerQueryValue
  // answers with FALSE.
  WORD valueLength = value ? static_cast<WORD>(std::strlen(value) + 1) : 0;
  PutWord(out, start + 2, valueLength);
  PutWord(out, start + 4, kTextType);
  out.insert(out.end(), key, key + std::strlen(key) + 1);
  // Done even when there is no value, since ReadNode rounds up after the key and refuses a node
  // that ends before that point. "VS_VERSION_INFO" takes 6 + 16 = 22 bytes, padded to 24.
  AlignTo4(out);
  if (value) out.insert(out.end(), value, value + valueLength);
  return start;
}

// Call it once the node's children are written, because the length covers them.
void EndNode(std::vector<BYTE>& out, std::size_t start) { PutWord(out, start, static_cast<WORD>(out.size() - start)); }

WORD WordAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

std::size_t Aligned(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

// The offsets count from the start of the block, not of the node, so VerQueryValue can replace a
// node by its child.
struct Node {
  std::size_t start, end;        // offsets in the block
  std::size_t key;               // offset of the key text
  std::size_t value, valueSize;  // value bytes
  std::size_t children;          // offset of the first child
};

// The node at start, within limit; false when it does not fit.
bool ReadNode(const BYTE* block, std::size_t start, std::size_t limit, Node& node) {
  if (start + 6 > limit) return false;
  WORD length = WordAt(block + start);
  // A length of at least 6 also guarantees that a walk over siblings moves forward.
  if (length < 6 || start + length > limit) return false;
  node.start = start;
  node.end = start + length;
  node.key = start + 6;
  // The key's zero must lie inside the node; VerQueryValue later compares the key as a C string.
  const void* zero = std::memchr(block + node.key, 0, node.end - node.key);
  if (!zero) return false;
  node.value = Aligned(static_cast<const BYTE*>(zero) - block + 1);
  node.valueSize = WordAt(block + start + 2);
  if (node.value + node.valueSize > node.end) return false;
  // May lie past node.end when there are no children, so the caller has to check before reading
  // there.
  node.children = Aligned(node.value + node.valueSize);
  return true;
}

// The block of a loaded module's file, built once per module.
const std::vector<BYTE>* ModuleBlock(LPCSTR fileName) {
  std::string path;
  if (!fileName || !NativePath(fileName, path) || GetFileAttributes(fileName) == INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Links are resolved so that different names of one file share a cache entry and can equal a
  // loaded module's path. If that fails, the unresolved path is used.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real) {
    path = real;
    std::free(real);
  }
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<std::vector<BYTE>>> blocks;
  // ModuleResourcesOf takes its own lock while this one is held; taking the two in the opposite
  // order elsewhere could deadlock.
  std::lock_guard lock(mutex);
  if (auto it = blocks.find(path); it != blocks.end()) return it->second.get();
  for (const LoadedModule& m : LoadedModules()) {
    if (m.path != path) continue;
    const ModuleResources* table = ModuleResourcesOf(m.handle);
    if (!table || !table->version) break;
    auto block = std::make_unique<std::vector<BYTE>>(BuildVersionBlock(*table->version));
    // The vector sits behind a unique_ptr that is not erased, so the pointer outlives the lock.
    // Misses are not stored, and a module loaded later can still be found.
    return blocks.emplace(path, std::move(block)).first->second.get();
  }
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

}  // namespace

std::vector<BYTE> BuildVersionBlock(const VersionResource& version) {
  std::vector<BYTE> out;
  std::size_t root = BeginNode(out, "VS_VERSION_INFO", nullptr);
  std::size_t fileInfo = BeginNode(out, "StringFileInfo", nullptr);
  std::size_t table = BeginNode(out, version.translation, nullptr);
  // Each string is closed before the next begins, so they become siblings. "FileVersion" with
  // "1.0" takes 6 + 12 bytes, padded to 20, plus 4: a length of 24.
  for (const VersionString& s : version.strings) EndNode(out, BeginNode(out, s.key, s.value));
  EndNode(out, table);
  EndNode(out, fileInfo);
  EndNode(out, root);
  return out;
}

}  // namespace platform

DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle) {
  if (handle) *handle = 0;
  const std::vector<BYTE>* block = platform::ModuleBlock(fileName);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD size, LPVOID data) {
  const std::vector<BYTE>* block = platform::ModuleBlock(fileName);
  if (!block) return FALSE;
  if (!data || size < block->size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);  // a cut block would be read past its end
    return FALSE;
  }
  std::memcpy(data, block->data(), block->size());
  return TRUE;
}

BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
  if (!block || !subBlock || !buffer || !length) return FALSE;
  const BYTE* bytes = static_cast<const BYTE*>(block);
  platform::Node node;
  // The caller gives no size, so the root's own length word serves as the limit for everything
  // below it.
  if (!platform::ReadNode(bytes, 0, platform::WordAt(bytes), node)) return FALSE;
  std::string_view path = subBlock;
  // Goes down one level per path part, from the root to the named node. Leading and doubled
  // backslashes are skipped, and a part that no child matches ends the search with FALSE.
  while (!path.empty()) {
    if (path.front() == '\\') {
      path.remove_prefix(1);
      continue;
    }
    std::string_view part = path.substr(0, path.find('\\'));
    path.remove_prefix(part.size());
    bool found = false;
    platform::Node child;
    for (std::size_t at = node.children; at + 6 <= node.end;) {
      if (!platform::ReadNode(bytes, at, node.end, child)) return FALSE;
      if (platform::SjisEqualNoCase(part, reinterpret_cast<const char*>(bytes + child.key))) {
        found = true;
        break;
      }
      at = platform::Aligned(child.end);
    }
    if (!found) return FALSE;
    node = child;
  }
  // The result points into the caller's block and lasts only as long as it does. On FALSE neither
  // output is written.
  if (node.valueSize == 0) return FALSE;
  *buffer = const_cast<BYTE*>(bytes + node.value);
  *length = static_cast<UINT>(node.valueSize);
  return TRUE;
}
