/*
 * Loads a file in one sequence of open, check and read, turning each failure into a short reason
 * and leaving the output empty.
 */
#include "kernel/native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool ReadSmallNativeFile(const std::string& path, std::size_t limit, std::string& out, std::string& why,
                         bool* missing) {
  out.clear();
  if (missing) *missing = false;
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the type check
  // below could refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
    why = errno == ENOENT ? "not found" : errno == EACCES ? "no permission" : std::strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = false;
  // Asking the descriptor, not the path, makes the checks apply to the very file that is read,
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<std::size_t>(st.st_size) > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
  } else {
    // One byte more than the limit tells a file that grew meanwhile.
    out.resize(limit + 1);
    std::size_t got = 0;
    ok = true;
    while (got < out.size()) {
      ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    // With a limit of 10 the buffer holds 11: 10 bytes and then end of file pass, an 11th byte
    // fails.
    if (ok && got > limit) {
      why = "larger than " + std::to_string(limit) + " bytes";
      ok = false;
    }
    out.resize(ok ? got : 0);
  }
  ::close(fd);
  return ok;
}

}  // namespace platform
