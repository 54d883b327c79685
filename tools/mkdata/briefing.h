// Briefing texts: data/maps/<id>.txt in UTF-8, written as the Shift-JIS text with CRLF line ends
// that the game reads beside the map.
#pragma once

#include <string>

// The Shift-JIS briefing; false with "<file>:<line>: ..." for an unknown marker, a text without a
// Shift-JIS form, a line longer than the game's line buffer, a seventh page, or a section longer
// than its field.
bool BuildBriefingText(const std::string& path, std::string& sjis, std::string& error);
