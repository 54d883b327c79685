/*
 * Strips spaces from Shift-JIS text and fills in short names for the windows. Cutting goes by
 * whole characters, since half of a double-byte character would garble the end of the text.
 */
#include "shell/ui_text.h"

#include <cstring>
#include <string>

#include "model/combat.h"
#include "shell/game_start.h"
#include "support/program_folder.h"
#include "win/text.h"

namespace {

bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The full-width space in Shift-JIS.
constexpr unsigned char kWideSpace[] = {0x81, 0x40};

}  // namespace

char* TrimSpaces(const char* text) {
  static char out[TRIMMED_TEXT_SIZE];
  std::size_t n = 0;
  for (const char* p = text ? text : ""; *p;) {
    const auto c = static_cast<unsigned char>(*p);
    // A lead byte right before the terminator counts as a single byte, so the step of 2 cannot
    // jump over the end.
    const bool wide = platform::IsSjisLeadByte(c) && p[1];
    if (wide) {
      const bool space = c == kWideSpace[0] && static_cast<unsigned char>(p[1]) == kWideSpace[1];
      if (!space) {
        // One byte is kept for the zero: with n at 254 a double-byte character would need 256
        // bytes, so the copy ends there.
        if (n + 2 > sizeof out - 1) break;
        out[n++] = p[0];
        out[n++] = p[1];
      }
      p += 2;
      continue;
    }
    if (!IsAsciiSpace(c)) {
      if (n + 1 > sizeof out - 1) break;
      out[n++] = *p;
    }
    ++p;
  }
  out[n] = 0;
  return out;
}

char* GetNameInto(u16 party, char* out) {
  GetExperienceRank(party, out);
  return out;
}

char* GetCurrentFileName(int mode, char* out) {
  if (mode != 1 || !out) return out;
  char name[SPLIT_NAME], extension[SPLIT_EXTENSION];
  SplitPath(GetLoadPath(), nullptr, nullptr, name, extension);
  const std::string whole = std::string(name) + extension;
  // For mode 1 out must have room for 256 bytes, the zero included.
  const std::size_t n = platform::SjisPrefixLength(whole, TRIMMED_TEXT_SIZE - 1);
  std::memcpy(out, whole.data(), n);
  out[n] = 0;
  return out;
}
