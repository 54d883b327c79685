// lock_probe <name> create|open|hold: takes or looks for the named mutex as a second copy of the
// program would, prints "created", "exists", "found" or "missing"; hold keeps the mutex until its
// standard input ends.
#include <cstdio>
#include <cstring>

#include "win/kernel.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* name = argv[1];
  if (std::strcmp(argv[2], "open") == 0) {
    HANDLE mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, name);
    std::printf("%s\n", mutex ? "found" : "missing");
    return 0;
  }
  HANDLE mutex = CreateMutex(nullptr, FALSE, name);
  if (!mutex) return 1;
  std::printf("%s\n", GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "created");
  std::fflush(stdout);
  if (std::strcmp(argv[2], "hold") == 0) {
    while (std::getchar() != EOF) {
    }
  }
  CloseHandle(mutex);
  return 0;
}
