/*
 * Builds a shell command for tvsim, reads its output through a pipe to the end, and returns the
 * exit code with the text split into lines.
 */
#include "tvsim_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "fixtures/temp_folder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  return out;
}

}  // namespace

SimRun Tvsim(const std::string& arguments, bool separateErrors) {
  SimRun r{-1, {}, {}};
  TempFolder dir;
  const std::string errors = dir.File("errors.txt");
  const std::string command = std::string(TVWIN_TVSIM) + " --game " + TVWIN_GAME_DIR + " " + arguments +
                              (separateErrors ? " 2>" + errors : " 2>&1");
  FILE* out = popen(command.c_str(), "r");
  if (!out) return r;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  // The pipe is drained first, so tvsim cannot block on a full one. pclose then waits for the
  // exit, so the errors file is complete when it is read below.
  const int status = pclose(out);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.lines = Lines(text);
  if (separateErrors) r.errors = Lines(dir.Read("errors.txt"));
  return r;
}
