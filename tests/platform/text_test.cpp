#include <gtest/gtest.h>

#include <string>

#include "win/text.h"

namespace {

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

TEST(Text, LeadBytes) {
  EXPECT_TRUE(platform::IsSjisLeadByte(0x81));
  EXPECT_TRUE(platform::IsSjisLeadByte(0x9F));
  EXPECT_TRUE(platform::IsSjisLeadByte(0xE0));
  EXPECT_TRUE(platform::IsSjisLeadByte(0xFC));
  EXPECT_FALSE(platform::IsSjisLeadByte(0xA0));  // half-width katakana are single bytes
  EXPECT_FALSE(platform::IsSjisLeadByte(0xDF));
  EXPECT_FALSE(platform::IsSjisLeadByte('\\'));
}

}  // namespace
