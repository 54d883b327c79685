/*
 * Checks how Shift-JIS paths with backslashes become UTF-8 paths on a file system that minds case.
 * Most tests go through Native, which also expects the conversion to succeed; refusals call
 * platform::NativePath directly. Tests of case build real files in a TempFolder, because the
 * result depends on what exists on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/temp_folder.h"
#include "win/kernel.h"

namespace {

// A u8 literal has its own character type, so it is cast for comparison with a std::string.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string Native(const std::string& gamePath) {
  std::string out;
  EXPECT_TRUE(platform::NativePath(gamePath.c_str(), out)) << gamePath;
  return out;
}

TEST(PathMap, BackslashesBecomeSlashesButNotTrailBytes) {
  // "ソ" is 0x83 0x5C in Shift-JIS: its trail byte is no separator.
  EXPECT_EQ(Native("/tmp/no-such-folder\\ソ\\表.txt"), Utf8(u8"/tmp/no-such-folder/ソ/表.txt"));
  EXPECT_EQ(Native("rel\\a\\\\b\\"), "rel/a/b/");
  EXPECT_EQ(Native("/"), "/");
}

TEST(PathMap, InvalidShiftJisIsRefused) {
  std::string out;
  // 0x81 is a lead byte with no trail byte after it.
  EXPECT_FALSE(platform::NativePath("/tmp/\x81", out));
  EXPECT_FALSE(platform::NativePath(nullptr, out));
}

TEST(PathMap, ComponentsAreFoundRegardlessOfCase) {
  TempFolder dir;
  dir.Write("Data/Weapon.PRM", "w");
  dir.Write("Data/map/QTV2002_1-1.wfm", "m");
  std::string base = dir.path();
  EXPECT_EQ(Native(base + "\\DATA\\WEAPON.prm"), base + "/Data/Weapon.PRM");
  EXPECT_EQ(Native(base + "\\data\\MAP\\qtv2002_1-1.WFM"), base + "/Data/map/QTV2002_1-1.wfm");
  // After the first component found in neither form, the rest stays as written.
  EXPECT_EQ(Native(base + "\\data\\New\\WEAPON.PRM"), base + "/Data/New/WEAPON.PRM");

  HANDLE h = CreateFile((base + "\\DATA\\weapon.prm").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // A new file goes into the existing folder, named as written.
  h = CreateFile((base + "\\DATA\\Save1.wfg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(dir.Read("Data/Save1.wfg"), "");
}

TEST(PathMap, AnExactMatchWinsOverOtherCases) {
  TempFolder dir;
  dir.Write("a.txt", "lower");
  dir.Write("A.txt", "upper");
  EXPECT_EQ(Native(dir.path() + "\\A.txt"), dir.path() + "/A.txt");
  // Neither name matches exactly. 'A' (0x41) sorts before 'a' (0x61), so A.txt is chosen whatever
  // order the folder lists them in.
  EXPECT_EQ(Native(dir.path() + "\\a.TXT"), dir.path() + "/A.txt") << "several matches: the first in byte order";
}

}  // namespace
