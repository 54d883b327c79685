// Private-profile (.ini) files.
#include <unistd.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "win/kernel.h"
#include "win/text.h"

namespace platform {
namespace {

std::mutex& ProfileLock() {
  static std::mutex lock;
  return lock;
}

// One line of the file as it stands, with what it means.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string text;   // without its line end
  std::string name;   // section name or key
  std::string value;  // key lines: the value as read
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

Line ParseLine(std::string text) {
  Line line;
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    size_t close = t.find(']');
    line.kind = Line::kSection;
    line.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else if (size_t eq = t.find('='); eq != std::string_view::npos && !t.empty() && t.front() != ';') {
    line.kind = Line::kKey;
    line.name = Trim(t.substr(0, eq));
    std::string_view v = Trim(t.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
      v = v.substr(1, v.size() - 2);  // one pair of quotes keeps the blanks inside
    }
    line.value = v;
  }
  line.text = std::move(text);
  return line;
}

// No settings file is larger; a larger one is not read, and not written over.
constexpr DWORD kMaxProfileFile = 1u << 20;

// The file's lines; none when it is missing or cannot be read whole, and then *readable tells
// the two apart (a missing file may be written, an unreadable one is left as it is).
std::vector<Line> ReadLines(LPCSTR fileName, bool* readable = nullptr) {
  std::vector<Line> lines;
  if (readable) *readable = true;
  HANDLE file = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (readable) *readable = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    SetLastError(error);
    return lines;
  }
  std::string bytes;
  DWORD high = 0, size = GetFileSize(file, &high);
  bool whole = !high && size <= kMaxProfileFile;
  if (whole) {
    bytes.resize(size);
    DWORD n = 0;
    whole = ReadFile(file, bytes.data(), size, &n, nullptr) && n == size;
  }
  CloseHandle(file);
  if (!whole) {
    if (readable) *readable = false;
    SetLastError(ERROR_READ_FAULT);
    return lines;
  }
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(pos, end - pos);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(ParseLine(std::move(text)));
    pos = end + 1;
  }
  return lines;
}

// Index of the first line of the section's header, or lines.size().
size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && SjisEqualNoCase(lines[i].name, section)) return i;
  }
  return lines.size();
}

// One past the section's last line (the next header or the end).
size_t SectionEnd(const std::vector<Line>& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != Line::kSection) ++i;
  return i;
}

size_t FindKey(const std::vector<Line>& lines, size_t header, std::string_view key) {
  size_t end = SectionEnd(lines, header);
  for (size_t i = header + 1; i < end; ++i) {
    if (lines[i].kind == Line::kKey && SjisEqualNoCase(lines[i].name, key)) return i;
  }
  return lines.size();
}

DWORD CopyText(std::string_view text, LPSTR out, DWORD size) {
  size_t n = SjisPrefixLength(text, size - 1);
  text.copy(out, n);
  out[n] = 0;
  return static_cast<DWORD>(n);
}

// Names, each ending with a zero, and a second zero after the last; a list that does not fit is
// cut and still ends with two zeros.
DWORD CopyNames(const std::vector<std::string>& names, LPSTR out, DWORD size) {
  if (size < 2) {
    if (size == 1) out[0] = 0;
    return 0;
  }
  size_t used = 0;
  for (const std::string& name : names) {
    if (used + name.size() + 1 > size - 1) {
      size_t n = SjisPrefixLength(name, size - 2 - used);
      name.copy(out + used, n);
      used += n;
      out[used] = 0;
      out[used + 1] = 0;
      return size - 2;
    }
    name.copy(out + used, name.size());
    used += name.size();
    out[used++] = 0;
  }
  out[used] = 0;
  return static_cast<DWORD>(used);
}

// The value of the key, false when the file, the section or the key is missing.
bool ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName, std::string& value) {
  std::vector<Line> lines = ReadLines(fileName);
  size_t header = FindSection(lines, section);
  if (header == lines.size()) return false;
  size_t at = FindKey(lines, header, key);
  if (at == lines.size()) return false;
  value = lines[at].value;
  return true;
}

bool HasLineBreak(LPCSTR s) { return s && std::string_view(s).find_first_of("\r\n") != std::string_view::npos; }

// Replaces the file through a temporary file in its folder.
bool WriteLines(LPCSTR fileName, const std::vector<Line>& lines) {
  std::string bytes;
  for (const Line& line : lines) bytes += line.text + "\r\n";
  std::string temporary = std::string(fileName) + ".~" + std::to_string(::getpid());
  HANDLE file = CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size() && FlushFileBuffers(file);
  DWORD error = GetLastError();
  CloseHandle(file);
  if (ok && MoveFileEx(temporary.c_str(), fileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  if (ok) error = GetLastError();
  DeleteFile(temporary.c_str());
  SetLastError(error);
  return false;
}

}  // namespace
}  // namespace platform

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                              LPCSTR fileName) {
  if (!returned || size == 0 || !fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(platform::ProfileLock());
  if (!section || !key) {
    std::vector<platform::Line> lines = platform::ReadLines(fileName);
    std::vector<std::string> names;
    size_t header = section ? platform::FindSection(lines, section) : lines.size();
    if (!section) {
      for (const auto& line : lines) {
        if (line.kind == platform::Line::kSection) names.push_back(line.name);
      }
    } else if (header < lines.size()) {
      size_t end = platform::SectionEnd(lines, header);
      for (size_t i = header + 1; i < end; ++i) {
        if (lines[i].kind == platform::Line::kKey) names.push_back(lines[i].name);
      }
    }
    return platform::CopyNames(names, returned, size);
  }
  std::string value;
  if (platform::ReadValue(section, key, fileName, value)) return platform::CopyText(value, returned, size);
  std::string_view fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && platform::IsBlank(fallback.back())) fallback.remove_suffix(1);
  return platform::CopyText(fallback, returned, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key || !fileName) return static_cast<UINT>(defaultValue);
  std::string value;
  {
    std::lock_guard lock(platform::ProfileLock());
    if (!platform::ReadValue(section, key, fileName, value)) return static_cast<UINT>(defaultValue);
  }
  const char* p = value.c_str();
  while (platform::IsBlank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  UINT n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10 + static_cast<UINT>(*p - '0');
  return negative ? 0u - n : n;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section && !key && !value) return TRUE;  // nothing is cached, so nothing to flush
  if (!section || !fileName || platform::HasLineBreak(section) || platform::HasLineBreak(key) ||
      platform::HasLineBreak(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(platform::ProfileLock());
  bool readable = true;
  std::vector<platform::Line> lines = platform::ReadLines(fileName, &readable);
  if (!readable) return FALSE;  // rewriting it would lose what it holds
  size_t header = platform::FindSection(lines, section);
  bool hasSection = header < lines.size();
  if (!key) {
    if (!hasSection) return TRUE;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(platform::SectionEnd(lines, header)));
    return platform::WriteLines(fileName, lines) ? TRUE : FALSE;
  }
  size_t at = hasSection ? platform::FindKey(lines, header, key) : lines.size();
  if (!value) {
    if (at == lines.size()) return TRUE;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    return platform::WriteLines(fileName, lines) ? TRUE : FALSE;
  }
  platform::Line line = platform::ParseLine(std::string(key) + "=" + value);
  if (at < lines.size()) {
    lines[at] = std::move(line);
  } else if (hasSection) {
    // After the section's last non-blank line.
    size_t end = platform::SectionEnd(lines, header);
    while (end > header + 1 && platform::Trim(lines[end - 1].text).empty()) --end;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), std::move(line));
  } else {
    lines.push_back(platform::ParseLine("[" + std::string(section) + "]"));
    lines.push_back(std::move(line));
  }
  return platform::WriteLines(fileName, lines) ? TRUE : FALSE;
}
