// mkdata <data folder> <program folder>: writes the game's data set from its readable sources,
// its pictures, the battle display's data (the folder rf) and the registry store that names the
// program folder as the install folder.
// mkdata --resources <data folder> <source file>: writes the program's bitmap resources as a
// source file of resource tables.
// mkdata --sounds <source file>: writes the program's WAVE resources as a source file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art.h"
#include "art_info.h"
#include "art_opening.h"
#include "battle_data.h"
#include "catalogue.h"
#include "dialog_art.h"
#include "scenario.h"
#include "sounds.h"
#include "support/install_key.h"
#include "win/automation.h"
#include "win/registry.h"

int main(int argc, char** argv) {
  std::string error;
  std::vector<int> categoryOfIcon;
  if (argc == 4 && std::string(argv[1]) == "--resources") {
    std::vector<art::Picture> pictures;
    if (!art::CategoriesOfIcons(argv[2], categoryOfIcon, error) ||
        (art::AddDialogPictures(pictures = art::AllPictures(categoryOfIcon)), art::AddInfoPictures(pictures), false) ||
        !art::WriteResourceSource(pictures, argv[3], error)) {
      std::fprintf(stderr, "mkdata: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--sounds") {
    if (!sounds::WriteSoundResourceSource(argv[2], error)) {
      std::fprintf(stderr, "mkdata: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdata <data folder> <program folder>\n       mkdata --resources <data folder> <source file>\n       mkdata --sounds <source file>\n");
    return 2;
  }
  std::vector<art::Picture> pictures;
  platform::UseBuiltinFont(0);  // the pictures' texts in the installed faces
  if (!WriteParameterFiles(argv[1], argv[2], error) || !WriteScenarioFiles(argv[1], argv[2], error) ||
      !art::CategoriesOfIcons(argv[1], categoryOfIcon, error) ||
      !art::AddUnitPictures(argv[1], pictures = art::AllPictures(categoryOfIcon), error) ||
      !art::AddStartPictures(argv[1], pictures, error) || (art::AddDialogPictures(pictures), false) ||
      (art::AddInfoPictures(pictures), false) || !art::AddBriefingPictures(argv[1], pictures, error) ||
      !art::WritePictureFiles(pictures, argv[2], error) || !art::WriteLogoMovie(argv[2], error) ||
      !WriteBattleData(argv[1], argv[2], error) || !sounds::WriteSoundFiles(argv[2], error)) {
    std::fprintf(stderr, "mkdata: %s\n", error.c_str());
    return 1;
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(argv[2]) / "save", ignored);  // the saved games' folder
  std::string folder = std::filesystem::absolute(argv[2], ignored).lexically_normal().string();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string key = std::string("HKEY_LOCAL_MACHINE\\") + kInstallKeyPath;
  if (!platform::WriteRegistryStore(folder + "/" + platform::kRegistryStoreName, {{key, kInstallValueName, folder}})) {
    std::fprintf(stderr, "mkdata: cannot write the registry store in %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
