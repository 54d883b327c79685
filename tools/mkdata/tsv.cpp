/*
 * Loads a tab-separated table into rows keyed by column name, then hands out a row's cells as
 * text, numbers or word positions. ReadTsv refuses a row whose cell count differs from the
 * header's, so a cursor finds a cell missing only when the header lacks its column. The typed
 * accessors fetch through Text and report through Fail, which puts the file, line and column
 * before the message.
 */
#include "tsv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  // getline yields nothing after a final tab, so the empty last cell is added here; otherwise a
  // row ending in an empty cell would come out one short of the header.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \r");
  return s.substr(b, e - b + 1);
}

}  // namespace

bool ParseNumber(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 would let strtol read 010 as octal 8; choosing between 16 and 10 here makes it 10.
  int base = (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 16 : 10;
  out = std::strtol(text.c_str(), &end, base);
  return end && *end == 0;
}

bool ReadTsv(const std::string& path, TsvTable& table, std::string& error) {
  table = TsvTable{};
  table.path = path;
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before comments and blank lines are skipped, so that messages give the line's place
    // in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Trim leaves tabs alone, so a line of tabs only still counts as a row of empty cells.
    if (Trim(line).empty() || line[0] == '#') continue;
    std::vector<std::string> cells = SplitTabs(line);
    for (std::string& c : cells) c = Trim(c);
    if (table.columns.empty()) {
      table.columns = cells;
      continue;
    }
    if (cells.size() != table.columns.size()) {
      error = path + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) + " cells, the header has " +
              std::to_string(table.columns.size());
      return false;
    }
    TsvRow row;
    row.line = number;
    for (size_t i = 0; i < cells.size(); ++i) row.cells[table.columns[i]] = cells[i];
    table.rows.push_back(std::move(row));
  }
  if (table.columns.empty()) {
    error = path + ": no header line";
    return false;
  }
  return true;
}

// Returns false so that an accessor can record the message and fail in one statement.
bool TsvCursor::Fail(const std::string& column, const std::string& what) {
  error_ = table_.path + ":" + std::to_string(row_.line) + ": column " + column + ": " + what;
  return false;
}

bool TsvCursor::Text(const char* column, std::string& out) {
  auto it = row_.cells.find(column);
  if (it == row_.cells.end()) return Fail(column, "missing from the header");
  out = it->second;
  return true;
}

bool TsvCursor::Number(const char* column, long min, long max, long& out) {
  std::string text;
  if (!Text(column, text)) return false;
  if (!ParseNumber(text, out)) return Fail(column, "'" + text + "' is not a number");
  // By now out holds the refused value; callers must not use it after a failure.
  if (out < min || out > max) {
    return Fail(column, text + " is outside " + std::to_string(min) + ".." + std::to_string(max));
  }
  return true;
}

bool TsvCursor::Numbers(const char* column, size_t count, long min, long max, std::vector<long>& out) {
  std::string text;
  if (!Text(column, text)) return false;
  out.clear();
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    long v;
    // Spaces around a number are allowed, but an empty piece, as in 1,,2, is refused.
    if (!ParseNumber(Trim(piece), v)) return Fail(column, "'" + piece + "' is not a number");
    if (v < min || v > max) {
      return Fail(column, piece + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    out.push_back(v);
  }
  if (out.size() != count) {
    return Fail(column, "needs " + std::to_string(count) + " numbers, has " + std::to_string(out.size()));
  }
  return true;
}

// The match is exact, case included: with the words low and high, the cell high gives 1.
bool TsvCursor::Word(const char* column, const std::vector<std::string>& words, long& out) {
  std::string text;
  if (!Text(column, text)) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == text) {
      out = static_cast<long>(i);
      return true;
    }
  }
  std::string list;
  for (const std::string& w : words) list += (list.empty() ? "" : ", ") + w;
  return Fail(column, "'" + text + "' is not one of " + list);
}
