/*
 * Compiles the readable map sources into the binary map files of the game. WriteScenarioFiles
 * loads the weapon catalogue, then for each source has a Compiler build an image and writes it
 * beside its briefing text. Compiler::Run sets the defaults of an empty map, splits the source
 * into sections and handles them with the terrain first, then sites, and parties last, since later
 * sections are checked against the cells filled earlier. Finish then checks what needs the whole
 * map and derives cargo, stock, counts and capitals. The first fault ends the work and is reported
 * with path and line.
 */
#include "scenario.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "briefing.h"
#include "catalogue.h"
#include "model/files.h"
#include "model/unit_types.h"
#include "tsv.h"
#include "win/text.h"

namespace {

// ---- Reading the source ----

struct SourceLine {
  // Counted from 1 over the whole file, blank and comment lines included, so that messages point
  // at the right place.
  int number;
  std::string text;  // without comment and surrounding blanks
};

struct SourceSection {
  std::string name;
  int arg = -1;  // the number of "[nation 2]"; -1 without one
  // The line of the header, used for faults that concern the section as a whole.
  int number = 0;
  std::vector<SourceLine> lines;
};

std::string Trim(const std::string& s) {
  // The carriage return counts as a blank because Read opens the file in binary mode, where line
  // ends of the CR LF kind keep it.
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The compiler of one source: its sections, the map under construction and the first fault.
class Compiler {
 public:
  // The weapon table is held by reference, so it must outlive the compiler.
  Compiler(const std::string& path, const std::vector<WeaponRecord>& weapons) : path_(path), weapons_(weapons) {}

  // Meant for one call per object: sections, counters and the marks for what has been seen pile up
  // in the members and are not reset.
  bool Run(std::vector<u8>& image);
  const std::string& error() const { return error_; }

 private:
  // Keeps the first message and drops later ones, and returns false so that callers can leave with
  // "return Fail(...)". The option loops in Sites and Parties also test error_ to learn whether a
  // message was already set.
  bool Fail(int line, const std::string& what) {
    if (error_.empty()) error_ = path_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  bool Read();
  bool Number(int line, const std::string& text, long min, long max, long& out);
  bool Cell(int line, const std::string& text, u16& x, u16& y);
  bool Name(int line, const std::string& utf8, char* field, std::size_t size);

  bool Scenario(const SourceSection& s);
  bool Texts(const SourceSection& s);
  bool Nation(const SourceSection& s);
  bool Terrain(const SourceSection& s);
  bool Roads(const SourceSection& s);
  bool Sites(const SourceSection& s);
  bool Parties(const SourceSection& s);
  bool Places(const SourceSection& s);
  bool Production(const SourceSection& s);
  bool Finish();

  // Cells lie row by row: 3,2 is index 2 * 64 + 3 = 131. There is no range check here, so
  // coordinates must have passed Cell or come from a bounded loop.
  MapCell& CellAt(u16 x, u16 y) { return cells_[y * MAP_SIZE + x]; }
  u16 SiteWeapon(u16 siteType, u16 offset) const;

  std::string path_;
  const std::vector<WeaponRecord>& weapons_;
  std::string error_;
  // In source order until Run sorts them. A name may occur several times, and sections that allow
  // no repeat check for it themselves.
  std::vector<SourceSection> sections_;

  GameStateRecord state_{};
  char texts_[MAP_TEXT_BLOCK_SIZE] = {};
  NationRecord nations_[NATION_COUNT] = {};
  std::vector<MapCell> cells_ = std::vector<MapCell>(MAP_CELLS);
  std::vector<SiteRecord> sites_ = std::vector<SiteRecord>(SITE_COUNT);
  std::vector<PartyRecord> parties_ = std::vector<PartyRecord>(PARTY_COUNT);
  std::vector<PlaceNameRecord> places_ = std::vector<PlaceNameRecord>(PLACE_NAME_COUNT);
  // Has no initial value of its own; Run fills it with 255 before any section is read.
  u8 production_[PRODUCTION_LIST_SIZE];

  // Both the number of sites placed and the index the next one gets. Sites raises it after a line
  // has passed its checks.
  int siteCount_ = 0;
  int placeCount_ = 0;
  bool terrainRead_ = false;
  bool profiles_[PRODUCTION_PROFILE_COUNT] = {};
  // Just guards against a second section for one nation. A nation without a section keeps the
  // defaults from Run.
  bool nationSeen_[NATION_COUNT] = {};
  int partyLine_[PARTY_COUNT] = {};  // the source line of each party, 0 for a free slot
};

bool Compiler::Read() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error_ = path_ + ": cannot be read";
    return false;
  }
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    // A '#' starts a comment wherever it stands, so neither a name nor a text can contain one.
    std::size_t hash = raw.find('#');
    std::string text = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (text.empty()) continue;
    if (text.front() == '[') {
      if (text.back() != ']') return Fail(number, "a section header is '[name]' or '[name N]'");
      // "[nation 2]" becomes "nation 2" without its brackets and then the words "nation" and "2".
      std::vector<std::string> words = Words(text.substr(1, text.size() - 2));
      SourceSection s;
      s.number = number;
      if (words.empty() || words.size() > 2) return Fail(number, "a section header is '[name]' or '[name N]'");
      s.name = words[0];
      long arg = -1;
      // The limits here are wide; Nation, Parties and Production test the number against their own
      // ranges. Without a second word arg stays -1, which those three reject.
      if (words.size() == 2 && !Number(number, words[1], 0, 99, arg)) return false;
      s.arg = static_cast<int>(arg);
      sections_.push_back(s);
      continue;
    }
    if (sections_.empty()) return Fail(number, "text before the first section");
    // Lines are stored without being looked at; what they mean is up to the section's method,
    // which runs after the sort.
    sections_.back().lines.push_back({number, text});
  }
  return true;
}

bool Compiler::Number(int line, const std::string& text, long min, long max, long& out) {
  if (!ParseNumber(text, out)) return Fail(line, "'" + text + "' is no number");
  // Both limits are allowed values. The number is left in out even when it is out of range, so
  // callers must go by the result.
  if (out < min || out > max) {
    return Fail(line, text + " is outside " + std::to_string(min) + ".." + std::to_string(max));
  }
  return true;
}

bool Compiler::Cell(int line, const std::string& text, u16& x, u16& y) {
  std::size_t comma = text.find(',');
  // Parsed into long first, so that a negative or large number is caught by the range test instead
  // of wrapping into a valid u16. x and y are left alone unless both parts pass.
  long vx, vy;
  if (comma == std::string::npos || !ParseNumber(Trim(text.substr(0, comma)), vx) ||
      !ParseNumber(Trim(text.substr(comma + 1)), vy)) {
    return Fail(line, "'" + text + "' is no cell x,y");
  }
  if (vx < 0 || vx >= MAP_SIZE || vy < 0 || vy >= MAP_SIZE) return Fail(line, "cell " + text + " is off the map");
  x = static_cast<u16>(vx);
  y = static_cast<u16>(vy);
  return true;
}

bool Compiler::Name(int line, const std::string& utf8, char* field, std::size_t size) {
  std::string sjis;
  if (!platform::Utf8ToSjis(utf8, sjis)) return Fail(line, "'" + utf8 + "' has no Shift-JIS form");
  // The length is counted in Shift-JIS bytes, where a full-width character takes two, so ten of
  // them fill a field of 20. A name that fills the field exactly has no zero at its end, and
  // readers must stop at the field's size.
  if (sjis.size() > size) return Fail(line, "'" + utf8 + "' is longer than " + std::to_string(size) + " bytes");
  std::memset(field, 0, size);
  std::memcpy(field, sjis.data(), sjis.size());
  return true;
}

// "key = value" lines.
std::map<std::string, SourceLine> KeyValues(const SourceSection& s, std::string& bad, int& badLine) {
  // The map sorts by key, so callers handle the settings in alphabetical order and not in that of
  // the source; no setting may depend on another having been read.
  std::map<std::string, SourceLine> values;
  for (const SourceLine& l : s.lines) {
    std::size_t eq = l.text.find('=');
    // A line without '=' and a repeated key both end the reading. The caller must test bad and not
    // the map, since a section without lines also gives an empty map. Read drops empty lines, so
    // bad is never empty after a fault.
    if (eq == std::string::npos || values.count(Trim(l.text.substr(0, eq)))) {
      bad = l.text;
      badLine = l.number;
      return {};
    }
    // Split at the first '=', so the value may contain more of them.
    values[Trim(l.text.substr(0, eq))] = {l.number, Trim(l.text.substr(eq + 1))};
  }
  return values;
}

// Splits "a, b, c" or "a | b" into its trimmed pieces.
std::vector<std::string> List(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::istringstream in(text);
  for (std::string piece; std::getline(in, piece, separator);) {
    // Empty pieces are dropped: "a,,b" gives two pieces, and an empty text gives none.
    if (!Trim(piece).empty()) pieces.push_back(Trim(piece));
  }
  return pieces;
}

// ---- The terrain legend ----

struct LegendEntry {
  char c;
  u16 kind;
};
// The second number is stored as the cell's terrain and later indexes the game's terrain table.
// The kinds from 27 on are sites, in the order of kSiteWords.
constexpr LegendEntry kLegend[] = {
    {'x', 0},  {'.', 1},  {':', 2},  {'w', 3},  {'o', 4},  {'s', 5},  {'-', 6},  {'r', 7},  {'R', 8},
    {'~', 9},  {'f', 10}, {'F', 11}, {'h', 12}, {'m', 13}, {'M', 14}, {'d', 15}, {'D', 16}, {'u', 17},
    {'+', 18}, {'1', 19}, {'2', 20}, {'3', 21}, {'4', 22}, {'5', 23}, {'6', 24}, {'7', 25}, {'8', 26},
    {'C', 27}, {'L', 28}, {'T', 29}, {'t', 30}, {'P', 31}, {'A', 32}, {'K', 33}, {'O', 34}, {'N', 35},
    {'W', 36}, {'B', 37}, {'b', 38}, {'U', 39}, {'X', 40}, {'Y', 41}, {'H', 42},
};
// Stops the build when the number of terrains changes without the legend following.
static_assert(std::size(kLegend) == TERRAIN_COUNT);

// The position gives the site type, counted from SITE_TYPE_FIRST: "port" at position 4 is type 31,
// which the legend writes as 'P'. Reordering the words would change the types stored in the maps.
const std::vector<std::string> kSiteWords = {"capital",     "large_city",   "medium_city", "small_city",
                                             "port",        "airport",      "factory",     "oil_field",
                                             "nuclear_plant", "dam",        "missile_base", "missile_base2",
                                             "tunnel",      "fortress",     "urban_area",  "bridge"};

// Roads refuses these kinds and the river kinds below. A bridge is a site kind of its own, so a
// road may pass over it.
bool IsWater(u16 kind) { return kind == 4 || kind == 5 || kind == 6 || kind == 9; }
bool IsRiver(u16 kind) { return kind == 7 || kind == 8; }
bool IsSiteKind(u16 kind) { return kind >= SITE_TYPE_FIRST && kind <= SITE_TYPE_LAST; }

// ---- Hex geometry of the offset rows (odd rows shifted half a cell right) ----

struct Cube {
  // In these coordinates x + y + z is 0 and a step to a neighbour changes two of them by one,
  // which makes distances and straight lines simple sums.
  double x, y, z;
};

Cube ToCube(int col, int row) {
  // Takes out the half-cell shift that adds up over the rows. Column 3 in row 5 gives x = 3 - 2 =
  // 1, z = 5 and y = -6.
  double x = col - (row - (row & 1)) / 2;
  return {x, -x - row, static_cast<double>(row)};
}

void FromCube(Cube c, int& col, int& row) {
  double rx = std::round(c.x), ry = std::round(c.y), rz = std::round(c.z);
  double dx = std::fabs(rx - c.x), dy = std::fabs(ry - c.y), dz = std::fabs(rz - c.z);
  // Rounding the three values one by one can break the zero sum, so the one with the largest
  // rounding error is worked out anew from the other two. If that is y, nothing needs doing,
  // because y plays no part in the column and row.
  if (dx > dy && dx > dz) {
    rx = -ry - rz;
  } else if (dy <= dz) {
    rz = -rx - ry;
  }
  row = static_cast<int>(rz);
  // Reverses ToCube and needs the finished row, since the shift depends on it.
  col = static_cast<int>(rx) + (row - (row & 1)) / 2;
}

// The cells of the straight hex line from a to b, both included.
std::vector<std::pair<int, int>> HexLine(int ax, int ay, int bx, int by) {
  Cube a = ToCube(ax, ay), b = ToCube(bx, by);
  // The largest of the three differences is the number of steps between the cells, so sampling at
  // n + 1 even points gives one cell per step. From 0,0 to 1,2 that is n = 2 and the cells 0,0,
  // 0,1 and 1,2.
  int n = static_cast<int>(std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)}));
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i <= n; ++i) {
    // When both ends are the same cell n is 0; the test avoids dividing by it and the line is that
    // single cell.
    double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
    // A small nudge keeps points on an edge from rounding both ways.
    Cube c{a.x + (b.x - a.x) * t + 1e-6, a.y + (b.y - a.y) * t + 2e-6, a.z + (b.z - a.z) * t - 3e-6};
    int col, row;
    FromCube(c, col, row);
    cells.emplace_back(col, row);
  }
  return cells;
}

// The road bit of the edge from (x, y) towards its neighbour (nx, ny); 0 when they are no
// neighbours.
u16 RoadBitTowards(int x, int y, int nx, int ny) {
  // Odd rows sit half a cell to the right, so their diagonal neighbours are one column further
  // right than those of even rows. The north-east neighbour of 4,2 is 4,1, but that of 4,3 is 5,2.
  int odd = y & 1;
  if (ny == y) return nx == x + 1 ? ROAD_E : nx == x - 1 ? ROAD_W : 0;
  if (ny == y - 1) return nx == x - 1 + odd ? ROAD_NW : nx == x + odd ? ROAD_NE : 0;
  if (ny == y + 1) return nx == x - 1 + odd ? ROAD_SW : nx == x + odd ? ROAD_SE : 0;
  return 0;
}

// The carrier-kind bit that a carrier of this category gives (WeaponRecord +46); 0 for none.
u16 CarrierKindOf(u16 category) {
  // Finish tests this bit against the passenger's carrierKinds. Related categories share a bit, as
  // 12 and 13 do with 0x40, and a category that gives 0 can carry no one.
  switch (category) {
    case 42: return 0x1;
    case 46: return 0x2;
    case 9: return 0x4;
    case 44: return 0x8;
    case 43: return 0x10;
    case 12:
    case 13: return 0x40;
    case 18:
    case 19: return 0x80;
    case 45: return 0x100;
    case 51: return 0x200;
    case 52: return 0x400;
    case 49: return 0x800;
    default: return 0;
  }
}

// Whether a site of these production kinds takes a unit of this movement type.
bool SiteTakes(u16 kinds, u16 moveType) {
  // The two air types are matched by name before the range test for ground units. Whatever is left
  // after both falls to bit 0x4.
  if (moveType == MOVETYPE_HIGH_AIR) return kinds & 0x1;
  if (moveType == MOVETYPE_LOW_AIR) return kinds & 0x8;
  if (moveType <= MOVETYPE_INFANTRY) return kinds & 0x2;
  return kinds & 0x4;
}

// ---- Sections ----

bool Compiler::Scenario(const SourceSection& s) {
  std::string bad;
  int badLine = 0;
  auto values = KeyValues(s, bad, badLine);
  if (!bad.empty()) return Fail(badLine, "'" + bad + "' is no new 'key = value'");
  // Keys that are not given leave the defaults from Run in place, except for the two that are
  // required at the end.
  for (const auto& [key, v] : values) {
    long n;
    if (key == "name") {
      if (!Name(v.number, v.text, state_.scenarioName, sizeof state_.scenarioName)) return false;
    } else if (key == "number") {
      if (!Number(v.number, v.text, 0, 19, n)) return false;
      state_.scenarioNumber = static_cast<u16>(n);
    } else if (key == "turn_limit") {
      if (!Number(v.number, v.text, 1, MAX_TURN_LIMIT, n)) return false;
      state_.turnLimit = static_cast<u16>(n);
    } else if (key == "fog") {
      if (!Number(v.number, v.text, 0, 1, n)) return false;
      state_.fog = static_cast<u16>(n);
    } else if (key == "production_phase") {
      if (!Number(v.number, v.text, 0, 1, n)) return false;
      state_.productionPhase = static_cast<u16>(n);
    } else if (key == "civil_cell") {
      u16 x, y;
      if (!Cell(v.number, v.text, x, y)) return false;
      state_.cellX = x;
      state_.cellY = y;
    } else if (key == "operation_area") {
      std::vector<std::string> parts = List(v.text, ',');
      if (parts.size() != 4) return Fail(v.number, "the operation area is x, y, width, height");
      long a[4];
      for (int i = 0; i < 4; ++i) {
        if (!Number(v.number, parts[i], 0, MAP_SIZE - 1, a[i])) return false;
      }
      // x plus width may reach 63 at most: 10 and 53 pass, 10 and 54 do not. The four values are
      // stored after the whole area has passed.
      if (a[0] + a[2] >= MAP_SIZE || a[1] + a[3] >= MAP_SIZE) return Fail(v.number, "the operation area leaves the map");
      for (int i = 0; i < 4; ++i) state_.operationArea[i] = static_cast<u16>(a[i]);
    } else {
      return Fail(v.number, "unknown key '" + key + "'");
    }
  }
  // Tested after the loop, so a fault in a given key is reported before a missing one.
  if (!values.count("name") || !values.count("turn_limit")) return Fail(s.number, "a scenario needs a name and a turn_limit");
  return true;
}

bool Compiler::Texts(const SourceSection& s) {
  std::string bad;
  int badLine = 0;
  auto values = KeyValues(s, bad, badLine);
  if (!bad.empty()) return Fail(badLine, "'" + bad + "' is no new 'N = text'");
  for (const auto& [key, v] : values) {
    long i;
    // Here the key itself is the number of the text, and it picks the slot of MAP_TEXT_SIZE bytes
    // in the block.
    if (!Number(v.number, key, 0, MAP_TEXT_COUNT - 1, i)) return false;
    if (!Name(v.number, v.text, texts_ + i * MAP_TEXT_SIZE, MAP_TEXT_SIZE)) return false;
  }
  return true;
}

bool Compiler::Nation(const SourceSection& s) {
  // A header without a number arrives as -1 and is refused here as well.
  if (s.arg < 1 || s.arg > NATION_COUNT) return Fail(s.number, "nations are numbered 1..9");
  if (nationSeen_[s.arg - 1]) return Fail(s.number, "nation " + std::to_string(s.arg) + " is given twice");
  nationSeen_[s.arg - 1] = true;
  NationRecord& n = nations_[s.arg - 1];
  std::string bad;
  int badLine = 0;
  auto values = KeyValues(s, bad, badLine);
  if (!bad.empty()) return Fail(badLine, "'" + bad + "' is no new 'key = value'");
  // Nation numbers start at 1 but bits and records at 0, so nation 3 has bit 0x4 and record 2.
  const u16 ownBit = static_cast<u16>(1u << (s.arg - 1));
  for (const auto& [key, v] : values) {
    long x;
    if (key == "name") {
      if (!Name(v.number, v.text, n.name, sizeof n.name)) return false;
    } else if (key == "controller") {
      static const std::vector<std::string> kControllers = {"none", "not_at_war", "human", "computer", "second_human"};
      auto it = std::find(kControllers.begin(), kControllers.end(), v.text);
      if (it == kControllers.end()) return Fail(v.number, "controller is none, not_at_war, human, computer or second_human");
      // The position in the list is the stored value. Finish relies on the order, because it takes
      // values from NATION_CTRL_HUMAN upwards as nations in play.
      n.controller = static_cast<u16>(it - kControllers.begin());
    } else if (key == "country") {
      if (!Number(v.number, v.text, 0, COUNTRY_COUNT - 1, x)) return false;
      n.country = static_cast<u16>(x);
    } else if (key == "funds") {
      if (!Number(v.number, v.text, 0, MAX_WAR_FUNDS, x)) return false;
      n.funds = static_cast<u32>(x);
    } else if (key == "market_rate") {
      if (!Number(v.number, v.text, 70, 200, x)) return false;
      n.marketRate = static_cast<u16>(x);
    } else if (key == "alliance") {
      // The list replaces the default mask instead of adding to it, so the nation must name
      // itself. For nation 1, "1, 3" gives 0x1 | 0x4 = 0x5, while "3" alone is refused.
      u16 mask = 0;
      for (const std::string& member : List(v.text, ',')) {
        if (!Number(v.number, member, 1, NATION_COUNT, x)) return false;
        mask = static_cast<u16>(mask | 1u << (x - 1));
      }
      if (!(mask & ownBit)) return Fail(v.number, "the alliance mask lacks the nation's own bit");
      n.alliance = mask;
    } else if (key == "victory") {
      static const std::vector<std::string> kWords = {"capitals", "sites", "parties", "transport"};
      // Each word sets the bit of its position: "capitals, parties" gives 1 | 4 = 5. An empty list
      // is accepted and gives 0.
      u16 bits = 0;
      for (const std::string& word : List(v.text, ',')) {
        auto it = std::find(kWords.begin(), kWords.end(), word);
        if (it == kWords.end()) return Fail(v.number, "victory conditions are capitals, sites, parties, transport");
        bits = static_cast<u16>(bits | 1u << (it - kWords.begin()));
      }
      n.victory = bits;
    } else if (key == "defeat") {
      if (v.text != "protect" && v.text != "none") return Fail(v.number, "defeat is protect or none");
      n.defeat = v.text == "protect";
    } else if (key == "transport_percent") {
      if (!Number(v.number, v.text, 0, 100, x)) return false;
      n.transportPercent = static_cast<u16>(x);
    } else {
      return Fail(v.number, "unknown key '" + key + "'");
    }
  }
  return true;
}

bool Compiler::Terrain(const SourceSection& s) {
  if (terrainRead_) return Fail(s.number, "the terrain is given twice");
  terrainRead_ = true;
  // Read has already dropped blank and comment lines, so these may stand between the rows without
  // shifting the map.
  if (s.lines.size() != MAP_SIZE) return Fail(s.number, "the terrain has 64 rows of 64 cells");
  for (int y = 0; y < MAP_SIZE; ++y) {
    const SourceLine& l = s.lines[y];
    if (l.text.size() != MAP_SIZE) return Fail(l.number, "a terrain row has 64 cells");
    for (int x = 0; x < MAP_SIZE; ++x) {
      // A linear search is enough for 4096 cells and a legend this short. The position in the text
      // is x and the number of the row is y.
      auto it = std::find_if(std::begin(kLegend), std::end(kLegend), [&](const LegendEntry& e) { return e.c == l.text[x]; });
      if (it == std::end(kLegend)) return Fail(l.number, std::string("'") + l.text[x] + "' is no terrain of the legend");
      CellAt(static_cast<u16>(x), static_cast<u16>(y)).terrain = it->kind;
    }
  }
  return true;
}

bool Compiler::Roads(const SourceSection& s) {
  for (const SourceLine& l : s.lines) {
    // Words splits at blanks, so a point must be written as x,y without a space inside.
    std::vector<std::string> points = Words(l.text);
    if (points.size() < 2) return Fail(l.number, "a road runs through two or more cells");
    std::vector<std::pair<int, int>> path;
    for (std::size_t i = 0; i < points.size(); ++i) {
      u16 x, y;
      if (!Cell(l.number, points[i], x, y)) return false;
      if (i == 0) {
        path.emplace_back(x, y);
        continue;
      }
      // The leg starts at the last cell already on the path, so its first cell is skipped below. A
      // point named twice in a row gives a leg of one cell and adds nothing.
      std::vector<std::pair<int, int>> leg = HexLine(path.back().first, path.back().second, x, y);
      path.insert(path.end(), leg.begin() + 1, leg.end());
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
      auto [x, y] = path[i];
      u16 kind = CellAt(static_cast<u16>(x), static_cast<u16>(y)).terrain;
      // Tests the cells between the named points too, not just the points. Kind 0, the value of a
      // cell before the terrain is read, is refused as well.
      if (IsWater(kind) || IsRiver(kind) || kind == 0) {
        return Fail(l.number, "the road crosses water or a river without a bridge at " + std::to_string(x) + "," +
                                  std::to_string(y));
      }
      if (i == 0) continue;
      auto [px, py] = path[i - 1];
      // An edge is stored in both of its cells, each with the direction seen from its own side.
      // The bits are added with |=, so roads that meet or cross keep each other's edges.
      CellAt(static_cast<u16>(px), static_cast<u16>(py)).roads |= RoadBitTowards(px, py, x, y);
      CellAt(static_cast<u16>(x), static_cast<u16>(y)).roads |= RoadBitTowards(x, y, px, py);
    }
  }
  return true;
}

u16 Compiler::SiteWeapon(u16 siteType, u16 offset) const {
  for (int i = 0; i < WEAPON_COUNT; ++i) {
    const WeaponRecord& w = weapons_[i];
    // The first match in catalogue order wins. A missile base takes the first weapon of category
    // 53 with ammunition in slot 0 of mode 0, and a fortress the first with cargo room, so the
    // order of the catalogue matters.
    if (w.category != 53) continue;
    // The offset counts on from the match: found at 40, "missile=2" gives 42. The sum may leave
    // the table or the category, which Sites checks before using it.
    if (siteType == SITETYPE_MISSILE_BASE && w.modes[0].maxAmmo[0] != 0) return static_cast<u16>(i + offset);
    if (siteType == SITETYPE_FORTRESS && w.cargoCapacity != 0) return static_cast<u16>(i);
  }
  return NO_INDEX;
}

bool Compiler::Sites(const SourceSection& s) {
  for (const SourceLine& l : s.lines) {
    std::vector<std::string> words = Words(l.text);
    if (words.size() < 3) return Fail(l.number, "a site is '<type> x,y <owner|none> [options]'");
    auto type = std::find(kSiteWords.begin(), kSiteWords.end(), words[0]);
    if (type == kSiteWords.end()) return Fail(l.number, "'" + words[0] + "' is no site type");
    if (siteCount_ == SITE_COUNT) return Fail(l.number, "more than 1000 sites");
    SiteRecord& site = sites_[siteCount_];
    site.type = static_cast<u16>(SITE_TYPE_FIRST + (type - kSiteWords.begin()));
    u16 x, y;
    if (!Cell(l.number, words[1], x, y)) return false;
    site.x = x;
    site.y = y;
    MapCell& cell = CellAt(x, y);
    // The terrain must already show this site's letter. Finish makes the opposite check, that a
    // site letter has an entry here.
    if (cell.terrain != site.type) return Fail(l.number, "the terrain at " + words[1] + " is not a " + words[0]);
    if (cell.site != NO_INDEX) return Fail(l.number, "a second site at " + words[1]);
    long owner = NO_NATION;
    if (words[2] != "none" && !Number(l.number, words[2], 1, NATION_COUNT, owner)) return false;
    // The values of the type go in first and the options may then override them, so this block has
    // to stay ahead of the option loop.
    const SiteTypeRecord& row = *GetSiteTypeRow(site.type);
    site.owner = static_cast<u16>(owner);
    for (int i = 0; i < LAYER_COUNT; ++i) site.params[i] = row.params[i];
    site.flags = row.flags;
    site.capacity = row.capacity;
    site.kinds = row.kinds;
    site.income = row.income;
    site.durability = row.durability;
    site.capturePoints = row.capture;
    for (std::size_t i = 3; i < words.size(); ++i) {
      // Without '=' eq is npos, and substr then returns the whole word as the key.
      std::size_t eq = words[i].find('=');
      std::string key = words[i].substr(0, eq), value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
      long v;
      if (key == "victory" && eq == std::string::npos) {
        site.victoryMark = 1;
      } else if (key == "durability" && Number(l.number, value, 1, row.durability, v)) {
        site.durability = static_cast<u16>(v);
      } else if (key == "capture" && Number(l.number, value, 0, row.capture, v)) {
        site.capturePoints = static_cast<u16>(v);
      } else if (key == "income" && Number(l.number, value, 0, 9999, v)) {
        site.income = static_cast<u16>(v);
      } else if (key == "missile" && site.type == SITETYPE_MISSILE_BASE && Number(l.number, value, 0, 9, v)) {
        site.missileOffset = static_cast<u16>(v);
      } else {
        // With "durability=0" Number has already reported the range, so that message is kept. If
        // none is set, the word itself is unknown here, as "missile" is on a factory.
        return error_.empty() ? Fail(l.number, "'" + words[i] + "' is no option of a " + words[0]) : false;
      }
    }
    // Missile bases and fortresses start with the stock of their weapon.
    if (site.type == SITETYPE_MISSILE_BASE || site.type == SITETYPE_FORTRESS) {
      // Comes after the options because "missile=" decides which weapon is looked up.
      u16 weapon = SiteWeapon(site.type, site.missileOffset);
      // Catches a failed search, which returns NO_INDEX, and an offset that runs past the table or
      // into another category. The index is tested first, so the table is not read outside its
      // range.
      if (weapon >= WEAPON_COUNT || weapons_[weapon].category != 53) {
        return Fail(l.number, "the catalogue has no weapon for this site");
      }
      const WeaponRecord& w = weapons_[weapon];
      for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) {
        site.stockAmmo[i] = static_cast<u8>(w.modes[w.initialMode].maxAmmo[i]);
      }
      site.launchInterval = w.launchInterval;
    }
    // Links the cell back to the site. Later sites are tested for a shared cell through it, and
    // Finish finds the site of a stowed party the same way.
    cell.site = static_cast<u16>(siteCount_);
    cell.owner = site.owner;
    ++siteCount_;
  }
  return true;
}

bool Compiler::Parties(const SourceSection& s) {
  if (s.arg < 1 || s.arg > NATION_COUNT) return Fail(s.number, "parties belong to a nation 1..9");
  for (const SourceLine& l : s.lines) {
    std::vector<std::string> words = Words(l.text);
    if (words.size() < 3) return Fail(l.number, "a party is '<slot> <unit type> x,y [options]'");
    long slot, unit;
    if (!ParseNumber(words[0], slot) || slot < 0 || slot >= PARTIES_PER_NATION) {
      return Fail(l.number, "slot " + words[0] + " is outside the nation's slots 0..199");
    }
    if (!Number(l.number, words[1], 0, WEAPON_COUNT - 1, unit)) return false;
    const WeaponRecord& w = weapons_[unit];
    if (w.category == CATEGORY_NONE) return Fail(l.number, "unit type " + words[1] + " is not in the catalogue");
    if (w.category == 53 || w.category == 31) return Fail(l.number, "site weapons and guided missiles are not placed");
    // Parties lie in one table, 200 slots to a nation: slot 5 of nation 2 is index 205.
    u16 index = static_cast<u16>((s.arg - 1) * PARTIES_PER_NATION + slot);
    if (partyLine_[index]) return Fail(l.number, "slot " + words[0] + " is taken");
    // The line number doubles as the mark that the slot is in use, which works because lines start
    // at 1.
    partyLine_[index] = l.number;
    PartyRecord& p = parties_[index];
    // The catalogue's name is the default and a "name=" option may replace it.
    std::memcpy(p.name, w.name, sizeof p.name);
    p.weapon = static_cast<u16>(unit);
    p.strength = FULL_STRENGTH;
    u16 x, y;
    if (!Cell(l.number, words[2], x, y)) return false;
    p.x = x;
    p.y = y;
    // Start values from the catalogue, set before the options so that these can override them.
    p.mode = w.initialMode;
    p.readiness = MAX_READINESS;
    p.weaponWord = w.partyWord;
    for (int i = 0; i < CARGO_COUNT; ++i) p.cargo[i] = NO_INDEX;
    p.carrier = NO_INDEX;
    p.targetX = NO_INDEX;
    p.targetY = NO_INDEX;
    for (std::size_t i = 3; i < words.size(); ++i) {
      std::size_t eq = words[i].find('=');
      std::string key = words[i].substr(0, eq), value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
      long v;
      bool flag = eq == std::string::npos;
      if (key == "stowed" && flag) {
        p.status |= PARTYST_STOWED;
      } else if (key == "aboard" && !flag && Number(l.number, value, 0, PARTIES_PER_NATION - 1, v)) {
        p.status |= PARTYST_ABOARD;
        // The carrier is a slot of the same nation and may stand further down in the source, so
        // its existence and room are left to Finish.
        p.carrier = static_cast<u16>((s.arg - 1) * PARTIES_PER_NATION + v);
      } else if (key == "name" && !flag) {
        // Since the line was split at blanks, a name given here cannot contain one.
        if (!Name(l.number, value, p.name, sizeof p.name)) return false;
      } else if (key == "strength" && Number(l.number, value, 1, FULL_STRENGTH, v)) {
        p.strength = static_cast<u16>(v);
      } else if (key == "exp" && Number(l.number, value, 0, MAX_EXPERIENCE, v)) {
        p.experience = static_cast<u16>(v);
      } else if (key == "mode" && Number(l.number, value, 0, ARMAMENT_MODE_COUNT - 1, v)) {
        p.mode = static_cast<u16>(v);
      } else if (key == "target" && flag) {
        p.victoryMark = 1;
      } else if (key == "protect" && flag) {
        p.protectMark = 1;
      } else if (key == "transport" && !flag && Cell(l.number, value, x, y)) {
        p.transportMark = 1;
        p.targetX = x;
        p.targetY = y;
      } else {
        return error_.empty() ? Fail(l.number, "'" + words[i] + "' is no option of a party") : false;
      }
    }
    // Read after the options, as "mode=" may have changed the mode and with it ammunition and
    // fuel. A mode without movement and fuel passes when the unit type has a transform.
    const ArmamentMode& m = w.modes[p.mode];
    if (m.movement == 0 && m.maxFuel == 0 && w.transform == NO_INDEX) {
      return Fail(l.number, "armament mode " + std::to_string(p.mode) + " of unit type " + words[1] + " is empty");
    }
    for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) p.ammo[i] = m.maxAmmo[i];
    p.fuel = m.maxFuel;
  }
  return true;
}

bool Compiler::Places(const SourceSection& s) {
  for (const SourceLine& l : s.lines) {
    // The first blank ends the cell; what follows is the name, which may contain blanks itself.
    std::size_t space = l.text.find_first_of(" \t");
    if (space == std::string::npos) return Fail(l.number, "a place is 'x,y name'");
    if (placeCount_ == PLACE_NAME_COUNT) return Fail(l.number, "more than 200 place names");
    PlaceNameRecord& p = places_[placeCount_++];
    u16 x, y;
    if (!Cell(l.number, l.text.substr(0, space), x, y) || !Name(l.number, Trim(l.text.substr(space)), p.name, sizeof p.name)) {
      return false;
    }
    p.x = x;
    p.y = y;
  }
  return true;
}

bool Compiler::Production(const SourceSection& s) {
  if (s.arg < 0 || s.arg >= PRODUCTION_PROFILE_COUNT) return Fail(s.number, "production profiles are numbered 0..4");
  if (profiles_[s.arg]) return Fail(s.number, "production profile " + std::to_string(s.arg) + " is given twice");
  profiles_[s.arg] = true;
  // Profiles lie one after the other, each with 80 entries of 3 bytes, one byte for each
  // alternative.
  u8* entry = production_ + s.arg * PRODUCTION_PROFILE_SIZE;
  int count = 0;
  for (const SourceLine& l : s.lines) {
    for (const std::string& word : Words(l.text)) {
      // Tested before writing, so an entry too many cannot run into the next profile.
      if (count == static_cast<int>(PRODUCTION_PROFILE_SIZE / 3)) return Fail(l.number, "a profile holds 80 entries");
      std::vector<std::string> alternatives = List(word, '/');
      if (alternatives.empty() || alternatives.size() > 3) return Fail(l.number, "an entry is 1 to 3 categories joined by '/'");
      for (std::size_t i = 0; i < alternatives.size(); ++i) {
        long category;
        if (!Number(l.number, alternatives[i], 0, CATEGORY_COUNT - 1, category)) return false;
        // Bytes that are not set keep the 255 from Run. "12/13" as the third entry writes 12 and
        // 13 to bytes 6 and 7 and leaves byte 8 at 255.
        entry[3 * count + i] = static_cast<u8>(category);
      }
      ++count;
    }
  }
  return true;
}

// Cross-checks of the whole map, then the derived fields.
bool Compiler::Finish() {
  if (!terrainRead_) return Fail(1, "no [terrain]");
  for (int p = 0; p < PRODUCTION_PROFILE_COUNT; ++p) {
    if (!profiles_[p]) return Fail(1, "production profile " + std::to_string(p) + " is missing");
  }
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      const MapCell& c = CellAt(x, y);
      if (IsSiteKind(c.terrain) && c.site == NO_INDEX) {
        return Fail(1, "the site terrain at " + std::to_string(x) + "," + std::to_string(y) + " has no entry in [sites]");
      }
    }
  }

  // Carriers, stowing and cells.
  for (u16 i = 0; i < PARTY_COUNT; ++i) {
    if (!partyLine_[i]) continue;
    PartyRecord& p = parties_[i];
    const WeaponRecord& w = weapons_[p.weapon];
    int line = partyLine_[i];
    MapCell& cell = CellAt(p.x, p.y);
    // A party aboard is entered in its carrier and not in the cell, so it does not count as a
    // second party there. This is tested before stowing, so a party marked both ways is treated as
    // aboard.
    if (p.status & PARTYST_ABOARD) {
      if (!partyLine_[p.carrier]) return Fail(line, "its carrier slot holds no party");
      PartyRecord& carrier = parties_[p.carrier];
      const WeaponRecord& cw = weapons_[carrier.weapon];
      // Loading goes one level deep. The test works in any slot order, because Parties has set the
      // status of every party before this loop.
      if (carrier.status & PARTYST_ABOARD) return Fail(line, "its carrier is aboard a carrier itself");
      if (carrier.x != p.x || carrier.y != p.y) return Fail(line, "it is not on its carrier's cell");
      if (!(w.carrierKinds & CarrierKindOf(cw.category))) return Fail(line, "its carrier cannot take this unit type");
      if (carrier.cargoCount >= cw.cargoCapacity) return Fail(line, "its carrier is full");
      // cargoCount is both the number loaded and the next free place, and the test above keeps it
      // below the carrier's capacity.
      carrier.cargo[carrier.cargoCount++] = i;
      carrier.status |= PARTYST_CARRYING;
      continue;
    }
    if (p.status & PARTYST_STOWED) {
      if (cell.site == NO_INDEX) return Fail(line, "it is stowed where there is no site");
      SiteRecord& site = sites_[cell.site];
      if (!SiteTakes(site.kinds, w.moveType)) return Fail(line, "the site does not take this unit type");
      // Stock is filled from the front, so the first NO_INDEX is the next free place. Reaching the
      // capacity without finding one means that the site is full.
      int used = 0;
      while (used < site.capacity && site.stock[used] != NO_INDEX) ++used;
      if (used == site.capacity) return Fail(line, "the site is full");
      site.stock[used] = i;
      if (site.flags & 0x2) p.status |= PARTYST_HANGAR;
      continue;
    }
    const TerrainRecord& t = GetFixedTerrainTable()[cell.terrain];
    // NO_INDEX as a cost marks terrain that this kind of movement cannot enter. Just parties
    // standing in the open are tested; those aboard or stowed have left the loop before.
    if (cell.terrain == TERRAIN_NO_ENTRY || t.cost[w.moveType] == NO_INDEX) {
      return Fail(line, "the unit type cannot stand on the terrain of its cell");
    }
    if (cell.party != NO_INDEX) return Fail(line, "a second party on the cell");
    cell.party = i;
  }

  // Site counts, capitals, and the nations in play.
  for (int i = 0; i < siteCount_; ++i) {
    const SiteRecord& site = sites_[i];
    // Sites without an owner enter neither the nation's counts nor the totals.
    if (site.owner < 1 || site.owner > NATION_COUNT) continue;
    NationRecord& n = nations_[site.owner - 1];
    ++n.siteCounts[site.type - SITE_TYPE_FIRST];
    ++state_.siteCounts[site.type - SITE_TYPE_FIRST];
    // The first capital in source order becomes the nation's capital; later ones are counted but
    // do not replace it.
    if (site.type == SITETYPE_CAPITAL && n.capitalX == NO_CELL) {
      n.capitalX = site.x;
      n.capitalY = site.y;
    }
  }
  for (u16 nation = 1; nation <= NATION_COUNT; ++nation) {
    NationRecord& n = nations_[nation - 1];
    if (n.capitalX != NO_CELL) continue;
    for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
      const PartyRecord& p = parties_[(nation - 1) * PARTIES_PER_NATION + slot];
      // Without a capital city the first party of category 49, by slot, serves in its place.
      if (partyLine_[(nation - 1) * PARTIES_PER_NATION + slot] && weapons_[p.weapon].category == 49) {
        n.capitalX = p.x;
        n.capitalY = p.y;
        break;
      }
    }
    // Human, computer and second_human need a capital or such a party; none and not_at_war do
    // without.
    bool inPlay = n.controller >= NATION_CTRL_HUMAN;
    if (inPlay && n.capitalX == NO_CELL) {
      return Fail(1, "nation " + std::to_string(nation) + " is in play without a capital or a headquarters");
    }
  }
  return true;
}

bool Compiler::Run(std::vector<u8>& image) {
  // The defaults of a new map.
  static constexpr const char* kNames[NATION_COUNT] = {"ＢＬＵＥ",  "ＲＥＤ",    "ＧＲＥＥＮ", "ＹＥＬＬＯＷ", "NATION_5",
                                                       "NATION_6", "NATION_7", "NATION_8",  "民間"};
  state_.turnLimit = MAX_TURN_LIMIT;
  state_.nation = 1;
  state_.viewNation = 1;
  state_.fog = 1;
  state_.mapSize = MAP_SIZE;
  state_.reserved88 = 1;
  for (u16 i = 0; i < NATION_COUNT; ++i) {
    NationRecord& n = nations_[i];
    std::memcpy(n.name, kNames[i], std::strlen(kNames[i]));
    // Finish reads NO_CELL as "no capital found yet", so it has to be set before the sites are
    // counted.
    n.capitalX = NO_CELL;
    n.capitalY = NO_CELL;
    // A nation starts allied with itself alone, which holds for one whose section has no alliance
    // key.
    n.alliance = static_cast<u16>(1u << i);
    n.index = i;
    n.partySlots = PARTIES_PER_NATION;
    n.marketRate = 100;
  }
  // Zero is a valid index for parties and sites, so empty links need NO_INDEX. The tests for a
  // second site or party on a cell rely on it.
  for (MapCell& c : cells_) {
    c.owner = NO_NATION;
    c.party = NO_INDEX;
    c.site = NO_INDEX;
  }
  // Table entries beyond the sites given keep these values and so are written as unused.
  for (SiteRecord& s : sites_) {
    s.type = NO_INDEX;
    s.owner = NO_NATION;
    s.x = NO_CELL;
    s.y = NO_CELL;
    for (int i = 0; i < SITE_STOCK_COUNT; ++i) s.stock[i] = NO_INDEX;
  }
  for (PartyRecord& p : parties_) {
    std::memset(p.name, '*', sizeof p.name);
    p.weapon = NO_INDEX;
    p.x = NO_INDEX;
    p.y = NO_INDEX;
    for (int i = 0; i < CARGO_COUNT; ++i) p.cargo[i] = NO_INDEX;
  }
  for (PlaceNameRecord& p : places_) {
    p.word64 = NO_INDEX;
    p.x = NO_INDEX;
    p.y = NO_INDEX;
  }
  std::memset(production_, 255, sizeof production_);

  if (!Read()) return false;
  // The terrain comes first: sites, roads and parties are checked against it.
  auto order = [](const std::string& name) {
    // Other names, unknown ones included, share place 2 and run between sites and parties. An
    // unknown section is therefore reported after terrain and sites.
    return name == "terrain" ? 0 : name == "sites" ? 1 : name == "parties" ? 3 : 2;
  };
  // The stable sort keeps sections of the same rank in source order, which fixes the numbering of
  // sites when there are several [sites] sections.
  std::stable_sort(sections_.begin(), sections_.end(),
                   [&](const SourceSection& a, const SourceSection& b) { return order(a.name) < order(b.name); });
  for (const SourceSection& s : sections_) {
    bool ok = s.name == "scenario"     ? Scenario(s)
              : s.name == "text"       ? Texts(s)
              : s.name == "nation"     ? Nation(s)
              : s.name == "terrain"    ? Terrain(s)
              : s.name == "roads"      ? Roads(s)
              : s.name == "sites"      ? Sites(s)
              : s.name == "parties"    ? Parties(s)
              : s.name == "places"     ? Places(s)
              : s.name == "production" ? Production(s)
                                       : Fail(s.number, "unknown section [" + s.name + "]");
    if (!ok) return false;
  }
  if (!Finish()) return false;

  // Starts from zeros at full size, so parts of the file that no put below covers have a defined
  // value.
  image.assign(MAP_FILE_SIZE, 0);
  FileHeader header = MakeFileHeader(FILEMAGIC_MAP, FILEKIND_MAP, 0);
  header.version = MAP_BLOCK_VERSION;
  // Copies the records as they lie in memory, so their layout is the file format: a changed field
  // or padding changes the map files.
  auto put = [&image](std::size_t at, const void* data, std::size_t size) { std::memcpy(image.data() + at, data, size); };
  put(0, &header, sizeof header);
  put(IMAGE_TEXT_AT, texts_, sizeof texts_);
  put(IMAGE_STATE_AT, &state_, sizeof state_);
  put(IMAGE_SITES_AT, sites_.data(), SITE_TABLE_SIZE);
  put(IMAGE_NATIONS_AT, nations_, sizeof nations_);
  put(IMAGE_CELLS_AT, cells_.data(), MAP_CELL_TABLE_SIZE);
  put(IMAGE_PLACE_NAMES_AT, places_.data(), PLACE_NAME_TABLE_SIZE);
  put(IMAGE_PARTIES_AT, parties_.data(), PARTY_TABLE_SIZE);
  put(IMAGE_PRODUCTION_AT, production_, sizeof production_);
  // A last check on the finished bytes. It has no source line to offer, and after a failure the
  // image is still filled, so callers must go by the result.
  if (!ValidateImageSections(image.data(), SECTION_MAP_ALL)) {
    error_ = path_ + ": the map fails the game's own checks";
    return false;
  }
  return true;
}

bool WriteBytes(const std::string& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test so that an error while flushing the last bytes is seen. A file that
  // could not be opened also ends up here, since the stream stays in its failed state.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace

bool BuildScenarioImage(const std::string& path, const std::vector<WeaponRecord>& weapons, std::vector<u8>& image,
                        std::string& error) {
  Compiler compiler(path, weapons);
  // The error text is touched just on failure.
  if (compiler.Run(image)) return true;
  error = compiler.error();
  return false;
}

bool WriteScenarioFiles(const std::string& dataDir, const std::string& outDir, std::string& error) {
  std::vector<WeaponRecord> weapons;
  if (!BuildWeaponTable(dataDir, weapons, error)) return false;
  std::vector<std::string> ids;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/maps", ec)) {
    if (entry.path().extension() == ".map") ids.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting makes the order of work, and the first fault reported,
  // the same on each run.
  std::sort(ids.begin(), ids.end());
  std::filesystem::create_directories(outDir + "/map", ec);
  for (const std::string& id : ids) {
    std::vector<u8> image;
    std::string briefing;
    // The map and its briefing are both built before either is written, so a fault in one leaves
    // no half pair. Files of scenarios finished earlier stay in place when a later one fails.
    if (!BuildScenarioImage(dataDir + "/maps/" + id + ".map", weapons, image, error) ||
        !BuildBriefingText(dataDir + "/maps/" + id + ".txt", briefing, error) ||
        !WriteBytes(outDir + "/map/" + id + ".wfm", std::string(image.begin(), image.end()), error) ||
        !WriteBytes(outDir + "/map/" + id + ".txt", briefing, error)) {
      return false;
    }
  }
  return true;
}
