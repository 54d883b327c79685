// Kernel services of the Win32-shaped layer: files, handles and the last-error code.
//
// Paths the game builds are Windows paths in Shift-JIS: '\' separates folders (a trail byte 0x5C
// of a double-byte character is not a separator), and a folder or file name that does not exist as
// written is found regardless of case. Every file call below maps its path that way.
#pragma once

#include <string>

#include "win/types.h"

// CreateFile access, sharing and creation.
inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// SetFilePointer origins.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

// MoveFileEx flags.
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

DWORD GetLastError();
void SetLastError(DWORD code);

// Opens or creates a file. Sharing is enforced between the handles of this process: a second
// open must allow the access of every open handle and ask only for access they share.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE object);

BOOL DeleteFile(LPCSTR fileName);
BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
DWORD GetFileAttributes(LPCSTR fileName);

namespace platform {

// The native (UTF-8, '/'-separated) path of a game path, with every component that does not exist
// as written replaced by the entry of its folder that matches it regardless of case. Components
// after the first one that is found in neither form are kept as written. False for a path that is
// not valid Shift-JIS.
bool NativePath(const char* gamePath, std::string& nativePath);

}  // namespace platform
