// Small text helpers of the windows.
#pragma once

#include "model/records.h"

inline constexpr int TRIMMED_TEXT_SIZE = 256;

// A copy of text without any ASCII white space or full-width space, in a 256-byte static buffer
// (at most 255 bytes, never half of a double-byte character, which are kept whole).
char* TrimSpaces(const char* text);
// The party's experience mark into out; returns out.
char* GetNameInto(u16 party, char* out);
// Mode 1: the name and extension of the current game file into out (at most 255 bytes); other
// modes leave out as it is. Returns out.
char* GetCurrentFileName(int mode, char* out);
