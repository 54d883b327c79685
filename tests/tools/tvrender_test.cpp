// The map images of the data set's scenarios as tvrender writes them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"
#include "model/game_start.h"

namespace {

// Runs tvrender through the shell with its output thrown away and gives its exit code. A run ended
// by a signal gives -1, which equals none of the codes the tests want.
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
    // The size is 1078 bytes of headers and palette plus one byte a pixel. At cell 32 the image is
    // 64 * 32 + 16 = 2064 wide and 64 * 24 + 8 = 1544 high, so 3186816 + 1078 = 3187894. At cell
    // 16 it is 1032 by 772, which gives 797782.
    EXPECT_EQ(std::filesystem::file_size(out.File(id + "-32.bmp")), 3187894u);
    EXPECT_EQ(std::filesystem::file_size(out.File(id + "-16.bmp")), 797782u);
  }
  EXPECT_FALSE(std::filesystem::exists(std::string(TVWIN_GAME_DIR) + "/temp.bml"));
  // An unknown scenario ends with 1, a call without arguments with 2.
  EXPECT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " QTV2002_9-9 " + out.path()), 1);
  EXPECT_EQ(Tvrender(""), 2);
}

// Each scenario of the program folder seen by its nations at both zooms: sites, units, fog and labels
// drawn over the map image's part in view.
TEST(Tvrender, DrawsTheMapViewOfEveryScenarioAsANationSeesIt) {
  TempFolder out;
  int scenarios = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TVWIN_GAME_DIR) + "/map")) {
    if (entry.path().extension() != ".wfm") continue;
    const std::string id = entry.path().stem().string();
    SCOPED_TRACE(id);
    ++scenarios;
    ASSERT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " " + id + " " + out.path() + " --view 10 10 640 480 --nation 1"), 0);
    for (const char* size : {"32", "16"}) {
      const std::string view = out.File(id + "-view-" + size + ".bmp");
      // File header, info header, 256 palette entries of 4 bytes, then one byte a pixel. A row of
      // 640 needs no padding because it is a multiple of 4.
      ASSERT_EQ(std::filesystem::file_size(view), 14u + 40 + 1024 + 640 * 480) << size;
      // The view is no plain cut of the map image: something was drawn over it.
      const std::string image = out.File(id + "-" + size + ".bmp");
      std::FILE* a = std::fopen(view.c_str(), "rb");
      std::FILE* b = std::fopen(image.c_str(), "rb");
      ASSERT_TRUE(a && b);
      std::vector<unsigned char> viewBytes(std::filesystem::file_size(view)), imageBytes(std::filesystem::file_size(image));
      EXPECT_EQ(std::fread(viewBytes.data(), 1, viewBytes.size(), a), viewBytes.size());
      EXPECT_EQ(std::fread(imageBytes.data(), 1, imageBytes.size(), b), imageBytes.size());
      std::fclose(a);
      std::fclose(b);
      // Rows of cells overlap by a quarter of a cell, so they lie 24 pixels apart at cell 32 and
      // 12 at cell 16.
      const int cell = std::string(size) == "32" ? 32 : 16, pitch = cell - cell / 4;
      const int imageWidth = 64 * cell + cell / 2, imageHeight = 64 * pitch + cell / 4;
      int differ = 0;
      // The view begins at cell 10,10, so its top left pixel is pixel 320,240 of the large image
      // and 160,120 of the small one.
      for (int y = 0; y < 480 && 10 * pitch + y < imageHeight; ++y) {
        for (int x = 0; x < 640 && 10 * cell + x < imageWidth; ++x) {
          // Both files store their bottom row first, hence the rows counted back from the last.
          // The image widths 2064 and 1032 are multiples of 4, so the width serves as the stride.
          unsigned char v = viewBytes[1078 + static_cast<std::size_t>(479 - y) * 640 + x];
          unsigned char m = imageBytes[1078 + static_cast<std::size_t>(imageHeight - 1 - (10 * pitch + y)) * imageWidth + 10 * cell + x];
          differ += v != m;
        }
      }
      EXPECT_GT(differ, 1000) << size;
    }
  }
  // Without this a folder with no maps would pass, since the loop would check nothing.
  EXPECT_GE(scenarios, 3);
  EXPECT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " QTV2002_1-1 " + out.path() + " --view 0 0 640 480 --nation 7"), 1);
  EXPECT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " QTV2002_1-1 " + out.path() + " --view 0 0 10 480"), 2);
  EXPECT_EQ(Tvrender(std::string(TVWIN_GAME_DIR) + " QTV2002_1-1 " + out.path() + " --nation 1"), 2);
}

}  // namespace
