// The scenario briefing text (<identifier>.txt beside the map): Shift-JIS lines in which marker
// lines open sections, parsed into a BriefingTextRecord; and the small line reader it is read
// with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/file_object.h"

inline constexpr int BRIEFING_PAGES = 6;
inline constexpr std::size_t BRIEFING_LINE_SIZE = 1024;

// The marker lines that open the sections, in the order they are tried; the index is the section.
inline constexpr int BRIEFING_SECTIONS = 8;
inline constexpr const char* BRIEFING_MARKERS[BRIEFING_SECTIONS] = {
    "■見出し", "■小見出し", "■本文", "■作戦名", "■作戦本文", "■勝利条件", "■参戦国", "■難易度"};
inline constexpr int BRIEFING_SECTION_BODY = 2;
inline constexpr int BRIEFING_SECTION_OPERATION_TEXT = 4;

struct BriefingTextRecord {
  char heading[256];
  char subheading[256];
  char body[BRIEFING_PAGES][1024];
  char operationName[256];
  char operationText[BRIEFING_PAGES][1024];
  char victoryConditions[512];
  char participants[512];
  char difficulty[32];
};

// Reads a text file line by line; a carriage return and line feed are read as one line feed.
class TextLineReader {
 public:
  TextLineReader() = default;                                // TextReaderInit
  TextLineReader(const char* name, std::uint32_t mode);     // TextReaderOpenNew
  virtual ~TextLineReader();                                 // TextReaderDestroy
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  // 1 when opened (FileObject mode word); a file already open is closed first.
  int TextReaderOpen(const char* name, std::uint32_t mode);
  // Reads the next line with its line end, or its first size - 1 bytes, terminated. 1 when
  // something was read; 0 at the end of the file or without a file.
  int TextReaderReadLine(char* buffer, std::size_t size);
  // The next byte, or -1 at the end of the file or without a file.
  int TextReaderReadChar();
  // Closes the file; the line count goes back to 0.
  void TextReaderClose();

  int TextReaderStubTrue() { return 1; }
  int TextReaderStubZero() { return 0; }
  int TextReaderStubMinusOne() { return -1; }

  bool IsOpen() const { return file_.IsOpen(); }
  std::uint32_t lineCount() const { return lines_; }
  // Whether the last line read ended with its line end (not cut at the buffer's size).
  bool lastLineComplete() const { return lastComplete_; }
  // The bytes taken from the file since it was opened.
  std::uint64_t bytesRead() const { return bytes_; }

 private:
  int NextByte();

  FileObject file_;
  std::uint32_t lines_ = 0;
  std::uint64_t bytes_ = 0;
  bool lastComplete_ = true;
  unsigned char buffer_[4096];
  std::size_t have_ = 0;
  std::size_t at_ = 0;
};

// 1 when the file can be opened for reading.
int CanOpenTextFile(const char* name);

// Clears every field, then reads the file into the record: 1 when it was read, 0 without a name
// or when it cannot be opened. A text longer than its field is cut (never inside a double-byte
// character); a lead byte without its trail byte is dropped; a file above 1 MiB is read up to
// there, with a line on the standard error.
int ParseBriefingText(BriefingTextRecord* record, const char* name);
