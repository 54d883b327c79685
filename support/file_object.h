// The support library's file handle wrapper. The mode word packs access, sharing and creation:
//   mode & 3      access: 0 read, 1 write, 2 read and write
//   mode & 0x70   sharing: 0x00 or 0x10 none, 0x20 others may read, 0x30 others may write,
//                 0x40 others may read and write
//   0x1000        create: alone, always a new empty file; with 0x2000, open or create
//   0x8000        accepted, no effect
// Without 0x1000 only an existing file opens.
#pragma once

#include <cstdint>

#include "win/types.h"

inline constexpr std::uint32_t FILEMODE_READ = 0x0000;
inline constexpr std::uint32_t FILEMODE_WRITE = 0x0001;
inline constexpr std::uint32_t FILEMODE_READWRITE = 0x0002;
inline constexpr std::uint32_t FILEMODE_SHARE_EXCLUSIVE = 0x0010;
inline constexpr std::uint32_t FILEMODE_SHARE_DENY_WRITE = 0x0020;
inline constexpr std::uint32_t FILEMODE_SHARE_DENY_READ = 0x0030;
inline constexpr std::uint32_t FILEMODE_SHARE_DENY_NONE = 0x0040;
inline constexpr std::uint32_t FILEMODE_CREATE = 0x1000;
inline constexpr std::uint32_t FILEMODE_NO_TRUNCATE = 0x2000;
inline constexpr std::uint32_t FILEMODE_BINARY = 0x8000;

// The two modes the game's readers and writers use.
inline constexpr std::uint32_t FILEMODE_GAME_READ = 0x8000;   // read an existing file, no sharing
inline constexpr std::uint32_t FILEMODE_GAME_WRITE = 0xB001;  // write, no sharing, open or create

class FileObject {
 public:
  FileObject() = default;
  ~FileObject() { CloseFileIfOpen(); }
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;
  FileObject(FileObject&& other) noexcept;
  FileObject& operator=(FileObject&& other) noexcept;

  // 1 when the file opened (handle and open flag set); 0 with the system error in *error.
  int OpenFileWithMode(const char* path, std::uint32_t mode, std::uint32_t* error);
  // Bytes read; 0 when n is 0 (nothing is read); -1 on failure.
  std::int32_t ReadFileObject(void* buffer, std::uint32_t n);
  // Bytes written; -1 when n is 0 and on failure.
  std::int32_t WriteFileObject(const void* buffer, std::uint32_t n);
  // The new position as SetFilePointer gives it (origin 0 start, 1 current, 2 end).
  std::uint32_t SeekFileObject(std::int32_t offset, std::uint32_t origin);
  // Closes the handle; 0 when the system reported a failure on closing (the last error tells it).
  int CloseFileObject();
  void CloseFileIfOpen();

  bool IsOpen() const { return open_ != 0; }
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::uint32_t open_ = 0;
};

// A file object opened on path with mode; check IsOpen.
FileObject OpenFileObject(const char* path, std::uint32_t mode);
