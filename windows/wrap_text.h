// Shift-JIS wrapping into the one shared buffer of 80 lines that every page and sheet reads its
// wrapped texts from. A double-byte character is never split.
#pragma once

inline constexpr int WRAP_LINE_COUNT = 80;
inline constexpr int WRAP_LINE_WIDTH = 80;  // bytes of text a line holds at most

// Clears the buffer and wraps text at width bytes (2..80; a width outside is taken as the nearer
// end): a double-byte character that would pass the width, or a single-byte one that would reach
// it, starts the next line; a line feed ends a line and is dropped. So a line holds at most width
// bytes of double-byte text and width - 1 of single-byte text. What would go beyond the 80th line
// is not kept. Returns the index of the line being filled when the text ended (0..79): the lines
// 0 to that index hold the text.
int WrapText(const char* text, int width);
// Line i of the buffer, terminated; "" for an index outside it.
const char* GetTextLine(int i);
