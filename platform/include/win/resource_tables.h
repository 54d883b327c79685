// The resource tables of a module: what its resource script would hold, as constant data. Each
// module (the program, a shared library) exports its table (TVWIN_EXPORT_MODULE_RESOURCES); the
// layer finds it from the module handle, as the classic loader finds a module's resource section.
// Texts are Shift-JIS: literals become so through the build's execution character set.
#pragma once

#include <cstddef>
#include <span>

#include "win/types.h"

inline constexpr WORD LANG_JAPANESE = 0x0411;
inline constexpr WORD LANG_ENGLISH_US = 0x0409;

// Accelerator flags and entry.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

namespace platform {

// A resource is known by a number or by a name (names match regardless of case).
struct ResourceId {
  WORD number;       // used when name is null
  const char* name;
};
constexpr ResourceId ResourceNumber(WORD number) { return {number, nullptr}; }
constexpr ResourceId ResourceName(const char* name) { return {0, name}; }

struct DialogControlResource {
  const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" or a class
  const char* text;
  WORD id;
  short x, y, cx, cy;  // dialog units
  DWORD style;
  DWORD exStyle;
};

struct DialogResource {
  ResourceId id;
  WORD language;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units
  const char* caption;
  WORD pointSize;      // with fontFace, when the style has DS_SETFONT
  const char* fontFace;
  std::span<const DialogControlResource> controls;
};

// A menu item; an item with items is a popup (MF_POPUP is implied).
struct MenuItemResource {
  const char* text;  // null for a separator
  WORD id;
  UINT flags;        // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, ... (win/menu.h)
  const MenuItemResource* items;
  std::size_t itemCount;
};

struct MenuResource {
  ResourceId id;
  std::span<const MenuItemResource> items;
};

struct AcceleratorResource {
  ResourceId id;
  std::span<const ACCEL> entries;
};

struct StringResource {
  UINT id;
  const char* text;
};

// Bitmaps (a packed device-independent bitmap: header, colour table, rows), icons and cursors.
struct DataResource {
  ResourceId id;
  const void* data;
  std::size_t size;
};

// A resource of a type the module names itself ("WAVE"): its bytes as the table holds them.
struct CustomResource {
  ResourceId type;
  DataResource resource;
};

struct VersionString {
  const char* key;
  const char* value;
};

struct VersionResource {
  const char* translation;  // "041104b0": language and code page in hexadecimal
  std::span<const VersionString> strings;
};

// Written with designated initialisers; what a module lacks stays empty.
struct ModuleResources {
  std::span<const DialogResource> dialogs = {};
  std::span<const MenuResource> menus = {};
  std::span<const AcceleratorResource> accelerators = {};
  std::span<const StringResource> strings = {};
  std::span<const DataResource> bitmaps = {};
  std::span<const DataResource> icons = {};
  std::span<const DataResource> cursors = {};
  const VersionResource* version = nullptr;
  std::span<const CustomResource> custom = {};
};

}  // namespace platform

// Each module hands its one table to the layer through an exported function of this name:
//   constexpr platform::ModuleResources kResources = {...};
//   TVWIN_EXPORT_MODULE_RESOURCES(kResources);
// (A function, not the table itself, so that the program and its libraries can all export one.)
#define TVWIN_EXPORT_MODULE_RESOURCES(table)                                                    \
  extern "C" __attribute__((visibility("default"), used)) const platform::ModuleResources* \
  ModuleResourceTable() {                                                                     \
    return &(table);                                                                          \
  }
