// tvrender <program folder> <scenario or map file> <output folder> [--frame]: pre-renders a map as
// the game does when it opens it and writes its two map images as BMP files, <name>-32.bmp and
// <name>-16.bmp, so that a person can look at the whole map. A scenario is named by its
// identifier (QTV2002_1-1) and read from the program folder's map folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/map_render.h"
#include "support/program_folder.h"

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--frame")) {
    std::fprintf(stderr, "usage: tvrender <program folder> <scenario or map file> <output folder> [--frame]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path program = fs::absolute(argv[1], error);
  SetProgramFolder(program.string().c_str());
  std::string source = argv[2];
  fs::path map = source;
  if (!fs::exists(map)) map = program / "map" / (source + ".wfm");
  SetMapRenderHexFrame(argc == 5);
  if (!LoadMapAndRender(nullptr, map.string().c_str(), 0)) {
    std::fprintf(stderr, "tvrender: cannot render %s\n", map.string().c_str());
    return 1;
  }
  fs::path out = argv[3];
  fs::create_directories(out, error);
  std::string name = map.stem().string();
  const char* suffixes[2] = {"-32.bmp", "-16.bmp"};
  for (int i = 0; i < 2; ++i) {
    fs::path image = program / MAP_IMAGE_FILES[i];
    fs::path to = out / (name + suffixes[i]);
    fs::copy_file(image, to, fs::copy_options::overwrite_existing, error);
    fs::remove(image);
    if (error) {
      std::fprintf(stderr, "tvrender: cannot write %s\n", to.string().c_str());
      return 1;
    }
    std::printf("%s\n", to.string().c_str());
  }
  return 0;
}
