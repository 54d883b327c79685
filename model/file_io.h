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

// Reads at most limit bytes from the start of path into out; *got is the number read. 0 when the
// file cannot be opened or the read fails.
int ReadFileInto(const char* path, u8* out, std::size_t limit, std::size_t* got);

// Writes n bytes at the file's position; 1 when every byte was written.
int WriteFileBytes(FileObject& file, const void* data, std::uint32_t n);

// The temporary file a save of path is written to before it replaces path.
std::string SaveTempPath(const char* path);
// Flushes the finished temporary file and renames it over path. On failure the temporary file
// is deleted and path is left as it was; 0.
int CommitSavedFile(const std::string& temp, const char* path);
// Writes the parts one after the other to the temporary file of path and commits it. 1 on
// success; on failure path is as it was and no temporary file is left.
int SaveFileReplacing(const char* path, std::span<const std::span<const u8>> parts);

// Tests: asked before every write and rename of a save. For a write it answers how many of the
// bytes may be written (fewer makes the write stop there and fail); for a rename, 0 makes it
// fail. An empty function removes the hook.
enum SaveFaultPoint : int { SAVEFAULT_WRITE = 0, SAVEFAULT_RENAME = 1 };
void SetSaveFaultHook(std::function<std::uint32_t(SaveFaultPoint point, std::uint32_t bytes)> hook);
