/*
 * Reads files into caller buffers and replaces files by way of a temporary one beside them. A save
 * creates the temporary file, writes the parts, closes it, and hands it to the commit, which
 * reopens it to flush and then renames it. Reports read the system's last error, so each is made
 * before any cleanup call that could change it.
 */
#include "model/file_io.h"

#include <cstdio>
#include <utility>

#include "win/kernel.h"
#include "win/text.h"

namespace {

std::function<std::uint32_t(SaveFaultPoint, std::uint32_t)> g_faultHook;

// Write without sharing: a file being saved is not opened by anyone else meanwhile.
constexpr std::uint32_t kWriteExisting = FILEMODE_WRITE | FILEMODE_BINARY;
constexpr std::uint32_t kCreateEmpty = FILEMODE_WRITE | FILEMODE_CREATE | FILEMODE_BINARY;

}  // namespace

void SetSaveFaultHook(std::function<std::uint32_t(SaveFaultPoint, std::uint32_t)> hook) {
  g_faultHook = std::move(hook);
}

void ReportFileProblem(const char* path, const std::string& what) {
  // Named as the system names it, in UTF-8.
  std::string native;
  // A path that cannot be converted is decoded lossily from Shift-JIS, so the problem still gets
  // its line.
  if (!path || !platform::NativePath(path, native)) native = path ? platform::SjisToUtf8Lossy(path) : "(no file)";
  std::fprintf(stderr, "tvwin: %s: %s\n", native.c_str(), what.c_str());
}

std::string LastFileError(const char* path) { return DescribeFileError(path, GetLastError()); }

int FileExists(const char* path) {
  DWORD attributes = GetFileAttributes(path);
  // A directory has attributes too, so its bit is tested to keep it from counting as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int ReadFileInto(const char* path, u8* out, std::size_t limit, std::size_t* got) {
  *got = 0;
  FileObject file;
  if (!file.OpenFileWithMode(path, FILEMODE_GAME_READ, nullptr)) return 0;
  // A file shorter than limit still succeeds; the caller has to compare *got with the size it
  // needs.
  std::int32_t n = file.ReadFileObject(out, static_cast<std::uint32_t>(limit));
  if (n < 0) return 0;
  *got = static_cast<std::size_t>(n);
  return 1;
}

int WriteFileBytes(FileObject& file, const void* data, std::uint32_t n) {
  // With a hook that allows 10 of 100 bytes, ten are written, the last error becomes disk full and
  // the result is 0. Without a hook all of n is allowed.
  std::uint32_t allowed = g_faultHook ? g_faultHook(SAVEFAULT_WRITE, n) : n;
  if (allowed > n) allowed = n;
  if (allowed > 0 && file.WriteFileObject(data, allowed) != static_cast<std::int32_t>(allowed)) return 0;
  if (allowed < n) SetLastError(ERROR_DISK_FULL);
  return allowed == n;
}

std::string SaveTempPath(const char* path) { return std::string(path) + ".tmp~"; }

int ReportSaveStep(const char* path, const char* step, const char* file) {
  ReportFileProblem(path, std::string("not saved: ") + step + " failed: " + LastFileError(file));
  return 0;
}

int CommitSavedFile(const std::string& temp, const char* path) {
  FileObject file;
  const char* failed = nullptr;
  // The chain stops at the first step that fails. The file has to be closed again before the
  // rename, which works by name.
  if (!file.OpenFileWithMode(temp.c_str(), kWriteExisting, nullptr)) failed = "opening the new file";
  else if (!FlushFileBuffers(file.handle())) failed = "flushing the new file";
  else if (!file.CloseFileObject()) failed = "closing the new file";
  else if (g_faultHook && g_faultHook(SAVEFAULT_RENAME, 0) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    failed = "putting the new file in place";
  } else if (!MoveFileEx(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failed = "putting the new file in place";
  }
  if (!failed) return 1;
  ReportSaveStep(path, failed, temp.c_str());
  file.CloseFileIfOpen();
  DeleteFile(temp.c_str());
  return 0;
}

int SaveFileReplacing(const char* path, std::span<const std::span<const u8>> parts) {
  std::string temp = SaveTempPath(path);
  FileObject file;
  const char* failed = nullptr;
  if (!file.OpenFileWithMode(temp.c_str(), kCreateEmpty, nullptr)) failed = "creating the new file";
  for (std::span<const u8> part : parts) {
    // After a failure the remaining parts are passed over, so the first failing step is the one
    // reported.
    if (!failed && !WriteFileBytes(file, part.data(), static_cast<std::uint32_t>(part.size()))) failed = "writing";
  }
  if (!failed && !file.CloseFileObject()) failed = "closing the new file";
  if (failed) {
    ReportSaveStep(path, failed, temp.c_str());
    file.CloseFileIfOpen();
    DeleteFile(temp.c_str());
    return 0;
  }
  return CommitSavedFile(temp, path);
}
