// A small reader of the data set's tab-separated tables: '#' starts a comment line, the first
// other line names the columns, every further line is one row.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TsvRow {
  int line = 0;
  std::map<std::string, std::string> cells;
};

struct TsvTable {
  std::string path;
  std::vector<std::string> columns;
  std::vector<TsvRow> rows;
};

// Reads a table; false with a message naming the file and line.
bool ReadTsv(const std::string& path, TsvTable& table, std::string& error);

// Cell accessors for one row; each fails with a message naming the file, line and column.
class TsvCursor {
 public:
  TsvCursor(const TsvTable& table, const TsvRow& row) : table_(table), row_(row) {}

  bool Text(const char* column, std::string& out);
  // A number: decimal or 0x hexadecimal, within [min, max].
  bool Number(const char* column, long min, long max, long& out);
  // A comma-separated list of exactly count numbers within [min, max].
  bool Numbers(const char* column, size_t count, long min, long max, std::vector<long>& out);
  // One of the given words; out is its position.
  bool Word(const char* column, const std::vector<std::string>& words, long& out);

  const std::string& error() const { return error_; }
  bool Fail(const std::string& column, const std::string& what);

 private:
  const TsvTable& table_;
  const TsvRow& row_;
  std::string error_;
};

// Parses one number (decimal or 0x hexadecimal); false when text is not a whole number.
bool ParseNumber(const std::string& text, long& out);
