// Whole-file reads and safe saves of the game's data files. A save never destroys the old file:
// the new contents go to a temporary file in the same folder, are flushed, and only then are
// renamed over the old name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/records.h"
#include "support/file_object.h"

// 1 when path names an existing file.
int FileExists(const char* path);

// One line on the standard error naming the file and what went wrong with it:
// "tvwin: <path>: <what>". The message boxes of the game say only that a file failed.
void ReportFileProblem(const char* path, const std::string& what);
// The last file call's failure on path in words ("not found", "no permission", ...).
std::string LastFileError(const char* path);

// Reads at most limit bytes from the start of path into out; *got is the number read. 0 when the
// file cannot be opened or the read fails.
int ReadFileInto(const char* path, u8* out, std::size_t limit, std::size_t* got);

// Writes n bytes at the file's position; 1 when every byte was written.
int WriteFileBytes(FileObject& file, const void* data, std::uint32_t n);

// Says on the standard error that path was not saved because step failed on file (the path or
// its temporary file), with the reason the last file call gave; 0.
int ReportSaveStep(const char* path, const char* step, const char* file);

// The temporary file a save of path is written to before it replaces path.
std::string SaveTempPath(const char* path);
// Flushes the finished temporary file and renames it over path. On failure the temporary file
// is deleted and path is left as it was; 0, with the step that failed on the standard error.
int CommitSavedFile(const std::string& temp, const char* path);
// Writes the parts one after the other to the temporary file of path and commits it. 1 on
// success; on failure path is as it was, no temporary file is left, and the step that failed is
// on the standard error.
int SaveFileReplacing(const char* path, std::span<const std::span<const u8>> parts);

// Tests: asked before every write and rename of a save. For a write it answers how many of the
// bytes may be written (fewer makes the write stop there and fail as a full disk); for a rename,
// 0 makes it fail. An empty function removes the hook.
enum SaveFaultPoint : int { SAVEFAULT_WRITE = 0, SAVEFAULT_RENAME = 1 };
void SetSaveFaultHook(std::function<std::uint32_t(SaveFaultPoint point, std::uint32_t bytes)> hook);
