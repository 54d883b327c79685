/*
 * Checks the resources built into the test program: dialogs, raw data, strings, menus,
 * accelerators and the version block. Most tests look a resource up by name or number and compare
 * the result with the tables from test_resources.h or with literal values. Failures are tested as
 * closely as successes, through error codes, cut buffers and damaged blocks. Expected text is in
 * Shift-JIS, so lengths count bytes and not characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_resources.h"
#include "win/kernel.h"
#include "win/menu.h"
#include "win/resource.h"
#include "win/version.h"
#include "win/window_styles.h"

namespace {

// The bytes of a resource of this program, as the game reads them.
std::vector<BYTE> Bytes(LPCSTR name, LPCSTR type) {
  // A null module means this program. A resource that is not found gives an empty vector, so
  // callers test for that instead of handling a null pointer.
  HRSRC found = FindResource(nullptr, name, type);
  if (!found) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

TEST(DialogTemplate, ReadsBackAsTheTableHasItAndInJapanese) {
  std::vector<BYTE> bytes = Bytes("testdialogbox", RT_DIALOG);
  // These checks stop the test, because the comparisons below would otherwise read a template that
  // was never filled in.
  ASSERT_FALSE(bytes.empty());
  platform::DialogTemplateInfo info;
  ASSERT_TRUE(platform::ReadDialogTemplate(bytes.data(), bytes.size(), info));
  const platform::DialogResource& table = TestDialog();
  EXPECT_EQ(info.caption, "テスト");
  EXPECT_EQ(info.style, table.style);
  EXPECT_EQ(std::vector<int>({info.x, info.y, info.cx, info.cy}), std::vector<int>({40, 26, 139, 52}));
  EXPECT_EQ(info.pointSize, 9);
  EXPECT_EQ(info.fontFace, "ＭＳ ゴシック");
  // The loop indexes both lists by the table's size, so unequal lengths have to stop the test
  // here.
  ASSERT_EQ(info.controls.size(), table.controls.size());
  for (size_t i = 0; i < table.controls.size(); ++i) {
    const platform::DialogControlResource& c = table.controls[i];
    const platform::DialogControlInfo& r = info.controls[i];
    EXPECT_EQ(r.className, c.className);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(std::vector<int>({r.x, r.y, r.cx, r.cy}), std::vector<int>({c.x, c.y, c.cx, c.cy}));
    EXPECT_EQ(r.style, c.style);
    EXPECT_EQ(r.exStyle, c.exStyle);
  }
  // The header as a DLGTEMPLATE, for code that reads the geometry directly.
  DLGTEMPLATE header;
  // Copied out because the bytes need not be aligned for the struct.
  std::memcpy(&header, bytes.data(), sizeof header);
  // The unary plus makes a plain int of the field. The check takes its arguments by reference,
  // which cannot bind to a member of a packed struct.
  EXPECT_EQ(+header.cdit, 3);
  EXPECT_EQ(+header.cx, 139);
  // "#173" and MAKEINTRESOURCE(173) are two ways to write the same number.
  EXPECT_FALSE(Bytes("#173", RT_DIALOG).empty());
  EXPECT_FALSE(Bytes(MAKEINTRESOURCE(173), RT_DIALOG).empty());
}

TEST(DialogTemplate, ACutTemplateIsRefused) {
  std::vector<BYTE> bytes = platform::BuildDialogTemplate(TestDialog());
  platform::DialogTemplateInfo info;
  // Tries every length short of the full one, so a missing bounds check at any field shows up.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));  // exact size for ASan
    EXPECT_FALSE(platform::ReadDialogTemplate(cut.data(), cut.size(), info)) << n;
  }
  EXPECT_FALSE(platform::ReadDialogTemplate(nullptr, 100, info));
}

TEST(Resources, FoundByNumberOrNameRegardlessOfCase) {
  struct Case {
    LPCSTR type;
    LPCSTR name;
    std::vector<BYTE> bytes;
  };
  // Names and types match without regard to case, and either may be given as a number or as "#"
  // with digits.
  const Case cases[] = {
      {RT_BITMAP, "BATTEN1", {1, 2, 3, 4, 5}},
      {RT_BITMAP, "batten1", {1, 2, 3, 4, 5}},
      {RT_BITMAP, "ソア", {9}},
      {RT_BITMAP, MAKEINTRESOURCE(155), {9, 8}},
      {RT_BITMAP, "#155", {9, 8}},
      {RT_ICON, MAKEINTRESOURCE(9000), {7}},
      {RT_CURSOR, "HAND", {7}},
      {"wave", "CHIME", {'R', 'I', 'F', 'F'}},
      {MAKEINTRESOURCE(256), "#1", {7}},
  };
  // A number passed as a name is a small integer in a pointer, and printing it as a string would
  // read from that address. Hence the test before it goes into the message.
  for (const Case& c : cases) EXPECT_EQ(Bytes(c.name, c.type), c.bytes) << (IS_INTRESOURCE(c.name) ? "#" : c.name);
}

TEST(Resources, WhatIsMissingIsReported) {
  struct Case {
    HMODULE module;
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  };
  // The error tells how far the search came: no tables for the module, no such type, or no such
  // name within the type. RT_STRING counts as a missing type here even though LoadString finds
  // strings. In Shift-JIS ア is 83 41 and ヂ is 83 61, so folding case byte by byte would turn ソヂ
  // into ソア, which exists.
  const Case cases[] = {
      {nullptr, "BATTEN2", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, "ソヂ", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},  // trail byte 0x61 ('a') is no letter
      {nullptr, MAKEINTRESOURCE(156), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, "BATTEN1", RT_ICON, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCE(7), RT_STRING, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {nullptr, "x", "CUSTOM", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {nullptr, "Chime2", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
      {GetModuleHandle("libc.so.6"), "x", RT_BITMAP, ERROR_RESOURCE_DATA_NOT_FOUND},  // a module without tables
      {reinterpret_cast<HMODULE>(0x1234), "x", RT_BITMAP, ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  // A null module would mean this program, and the row would then test something else. The index 7
  // depends on the order of the rows above.
  ASSERT_NE(cases[7].module, nullptr);
  for (const Case& c : cases) {
    // Clears the code left by the row before, which could otherwise pass for this row's error.
    SetLastError(0);
    EXPECT_EQ(FindResource(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A handle that FindResource never gave out must yield null and 0 instead of being read through.
  HRSRC bogus = reinterpret_cast<HRSRC>(0x5678);
  EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, bogus), 0u);
}

TEST(Resources, StringsAreCutAtTheBufferWithoutSplittingACharacter) {
  struct Case {
    UINT id;
    int size;
    const char* text;
  };
  // The size includes the closing zero: 3 leaves room for "Ti", and 5 holds the two wide digits at
  // two bytes each.
  const Case cases[] = {
      {22936, 80, "Title"},
      {22936, 3, "Ti"},
      {7, 5, "６４"},
      {7, 6, "６４"},  // 5 bytes would end inside "０"
      {7, 80, "６４０×４８０以上の解像度でWindowsを起動してください。"},
      {8, 80, ""},
  };
  for (const Case& c : cases) {
    char buffer[80];
    // Filled with a letter so that a missing closing zero shows up in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    int n = LoadString(nullptr, c.id, buffer, c.size);
    EXPECT_STREQ(buffer, c.text) << c.id << " " << c.size;
    // The result counts bytes without the closing zero, and is 0 for an empty text.
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
  }
}

TEST(Resources, MenusLoadWithTheirPopupsAndStates) {
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(182));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu) << "a popup has no command";
  EXPECT_EQ(GetMenuItemID(bar, 1), 2012u);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, 2006, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED) << "found inside the popup";
  // For a popup the state holds the number of its items in the high byte, here 3, and the flags in
  // the low byte.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
  char text[64];
  // Counted in bytes: five wide characters make 10, "(&N)..." 7, the tab 1 and "Ctrl+N" 6,
  // together 24.
  EXPECT_EQ(GetMenuString(bar, 2001, text, sizeof text, MF_BYCOMMAND), 24);
  EXPECT_STREQ(text, "新規ゲーム(&N)...\tCtrl+N");
  EXPECT_EQ(GetMenuString(bar, 9999, text, sizeof text, MF_BYCOMMAND), 0);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(GetMenuItemCount(file), -1) << "popups go with their menu";
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(183)), nullptr);
}

TEST(Resources, AcceleratorTablesLoadByNumber) {
  HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(300));
  ASSERT_NE(table, nullptr);
  // With a null buffer the call returns the number of entries; with a buffer it copies at most as
  // many as the caller allows.
  EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 2);
  ACCEL entries[4] = {};
  ASSERT_EQ(CopyAcceleratorTable(table, entries, 4), 2);
  EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
  EXPECT_EQ(entries[1].key, 'S');
  EXPECT_EQ(entries[1].cmd, 2004);
  EXPECT_EQ(CopyAcceleratorTable(table, entries, 1), 1);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 0);
  EXPECT_EQ(LoadAccelerators(nullptr, "Missing"), nullptr);
}

TEST(Version, TheProgramFileCarriesItsVersionBlock) {
  char path[260];
  ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
  // Starts at 1 so that the check below proves the call set it to 0.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSize(path, &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> block(size);
  EXPECT_FALSE(GetFileVersionInfo(path, 0, size - 1, block.data())) << "a block that would be cut";
  ASSERT_TRUE(GetFileVersionInfo(path, 0, size, block.data()));
  // The block read through the file's path must be the same bytes as the resource found in the
  // running program.
  EXPECT_EQ(Bytes(MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION), block);

  struct Case {
    const char* query;
    const char* value;  // null: not found
  };
  // An empty string is found, with a length of 1 for its zero. A path that names a node without a
  // string, or a language the block lacks, is not found.
  const Case cases[] = {
      {"\\StringFileInfo\\041104b0\\FileVersion", "9.8.7.6"},
      {"\\stringfileinfo\\041104B0\\fileversion", "9.8.7.6"},
      {"\\StringFileInfo\\041104b0\\Comments", ""},
      {"\\StringFileInfo\\041104b0\\ProductVersion", nullptr},
      {"\\StringFileInfo\\040904E4\\FileVersion", nullptr},
      {"\\StringFileInfo", nullptr},
      {"\\", nullptr},
  };
  for (const Case& c : cases) {
    LPVOID value = nullptr;
    UINT length = 0;
    BOOL found = VerQueryValue(block.data(), c.query, &value, &length);
    EXPECT_EQ(found != FALSE, c.value != nullptr) << c.query;
    if (found && c.value) {
      EXPECT_STREQ(static_cast<const char*>(value), c.value);
      EXPECT_EQ(length, std::strlen(c.value) + 1);
    }
  }

  // A block whose inner lengths point past its end is read no further.
  std::vector<BYTE> broken = block;
  // Both bytes together make the 16-bit length 0xFFFF. The query is one that succeeded on the
  // intact block, so only the damage can make it fail.
  broken[24] = 0xFF;  // the length of "StringFileInfo", the root's first child
  broken[25] = 0xFF;
  LPVOID value;
  UINT length;
  EXPECT_FALSE(VerQueryValue(broken.data(), "\\StringFileInfo\\041104b0\\Comments", &value, &length));
}

TEST(Version, OtherFilesHaveNone) {
  DWORD handle;
  // A file that is missing and a file that exists without a version block both give size 0; only
  // the last error tells them apart.
  EXPECT_EQ(GetFileVersionInfoSize("/no/such/file", &handle), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileVersionInfoSize("/etc/hostname", &handle), 0u);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace
