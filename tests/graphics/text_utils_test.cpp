/*
 * Draws text and rectangles into small white 32-bit bitmaps and judges the result by its pixels,
 * so a change of even one column shows. Other tests cover the measuring of text, the font
 * requests, the side colours and the reading of large files. The last test draws into real windows
 * and reads the desktop back. Sizes are mostly 12, where a double-byte character takes 12 pixels
 * and a single-byte one 6.
 */
#include "graphics/text_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "bmp_fixture.h"
#include "fixtures/desktop.h"
#include "graphics/bitmap_helpers.h"
#include "platform/gdi_fixture.h"
#include "graphics/dib.h"
#include "support/file_object.h"
#include "win/user.h"

namespace {

// The columns of ink in each line of height h drawn down from y = 0: the rightmost inked column
// + 1 per line, 0 for a line without ink.
std::vector<int> LineWidths(const Dib& dib, int lines, int h, int width) {
  std::vector<int> out;
  for (int line = 0; line < lines; ++line) {
    int right = 0;
    for (int y = line * h; y < (line + 1) * h; ++y) {
      for (int x = 0; x < width; ++x) {
        // Any pixel that is not pure white counts as ink, so the bitmap must be cleared to white
        // before drawing.
        if (dib.Pixel32(x, y) != 0xFFFFFF) right = std::max(right, x + 1);
      }
    }
    out.push_back(right);
  }
  return out;
}

TEST(TextUtils, VerticalTextTakesOneCharacterPerLineAndNeverSplitsOne) {
  // The built-in face: double-byte characters as wide as the size, single-byte ones half.
  struct Case {
    const char* text;
    // The expected ink width of each line. A full character inks 11 of its 12 columns and a half
    // one 5 of 6, so "ab" gives 6 + 5 = 11. The closing 0 proves that no further line was drawn.
    std::vector<int> widths;
  } cases[] = {
      {"漢字", {11, 11, 0}},
      {"漢字a", {11, 11, 5, 0}},   // the odd last byte alone
      {"ab漢", {11, 11, 0}},       // two single-byte characters share a line
      {"a漢b", {5, 11, 5, 0}},     // never a single byte with the first half of a character
      {"", {0}},
  };
  for (const Case& c : cases) {
    Dib dib(40, 60, 32);
    PatBlt(dib.dc(), 0, 0, 40, 60, WHITENESS);
    SetTextColor(dib.dc(), RGB(0, 0, 0));
    disptext(dib.dc(), 0, 0, c.text, 12, 1, 1);
    EXPECT_EQ(LineWidths(dib, static_cast<int>(c.widths.size()), 12, 40), c.widths) << c.text;
  }
}

TEST(TextUtils, HorizontalTextIsOneTransparentLineInTheTextColour) {
  Dib dib(60, 20, 32);
  PatBlt(dib.dc(), 0, 0, 60, 20, WHITENESS);
  SetTextColor(dib.dc(), RGB(255, 0, 0));
  // The mode is set to OPAQUE beforehand so that the check after the call can tell that the
  // caller's mode survives the transparent drawing.
  SetBkMode(dib.dc(), OPAQUE);
  disptext(dib.dc(), 2, 3, "漢a", 12, 0, 0);
  EXPECT_EQ(GetBkMode(dib.dc()), OPAQUE);
  bool red = false;
  for (int x = 0; x < 60; ++x) {
    for (int y = 0; y < 20; ++y) {
      std::uint32_t p = dib.Pixel32(x, y);
      EXPECT_TRUE(p == 0xFFFFFF || p == 0xFF0000) << x << "," << y;
      // Pixel32 gives red in the high byte, the reverse of a COLORREF, so RGB(255, 0, 0) reads as
      // 0xFF0000.
      if (p == 0xFF0000) {
        red = true;
        // The text starts at (2, 3) and is 12 + 6 = 18 wide and 12 high.
        EXPECT_TRUE(x >= 2 && x < 2 + 18 && y >= 3 && y < 15) << x << "," << y;
      }
    }
  }
  // Without this a call that drew nothing would pass the loop.
  EXPECT_TRUE(red);
}

TEST(TextUtils, TheFontsAskForTheirFaces) {
  struct Case {
    HFONT font;
    // In a LOGFONT a negative height asks for a character height and a positive one for a cell
    // height, so the sign is part of the check.
    LONG height;
    BYTE pitchAndFamily;
    std::string face;
  } cases[] = {
      {CreateTextFont(14, 1), -14, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック"},
      {CreateTextFont(12, 0), -12, FIXED_PITCH | FF_ROMAN, "ＭＳ 明朝"},
      {CreateFixedPitchFont(16), 16, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック"},
  };
  for (const Case& c : cases) {
    LOGFONT log{};
    ASSERT_TRUE(c.font);
    // GetObject returns the font as it was requested, so the check does not depend on the faces
    // installed.
    GetObject(c.font, sizeof log, &log);
    EXPECT_EQ(log.lfHeight, c.height);
    EXPECT_EQ(log.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(log.lfPitchAndFamily, c.pitchAndFamily);
    EXPECT_EQ(std::string(log.lfFaceName), c.face);
    DeleteObject(c.font);
  }
}

TEST(TextUtils, ASolidRectangleCoversExactlyItsPixelsAndPutsTheBrushBack) {
  Dib dib(6, 6, 32);
  PatBlt(dib.dc(), 0, 0, 6, 6, WHITENESS);
  HGDIOBJ brush = GetCurrentObject(dib.dc(), OBJ_BRUSH);
  DrawSolidRectangle(dib.dc(), 2, 3, 1, 1, RGB(0, 0, 255));
  // The arguments are position, then size: x 4 to 5 and y 0 to 1, with no extra row or column for
  // an outline.
  DrawSolidRectangle(dib.dc(), 4, 0, 2, 2, RGB(0, 255, 0));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      std::uint32_t want = x == 2 && y == 3 ? 0x0000FF : x >= 4 && y < 2 ? 0x00FF00 : 0xFFFFFF;
      EXPECT_EQ(dib.Pixel32(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_BRUSH), brush);
}

TEST(TextUtils, SideColoursAndTheMaximiseCommand) {
  EXPECT_EQ(GetSideColor(0), GetSideColor(9));
  EXPECT_EQ(GetSideColor(0), 0xdfdfdfu);
  EXPECT_EQ(GetSideColor(3), 0x00ff00u);
  EXPECT_EQ(GetSideColor(4), 0x00ffffu);
  EXPECT_EQ(GetSideColor(11), GetSideColor(0));
  // Windows uses the low four bits of a system command itself, so 0xF030 to 0xF03F must all count
  // as maximise.
  for (unsigned low = 0; low < 16; ++low) EXPECT_EQ(IsMaximizeCommand(0xF030 + low), 1) << low;
  EXPECT_EQ(IsMaximizeCommand(0xF020), 0);
  EXPECT_EQ(IsMaximizeCommand(0xF040), 0);
}

TEST(TextUtils, TheFittingCutNeverSplitsADoubleByteCharacter) {
  struct Case {
    const char* text;
    int width;
    // Counted in bytes, not characters. "a漢b" needs 6 + 12 = 18 pixels for its first 3 bytes, so a
    // width of 17 leaves only 1.
    int fit;
  } cases[] = {
      {"漢字", 24, 4}, {"漢字", 23, 2}, {"漢字", 12, 2}, {"漢字", 11, 0},
      {"ab漢", 12, 2}, {"ab漢", 23, 2}, {"ab漢", 24, 4}, {"a漢b", 17, 1},
      {"a漢b", 18, 3}, {"", 100, 0},    {"abc", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFitWidth(c.text, c.width, 12), c.fit) << c.text << " " << c.width;
}

using ReadHugeTest = PictureTest;

TEST_F(ReadHugeTest, ReadsInPiecesAndAShortPieceGivesNothing) {
  std::string bytes(70000, '\0');
  // As 7 is odd, the pattern repeats only after 256 bytes, so a piece that is shifted by less
  // shows up.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  folder_.Write("big.bin", bytes);
  std::string back(70000, 'x');
  {
    FileObject file = OpenFileObject(InFolder("big.bin").c_str(), FILEMODE_GAME_READ);
    EXPECT_EQ(ReadHuge(file, back.data(), 70000), 70000u);
    EXPECT_EQ(back, bytes);
  }
  FileObject again = OpenFileObject(InFolder("big.bin").c_str(), FILEMODE_GAME_READ);
  EXPECT_EQ(ReadHuge(again, back.data(), 40000), 40000u);
  // A read that falls short answers 0, not the 30,000 bytes it could have had.
  EXPECT_EQ(ReadHuge(again, back.data(), 40000), 0u);  // 30,000 bytes are left
}

}  // namespace

namespace {

class ItemTextTest : public DesktopTest {};

TEST_F(ItemTextTest, ItemTextIsCentredDownTheItemsHeight) {
  HWND window = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 60});
  HWND item = MakeControl("STATIC", "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 50}, window, 7);
  // Pending paint messages are handled now, so that a later repaint does not cover the text.
  UpdateWindow(window);
  UpdateWindow(item);
  DrawItemText(window, 7, 12, "漢", DT_LEFT | DT_SINGLELINE);
  DrawItemText(item, 0, 12, "", DT_LEFT);  // an empty text draws nothing
  int top = 1000, bottom = -1;
  for (int y = 10; y < 50; ++y) {
    for (int x = 10; x < 90; ++x) {
      COLORREF c = platform::DesktopPixel(x, y);
      if (c == RGB(0, 0, 0)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // Left-aligned text of one 12-pixel character ends at 10 + 12 = 22.
        EXPECT_LT(x, 22);
      }
    }
  }
  // The item is 40 high: the 12-pixel line starts 14 below its top.
  EXPECT_GE(top, 10 + 14);
  EXPECT_LT(bottom, 10 + 14 + 12);
}

}  // namespace
