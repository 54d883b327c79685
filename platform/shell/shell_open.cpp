// ShellExecute over xdg-open.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "win/automation.h"
#include "win/kernel.h"
#include "win/shell.h"
#include "win/text.h"

// Opens a web address or a file by turning the target into one argument for xdg-open and spawning
// that program without waiting for it. ShellExecute checks the request, asks OpenerArgument for
// the argument, then either records the command or runs it. The record is shared by all threads
// under its own mutex; while it is on, nothing is started.
extern char** environ;

namespace platform {
namespace {

struct ShellRecord {
  std::mutex mutex;
  bool on = false;
  std::vector<std::vector<std::string>> opens;
};

ShellRecord& Record() {
  static ShellRecord record;
  return record;
}

// ShellExecute reports through the handle's value: above 32 means success, hence the 33 used
// below.
HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  return ::strncasecmp(s.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The opener's argument for the target: a web address as it stands, a file as its native path
// (never one that could read as an option); empty when it cannot be opened.
std::string OpenerArgument(const char* target, int& error) {
  std::string utf8;
  error = SE_ERR_NOASSOC;
  if (!SjisToUtf8(target, utf8) || utf8.empty()) return {};
  if (StartsWithNoCase(utf8, "http://") || StartsWithNoCase(utf8, "https://")) {
    // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : utf8) {
      if (c < 0x20 || c == 0x7F) return {};
    }
    return utf8;
  }
  if (utf8.find("://") != std::string::npos) return {};  // other schemes are not offered
  std::string path;
  if (!NativePath(target, path)) return {};
  if (GetFileAttributes(target) == INVALID_FILE_ATTRIBUTES) {
    error = SE_ERR_FNF;
    return {};
  }
  // A file named "-x.txt" becomes "./-x.txt".
  if (path[0] == '-') path = "./" + path;
  return path;
}

}  // namespace

void RecordShellOpens(bool on) {
  std::lock_guard lock(Record().mutex);
  Record().on = on;
}

// Hands over the commands recorded so far; recording stays on or off as it was.
std::vector<std::vector<std::string>> TakeShellOpens() {
  std::lock_guard lock(Record().mutex);
  return std::move(Record().opens);
}

}  // namespace platform

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR, INT) {
  if ((operation && *operation && ::strcasecmp(operation, "open") != 0) || (parameters && *parameters) || !file) {
    return platform::Result(SE_ERR_NOASSOC);
  }
  int error = 0;
  std::string target = platform::OpenerArgument(file, error);
  if (target.empty()) return platform::Result(error);
  std::vector<std::string> args = {"xdg-open", target};
  {
    platform::ShellRecord& record = platform::Record();
    std::lock_guard lock(record.mutex);
    if (record.on) {
      record.opens.push_back(args);
      return platform::Result(33);
    }
  }
  // The pointers lead into args, which must stay unchanged until the spawn returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return platform::Result(SE_ERR_NOASSOC);
  }
  // Waiting in a thread of its own reaps the child, which would otherwise stay a zombie.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();  // the opener is not waited for
  return platform::Result(33);
}
