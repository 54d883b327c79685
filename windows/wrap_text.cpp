/*
 * Wraps text into one static buffer, so each WrapText call overwrites the lines that earlier
 * GetTextLine pointers refer to.
 */
#include "windows/wrap_text.h"

#include <cstring>

#include "win/text.h"

namespace {

char g_lines[WRAP_LINE_COUNT][WRAP_LINE_WIDTH + 1];

}  // namespace

int WrapText(const char* text, int width) {
  std::memset(g_lines, 0, sizeof g_lines);
  // At least 2, so that a double-byte character fits on an empty line.
  if (width < 2) width = 2;
  if (width > WRAP_LINE_WIDTH) width = WRAP_LINE_WIDTH;
  if (!text) return 0;
  int line = 0, column = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const bool wide = platform::IsSjisLeadByte(p[0]) && platform::IsSjisTrailByte(p[1]);
    const int size = wide ? 2 : 1;
    if (p[0] == '\n' || (wide ? column + 2 > width : column + 1 >= width)) {
      if (line + 1 == WRAP_LINE_COUNT) break;
      ++line;
      column = 0;
      if (p[0] == '\n') ++p;
      // A character that did not fit is not consumed and is tried again on the new line.
      continue;
    }
    std::memcpy(&g_lines[line][column], p, static_cast<std::size_t>(size));
    column += size;
    p += size;
  }
  return line;
}

const char* GetTextLine(int i) { return i >= 0 && i < WRAP_LINE_COUNT ? g_lines[i] : ""; }
