// Resources of the modules: found by module and by number or name (names regardless of case).
// Dialog templates and version blocks can be read as data, the way the classic calls hand them
// out; strings, menus and accelerator tables are loaded by id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/resource_tables.h"
#include "win/types.h"

inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// Resource types. A name may also be "#<number>".
inline const LPCSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCSTR RT_ACCELERATOR = MAKEINTRESOURCE(9);
inline const LPCSTR RT_VERSION = MAKEINTRESOURCE(16);
inline constexpr WORD VS_VERSION_INFO = 1;

// FindResource offers RT_DIALOG (a DLGTEMPLATE: header, menu, class, caption, font, then each
// DLGITEMTEMPLATE on a 4-byte boundary; texts UTF-16), RT_BITMAP, RT_ICON and RT_CURSOR (their
// bytes as the table holds them), RT_VERSION (the version block of GetFileVersionInfo) and the
// module's own types, by name ("WAVE") or number: their bytes as the table holds them. Of
// several languages of a dialog the Japanese one is found. A null module is the program. The data
// stays valid as long as the module is loaded.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string id of the module's string table: at most size - 1 bytes, never half of a
// double-byte character, ending with a zero; returns the length, 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Accelerator table by number or name; null when missing. The table lives until destroyed.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR tableName);
// Copies at most count entries and returns how many were copied; with a null destination, the
// number of entries.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);

// Classic DLGTEMPLATE and DLGITEMTEMPLATE headers (little-endian, 2-byte packed).
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x, y, cx, cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x, y, cx, cy;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && offsetof(DLGTEMPLATE, cdit) == 8 && offsetof(DLGTEMPLATE, x) == 10 &&
              offsetof(DLGTEMPLATE, cy) == 16);
static_assert(sizeof(DLGITEMTEMPLATE) == 18 && offsetof(DLGITEMTEMPLATE, x) == 8 &&
              offsetof(DLGITEMTEMPLATE, id) == 16);

namespace platform {

// A dialog template read back from its bytes, texts in Shift-JIS.
struct DialogControlInfo {
  std::string className;  // predefined classes by their names: "BUTTON", "EDIT", ...
  std::string text;
  WORD id;
  short x, y, cx, cy;
  DWORD style;
  DWORD exStyle;
};
struct DialogTemplateInfo {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  std::string menu;
  std::string className;
  std::string caption;
  WORD pointSize = 0;
  std::string fontFace;
  std::vector<DialogControlInfo> controls;
};

// Writes the dialog resource as a DLGTEMPLATE.
std::vector<BYTE> BuildDialogTemplate(const DialogResource& dialog);
// Reads a DLGTEMPLATE of size bytes; false when it is cut short or malformed.
bool ReadDialogTemplate(const void* data, std::size_t size, DialogTemplateInfo& info);

}  // namespace platform
