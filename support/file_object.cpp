/*
 * Wraps one system file handle so that it has a single owner and is closed when that owner goes.
 * Opening translates the packed mode word into access, sharing and creation arguments, and stores
 * the handle only on success. Reading, writing and seeking then go straight to that handle at the
 * system's file position. Moving hands the handle over and leaves the source closed.
 */
#include "file_object.h"

#include <utility>

#include "win/kernel.h"

FileObject::FileObject(FileObject&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)), open_(std::exchange(other.open_, 0)) {}

FileObject& FileObject::operator=(FileObject&& other) noexcept {
  if (this != &other) {
    // The handle held so far is closed first, or it would be lost when overwritten. The exchanges
    // then leave the source with nothing for its destructor to close.
    CloseFileIfOpen();
    handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    open_ = std::exchange(other.open_, 0);
  }
  return *this;
}

int FileObject::OpenFileWithMode(const char* path, std::uint32_t mode, std::uint32_t* error) {
  // An earlier file is closed even when the new mode turns out to be invalid or the open fails.
  CloseFileIfOpen();
  DWORD access;
  switch (mode & 3) {
    case 0: access = GENERIC_READ; break;
    case 1: access = GENERIC_WRITE; break;
    case 2: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
      if (error) *error = ERROR_INVALID_PARAMETER;
      return 0;
  }
  DWORD share;
  switch (mode & 0x70) {
    case 0x00:
    case 0x10: share = 0; break;
    case 0x20: share = FILE_SHARE_READ; break;
    case 0x30: share = FILE_SHARE_WRITE; break;
    case 0x40: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default:
      if (error) *error = ERROR_INVALID_PARAMETER;
      return 0;
  }
  DWORD creation = OPEN_EXISTING;
  // For 0xB001 the low bits give write access, the sharing bits give none, and both creation bits
  // are set, so OPEN_ALWAYS keeps existing contents.
  if (mode & FILEMODE_CREATE) creation = (mode & FILEMODE_NO_TRUNCATE) ? OPEN_ALWAYS : CREATE_ALWAYS;

  HANDLE h = CreateFile(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return 0;
  }
  handle_ = h;
  open_ = 1;
  return 1;
}

std::int32_t FileObject::ReadFileObject(void* buffer, std::uint32_t n) {
  if (n == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(handle_, buffer, n, &read, nullptr)) return -1;
  // Can be less than n near the end of a file, and 0 at the end.
  return static_cast<std::int32_t>(read);
}

std::int32_t FileObject::WriteFileObject(const void* buffer, std::uint32_t n) {
  if (n == 0) return -1;
  DWORD written = 0;
  if (!WriteFile(handle_, buffer, n, &written, nullptr)) return -1;
  return static_cast<std::int32_t>(written);
}

std::uint32_t FileObject::SeekFileObject(std::int32_t offset, std::uint32_t origin) {
  return SetFilePointer(handle_, offset, nullptr, origin);
}

int FileObject::CloseFileObject() {
  // Closing an object that holds no handle counts as success. The members are reset even if
  // CloseHandle fails, so the handle is not closed twice.
  BOOL closed = handle_ == INVALID_HANDLE_VALUE || CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  open_ = 0;
  return closed ? 1 : 0;
}

void FileObject::CloseFileIfOpen() {
  if (handle_ != INVALID_HANDLE_VALUE && open_) CloseFileObject();
}

FileObject OpenFileObject(const char* path, std::uint32_t mode) {
  FileObject file;
  file.OpenFileWithMode(path, mode, nullptr);
  return file;
}
