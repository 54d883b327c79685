// Version information: the version block of a module's file and the values in it.
#pragma once

#include <vector>

#include "win/resource_tables.h"
#include "win/types.h"

// Only the files of loaded modules carry resources here: another file gives 0 or FALSE with
// ERROR_RESOURCE_TYPE_NOT_FOUND (ERROR_FILE_NOT_FOUND when it does not exist). *handle is set to 0.
DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
// Looks a value up in a block: "\StringFileInfo\<translation>\<key>" gives the text (*length
// counts its zero). Parts match regardless of case. FALSE for a missing value or a block that is
// cut short.
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);

namespace platform {

// Writes a version resource as a version block: nodes of a 2-byte length, value length and type,
// a key ending with a zero, padding to 4 bytes, the value, padding, then the child nodes; the
// root "VS_VERSION_INFO" holds "StringFileInfo", which holds one table per translation.
std::vector<BYTE> BuildVersionBlock(const VersionResource& version);

}  // namespace platform
