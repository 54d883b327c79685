// Whole reads of the layer's own small files by native path (the registry store, the lobby
// settings): only a regular file is read, opened without waiting, and never more than limit bytes.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The file's bytes into out; false with why ("not found", "not a regular file", "larger than N
// bytes", ...) when it cannot be read whole. *missing, when given, tells a file that does not exist.
bool ReadSmallNativeFile(const std::string& path, std::size_t limit, std::string& out, std::string& why,
                         bool* missing = nullptr);

}  // namespace platform
