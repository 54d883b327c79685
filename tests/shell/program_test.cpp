// The program as a process in a program folder of its own on the headless desktop: it starts,
// shows its frame and quits through File, Exit; a second copy ends at once; the start's failures
// show their messages and leave no window.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"
#include "support/install_key.h"
#include "win/registry.h"
#include "win/text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the program prints is UTF-8; the literals here are Shift-JIS.
std::string Utf8(const char* sjis) { return platform::SjisToUtf8Lossy(sjis); }

// Seconds on the monotonic clock.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A program folder: links to the data set of the build's, copies of the program and the driver,
// and a registry store that names it as the install folder.
class ProgramFolder {
 public:
  ProgramFolder() {
    for (const auto& entry : fs::directory_iterator(TVWIN_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name == "tvwin" || name == "tvlobby" || name == "registry.txt" || name == "tvwin.ini" || name == "save" ||
          name[0] == '.') {
        continue;
      }
      fs::create_symlink(entry.path(), folder_.File(name));
    }
    Place(TVWIN_PROGRAM, "tvwin");
    Place(TVWIN_SHELL_DRIVER, "shell_driver");
    WriteRegistry(true);
  }
  void WriteRegistry(bool withValue) {
    std::vector<platform::RegistryStoreValue> values;
    if (withValue) values.push_back({std::string("HKEY_LOCAL_MACHINE\\") + kInstallKeyPath, kInstallValueName, path()});
    ASSERT_TRUE(platform::WriteRegistryStore(folder_.File("registry.txt"), values));
  }
  void Remove(const std::string& name) { fs::remove(folder_.File(name)); }
  const std::string& path() const { return folder_.path(); }
  std::string File(const std::string& name) const { return folder_.File(name); }
  bool Has(const std::string& name) const { return fs::exists(folder_.File(name)); }
  std::string Read(const std::string& name) const { return folder_.Read(name); }

 private:
  // A hard link where the file system allows one, else a copy: the program's own path must lie in
  // this folder.
  void Place(const std::string& from, const std::string& name) {
    std::error_code e;
    fs::create_hard_link(from, folder_.File(name), e);
    if (e) fs::copy_file(from, folder_.File(name));
  }
  TempFolder folder_;
};

// A process with pipes on its standard streams, on the headless backend.
class Process {
 public:
  explicit Process(std::vector<std::string> argv) {
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[1], out[0], err[0]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> env{"TVWIN_BACKEND=headless"};
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("TVWIN_BACKEND=", 0) != 0 && std::string(*e).rfind("TVWIN_LOBBY=", 0) != 0) {
        env.push_back(*e);
      }
    }
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Process() {
    CloseInput();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // Reads standard output until a line equals line, for at most seconds; false when it did not come.
  bool WaitForLine(const std::string& line, int seconds = 60) {
    const double end = Now() + seconds;
    while (Now() < end) {
      if (("\n" + out_text_).find("\n" + line + "\n") != std::string::npos) return true;
      if (!ReadSome(out_, out_text_, 100)) break;
    }
    return ("\n" + out_text_).find("\n" + line + "\n") != std::string::npos;
  }
  // Waits for the end (at most seconds) and returns the exit status, -1 when it did not end.
  int Finish(int seconds = 60) {
    const double end = Now() + seconds;
    int status = 0;
    for (;;) {
      ReadSome(out_, out_text_, 10);
      ReadSome(err_, err_text_, 10);
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;
      if (Now() > end) return -1;
    }
    pid_ = 0;
    while (ReadSome(out_, out_text_, 0)) {
    }
    while (ReadSome(err_, err_text_, 0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }

 private:
  static bool ReadSome(int fd, std::string& into, int milliseconds) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return milliseconds > 0;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = 0;
  int input_ = -1, out_ = -1, err_ = -1;
  std::string out_text_, err_text_;
};

TEST(Program, ItShowsItsFrameWithTheMenuBarAndQuitsThroughFileExitWritingTheSettings) {
  ProgramFolder folder;
  Process p({folder.File("shell_driver"), "exit"});
  ASSERT_EQ(p.Finish(), 0) << p.out() << p.err();
  EXPECT_TRUE(p.WaitForLine("frame menu 7 children 0", 0)) << p.out();
  EXPECT_TRUE(p.WaitForLine("exit 0", 0)) << p.out();
  EXPECT_TRUE(p.WaitForLine("windows 0", 0)) << p.out();
  const std::string settings = folder.Read("tvwin.ini");
  EXPECT_NE(settings.find("[RN for Windows]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("CDROMDrive=" + folder.path() + "\\"), std::string::npos) << settings;
  EXPECT_NE(settings.find("MainPoint="), std::string::npos) << settings;
  EXPECT_EQ(p.err(), "") << "nothing to say on a good start";
}

TEST(Program, ASecondCopyStartedMeanwhileEndsAtOnceWithNoWindow) {
  ProgramFolder folder;
  Process first({folder.File("shell_driver"), "hold"});
  ASSERT_TRUE(first.WaitForLine("running")) << first.out() << first.err();
  {
    Process second({folder.File("tvwin")});
    EXPECT_EQ(second.Finish(20), 0);
    EXPECT_EQ(second.out() + second.err(), "") << "it ends without a word";
    Process probe({folder.File("shell_driver"), "start"});
    EXPECT_EQ(probe.Finish(20), 0);
    EXPECT_EQ(probe.out(), "exit 0\nwindows 0\n") << "and without a frame";
  }
  first.CloseInput();
  EXPECT_EQ(first.Finish(), 0) << first.out() << first.err();
}

TEST(Program, WithoutTheRegistryValueItShowsTheBoxAndEndsWithZeroEvenWithADriveInTheSettings) {
  ProgramFolder folder;
  folder.WriteRegistry(false);
  {
    std::ofstream(folder.File("tvwin.ini")) << "[RN for Windows]\nCDROMDrive=" << folder.path() << "\\\n";
  }
  Process p({folder.File("tvwin")});
  EXPECT_EQ(p.Finish(), 0);
  EXPECT_NE(p.err().find(Utf8("製品データが見つかりませんでした。ゲームを起動できません。")), std::string::npos) << p.err();
  Process probe({folder.File("shell_driver"), "start"});
  EXPECT_EQ(probe.Finish(), 0);
  EXPECT_EQ(probe.out(), "exit 0\nwindows 0\n");
}

TEST(Program, AStartThatFailsShowsItsMessageLeavesNoWindowAndWritesNoSettings) {
  struct Case {
    const char* missing;
    const char* message;
  };
  for (Case c : {Case{"WEAPON.PRM", "Weapon Error"}, Case{"THINKCMD.PRM", "Weapon Error"},
                 Case{"ter32.bmp", "ビットマップをロードできません。"}, Case{"unit16.bmp", "ビットマップをロードできません。"}}) {
    ProgramFolder folder;
    folder.Remove(c.missing);
    Process p({folder.File("shell_driver"), "start"});
    EXPECT_EQ(p.Finish(), 0) << c.missing;
    EXPECT_NE(p.err().find(Utf8(c.message)), std::string::npos) << c.missing << ": " << p.err();
    EXPECT_EQ(p.out(), "exit 0\nwindows 0\n") << c.missing;
    EXPECT_FALSE(folder.Has("tvwin.ini")) << c.missing;
  }
}

// A person's evening: a new game of the first scenario from the picker, saved under a name, the
// program ended; then started again and the saved game continued.
TEST(Program, AGameStartedFromThePickerIsSavedAndContinuedAfterTheProgramEnded) {
  ProgramFolder folder;
  fs::create_directories(folder.File("save"));  // its own, not the build's
  Process first({folder.File("shell_driver"), "new", "evening"});
  ASSERT_EQ(first.Finish(), 0) << first.out() << first.err();
  EXPECT_TRUE(first.WaitForLine("started open 2 kind 1 scenario 0 turn 1 nation 1", 0)) << first.out();
  EXPECT_TRUE(first.WaitForLine("saved open 2 kind 2 scenario 0 turn 1 nation 1", 0)) << first.out();
  EXPECT_TRUE(first.WaitForLine("exit 0", 0)) << first.out();
  ASSERT_TRUE(folder.Has("save/evening.wfg")) << first.out() << first.err();

  Process second({folder.File("shell_driver"), "continue", "evening.wfg"});
  ASSERT_EQ(second.Finish(), 0) << second.out() << second.err();
  EXPECT_TRUE(second.WaitForLine("started open 2 kind 2 scenario 0 turn 1 nation 1", 0)) << second.out();
  EXPECT_TRUE(second.WaitForLine("exit 0", 0)) << second.out();
  EXPECT_TRUE(second.WaitForLine("windows 0", 0)) << second.out();
}

}  // namespace
