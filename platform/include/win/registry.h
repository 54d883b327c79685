// The registry, read only: values come from the registry store, a small text file in the program
// folder that the build writes. Without the store, or without the key or value in it, the calls
// report ERROR_FILE_NOT_FOUND.
//
// The store is UTF-8 text: a line "[<root>\<key path>]" opens a key (root HKEY_LOCAL_MACHINE or
// HKEY_CURRENT_USER), then lines "\"<name>\"=\"<text>\"" give its string values, with \\ and \"
// standing for a backslash and a quote; lines starting with ';' and blank lines are skipped. Key
// paths and value names match regardless of case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD REG_SZ = 1;

// Each returns ERROR_SUCCESS or an error code. A value too long for the buffer gives
// ERROR_MORE_DATA with the size needed (with its zero) in *dataSize; a null data pointer asks
// for the size only. Texts are Shift-JIS.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, DWORD desiredAccess, HKEY* result);
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data, LPDWORD dataSize);
LONG RegCloseKey(HKEY key);

namespace platform {

// The registry store's name in the program folder.
inline constexpr char kRegistryStoreName[] = "registry.txt";

struct RegistryStoreValue {
  std::string key;    // "HKEY_LOCAL_MACHINE\\Software\\..."
  std::string name;
  std::string value;  // UTF-8
};

// Writes a registry store (native path) holding the values; false when it cannot be written.
bool WriteRegistryStore(const std::string& nativePath, const std::vector<RegistryStoreValue>& values);

// Reads the store from this native path instead of the program folder's (empty: the program
// folder's again). For tests and tools.
void SetRegistryStorePath(const std::string& nativePath);

}  // namespace platform
