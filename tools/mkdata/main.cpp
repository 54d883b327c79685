// mkdata <data folder> <program folder>: writes the game's data set from its readable sources.
#include <cstdio>
#include <string>

#include "catalogue.h"
#include "scenario.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdata <data folder> <program folder>\n");
    return 2;
  }
  std::string error;
  if (!WriteParameterFiles(argv[1], argv[2], error) || !WriteScenarioFiles(argv[1], argv[2], error)) {
    std::fprintf(stderr, "mkdata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
