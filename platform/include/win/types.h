// Basic types of the Win32-shaped layer. Strings are narrow Shift-JIS bytes throughout.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using BOOL = int;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;
using PLONG = LONG*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using HANDLE = void*;

// COM-style results: negative is failure.
using HRESULT = std::int32_t;
// Success is decided by sign, not by equality with this value: a positive result also counts as
// success, so test with SUCCEEDED or FAILED rather than against S_OK.
inline constexpr HRESULT S_OK = 0;
// The failure codes have the top bit set, which is the sign bit once cast to the signed HRESULT:
// 0x80004002 becomes -2147467262, so FAILED holds.
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The fields add up to 4 + 2 + 2 + 8 = 16 bytes without padding, so two values can be compared
// bytewise. The first three are integers in the machine's byte order, while Data4 is a plain byte
// sequence.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using LPCGUID = const GUID*;

// Handles of the other object kinds: distinct pointer types, as the classic headers make them.
#define TVWIN_DECLARE_HANDLE(name) \
  struct name##__;                  \
  using name = name##__*
// Each use declares a struct that is never defined here, so mixing up two kinds, say an HMENU for
// an HWND, fails to compile. All of them still convert implicitly to the untyped HANDLE.
TVWIN_DECLARE_HANDLE(HWND);
TVWIN_DECLARE_HANDLE(HINSTANCE);
TVWIN_DECLARE_HANDLE(HKEY);
TVWIN_DECLARE_HANDLE(HRSRC);
TVWIN_DECLARE_HANDLE(HMENU);
TVWIN_DECLARE_HANDLE(HACCEL);
TVWIN_DECLARE_HANDLE(HDC);
TVWIN_DECLARE_HANDLE(HBRUSH);
TVWIN_DECLARE_HANDLE(HICON);
#undef TVWIN_DECLARE_HANDLE
using HMODULE = HINSTANCE;  // a module handle is the address the module is loaded at
using HGLOBAL = void*;
using HCURSOR = HICON;  // cursors and icons are one kind of object

using SHORT = std::int16_t;
using ATOM = WORD;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;

// A colour: 0x00BBGGRR.
using COLORREF = DWORD;
// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) gives 0x00563412. The top byte stays 0.
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
// The mask drops the top byte, so stray bits above the colour do not matter: 0x00563412 gives
// 0x56.
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

#define WINAPI

// BOOL is an int and any nonzero value is true in a condition, so compare with FALSE rather than
// with TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
// All bits set, hence not null: a null check does not catch it.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// The result is unsigned. A signed coordinate packed in a word needs a cast to SHORT: -5 comes
// back as 65531 without it.
inline constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31, not the upper half of a 64-bit value, so the sign extension of an LPARAM
// does not disturb it.
inline constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// hi is widened to DWORD before the shift; as a promoted int, a value from 0x8000 up would be
// shifted into the sign bit. MAKELONG(0x1234, 0x5678) gives 0x56781234.
inline constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// Zero-extended, unlike MAKELPARAM: with 64-bit pointers a hi of 0x8000 gives 0x80000000 here and
// 0xFFFFFFFF80000000 there.
inline constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
// The long is sign-extended, as a pointer-sized parameter carries it.
inline constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LONG>(MAKELONG(lo, hi)); }
// Sign-extended too, so two words of 0xFFFF compare equal to a plain -1.
inline constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return static_cast<LONG>(MAKELONG(lo, hi)); }

// System error codes (GetLastError).
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD NO_ERROR = 0;
// These codes are small positive numbers, not HRESULTs: FAILED(ERROR_FILE_NOT_FOUND) is false,
// because 2 is not negative.
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_HANDLE_EOF = 38;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_BAD_FILE_TYPE = 222;  // a pipe, device or socket where a file was expected
// From here on the codes are not in numeric order, so search by value before adding one.
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_INVALID_ACCEL_HANDLE = 1403;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_NO_TIMER_RESOLUTION = 1405;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
