/*
 * Builds the text of a C++ byte array definition and writes text to a file, reporting failure as a
 * message.
 */
#include "source_text.h"

#include <fstream>

namespace source_text {

std::string ByteArray(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
  std::string text = "constexpr unsigned char " + name + "[] = {";
  for (std::size_t i = 0; i < size; ++i) {
    if (i % 32 == 0) text += "\n";
    text += std::to_string(bytes[i]) + ",";
  }
  return text + "};\n";
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed open shows here too, since the stream then stays failed.
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace source_text
