/*
 * Writes the orders and purchases of a running game to a text record, or feeds a record back into
 * a game and compares table hashes after each entry. BeginRecordOrReplay chooses the mode: it
 * either hooks the recorder into the think orders and the host, or parses the whole record and
 * installs ReplayPlayer. The game runs between that call and EndRecordOrReplay, which writes the
 * end line or judges the replay. The mode, the entries and the position in them are file-level
 * state, so one game runs at a time. A difference found during play goes to the host's broken
 * text, which makes RunSimLoop stop.
 */
#include "replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/game_start.h"
#include "model/net_mode.h"
#include "model/orders.h"
#include "model/production.h"
#include "model/random100.h"
#include "model/tables.h"
#include "think/orders.h"

namespace {

// ReadRecord compares this line whole, so changing the number makes it refuse records of an older
// entry format.
constexpr const char* kHeader = "tvsim-record 1";

// The place of an entry in the game. All three fields must match before the entry is due.
struct Where {
  u16 turn, nation, phase;
  bool operator==(const Where&) const = default;
};

Where Now() {
  const GameStateRecord& g = *GetGameState();
  return {g.turn, g.nation, g.phase};
}

enum class Kind { Order, Purchase };

// One parsed line of the record. The kind tells which group of fields was filled; the others stay
// zero.
struct Entry {
  Kind kind = Kind::Order;
  Where where{};
  u16 sender = 0;  // an order's
  OrderRecord order{};
  u16 buyer = 0, site = 0, weapon = 0;  // a purchase's
  std::uint64_t hash = 0;
  int line = 0;
};

SimHost* g_host = nullptr;
std::string g_path;
bool g_recording = false, g_replaying = false;

// ---- The recorder ----

FILE* g_out = nullptr;
// The host's onUnitAction callback sets this flag and the copy below while GoOrder runs;
// RecordOrder reads both afterwards.
bool g_sent = false;
OrderRecord g_sentOrder{};

// Two lowercase digits a byte in memory order, so the text follows the layout of the struct.
// ParseHex reads it back.
std::string Hex(const void* data, std::size_t size) {
  std::string text;
  char byte[3];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", static_cast<const u8*>(data)[i]);
    text += byte;
  }
  return text;
}

// The think player's orders go through GoOrder as always; what the host sent is written with the
// tables as the order left them.
void RecordOrder(OrderRecord& order) {
  // The place is read before the order runs, because the replay also looks an entry up before it
  // carries the order out.
  const Where at = Now();
  // Cleared first, so that an order the host never sends leaves no line instead of repeating the
  // previous one.
  g_sent = false;
  GoOrder(order);
  if (!g_sent || !g_out) return;
  std::fprintf(g_out, "order %u %u %u %u %s %016" PRIx64 "\n", unsigned{at.turn}, unsigned{at.nation},
               unsigned{at.phase}, unsigned{at.nation}, Hex(&g_sentOrder, sizeof g_sentOrder).c_str(),
               HashGameTables());
}

// The replay hashes after creating and placing the party, so the hashes agree only if the host
// reports the purchase at that same point.
void RecordPurchase(u16 nation, u16 site, u16 weapon) {
  if (!g_out) return;
  const Where at = Now();
  std::fprintf(g_out, "purchase %u %u %u %u %u %u %016" PRIx64 "\n", unsigned{at.turn}, unsigned{at.nation},
               unsigned{at.phase}, unsigned{nation}, unsigned{site}, unsigned{weapon}, HashGameTables());
}

// ---- The replay ----

std::vector<Entry> g_entries;
// Index of the first unused entry. It only grows, and the replay is complete when it equals the
// number of entries.
std::size_t g_next = 0;
std::uint64_t g_endHash = 0;

std::string Describe(const Entry& e) {
  char text[160];
  std::snprintf(text, sizeof text, "%s line %d (%s at turn %u, nation %u, phase %u)", g_path.c_str(), e.line,
                e.kind == Kind::Order ? "an order" : "a purchase", unsigned{e.where.turn}, unsigned{e.where.nation},
                unsigned{e.where.phase});
  return text;
}

// Keeps the first reason only, since later differences usually follow from it.
void Diverge(const std::string& why) {
  if (g_host && g_host->broken.empty()) g_host->broken = why;
}

void CheckHash(const Entry& e) {
  const std::uint64_t now = HashGameTables();
  if (now == e.hash) return;
  char text[80];
  std::snprintf(text, sizeof text, ": the tables hash to %016" PRIx64 ", the record's to %016" PRIx64, now, e.hash);
  Diverge("the replay went another way at " + Describe(e) + text);
}

// Looks at the next entry alone and never skips ahead: a purchase still waiting for turn 3 holds
// back every order behind it.
bool NextHere(Kind kind) {
  return g_next < g_entries.size() && g_entries[g_next].kind == kind && g_entries[g_next].where == Now();
}

// In place of the computer player: a think turn is what the record holds for the phase, each step
// carries out one recorded order as a peer would, and production makes the recorded purchases.
class ReplayPlayer : public ComputerPlayer {
 public:
  int StartThinkTurn(MoveGridCell*, u8*) override { return NextHere(Kind::Order); }

  i16 GoThink() override {
    // A phase's last recorded order must itself end the thinking or move the game on; otherwise
    // the next step finds no order and lands here. Clearing the flag ends the think turn.
    if (!NextHere(Kind::Order)) {
      const Where at = Now();
      char text[120];
      std::snprintf(text, sizeof text, "the record holds no order for turn %u, nation %u, phase %u", unsigned{at.turn},
                    unsigned{at.nation}, unsigned{at.phase});
      Diverge(text);
      SetThinkingFlag(0);
      return 100;
    }
    // The index moves on before the order runs, so whatever the order sets off already sees the
    // following entry. The reference stays valid because the vector no longer grows after
    // ReadRecord.
    const Entry& e = g_entries[g_next++];
    // A refusal is only reported; the hash below decides whether the game has diverged.
    if (!GoRemoteOrder(e.order, e.sender)) std::fprintf(stderr, "tvsim: the order of %s was refused\n", Describe(e).c_str());
    CheckHash(e);
    // The share of entries used, in percent: 30 of 120 gives 25. In a long record several steps
    // can give the same value, and RunSimLoop then skips its table check, but CheckHash has still
    // run for each.
    return static_cast<i16>(g_next * 100 / g_entries.size());
  }

  void GoThinkProduction() override {
    // Takes consecutive purchases of this place and stops at the first entry that is an order or
    // belongs elsewhere.
    while (NextHere(Kind::Purchase)) {
      const Entry& e = g_entries[g_next++];
      if (CreateProducedParty(e.buyer, e.site, e.weapon) != NO_INDEX) PlacePartiesOnCells();
      CheckHash(e);
    }
  }
};

ReplayPlayer g_player;

// The length test protects the output buffer: 56 bytes need exactly 112 digits. On failure the
// buffer may be partly written.
bool ParseHex(const std::string& text, void* out, std::size_t size) {
  if (text.size() != 2 * size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    unsigned v = 0;
    if (std::sscanf(text.c_str() + 2 * i, "%2x", &v) != 1) return false;
    static_cast<u8*>(out)[i] = static_cast<u8>(v);
  }
  return true;
}

// Sixteen hex digits fill 64 bits exactly, so a text that passes the length test cannot overflow.
bool ParseHash(const std::string& text, std::uint64_t& out) {
  if (text.size() != 16) return false;
  char* end = nullptr;
  out = std::strtoull(text.c_str(), &end, 16);
  return *end == '\0';
}

// Returns false in every case, so the parser can return its result directly.
bool Fail(int line, const std::string& why) {
  std::fprintf(stderr, "tvsim: %s line %d: %s\n", g_path.c_str(), line, why.c_str());
  return false;
}

bool ReadRecord() {
  std::ifstream in(g_path);
  if (!in) {
    std::fprintf(stderr, "tvsim: cannot read the record %s\n", g_path.c_str());
    return false;
  }
  std::string text;
  int number = 1;
  if (!std::getline(in, text) || text != kHeader) return Fail(number, std::string("not a record (no '") + kHeader + "')");
  bool ended = false;
  while (std::getline(in, text)) {
    ++number;
    // The end line must be the last one; even a blank line after it is refused.
    if (ended) return Fail(number, "an entry after the end");
    std::istringstream line(text);
    std::string kind, extra;
    line >> kind;
    Entry e;
    e.line = number;
    unsigned turn = 0, nation = 0, phase = 0;
    std::string hash;
    if (kind == "order") {
      unsigned sender = 0;
      std::string order;
      if (!(line >> turn >> nation >> phase >> sender >> order >> hash) || !ParseHex(order, &e.order, sizeof e.order) ||
          sender < 1 || sender > NATION_COUNT) {
        return Fail(number, "an order is 'order TURN NATION PHASE SENDER HEX112 HASH'");
      }
      e.sender = static_cast<u16>(sender);
    } else if (kind == "purchase") {
      e.kind = Kind::Purchase;
      unsigned buyer = 0, site = 0, weapon = 0;
      if (!(line >> turn >> nation >> phase >> buyer >> site >> weapon >> hash) || buyer > 0xFFFF || site > 0xFFFF ||
          weapon > 0xFFFF) {
        return Fail(number, "a purchase is 'purchase TURN NATION PHASE NATION SITE WEAPON HASH'");
      }
      e.buyer = static_cast<u16>(buyer);
      e.site = static_cast<u16>(site);
      e.weapon = static_cast<u16>(weapon);
    } else if (kind == "end") {
      if (!(line >> hash) || !ParseHash(hash, g_endHash) || (line >> extra)) return Fail(number, "the end is 'end HASH'");
      ended = true;
      // The end line has no place and its hash is already in g_endHash, so it skips the shared
      // checks below.
      continue;
    } else {
      return Fail(number, "no entry of a record: '" + kind + "'");
    }
    // The range tests come before the narrowing to u16, where a turn of 65537 would turn into 1.
    if ((line >> extra) || !ParseHash(hash, e.hash) || turn > 0xFFFF || nation > 0xFFFF || phase > 0xFFFF) {
      return Fail(number, "a bad field");
    }
    e.where = {static_cast<u16>(turn), static_cast<u16>(nation), static_cast<u16>(phase)};
    g_entries.push_back(e);
  }
  // A missing end line means the record was cut short, for example by a run that never reached
  // EndRecordOrReplay.
  if (!ended) return Fail(number, "the record ends without its end line");
  return true;
}

}  // namespace

bool BeginRecordOrReplay(const std::string& record, const std::string& replay, SimHost& host) {
  g_recording = !record.empty();
  g_replaying = !replay.empty();
  if (!g_recording && !g_replaying) return true;
  g_host = &host;
  g_path = g_recording ? record : replay;
  // Both modes leave the offline rules, which also makes RunSimLoop drive the phases through its
  // idle step. Recorder and replay need the same settings and the same random start, or their
  // hashes part.
  SetOfflineGame(0);
  SetLocalNetPlayer(0, 255);
  ResetSyncRandom();
  if (g_recording) {
    g_out = std::fopen(g_path.c_str(), "w");
    if (!g_out) {
      std::fprintf(stderr, "tvsim: cannot write the record %s\n", g_path.c_str());
      return false;
    }
    std::fprintf(g_out, "%s\n", kHeader);
    SetThinkOrderExecutor(RecordOrder);
    // The order is copied because RecordOrder needs it after the callback has returned.
    host.onUnitAction = [](const OrderRecord& order) {
      g_sentOrder = order;
      g_sent = true;
    };
    host.onProduction = RecordPurchase;
    return true;
  }
  if (!ReadRecord()) return false;
  SetThinkOrderExecutor(nullptr);
  SetComputerPlayer(&g_player);
  return true;
}

int EndRecordOrReplay(int result) {
  if (g_recording && g_out) {
    std::fprintf(g_out, "end %016" PRIx64 "\n", HashGameTables());
    // Closing flushes the buffered text, so a write that fails late shows up here.
    const bool written = std::fclose(g_out) == 0;
    g_out = nullptr;
    if (!written) {
      std::fprintf(stderr, "tvsim: cannot write the record %s\n", g_path.c_str());
      return result ? result : 1;
    }
  }
  if (g_replaying) {
    SetComputerPlayer(nullptr);
    // A run that already failed has printed its reason and keeps its code. Unused entries are
    // tested before the final hash because they name the place where the replay stopped short.
    if (result == 0) {
      std::string why;
      if (g_next < g_entries.size()) {
        why = "the replay ended before " + Describe(g_entries[g_next]);
      } else if (HashGameTables() != g_endHash) {
        why = "the replay ended with other tables than the record";
      }
      if (!why.empty()) {
        std::fprintf(stderr, "tvsim: %s\n", why.c_str());
        result = 1;
      }
    }
  }
  return result;
}
