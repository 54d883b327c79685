// Kernel services of the Win32-shaped layer: files, handles and the last-error code; threads,
// events, mutexes, waits and critical sections; the clock and Sleep; private-profile files; the
// module file name and the computer name.
//
// Paths the game builds are Windows paths in Shift-JIS: '\' separates folders (a trail byte 0x5C
// of a double-byte character is not a separator), and a folder or file name that does not exist as
// written is found regardless of case. Every file call below maps its path that way.
#pragma once

#include <cstddef>
#include <string>

#include "win/types.h"

namespace platform {
class RecursiveLock;
}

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
// open must allow the access of every open handle and ask only for access they share. Only
// regular files open: a folder gives ERROR_ACCESS_DENIED, a pipe, device or socket
// ERROR_BAD_FILE_TYPE, without waiting for a writer or reader at its other end.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE object);

// Why a file call on fileName failed with error, in a few English words for the standard error
// ("not found", "no permission", "a folder, not a file", "not a regular file", ...).
std::string DescribeFileError(LPCSTR fileName, DWORD error);

BOOL DeleteFile(LPCSTR fileName);
BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
DWORD GetFileAttributes(LPCSTR fileName);

// Waits. A wait on several handles reports the first signalled one in list order.
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Access rights of the Open calls (every right is granted).
inline constexpr DWORD SYNCHRONIZE = 0x00100000u;
inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003u;
inline constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001u;

// Time-outs run on the layer's clock (win/clock.h).
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);
void Sleep(DWORD milliseconds);
// Milliseconds since the system started (wraps after 49.7 days).
DWORD GetTickCount();
// Calendar time: seconds since 1970-01-01 00:00 UTC, as the C library's time() gives it, on the
// layer's clock.
LONGLONG GetCalendarSeconds();

// Events. Names are one namespace of this process with the mutexes; creating an existing name
// opens it (ERROR_ALREADY_EXISTS), and a name held by an object of another kind fails with
// ERROR_INVALID_HANDLE. A manual-reset event wakes every waiter and stays set; an auto-reset event
// lets one waiter through and resets.
HANDLE CreateEvent(void* securityAttributes, BOOL manualReset, BOOL initialState, LPCSTR name);
HANDLE OpenEvent(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes: recursive, owned by a thread; a wait takes one. A named mutex is also known to the
// other processes of the same installation (the program folder): CreateMutex reports
// ERROR_ALREADY_EXISTS, and OpenMutex succeeds, while another process of that folder holds one by
// that name. Create-or-detect is one step, so two copies started at once never both create it.
// Only existence is shared between processes, not ownership. The name travels as a lock file
// ".<name>.lock" in the program folder; where none can be made (a read-only folder) the name is
// this process's only. A mutex still owned by a thread that ended stays owned (there is no
// abandoned state).
HANDLE CreateMutex(void* securityAttributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutex(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Threads. The handle is signalled when the thread has ended. Threads cannot be terminated or
// suspended from outside: each one ends by returning from its routine.
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
inline constexpr DWORD STILL_ACTIVE = 259;
// The stack size is the system's default whatever is asked; flags must be 0.
HANDLE CreateThread(void* securityAttributes, std::size_t stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();

// Critical sections: recursive locks of this process. A section that was never initialised (all
// zero) or has been deleted is no lock: entering and leaving it do nothing, and deleting it again
// is harmless.
struct CRITICAL_SECTION {
  platform::RecursiveLock* lock;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// Private-profile (.ini) files: "[section]" lines and "key=value" lines; sections and keys match
// regardless of (ASCII) case; values are read without the blanks around them and without one
// pair of enclosing quotes. A read copies at most size - 1 bytes, never half of a double-byte
// character, ends the text with a zero and returns its length. With a null key the key names of
// the section, with a null section the section names, are copied, each ending with a zero and the
// list with a second one. A write keeps every other line of the file; a null value removes the
// key, a null key the whole section; a line break in a section, key or value is refused, as it
// would make lines of its own. The file is replaced through a temporary file in its folder, so a
// failed write leaves the old file. A file that exists but cannot be read whole (above 1 MiB, not
// a regular file, a failed read) reads as empty and is never written over.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                              LPCSTR fileName);
// The value as a decimal integer (leading blanks and a sign allowed; no digits gives 0), or the
// default when the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// Modules. A module handle is the address the module is loaded at; null stands for the program.
// Paths are the real paths of the files, in Shift-JIS.
// The program (null) or the loaded module of that file name ("libQMLibR.so"), regardless of case.
HMODULE GetModuleHandle(LPCSTR moduleName);
// Copies the path; a path that does not fit is cut to size - 1 bytes, ends with a zero, and the
// call returns size with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);

// The computer name: the host name up to its first dot, in capitals, at most 15 bytes.
inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
// *size is the buffer size on entry and the name's length on return; a buffer too small for the
// name and its zero fails with ERROR_BUFFER_OVERFLOW and the size needed in *size.
BOOL GetComputerName(LPSTR buffer, LPDWORD size);

// Strings in the user's (Japanese) order: character by character, ASCII letters regardless of
// case (a tie then puts lower case first), any other character by its Shift-JIS code, so a text
// that is the start of another comes first. Negative, 0 or positive; null is taken as "".
int lstrcmpA(LPCSTR a, LPCSTR b);
inline int lstrcmp(LPCSTR a, LPCSTR b) { return lstrcmpA(a, b); }

namespace platform {

// The computer name made from a host name (UTF-8): up to the first dot, ASCII letters in
// capitals, in Shift-JIS ('?' for what has no Shift-JIS form), cut to at most 15 bytes without
// splitting a double-byte character.
std::string ComputerNameFromHostName(const std::string& hostName);

// The native (UTF-8, '/'-separated) path of a game path, with every component that does not exist
// as written replaced by the entry of its folder that matches it regardless of case. Components
// after the first one that is found in neither form are kept as written. False for a path that is
// not valid Shift-JIS.
bool NativePath(const char* gamePath, std::string& nativePath);

}  // namespace platform
