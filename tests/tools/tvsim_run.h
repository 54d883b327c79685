// Runs tools/tvsim on the program folder the build wrote and collects what it said.
#pragma once

#include <string>
#include <vector>

struct SimRun {
  int status;                      // the exit code, -1 when it did not exit
  std::vector<std::string> lines;  // standard output, and standard error unless kept apart
  std::vector<std::string> errors; // standard error when kept apart
};

// tvsim --game <program folder> arguments.
SimRun Tvsim(const std::string& arguments, bool separateErrors = false);
