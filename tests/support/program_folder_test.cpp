/*
 * Checks the folder the program finds its files in, and the splitting of a path into its parts.
 * The folder is one process-wide value that each setter replaces: one setter derives it from the
 * program's path, the other takes it as given, and callers append a file name straight to it. It
 * must therefore always end in a separator. Paths are Shift-JIS, so a backslash byte inside a
 * double-byte character must not be taken for one.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/temp_folder.h"
#include "support/file_object.h"
#include "support/program_folder.h"

namespace {

TEST(ProgramFolder, FromTheProgramPathAndGiven) {
  InitProgramFolderFromPath("/opt/game/tvwin");
  EXPECT_STREQ(GetProgramFolder(), "/opt/game/");
  InitProgramFolderFromPath("C:\\ソ\\tvwin.exe");  // 0x5C trail byte of "ソ" is no separator
  EXPECT_STREQ(GetProgramFolder(), "C:\\ソ\\");
  // A given folder without a separator at its end gets a backslash, even if the rest uses slashes;
  // one that has a separator is left alone.
  SetProgramFolder("/opt/game");
  EXPECT_STREQ(GetProgramFolder(), "/opt/game\\");
  SetProgramFolder("/opt/game/");
  EXPECT_STREQ(GetProgramFolder(), "/opt/game/");
}

// A game installed under a long path finds its files: the folder is never cut.
TEST(ProgramFolder, AFolderOf300BytesIsKeptWhole) {
  TempFolder dir;
  const std::string folder = dir.File(dir.DeepFolder(300));
  ASSERT_EQ(folder.size(), 300u);
  // Write takes names relative to the temporary folder, so its path and the slash after it are
  // stripped.
  dir.Write(folder.substr(dir.path().size() + 1) + "/data.bin", "abc");
  InitProgramFolderFromPath((folder + "/tvwin").c_str());
  EXPECT_EQ(GetProgramFolder(), folder + "/");
  SetProgramFolder(folder.c_str());
  EXPECT_EQ(GetProgramFolder(), folder + "\\");
  FileObject file;
  // The folder now ends in a backslash although the file was written with a slash, so opening it
  // also needs the separators to be treated alike.
  EXPECT_TRUE(file.OpenFileWithMode((std::string(GetProgramFolder()) + "data.bin").c_str(), FILEMODE_GAME_READ,
                                    nullptr));
  char bytes[3] = {};
  EXPECT_EQ(file.ReadFileObject(bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, 3), "abc");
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
  // The extension starts at the last dot of the name: "/a.b/ソ.dat.bak" gives ".bak", and the dot
  // in the folder does not count.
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
