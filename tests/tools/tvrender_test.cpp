// The map images of the data set's scenarios as tvrender writes them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "model/game_start.h"

namespace {

int Tvrender(const std::string& arguments) {
  const std::string command = std::string(TVWIN_TVRENDER) + " " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Tvrender, WritesBothImagesOfEveryScenario) {
  TempFolder out;
  for (int row = 0; row < SCENARIO_COUNT; ++row) {
    const std::string id = GetScenarioIdentifier(row);
    SCOPED_TRACE(id);
    ASSERT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " " + id + " " + out.path()), 0);
    EXPECT_EQ(std::filesystem::file_size(out.File(id + "-32.bmp")), 3187894u);
    EXPECT_EQ(std::filesystem::file_size(out.File(id + "-16.bmp")), 797782u);
  }
  EXPECT_FALSE(std::filesystem::exists(std::string(TVWIN_GAME_DIR) + "/temp.bml"));
  EXPECT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " QTV2002_9-9 " + out.path()), 1);
  EXPECT_EQ(Tvrender(""), 2);
}

}  // namespace
