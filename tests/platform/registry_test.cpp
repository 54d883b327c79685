/*
 * Checks the registry calls against a text file that stands in for the registry. The fixture
 * points the store at a path in a temporary folder, and each test then writes the file itself,
 * through the store's writer or as raw text. Keys are opened, queried and closed as with the
 * Windows API, and the error codes are compared at each step.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/temp_folder.h"
#include "win/registry.h"

namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRegistryStorePath(dir.File("registry.txt")); }
  // The path is set through a free function and would outlive the fixture, so it is replaced
  // before dir is destroyed.
  void TearDown() override { platform::SetRegistryStorePath(""); }
  TempFolder dir;
};

TEST_F(Registry, ReadsTheStoreWrittenByTheBuild) {
  const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Maker\\Product\\1.00.000\\INFO";
  // The writer is given UTF-8, while the query below returns the same text in Shift-JIS. The
  // second value has a backslash and quotes, which must survive the trip through the text file.
  ASSERT_TRUE(platform::WriteRegistryStore(dir.File("registry.txt"),
                                           {{key, "DSTPATH", reinterpret_cast<const char*>(u8"/opt/トルヴェイン")},
                                            {key, "Odd", "C:\\a \"b\""}}));
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\maker\\Product\\1.00.000\\info", 0, KEY_READ, &opened),
            ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // A null data pointer asks for the type and the size only.
  EXPECT_EQ(RegQueryValueEx(opened, "dstpath", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  const std::string expected = "/opt/トルヴェイン";  // Shift-JIS, as the game's strings are
  // The size counts bytes with the closing zero: 5 for "/opt/", 2 for each of 6 kana, and 1 make
  // 18.
  EXPECT_EQ(size, expected.size() + 1);

  BYTE small[4];
  size = sizeof small;
  // A buffer that is too small fails but still reports the size needed, so a caller can try again.
  EXPECT_EQ(RegQueryValueEx(opened, "DSTPATH", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, expected.size() + 1);

  char path[260];
  size = sizeof path;
  ASSERT_EQ(RegQueryValueEx(opened, "DSTPATH", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(path), expected);
  size = sizeof path;
  ASSERT_EQ(RegQueryValueEx(opened, "Odd", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
  EXPECT_STREQ(path, "C:\\a \"b\"");
  EXPECT_EQ(RegQueryValueEx(opened, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
  // The variable keeps the old handle value after closing, and that value must be refused from
  // then on.
  EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueEx(opened, "DSTPATH", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, WithoutTheStoreOrTheKeyNothingIsFound) {
  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Maker", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(opened, nullptr);
  // The file appears only after the first open has failed, so a missing store must not be
  // remembered. The malformed lines must not hide the key they stand under.
  dir.Write("registry.txt", "[HKEY_LOCAL_MACHINE\\Software\\Maker]\n\"broken=\"x\"\ngarbage line\n");
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Other", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Maker", 0, KEY_READ, &opened), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(opened, "broken", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(opened);
  // The same path under another root key is a different key.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Maker", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
}

}  // namespace
