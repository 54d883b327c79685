/*
 * Converts a briefing to Shift-JIS line by line and checks that it fits the fields the game copies
 * it into. A marker line sets the section and page, and each following line adds its bytes to that
 * field's count. The first fault stops the work with its line number.
 */
#include "briefing.h"

#include <cstring>
#include <fstream>

#include "model/briefing_text.h"
#include "win/text.h"

namespace {

// The size of each section's field (of one page for the paged ones).
constexpr std::size_t kFieldSizes[BRIEFING_SECTIONS] = {
    sizeof BriefingTextRecord::heading,       sizeof BriefingTextRecord::subheading,
    sizeof BriefingTextRecord::body[0],       sizeof BriefingTextRecord::operationName,
    sizeof BriefingTextRecord::operationText[0], sizeof BriefingTextRecord::victoryConditions,
    sizeof BriefingTextRecord::participants,  sizeof BriefingTextRecord::difficulty};
constexpr const char* kMarkerLead = "■";

int MatchMarker(const std::string& line) {
  for (int i = 0; i < BRIEFING_SECTIONS; ++i) {
    // Only the start of the line has to match, so words after a marker are accepted and copied but
    // not counted.
    if (line.compare(0, std::strlen(BRIEFING_MARKERS[i]), BRIEFING_MARKERS[i]) == 0) return i;
  }
  return -1;
}

}  // namespace

bool BuildBriefingText(const std::string& path, std::string& sjis, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  auto fail = [&](int number, const std::string& what) {
    error = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  sjis.clear();
  // Bytes each field holds so far, by section and page, with the line feeds the game keeps.
  std::size_t used[BRIEFING_SECTIONS][BRIEFING_PAGES] = {};
  int section = 0, previous = 0, page = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string text;
    if (!platform::Utf8ToSjis(line, text)) return fail(number, "the line has no Shift-JIS form");
    if (text.size() + 1 >= BRIEFING_LINE_SIZE) return fail(number, "the line is longer than the game reads at once");
    sjis += text + "\r\n";
    int marker = MatchMarker(text);
    if (marker < 0 && text.compare(0, std::strlen(kMarkerLead), kMarkerLead) == 0) {
      return fail(number, "'" + line + "' is no marker of the briefing");
    }
    if (marker >= 0) {
      bool paged = marker == BRIEFING_SECTION_BODY || marker == BRIEFING_SECTION_OPERATION_TEXT;
      // Text lines leave `previous` alone, so two body markers with only text between them give
      // pages 0 and 1. Another section's marker in between puts the next body marker back on page
      // 0, where the count goes on.
      page = paged && marker == previous ? page + 1 : 0;
      if (page >= BRIEFING_PAGES) return fail(number, "a seventh page would be dropped");
      previous = section = marker;
      continue;
    }
    std::size_t& n = used[section][page];
    n += text.size() + 1;
    // One byte stays free for the closing NUL: a field of 100 bytes takes at most 99, each line's
    // single line feed included.
    if (n >= kFieldSizes[section]) {
      return fail(number, "the section is longer than its " + std::to_string(kFieldSizes[section] - 1) + " bytes");
    }
  }
  return true;
}
