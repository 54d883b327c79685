// Writing generated C++ sources of resource tables: a byte array's definition and the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace source_text {

// "constexpr unsigned char name[] = {...};" with 32 bytes a line.
std::string ByteArray(const std::string& name, const std::uint8_t* bytes, std::size_t size);
// Writes text to path; false with "cannot write <path>" in error.
bool WriteText(const std::string& path, const std::string& text, std::string& error);

}  // namespace source_text
