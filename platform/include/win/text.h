// Text conversion between the program's Shift-JIS (code page 932) strings and UTF-8, which the
// file system, the terminal and the fonts speak.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when b can start a double-byte Shift-JIS character.
constexpr bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// True when b can end a double-byte Shift-JIS character.
constexpr bool IsSjisTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The length of the longest start of s of at most limit bytes that does not split a double-byte
// character.
std::size_t SjisPrefixLength(std::string_view s, std::size_t limit);

// Whether two Shift-JIS texts are equal regardless of ASCII case; double-byte characters must be
// equal as they stand (their trail bytes are never folded).
bool SjisEqualNoCase(std::string_view a, std::string_view b);

// Converts Shift-JIS to UTF-8. False, with the output cut where the input stops being valid,
// when the input holds a byte sequence that is not Shift-JIS.
bool SjisToUtf8(std::string_view sjis, std::string& utf8);
// Converts UTF-8 to Shift-JIS. False when a character has no Shift-JIS form or the input is not
// UTF-8.
bool Utf8ToSjis(std::string_view utf8, std::string& sjis);

// Converts Shift-JIS to UTF-16 and back, as the classic binary resources hold their texts. False
// as above.
bool SjisToUtf16(std::string_view sjis, std::u16string& utf16);
bool Utf16ToSjis(std::u16string_view utf16, std::string& sjis);

// Shift-JIS to UTF-8 for messages: bytes that do not convert become '?'.
std::string SjisToUtf8Lossy(std::string_view sjis);

}  // namespace platform
