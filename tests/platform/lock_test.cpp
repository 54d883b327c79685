// The single-instance mutex across processes: copies of a small probe program in two program
// folders take and look for one name.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "win/kernel.h"

// Starts copies of a probe executable from two temporary folders and compares the one line they
// print, so the same mutex name is tried from the same folder and from another one. A Probe owns
// its child process and the parent's pipe ends: a child in hold mode lives until its input closes,
// so destroying the Probe is what frees the mutex. The second test makes the create and open calls
// inside the test process, where the name lives as long as its handles.
extern char** environ;

namespace {

// A running probe with its standard input and output on pipes.
class Probe {
 public:
  Probe(const std::string& program, const std::string& name, const char* mode) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep a copy of the writing end of its own input. With one still open it
    // would never read end of file, and a holding probe would never exit.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string n = name, m = mode;
    char* argv[] = {const_cast<char*>(program.c_str()), n.data(), m.data(), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the child's ends here leaves the child as the writer, so a probe that exits without
    // printing gives end of file and Line returns "(nothing)".
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = fdopen(out[0], "r");
  }
  ~Probe() {
    Finish();
    fclose(output_);
  }
  std::string Line() {
    char line[64] = {};
    if (!fgets(line, sizeof line, output_)) return "(nothing)";
    line[std::strcspn(line, "\n")] = 0;
    return line;
  }
  void Finish() {
    // The input closes before the wait, since end of file is what lets a holding child exit.
    // Resetting both members makes a second call do nothing.
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int input_ = -1;
  FILE* output_ = nullptr;
};

std::string RunProbe(const std::string& program, const std::string& name, const char* mode) {
  // The temporary Probe is destroyed before this returns, so the child has already ended when the
  // next probe starts.
  return Probe(program, name, mode).Line();
}

TEST(SingleInstanceLock, HeldPerProgramFolderAcrossProcesses) {
  TempFolder a, b;
  const std::string built = std::string(TVWIN_TEST_BINARY_DIR) + "/lock_probe";
  for (const TempFolder* f : {&a, &b}) std::filesystem::copy_file(built, f->File("lock_probe"));
  const std::string inA = a.File("lock_probe"), inB = b.File("lock_probe");
  const std::string name = "Tv2001MainWinClass";

  EXPECT_EQ(RunProbe(inA, name, "open"), "missing");
  {
    Probe first(inA, name, "hold");
    ASSERT_EQ(first.Line(), "created");
    EXPECT_EQ(RunProbe(inA, name, "create"), "exists") << "a second copy of the same folder";
    EXPECT_EQ(RunProbe(inA, name, "open"), "found");
    EXPECT_EQ(RunProbe(inB, name, "create"), "created") << "another installation";
    EXPECT_EQ(RunProbe(inB, name, "open"), "missing");
    EXPECT_EQ(RunProbe(inA, "another name", "create"), "created");
  }
  EXPECT_EQ(RunProbe(inA, name, "create"), "created") << "free once the holder ended";
}

TEST(SingleInstanceLock, WithinOneProcessTheNameIsOneMutex) {
  const std::string name = "LockTest" + std::to_string(getpid());
  EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  HANDLE first = CreateMutex(nullptr, FALSE, name.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutex(nullptr, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE opened = OpenMutex(MUTEX_ALL_ACCESS, FALSE, name.c_str());
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, name.c_str()), nullptr) << "the name is a mutex's";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  for (HANDLE h : {first, second, opened}) CloseHandle(h);
  EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr) << "released with its last handle";
  std::filesystem::remove(std::string(TVWIN_TEST_BINARY_DIR) + "/." + name + ".lock");
}

}  // namespace
