// Files with Win32 semantics over POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

#include "kernel/handles.h"
#include "win/kernel.h"

namespace platform {
namespace {

// An open file as the handle table holds it. Access and share mode stay fixed for the life of the
// handle because later opens are tested against them. The file is identified by device and inode,
// not by path, so two names of one file still meet in the sharing test.
class FileHandle : public KernelObject {
 public:
  FileHandle(int fd, DWORD access, DWORD share, dev_t dev, ino_t ino)
      : fd(fd), access(access), share(share), dev(dev), ino(ino) {}
  ~FileHandle() override;
  // Closes the descriptor now; false (with the last error) when the system reports a failure,
  // such as a write the disk could not take after all.
  bool Close() override;

  // -1 once Close has run, which tells the destructor that nothing is left to close.
  int fd;
  const DWORD access;
  const DWORD share;
  const dev_t dev;
  const ino_t ino;
};

// Open files of this process, for the sharing rules.
struct OpenFiles {
  // Guards the list, and is also held by CreateFile and DeleteFile from their test to the end of
  // their work, so that two opens cannot both pass the sharing test before either is listed.
  std::mutex mutex;
  // Plain pointers that keep no handle alive. Each stays valid while listed because the destructor
  // takes it out under the same mutex.
  std::vector<const FileHandle*> files;
};

OpenFiles& Files() {
  static OpenFiles files;
  return files;
}

FileHandle::~FileHandle() {
  {
    // The entry goes when the last reference to the object goes. A read still running in another
    // thread holds one, so the file can count as open for a moment after CloseHandle.
    OpenFiles& f = Files();
    std::lock_guard lock(f.mutex);
    std::erase(f.files, this);
  }
  if (fd >= 0) ::close(fd);
}

// Maps an errno to the nearest Win32 error. EIO becomes a write fault here; ReadFile sets its own
// read fault and does not come this way.
DWORD ErrorFromErrno(int e) {
  switch (e) {
    case ENXIO:  // a pipe without a reader, a device without its hardware
    case ENODEV: return ERROR_BAD_FILE_TYPE;
    case EIO: return ERROR_WRITE_FAULT;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    // An errno without an entry is reported as access denied, so a new case is needed wherever
    // callers must tell it apart.
    default: return ERROR_ACCESS_DENIED;
  }
}

// A missing file in an existing folder is "file not found", in a missing folder "path not found".
DWORD NotFoundError(const std::string& path) {
  // For "/save/a.dat" the folder tested is "/save". A bare name or a file directly under the root
  // has no folder that could be missing, so it is simply not found.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  std::string folder = path.substr(0, slash);
  return (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// ENOENT alone does not say whether the file or its folder is missing, so that one case looks at
// the path again.
DWORD MappedError(int e, const std::string& path) { return e == ENOENT ? NotFoundError(path) : ErrorFromErrno(e); }

// The sharing test of a new open against the open handles of the same file.
bool SharingAllows(const OpenFiles& f, dev_t dev, ino_t ino, DWORD access, DWORD share) {
  // The test runs both ways: what the new open wants must be shared by the older handle, and what
  // the older handle does must be shared by the new open. If a reader is open with FILE_SHARE_READ
  // only, a new open for writing is refused whatever it shares itself; a new open for reading
  // passes if it shares reading too.
  for (const FileHandle* other : f.files) {
    if (other->dev != dev || other->ino != ino) continue;
    if ((access & GENERIC_READ) && !(other->share & FILE_SHARE_READ)) return false;
    if ((access & GENERIC_WRITE) && !(other->share & FILE_SHARE_WRITE)) return false;
    if ((other->access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return false;
    if ((other->access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return false;
  }
  return true;
}

// Deleting needs FILE_SHARE_DELETE from every open handle of the file; with no handle open it is
// allowed.
bool DeleteAllowed(const OpenFiles& f, dev_t dev, ino_t ino) {
  for (const FileHandle* other : f.files) {
    if (other->dev == dev && other->ino == ino && !(other->share & FILE_SHARE_DELETE)) return false;
  }
  return true;
}

// Gives null with ERROR_INVALID_HANDLE for a dead handle and for a live one that is not a file.
// The returned reference keeps the object alive during the caller's work.
std::shared_ptr<FileHandle> LookupFile(HANDLE h) {
  auto file = LookupHandle<FileHandle>(h);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

bool FileHandle::Close() {
  // The member is cleared before the close, so the destructor cannot close the same number again
  // after the system has given it to another file.
  int closing = fd;
  fd = -1;
  // EINTR counts as closed: Linux has released the descriptor by then, and a second try could hit
  // someone else's. A repeated Close finds -1 and succeeds.
  if (closing < 0 || ::close(closing) == 0 || errno == EINTR) return true;
  SetLastError(ErrorFromErrno(errno));
  return false;
}

}  // namespace
}  // namespace platform

using platform::FileHandle;

// Checks the name and disposition, then under the list's mutex tests type and sharing, opens, and
// lists the new handle. Failures return INVALID_HANDLE_VALUE, not null, with the last error set.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void*, DWORD creationDisposition,
                  DWORD, HANDLE) {
  std::string path;
  if (!fileName || !*fileName || !platform::NativePath(fileName, path)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  int flags = O_CLOEXEC;
  bool read = desiredAccess & GENERIC_READ, write = desiredAccess & GENERIC_WRITE;
  // An open that asks for neither access gets a read-only descriptor, yet ReadFile still refuses
  // it because it checks the stored access.
  flags |= (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
      // Emptying a file changes it, so this disposition demands write access and fails before the
      // file is touched.
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      flags |= O_TRUNC;
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }

  // Sharing is decided before the open can truncate anything.
  platform::OpenFiles& files = platform::Files();
  // Held until the function returns, across the test, the open and the listing.
  std::lock_guard lock(files.mutex);
  struct stat before;
  bool existed = ::stat(path.c_str(), &before) == 0;
  if (existed) {
    if (S_ISDIR(before.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (!S_ISREG(before.st_mode)) {
      SetLastError(ERROR_BAD_FILE_TYPE);
      return INVALID_HANDLE_VALUE;
    }
    // Answers early for a file already there; one that another process creates after the stat is
    // caught by O_EXCL and gives the same error through EEXIST.
    if (creationDisposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    if (!platform::SharingAllows(files, before.st_dev, before.st_ino, desiredAccess, shareMode)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
  }
  // Without blocking: a pipe put there meanwhile must not wait for its other end.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    SetLastError(platform::MappedError(errno, path));
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // Asks the descriptor, not the path, because the path may name something else since the first
  // stat. This result also supplies the device and inode, which a file created just now did not
  // have before.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_BAD_FILE_TYPE);
    return INVALID_HANDLE_VALUE;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto file = std::make_shared<FileHandle>(fd, desiredAccess, shareMode, st.st_dev, st.st_ino);
  // Listed while the mutex is still held, so the next open already sees this one.
  files.files.push_back(file.get());
  HANDLE h = platform::RegisterHandle(file);
  // A successful open also sets the last error: CREATE_ALWAYS or OPEN_ALWAYS on a file that was
  // there gives ERROR_ALREADY_EXISTS with a valid handle. Callers must judge success by the
  // handle.
  bool reportsExisting = existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

// Reads on until the request is filled or the file ends. At the end of the file it returns TRUE
// with a count below the request, possibly 0, so callers find the end by the count.
BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, void*) {
  if (bytesRead) *bytesRead = 0;
  auto file = platform::LookupFile(h);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_READ)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  char* p = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < bytesToRead) {
    ssize_t n = ::read(file->fd, p + done, bytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The bytes read before the failure are in the buffer and are counted.
      if (bytesRead) *bytesRead = done;
      SetLastError(ERROR_READ_FAULT);
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with what was there
    done += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

// Repeats short writes until all bytes are taken, so TRUE means the full count. On failure
// *bytesWritten tells how much was written before it.
BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, void*) {
  if (bytesWritten) *bytesWritten = 0;
  auto file = platform::LookupFile(h);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const char* p = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytesToWrite) {
    ssize_t n = ::write(file->fd, p + done, bytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 ends the loop too, as it could otherwise spin forever; errno says nothing
    // then, so a write fault is given.
    if (n <= 0) {
      if (bytesWritten) *bytesWritten = done;
      SetLastError(n < 0 ? platform::ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE h, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  auto file = platform::LookupFile(h);
  if (!file) return INVALID_SET_FILE_POINTER;
  // With a high part the two halves form one signed 64-bit distance. The low half passes through
  // DWORD so that its sign does not spread over the high half: high -1 and low -16 give
  // 0xFFFFFFFFFFFFFFF0, which is -16. Without a high part the distance is a signed 32-bit number.
  std::int64_t offset = distanceHigh
                            ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                        static_cast<DWORD>(distance))
                            : distance;
  std::int64_t base;
  switch (moveMethod) {
    case FILE_BEGIN: base = 0; break;
    // A seek by 0 moves nothing and returns the current position.
    case FILE_CURRENT: base = ::lseek(file->fd, 0, SEEK_CUR); break;
    case FILE_END: {
      struct stat st;
      ::fstat(file->fd, &st);
      base = st.st_size;
      break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
  }
  std::int64_t target = base + offset;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the result must fit in 32 bits, and 0xFFFFFFFF is left out because it is
  // INVALID_SET_FILE_POINTER. Positions past the end of the file are accepted.
  if (!distanceHigh && target > 0xFFFFFFFELL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(file->fd, target, SEEK_SET) < 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(target >> 32);
  // With a high part the low half of a good position can equal INVALID_SET_FILE_POINTER, so
  // callers tell the two apart by this cleared error.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(target & 0xFFFFFFFF);
}

// Returns the low half of the size; the high half is lost when fileSizeHigh is null. A low half of
// 0xFFFFFFFF looks like INVALID_FILE_SIZE, hence the last error is cleared on success.
DWORD GetFileSize(HANDLE h, LPDWORD fileSizeHigh) {
  auto file = platform::LookupFile(h);
  if (!file) return INVALID_FILE_SIZE;
  struct stat st;
  ::fstat(file->fd, &st);
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE h) {
  auto file = platform::LookupFile(h);
  if (!file) return FALSE;
  if (::fsync(file->fd) != 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFile(LPCSTR fileName) {
  std::string path;
  if (!fileName || !platform::NativePath(fileName, path)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  platform::OpenFiles& files = platform::Files();
  // Keeps CreateFile from opening the file between the sharing test and the unlink.
  std::lock_guard lock(files.mutex);
  struct stat st;
  // Looks at a symbolic link itself, not its target, to match unlink, which removes the link.
  if (::lstat(path.c_str(), &st) != 0) {
    SetLastError(platform::MappedError(errno, path));
    return FALSE;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!platform::DeleteAllowed(files, st.st_dev, st.st_ino)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (::unlink(path.c_str()) != 0) {
    SetLastError(platform::MappedError(errno, path));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  std::string from, to;
  if (!existingFileName || !newFileName || !platform::NativePath(existingFileName, from) ||
      !platform::NativePath(newFileName, to)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) {
    SetLastError(platform::MappedError(errno, from));
    return FALSE;
  }
  // Without the replace flag an existing target is refused here, because rename would silently
  // replace it.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(to.c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) {
    // The source was found a moment ago, so a missing path is looked for on the target's side,
    // usually its folder.
    SetLastError(platform::MappedError(errno, to));
    return FALSE;
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // Make the rename itself durable: sync the folder that now holds the file.
    size_t slash = to.rfind('/');
    // "save/a.dat" gives "save", "/a.dat" gives "/", and "a.dat" gives the current folder.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so a folder that cannot be opened or synced does not turn
    // the result into a failure.
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return TRUE;
}

// Takes the error as an argument, so callers should fetch it with GetLastError first; the
// access-denied case may overwrite the last error.
std::string DescribeFileError(LPCSTR fileName, DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return "no error";
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_PATH_NOT_FOUND: return "its folder is not found";
    case ERROR_ACCESS_DENIED: {
      // CreateFile and DeleteFile report a folder as access denied, so the path is looked at again
      // to tell that from a real lack of permission.
      DWORD attributes = GetFileAttributes(fileName);
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "a folder, not a file";
      return "no permission";
    }
    case ERROR_BAD_FILE_TYPE: return "not a regular file";
    case ERROR_SHARING_VIOLATION: return "in use by another open";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    case ERROR_DISK_FULL: return "the disk is full";
    case ERROR_READ_FAULT: return "a read failed";
    case ERROR_WRITE_FAULT: return "a write failed";
    case ERROR_INVALID_NAME: return "an invalid name";
    case ERROR_FILENAME_EXCED_RANGE: return "the name is too long";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "it exists already";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    default: return "error " + std::to_string(error);
  }
}

DWORD GetFileAttributes(LPCSTR fileName) {
  std::string path;
  if (!fileName || !platform::NativePath(fileName, path)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    SetLastError(platform::MappedError(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Asks whether this process may write, not just for the mode bits, so a read-only file system
  // also sets the attribute.
  if (::access(path.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL stands only alone, and keeps the result from being 0.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
