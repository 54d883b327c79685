#include <gtest/gtest.h>

#include <string>

#include "support/program_folder.h"

namespace {

TEST(ProgramFolder, FromTheProgramPathAndGiven) {
  InitProgramFolderFromPath("/opt/game/tvwin");
  EXPECT_STREQ(GetProgramFolder(), "/opt/game/");
  InitProgramFolderFromPath("C:\\ソ\\tvwin.exe");  // 0x5C trail byte of "ソ" is no separator
  EXPECT_STREQ(GetProgramFolder(), "C:\\ソ\\");
  SetProgramFolder("/opt/game");
  EXPECT_STREQ(GetProgramFolder(), "/opt/game\\");
  SetProgramFolder("/opt/game/");
  EXPECT_STREQ(GetProgramFolder(), "/opt/game/");
  SetProgramFolder(std::string(300, 'a').c_str());
  EXPECT_EQ(std::string(GetProgramFolder()).size(), 255u) << "at most 255 bytes";
}

TEST(ProgramFolder, SplitPathGivesDriveFolderNameAndExtension) {
  struct Case {
    const char* path;
    const char* drive;
    const char* folder;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"/opt/game/tvwin", "", "/opt/game/", "tvwin", ""},
      {"C:\\TV\\tvwin.exe", "C:", "\\TV\\", "tvwin", ".exe"},
      {"C:tvwin.exe", "C:", "", "tvwin", ".exe"},
      {"C:\\tvwin", "C:", "\\", "tvwin", ""},  // at the root: the folder is the separator alone
      {"/a.b/ソ.dat.bak", "", "/a.b/", "ソ.dat", ".bak"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    char drive[SPLIT_DRIVE], folder[SPLIT_FOLDER], name[SPLIT_NAME], extension[SPLIT_EXTENSION];
    SplitPath(c.path, drive, folder, name, extension);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(folder, c.folder) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(extension, c.extension) << c.path;
  }
  SplitPath("/x/y.z", nullptr, nullptr, nullptr, nullptr);  // every part may be left out
}

}  // namespace
