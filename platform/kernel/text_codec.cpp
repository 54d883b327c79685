// Shift-JIS <-> UTF-8 through glibc's iconv (code page 932, the Windows form of Shift-JIS).
#include <iconv.h>

#include <cerrno>

#include "win/kernel.h"
#include "win/text.h"

namespace platform {
namespace {

// One converter per thread and direction, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole input; on an invalid or unconvertible sequence, either stops (false) or,
  // when lossy, writes '?' for one input byte and goes on.
  bool Convert(std::string_view in, std::string& out, bool lossy) {
    // out is emptied before in is read, so in must not view out's own storage. If iconv_open
    // failed, out stays empty and the result is false, lossy or not.
    out.clear();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    // The descriptor is kept between calls, so one that stopped midway could leave conversion
    // state behind; this null call returns it to the initial state.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    bool ok = true;
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      // iconv advances src and srcLeft itself, so output over 1024 bytes takes several passes,
      // with E2BIG meaning only that the buffer filled up. Whatever was written before an error is
      // appended first: a strict failure leaves the converted prefix in out.
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a sequence cut at the end).
      ok = false;
      if (!lossy) return false;
      out.push_back('?');
      ++src;
      --srcLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return ok;
  }

 private:
  iconv_t cd_;
};

// An iconv descriptor carries state and cannot serve two threads at once, hence thread_local. The
// reference must stay on the calling thread.
Converter& SjisToUtf8Converter() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& Utf8ToSjisConverter() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& SjisToUtf16Converter() {
  // Naming the byte order keeps iconv from putting a byte order mark in front of the text.
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter;
}

Converter& Utf16ToSjisConverter() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter;
}

}  // namespace

// Walks from the start, because a trail byte can look like a lead byte or a letter. For the bytes
// 41 82 A0 and limit 2, the pair would end at 3, so the result is 1 and no character is split. A
// lead byte at the very end counts as one byte.
std::size_t SjisPrefixLength(std::string_view s, std::size_t limit) {
  std::size_t end = 0;
  while (end < s.size()) {
    std::size_t n = IsSjisLeadByte(static_cast<unsigned char>(s[end])) && end + 1 < s.size() ? 2 : 1;
    if (end + n > limit) break;
    end += n;
  }
  return end;
}

bool SjisEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (IsSjisLeadByte(x) && i + 1 < a.size()) {
      // Both bytes of a pair must match exactly: folding trail bytes would make 83 61 equal 83 41,
      // two different characters.
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool SjisToUtf16(std::string_view sjis, std::u16string& utf16) {
  std::string bytes;
  bool ok = SjisToUtf16Converter().Convert(sjis, bytes, false);
  // On failure this still holds the text converted before the bad sequence.
  utf16.assign(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < utf16.size(); ++i) {
    utf16[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return ok;
}

bool Utf16ToSjis(std::u16string_view utf16, std::string& sjis) {
  std::string bytes;
  for (char16_t c : utf16) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return Utf16ToSjisConverter().Convert(bytes, sjis, false);
}

bool SjisToUtf8(std::string_view sjis, std::string& utf8) {
  return SjisToUtf8Converter().Convert(sjis, utf8, false);
}

bool Utf8ToSjis(std::string_view utf8, std::string& sjis) {
  return Utf8ToSjisConverter().Convert(utf8, sjis, false);
}

std::string SjisToUtf8Lossy(std::string_view sjis) {
  std::string out;
  SjisToUtf8Converter().Convert(sjis, out, true);
  return out;
}


namespace {

// The next character of a Shift-JIS text as one code, its bytes consumed.
unsigned NextSjisChar(const unsigned char*& p) {
  // A lead byte right before the terminator is taken alone, so p never steps over the terminator.
  if (IsSjisLeadByte(p[0]) && p[1]) {
    const unsigned c = (static_cast<unsigned>(p[0]) << 8) | p[1];
    p += 2;
    return c;
  }
  return *p++;
}

unsigned FoldCase(unsigned c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace
}  // namespace platform

// A null text compares as an empty one. Case decides only between texts that are otherwise equal:
// "ab" comes before "AC" by its second letter, while "a" against "A" gives -1 through caseOrder.
int lstrcmpA(LPCSTR a, LPCSTR b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  int caseOrder = 0;
  while (*x && *y) {
    const unsigned cx = platform::NextSjisChar(x), cy = platform::NextSjisChar(y);
    if (platform::FoldCase(cx) != platform::FoldCase(cy)) return platform::FoldCase(cx) < platform::FoldCase(cy) ? -1 : 1;
    // Lower case comes before upper case when nothing else tells the texts apart.
    if (caseOrder == 0 && cx != cy) caseOrder = cx > cy ? -1 : 1;
  }
  // At most one text has characters left here, and the longer one sorts later.
  if (*x || *y) return *x ? 1 : -1;
  return caseOrder;
}
