// FindResource and its companions, and the string tables.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "resources/module_tables.h"
#include "win/kernel.h"
#include "win/resource.h"
#include "win/text.h"
#include "win/version.h"

namespace platform {
namespace {

// A resource handed out as data; built once, kept for the run.
struct ResourceEntry {
  // Empty for resources whose bytes lie in the module's table; otherwise data points into this
  // vector, which must not change afterwards.
  std::vector<BYTE> built;  // dialog templates and version blocks
  const void* data;
  std::size_t size;
};

struct Store {
  // Guards both containers; Entry and Lookup take it.
  std::mutex mutex;
  std::map<const void*, std::unique_ptr<ResourceEntry>> entries;  // by the table row it comes from
  // The handles that Lookup accepts, kept as plain addresses so that a handle can be checked
  // without reading through it.
  std::set<const ResourceEntry*> handedOut;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Returns one handle per table row: the first call stores the entry, and later calls get the same
// one while their freshly built bytes are dropped. Data pointers already given out therefore stay
// valid.
HRSRC Entry(const void* row, std::vector<BYTE> built, const void* data, std::size_t size) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.entries.find(row);
  if (it == s.entries.end()) {
    auto entry = std::make_unique<ResourceEntry>();
    entry->built = std::move(built);
    // Taken after the move, so the pointer refers to the vector the entry owns.
    entry->data = entry->built.empty() ? data : entry->built.data();
    entry->size = entry->built.empty() ? size : entry->built.size();
    s.handedOut.insert(entry.get());
    it = s.entries.emplace(row, std::move(entry)).first;
  }
  return reinterpret_cast<HRSRC>(it->second.get());
}

// Turns a handle back into its entry, or null for a value that Entry never gave out. The pointer
// can be used after the lock is released because entries are not erased.
const ResourceEntry* Lookup(HRSRC resource) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
  return s.handedOut.count(entry) ? entry : nullptr;
}

const DataResource* FindData(std::span<const DataResource> rows, LPCSTR name) {
  for (const DataResource& row : rows) {
    if (IsResource(row.id, name)) return &row;
  }
  return nullptr;
}

// typeKnown tells a missing type from a missing name, which FindResource reports as different
// errors. It becomes true at the first row of the type, whether or not a name matches.
const DataResource* FindCustom(std::span<const CustomResource> rows, LPCSTR name, LPCSTR type, bool& typeKnown) {
  typeKnown = false;
  for (const CustomResource& row : rows) {
    if (!IsResource(row.type, type)) continue;
    typeKnown = true;
    if (IsResource(row.resource.id, name)) return &row.resource;
  }
  return nullptr;
}

const DialogResource* FindDialog(std::span<const DialogResource> rows, LPCSTR name) {
  const DialogResource* found = nullptr;
  for (const DialogResource& row : rows) {
    if (!IsResource(row.id, name)) continue;
    // A Japanese row wins wherever it stands; otherwise the first row with a matching id is used.
    if (row.language == LANG_JAPANESE) return &row;
    if (!found) found = &row;
  }
  return found;
}

}  // namespace
}  // namespace platform

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  const platform::ModuleResources* table = platform::ModuleResourcesOf(module);
  if (!table) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (!name || !type) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  const platform::DataResource* data = nullptr;
  // The types are compared as values, not as text; whatever equals none of these goes to the
  // custom rows.
  if (type == RT_DIALOG) {
    if (const platform::DialogResource* dialog = platform::FindDialog(table->dialogs, name)) {
      return platform::Entry(dialog, platform::BuildDialogTemplate(*dialog), nullptr, 0);
    }
  } else if (type == RT_VERSION) {
    if (table->version && platform::IsResource(platform::ResourceNumber(VS_VERSION_INFO), name)) {
      // The row's address is the key in the store, so it must stay the same for as long as the
      // module's table is used.
      return platform::Entry(table->version, platform::BuildVersionBlock(*table->version), nullptr, 0);
    }
  } else if (type == RT_BITMAP) {
    data = platform::FindData(table->bitmaps, name);
  } else if (type == RT_ICON) {
    data = platform::FindData(table->icons, name);
  } else if (type == RT_CURSOR) {
    data = platform::FindData(table->cursors, name);
  } else {
    bool typeKnown;
    data = platform::FindCustom(table->custom, name, type, typeKnown);
    if (!typeKnown) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    }
  }
  // The bytes stay in the module's table; the empty vector makes Entry keep this pointer and size.
  if (data) return platform::Entry(data, {}, data->data, data->size);
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  const platform::ResourceEntry* entry = platform::Lookup(resource);
  if (!entry) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // The global handle is the data pointer itself, which is why LockResource can return its
  // argument unchanged.
  return const_cast<void*>(entry->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const platform::ResourceEntry* entry = platform::Lookup(resource);
  if (!entry) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(entry->size);
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Set before the lookup, so the buffer holds an empty string when the module has no table or the
  // id is missing.
  buffer[0] = 0;
  const platform::ModuleResources* table = platform::ModuleResourcesOf(instance);
  if (!table) return 0;
  for (const platform::StringResource& row : table->strings) {
    if (row.id != id) continue;
    // size counts the terminating zero, so a buffer of 10 takes at most 9 bytes of text and a
    // buffer of 1 takes none.
    std::size_t n = platform::SjisPrefixLength(row.text, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, row.text, n);
    buffer[n] = 0;
    return static_cast<int>(n);
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return 0;
}
