/*
 * Checks reading and writing of INI files through the private profile calls, against a small file
 * with mixed line ends, quoted values and Japanese text. The fixture writes that file anew for
 * each test, so a test may change it freely. Reads go through a helper that also checks the
 * returned length, or straight to the API where the result holds embedded zeros. The write tests
 * compare the whole file afterwards, since the lines a write leaves alone matter as much as the
 * one it changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "win/kernel.h"

namespace {

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("tvwin.ini",
              "; settings\r\n"
              "[RN for Windows]\r\n"
              "Version = 1.00 Rel2 \r\n"
              "CDROMDrive=\"  /opt/game/ \"\r\n"
              "Name=あいう\r\n"
              "RnWinSize=  -640,480\r\n"
              "\r\n"
              "[Other]\n"
              "Kept=yes\n");
  }
  // The API's count leaves out the closing zero, so it must equal the length of the string in the
  // buffer. Lists of names hold zeros inside and would fail that check, so they are read without
  // this helper. The size may be at most 64, the size of the buffer.
  std::string Read(const char* section, const char* key, const char* fallback = "none", DWORD size = 64) {
    char buffer[64];
    DWORD n = GetPrivateProfileString(section, key, fallback, buffer, size, file.c_str());
    EXPECT_EQ(n, std::string(buffer).size());
    return buffer;
  }

  TempFolder dir;
  // Built from dir, so it has to be declared after it: members are initialised in order of
  // declaration.
  std::string file = dir.File("tvwin.ini");
};

TEST_F(Profile, ReadsMatchRegardlessOfCaseAndCutAtTheBufferSize) {
  struct Case {
    const char* section;
    const char* key;
    DWORD size;
    const char* expected;
  };
  // The size counts the closing zero. With 8, seven bytes of "1.00 Rel2" fit, giving "1.00 Re".
  // Each kana takes two bytes in Shift-JIS: a size of 4 has room for three bytes and so one kana,
  // a size of 6 for five bytes and so two.
  const Case cases[] = {
      {"RN for Windows", "Version", 64, "1.00 Rel2"},
      {"rn FOR windows", "VERSION", 64, "1.00 Rel2"},
      {"RN for Windows", "Version", 8, "1.00 Re"},
      {"RN for Windows", "CDROMDrive", 64, "  /opt/game/ "},  // the quotes keep the blanks
      {"RN for Windows", "Name", 64, "あいう"},
      {"RN for Windows", "Name", 4, "あ"},  // never half a character
      {"RN for Windows", "Name", 6, "あい"},
      {"other", "kept", 64, "yes"},
      {"RN for Windows", "Kept", 64, "none"},  // keys belong to their section
      {"Missing", "Version", 64, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, "none", c.size), c.expected) << c.key << " " << c.size;
}

TEST_F(Profile, DefaultsAndNumbers) {
  EXPECT_EQ(Read("RN for Windows", "Missing", "dflt  "), "dflt") << "trailing blanks of a default go";
  EXPECT_EQ(Read("RN for Windows", "Missing", nullptr), "");
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("A", "B", "x", buffer, sizeof buffer, dir.File("none.ini").c_str()), 1u);
  EXPECT_STREQ(buffer, "x");

  // The call returns an unsigned number, so the cast brings the sign back. Leading blanks are
  // skipped and reading stops at the comma: "  -640,480" gives -640. The default 5 stands in for a
  // missing key only; a value without digits gives 0.
  EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("RN for Windows", "RnWinSize", 5, file.c_str())), -640);
  EXPECT_EQ(GetPrivateProfileInt("RN for Windows", "Name", 5, file.c_str()), 0u) << "no digits";
  EXPECT_EQ(GetPrivateProfileInt("RN for Windows", "Missing", 5, file.c_str()), 5u);
}

TEST_F(Profile, NullKeyOrSectionListsTheNames) {
  char buffer[64];
  DWORD n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, file.c_str());
  // The returned count includes the zero after each name but not the extra one that ends the list:
  // 14 + 1 + 5 + 1 = 21. The string is built with an explicit length because it has zeros inside.
  EXPECT_EQ(std::string(buffer, n), std::string("RN for Windows\0Other\0", 21));
  n = GetPrivateProfileString("other", nullptr, "", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, n), std::string("Kept\0", 5));
  n = GetPrivateProfileString(nullptr, nullptr, "", buffer, 8, file.c_str());
  // A list that is cut returns the size less two, 8 - 2 = 6, because both closing zeros still have
  // to fit.
  EXPECT_EQ(n, 6u) << "cut, ending with two zeros";
  EXPECT_EQ(std::string(buffer, 8), std::string("RN for\0\0", 8));
}

TEST_F(Profile, AWriteKeepsEveryLineItDoesNotTouch) {
  // Matching ignores case, but the line is rewritten with the caller's spelling and without blanks
  // around the equals sign.
  ASSERT_TRUE(WritePrivateProfileString("rn for windows", "version", "1.00 Rel2", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("RN for Windows", "MainPoint", "0,0,3", file.c_str()));
  // A null value deletes the key, and deleting a key that is not there succeeds too.
  ASSERT_TRUE(WritePrivateProfileString("Other", "Kept", nullptr, file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Other", "Missing", nullptr, file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("New", "Key", "1", file.c_str()));
  // A new key goes after the last entry of its section, before the blank line, and a new section
  // goes to the end. The bare line feed after [Other] comes out as a carriage return and line
  // feed.
  EXPECT_EQ(dir.Read("tvwin.ini"),
            "; settings\r\n"
            "[RN for Windows]\r\n"
            "version=1.00 Rel2\r\n"
            "CDROMDrive=\"  /opt/game/ \"\r\n"
            "Name=あいう\r\n"
            "RnWinSize=  -640,480\r\n"
            "MainPoint=0,0,3\r\n"
            "\r\n"
            "[Other]\r\n"
            "[New]\r\n"
            "Key=1\r\n");
  // A null key removes the section with its heading, so its name goes from the list as well.
  ASSERT_TRUE(WritePrivateProfileString("Other", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(Read("New", "Key"), "1");
  EXPECT_EQ(Read("Other", "Kept"), "none");
  char names[64];
  DWORD n = GetPrivateProfileString(nullptr, nullptr, "", names, sizeof names, file.c_str());
  EXPECT_EQ(std::string(names, n), std::string("RN for Windows\0New\0", 19));
}

TEST_F(Profile, AWriteMakesTheFileAndAFailedOneLeavesNothingBehind) {
  std::string fresh = dir.File("fresh.ini");
  ASSERT_TRUE(WritePrivateProfileString("RN for Windows", "Version", "1.00 Rel2", fresh.c_str()));
  EXPECT_EQ(dir.Read("fresh.ini"), "[RN for Windows]\r\nVersion=1.00 Rel2\r\n");

  std::filesystem::create_directory(dir.File("folder.ini"));  // a name the file cannot replace
  EXPECT_FALSE(WritePrivateProfileString("A", "B", "C", dir.File("folder.ini").c_str()));
  EXPECT_FALSE(WritePrivateProfileString("A", "B", "C", dir.File("missing/x.ini").c_str()));
  // A line break in a value would start a line of its own in the file and read back as another
  // key.
  EXPECT_FALSE(WritePrivateProfileString("A", "B", "line\r\nInjected=1", file.c_str())) << "no line breaks";
  int entries = 0;
  // Counts what the writes left in the folder, the failed ones included.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 3) << "tvwin.ini, fresh.ini and the folder, no temporary file";
  EXPECT_EQ(Read("RN for Windows", "Version"), "1.00 Rel2");
}

}  // namespace
