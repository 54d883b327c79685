/*
 * Checks the conversion between Shift-JIS and UTF-8, the test for lead bytes, and the order in
 * which lstrcmpA sorts strings. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/kernel.h"
#include "win/text.h"

namespace {

// A u8 literal is made of char8_t, which std::string does not take, so the pointer is cast and the
// bytes stay as they are.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(Text, ShiftJisAndUtf8RoundTrip) {
  // Narrow literals are Shift-JIS in this program; u8 literals stay UTF-8.
  const char* sjis = "ABC ｷｬﾝｾﾙ 無所属 ソ\\";
  std::string utf8;
  ASSERT_TRUE(platform::SjisToUtf8(sjis, utf8));
  EXPECT_EQ(utf8, Utf8(u8"ABC ｷｬﾝｾﾙ 無所属 ソ\\"));
  std::string back;
  ASSERT_TRUE(platform::Utf8ToSjis(utf8, back));
  EXPECT_EQ(back, sjis);
}

TEST(Text, InvalidInputIsReported) {
  std::string out;
  EXPECT_FALSE(platform::SjisToUtf8("ab\x81", out)) << "a lead byte without its trail byte";
  EXPECT_FALSE(platform::Utf8ToSjis(Utf8(u8"\U0001F600"), out)) << "no Shift-JIS form";
  EXPECT_EQ(platform::SjisToUtf8Lossy("ab\x81"), "ab?");
}

// Both ends of the two ranges, 0x81 to 0x9F and 0xE0 to 0xFC, and the values just inside the gap
// between them.
TEST(Text, LeadBytes) {
  EXPECT_TRUE(platform::IsSjisLeadByte(0x81));
  EXPECT_TRUE(platform::IsSjisLeadByte(0x9F));
  EXPECT_TRUE(platform::IsSjisLeadByte(0xE0));
  EXPECT_TRUE(platform::IsSjisLeadByte(0xFC));
  EXPECT_FALSE(platform::IsSjisLeadByte(0xA0));  // half-width katakana are single bytes
  EXPECT_FALSE(platform::IsSjisLeadByte(0xDF));
  EXPECT_FALSE(platform::IsSjisLeadByte('\\'));
}

// Case counts only when the letters are otherwise equal: "ABC" sorts before "abd", yet after
// "abc".
TEST(Text, StringsCompareInTheUsersOrder) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "abc", 0},      {"abc", "abd", -1},       {"ABC", "abd", -1},   {"abc", "ABC", -1},
      {"abc", "abcd", -1},    {"", "a", -1},            {"b", "A", 1},        {"Z9", "z9", 1},
      {"戦車", "戦闘機", -1},  {"ｶﾞ", "ガ", -1},          {"戦", "a", 1},       {nullptr, "", 0},
  };
  // Results are reduced to their sign, and the swapped call must give the opposite one.
  for (const Case& c : cases) {
    const int r = lstrcmpA(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a ? c.a : "(null)") << " " << c.b;
    const int back = lstrcmpA(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " " << (c.a ? c.a : "(null)");
  }
}

}  // namespace
