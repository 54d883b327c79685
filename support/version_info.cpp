/*
 * Loads a file's version block into a reader made on the heap, then looks up single strings in it
 * by numbered key. OpenVersionInfo fills the translation text and the block. GetVersionString
 * joins the translation and a key name into a query path and keeps the answer in lastValue, so an
 * empty block makes every lookup null.
 */
#include "version_info.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "app_module.h"
#include "win/version.h"

namespace {

constexpr const char* kTranslations[] = {"041104b0", "040904E4"};
// In the order of the VERSION_ constants: key k reads entry k - 1.
constexpr const char* kKeys[] = {"Comments",        "CompanyName",      "FileDescription", "FileVersion",
                                 "InternalName",    "LegalCopyright",   "LegalTrademarks", "OriginalFilename",
                                 "PrivateBuild",    "ProductName",      "ProductVersion",  "SpecialBuild"};

}  // namespace

VersionInfo* OpenVersionInfo(const char* path) {
  auto* reader = new VersionInfo;  // deleted by its caller
  std::snprintf(reader->translation, sizeof reader->translation, "%s", kTranslations[reader->translationIndex - 1]);
  if (!path) {
    AppModule* module = GetAppModule();
    path = module ? module->modulePath.c_str() : "";
  }
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size > 0) {
    reader->block.resize(size);
    // A failed read empties the block, so lookups treat it like a file without one.
    if (!GetFileVersionInfo(path, handle, size, reader->block.data())) reader->block.clear();
  }
  return reader;
}

const char* VersionInfo::GetVersionString(int key) {
  if (block.empty() || key < 1 || key > static_cast<int>(std::size(kKeys))) return nullptr;
  // Key 4 under the first translation asks for \StringFileInfo\041104b0\FileVersion.
  std::string query = std::string("\\StringFileInfo\\") + translation + "\\" + kKeys[key - 1];
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValue(block.data(), query.c_str(), &value, &length) || length == 0) return nullptr;
  // The length bounds the search for the zero, so a value without one is not read past its end.
  lastValue.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
  return lastValue.c_str();
}
