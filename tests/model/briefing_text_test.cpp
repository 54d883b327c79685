/*
 * Writes small briefing texts to a temporary folder, parses each into a BriefingTextRecord and
 * compares the fields that hold text with the expected ones by name. The record is filled with 'Z'
 * before a parse, so a field the parser leaves untouched shows up as unexpected text. The last
 * test drives TextLineReader directly with a four-byte buffer, where the splitting of long lines
 * can be followed by hand.
 */
#include "model/briefing_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"

namespace {

// The fields of a record that hold text, by name.
std::map<std::string, std::string> FilledFields(const BriefingTextRecord& r) {
  std::map<std::string, std::string> filled;
  auto add = [&](const std::string& name, const char* field) {
    // Empty fields are left out, so comparing the whole map also checks that the fields a case
    // does not name are empty.
    if (field[0]) filled[name] = field;
  };
  add("heading", r.heading);
  add("subheading", r.subheading);
  add("operationName", r.operationName);
  add("victoryConditions", r.victoryConditions);
  add("participants", r.participants);
  add("difficulty", r.difficulty);
  for (int p = 0; p < BRIEFING_PAGES; ++p) {
    add("body" + std::to_string(p), r.body[p]);
    add("operationText" + std::to_string(p), r.operationText[p]);
  }
  return filled;
}

TEST(BriefingText, SectionsAndPages) {
  std::string sevenPages;
  for (int p = 0; p < 7; ++p) sevenPages += "■本文\nP" + std::to_string(p) + "\n";
  const std::string twentyKanji = "難易度難易度難易度難易度難易度難易度難易";  // 40 bytes
  struct Case {
    const char* what;
    std::string text;
    std::map<std::string, std::string> fields;
  };
  // A section that starts again at page 0 appends and does not overwrite: body0 collects A and
  // then B. In the long-line case the marker follows 1023 characters of the same line and is plain
  // text. With two bytes a character, substr(0, 30) is the first 15 of the 20 characters.
  const Case cases[] = {
      {"no markers: all into the heading", "一行目\n二行目", {{"heading", "一行目\n二行目"}}},
      {"every section",
       "■見出し\nH\n■小見出し\nS\n■本文\nB\n■作戦名\nN\n■作戦本文\nT\n■勝利条件\nV\n■参戦国\nC\n■難易度\nD\n",
       {{"heading", "H\n"},
        {"subheading", "S\n"},
        {"body0", "B\n"},
        {"operationName", "N\n"},
        {"operationText0", "T\n"},
        {"victoryConditions", "V\n"},
        {"participants", "C\n"},
        {"difficulty", "D\n"}}},
      {"a body marker after a body marker turns the page",
       "■本文\nA\n■本文\nB\n■本文\nC\n",
       {{"body0", "A\n"}, {"body1", "B\n"}, {"body2", "C\n"}}},
      {"another marker between them starts again at page 0",
       "■本文\nA\n■作戦名\nN\n■本文\nB\n■作戦本文\nX\n■作戦本文\nY\n",
       {{"body0", "A\nB\n"}, {"operationName", "N\n"}, {"operationText0", "X\n"}, {"operationText1", "Y\n"}}},
      {"a seventh page is dropped",
       sevenPages,
       {{"body0", "P0\n"}, {"body1", "P1\n"}, {"body2", "P2\n"}, {"body3", "P3\n"}, {"body4", "P4\n"},
        {"body5", "P5\n"}}},
      {"the tail of a marker line is ignored", "■勝利条件 首都\n敵首都の占領\n", {{"victoryConditions", "敵首都の占領\n"}}},
      {"carriage return and line feed read as one line feed", "■難易度\r\n易しい\r\n\r\n",
       {{"difficulty", "易しい\n\n"}}},
      {"a lone carriage return stays", "a\rb\n", {{"heading", "a\rb\n"}}},
      {"a long line goes in pieces; a piece is never a marker, and the field is cut",
       std::string(1023, 'x') + "■本文 still the heading\n",
       {{"heading", std::string(255, 'x')}}},
      {"a field is cut before a double-byte character that does not fit",
       "■難易度\n" + twentyKanji + "\n■参戦国\n米国\n",
       {{"difficulty", twentyKanji.substr(0, 30)}, {"participants", "米国\n"}}},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.Write("b.txt", c.text);
    BriefingTextRecord record;
    std::memset(&record, 'Z', sizeof record);
    ASSERT_EQ(ParseBriefingText(&record, dir.File("b.txt").c_str()), 1) << c.what;
    EXPECT_EQ(FilledFields(record), c.fields) << c.what;
  }
}

TEST(BriefingText, AMissingFileOrNameGivesAnEmptyRecordAndZero) {
  BriefingTextRecord record;
  std::memset(&record, 'Z', sizeof record);
  EXPECT_EQ(ParseBriefingText(&record, nullptr), 0);
  EXPECT_TRUE(FilledFields(record).empty());
  // The first call has already emptied the record. Without a new fill, a parser that returned
  // early on a file it cannot open would go unnoticed.
  std::memset(&record, 'Z', sizeof record);
  EXPECT_EQ(ParseBriefingText(&record, "/nonexistent/b.txt"), 0);
  EXPECT_TRUE(FilledFields(record).empty());
  EXPECT_EQ(CanOpenTextFile("/nonexistent/b.txt"), 0);
}

TEST(TextLineReader, ReadsLinesInPiecesOfTheBufferSize) {
  TempFolder dir;
  dir.Write("t.txt", "abcdef\r\nxy");
  TextLineReader reader(dir.File("t.txt").c_str(), FILEMODE_READ);
  ASSERT_TRUE(reader.IsOpen());
  // Room for three characters and the terminator: "abcdef" comes as "abc" and "def", its line end
  // as a piece of its own, and "xy" ends with the file.
  char buffer[4];
  std::vector<std::string> pieces;
  while (reader.TextReaderReadLine(buffer, sizeof buffer)) pieces.push_back(buffer);
  EXPECT_EQ(pieces, (std::vector<std::string>{"abc", "def", "\n", "xy"}));
  // The count is of pieces handed out, not of lines in the text, and the final call that returned
  // 0 adds nothing.
  EXPECT_EQ(reader.lineCount(), 4u);
  reader.TextReaderClose();
  EXPECT_EQ(reader.lineCount(), 0u);
  EXPECT_EQ(reader.TextReaderReadLine(buffer, sizeof buffer), 0) << "no file";
  EXPECT_EQ(reader.TextReaderReadChar(), -1);
}

}  // namespace
