#include "model/briefing_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/file_io.h"
#include "win/kernel.h"
#include "win/text.h"

namespace {

int MatchMarker(const char* line) {
  for (int i = 0; i < BRIEFING_SECTIONS; ++i) {
    if (std::strncmp(line, BRIEFING_MARKERS[i], std::strlen(BRIEFING_MARKERS[i])) == 0) return i;
  }
  return -1;
}

bool IsPaged(int section) { return section == BRIEFING_SECTION_BODY || section == BRIEFING_SECTION_OPERATION_TEXT; }

bool IsLead(char c) { return platform::IsSjisLeadByte(static_cast<unsigned char>(c)); }

// One field of the record being filled; once a text had to be cut, the field takes nothing more.
struct Field {
  char* text;
  std::size_t size;
  bool full;
};

bool IsTrail(char c) { return platform::IsSjisTrailByte(static_cast<unsigned char>(c)); }

// Appends text to the field, keeping the terminator and never leaving half a double-byte
// character at the end. The text may be the continuation of a line cut by the reader, so a lead
// byte at the field's end may still be waiting for its trail byte; a lead byte followed by
// anything but a trail byte is broken and dropped.
void Append(Field& f, const char* text) {
  if (f.full) return;
  std::size_t len = std::strlen(f.text);
  std::size_t i = 0;
  bool pendingLead = false;
  while (i < len) {
    if (IsLead(f.text[i]) && i + 1 == len) {
      pendingLead = true;
      break;
    }
    i += IsLead(f.text[i]) ? 2 : 1;
  }
  const std::size_t room = f.size - 1;
  std::size_t t = 0;
  if (pendingLead && text[0] != '\0') {
    if (!IsTrail(text[0])) {
      f.text[--len] = '\0';
    } else if (len + 1 > room) {
      f.text[--len] = '\0';
      f.full = true;
      return;
    } else {
      f.text[len++] = text[t++];
    }
  }
  while (text[t] != '\0') {
    if (IsLead(text[t]) && text[t + 1] != '\0' && !IsTrail(text[t + 1])) {
      ++t;  // a lead byte without its trail byte
      continue;
    }
    // A lead byte at the very end of the text may be completed by the next piece.
    std::size_t width = IsLead(text[t]) && text[t + 1] != '\0' ? 2 : 1;
    if (len + width > room) {
      f.full = true;
      break;
    }
    std::memcpy(f.text + len, text + t, width);
    len += width;
    t += width;
  }
  f.text[len] = '\0';
}

// The field's end once the file is read: a lead byte still waiting for its trail byte is dropped.
void Finish(Field& f) {
  std::size_t len = std::strlen(f.text), i = 0;
  while (i < len) {
    if (IsLead(f.text[i]) && i + 1 == len) {
      f.text[i] = '\0';
      return;
    }
    i += IsLead(f.text[i]) ? 2 : 1;
  }
}

// No briefing is longer; the rest of a larger file is not read.
constexpr std::size_t kMaxBriefingFile = 1u << 20;

}  // namespace

TextLineReader::TextLineReader(const char* name, std::uint32_t mode) { TextReaderOpen(name, mode); }

TextLineReader::~TextLineReader() { TextReaderClose(); }

int TextLineReader::TextReaderOpen(const char* name, std::uint32_t mode) {
  TextReaderClose();
  return name && file_.OpenFileWithMode(name, mode, nullptr);
}

void TextLineReader::TextReaderClose() {
  file_.CloseFileIfOpen();
  lines_ = 0;
  bytes_ = 0;
  have_ = at_ = 0;
  lastComplete_ = true;
}

int TextLineReader::NextByte() {
  if (at_ == have_) {
    if (!file_.IsOpen()) return -1;
    std::int32_t n = file_.ReadFileObject(buffer_, sizeof buffer_);
    if (n <= 0) return -1;
    have_ = static_cast<std::size_t>(n);
    bytes_ += have_;
    at_ = 0;
  }
  return buffer_[at_++];
}

int TextLineReader::TextReaderReadChar() {
  int c = NextByte();
  if (c != '\r') return c;
  int next = NextByte();
  if (next == '\n') return '\n';
  if (next >= 0) --at_;  // the byte just taken is still in the buffer
  return c;
}

int TextLineReader::TextReaderReadLine(char* buffer, std::size_t size) {
  if (!buffer || size < 2 || !file_.IsOpen()) return 0;
  std::size_t n = 0;
  bool complete = false;
  while (n + 1 < size) {
    int c = TextReaderReadChar();
    if (c < 0) {
      complete = true;
      break;
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') {
      complete = true;
      break;
    }
  }
  buffer[n] = '\0';
  if (n == 0) return 0;
  lastComplete_ = complete;
  ++lines_;
  return 1;
}

int CanOpenTextFile(const char* name) {
  FileObject file;
  return name && file.OpenFileWithMode(name, FILEMODE_READ | FILEMODE_SHARE_DENY_WRITE, nullptr);
}

int ParseBriefingText(BriefingTextRecord* record, const char* name) {
  if (!record) return 0;
  std::memset(record, 0, sizeof *record);
  if (!name) return 0;
  TextLineReader reader;
  if (!reader.TextReaderOpen(name, FILEMODE_READ | FILEMODE_SHARE_DENY_WRITE)) {
    ReportFileProblem(name, DescribeFileError(name, GetLastError()));
    return 0;
  }

  BriefingTextRecord& r = *record;
  Field fields[] = {
      {r.heading, sizeof r.heading, false},
      {r.subheading, sizeof r.subheading, false},
      {r.body[0], sizeof r.body[0], false},
      {r.body[1], sizeof r.body[1], false},
      {r.body[2], sizeof r.body[2], false},
      {r.body[3], sizeof r.body[3], false},
      {r.body[4], sizeof r.body[4], false},
      {r.body[5], sizeof r.body[5], false},
      {r.operationName, sizeof r.operationName, false},
      {r.operationText[0], sizeof r.operationText[0], false},
      {r.operationText[1], sizeof r.operationText[1], false},
      {r.operationText[2], sizeof r.operationText[2], false},
      {r.operationText[3], sizeof r.operationText[3], false},
      {r.operationText[4], sizeof r.operationText[4], false},
      {r.operationText[5], sizeof r.operationText[5], false},
      {r.victoryConditions, sizeof r.victoryConditions, false},
      {r.participants, sizeof r.participants, false},
      {r.difficulty, sizeof r.difficulty, false},
  };
  constexpr int kFirstField[] = {0, 1, 2, 8, 9, 15, 16, 17};

  int section = 0, previous = 0, page = 0;
  bool lineStart = true, inMarkerLine = false;
  char line[BRIEFING_LINE_SIZE];
  while (reader.TextReaderReadLine(line, sizeof line)) {
    if (reader.bytesRead() > kMaxBriefingFile) {
      ReportFileProblem(name, "larger than " + std::to_string(kMaxBriefingFile) + " bytes; the rest is not read");
      break;
    }
    // A piece of a long line continues that line: it is never a marker, and the rest of a marker
    // line is ignored.
    int marker = lineStart ? MatchMarker(line) : -1;
    if (marker >= 0) {
      page = IsPaged(marker) && marker == previous ? page + 1 : 0;
      previous = section = marker;
      inMarkerLine = true;
    } else if (lineStart) {
      inMarkerLine = false;
    }
    if (!inMarkerLine) {
      bool paged = IsPaged(section);
      if (!paged || page < BRIEFING_PAGES) Append(fields[kFirstField[section] + (paged ? page : 0)], line);
    }
    lineStart = reader.lastLineComplete();
  }
  for (Field& f : fields) Finish(f);
  return 1;
}
