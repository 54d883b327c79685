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

}  // namespace
