/*
 * Checks that parties, cells, cargo lists and stow lists agree with each other, changing nothing
 * and stopping at the first fault. FindPlaceFault follows the links from each kind of place to its
 * parties, noting every party found, then goes through the parties to find those whose own state
 * disagrees. FindLinkFault must run it before FindCarrierCycle, which keeps a single carrier for
 * each party.
 */
#include "model/record_links.h"

#include <cstdio>
#include <vector>

namespace {

constexpr u16 OFF_THE_MAP = PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR;

bool IsLive(const RecordTables& t, unsigned party) {
  return party < PARTY_COUNT && t.parties[party].weapon < WEAPON_COUNT;
}

// Every argument is converted to unsigned, so a format may use only %u and no strings. Text beyond
// 199 characters is cut off.
template <class... Args>
std::string Say(const char* format, Args... args) {
  char text[200];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(args)...);
  return text;
}

// Where a party was named from, for the message about a second place.
std::string PlaceName(int kind, unsigned index) {
  switch (kind) {
    // Cells are numbered row by row: index 130 is 2,2, as 130 = 2 x 64 + 2.
    case 0: return Say("cell %u,%u", index % MAP_SIZE, index / MAP_SIZE);
    case 1: return Say("the cargo of party %u", index);
    default: return Say("the stow list of site %u", index);
  }
}

struct Place {
  int kind = -1;  // none yet
  unsigned index = 0;
};

}  // namespace

std::string FindPlaceFault(const RecordTables& t) {
  if (!t.cells || !t.sites || !t.parties) return {};
  std::vector<Place> places(PARTY_COUNT);
  std::string fault;
  // Counts one place of the party; false (with the fault) at a second one.
  auto named = [&](unsigned party, int kind, unsigned index) {
    // Any second mention is a fault, even within the same list, such as a party entered twice in
    // one cargo.
    Place& p = places[party];
    if (p.kind >= 0) {
      fault = Say("party %u is in two places: ", party) + PlaceName(p.kind, p.index) + " and " + PlaceName(kind, index);
      return false;
    }
    p = {kind, index};
    return true;
  };

  for (unsigned c = 0; c < MAP_CELLS; ++c) {
    const unsigned party = t.cells[c].party, x = c % MAP_SIZE, y = c / MAP_SIZE;
    // Numbers from 1800 up, 65535 among them, are passed over before they could index the party
    // table.
    if (party == NO_INDEX || party >= PARTY_COUNT) continue;
    if (!IsLive(t, party)) return Say("cell %u,%u names the empty party slot %u", x, y, party);
    const PartyRecord& p = t.parties[party];
    if (p.x != x || p.y != y) return Say("cell %u,%u names party %u, which stands at %u,%u", x, y, party, p.x, p.y);
    if (p.status & OFF_THE_MAP) return Say("cell %u,%u names party %u, which is aboard or stowed", x, y, party);
    if (!named(party, 0, c)) return fault;
  }
  for (unsigned carrier = 0; carrier < PARTY_COUNT; ++carrier) {
    if (!IsLive(t, carrier)) continue;
    for (int k = 0; k < CARGO_COUNT; ++k) {
      const unsigned party = t.parties[carrier].cargo[k];
      if (party == NO_INDEX || party >= PARTY_COUNT) continue;
      if (!IsLive(t, party)) return Say("party %u carries the empty party slot %u", carrier, party);
      const PartyRecord& p = t.parties[party];
      // Both directions must agree: the aboard bit is set and the party's carrier field names this
      // carrier.
      if (!(p.status & PARTYST_ABOARD) || p.carrier != carrier) {
        return Say("party %u carries party %u, which is not aboard it", carrier, party);
      }
      if (!named(party, 1, carrier)) return fault;
    }
  }
  for (unsigned site = 0; site < SITE_COUNT; ++site) {
    const SiteRecord& s = t.sites[site];
    if (s.type == NO_INDEX) continue;
    for (int k = 0; k < SITE_STOCK_COUNT; ++k) {
      const unsigned party = s.stock[k];
      if (party == NO_INDEX || party >= PARTY_COUNT) continue;
      if (!IsLive(t, party)) return Say("site %u stows the empty party slot %u", site, party);
      const PartyRecord& p = t.parties[party];
      // A party aboard a stowed carrier belongs in that carrier's cargo list only, so the aboard
      // bit is a fault here.
      if (p.x != s.x || p.y != s.y || (p.status & PARTYST_ABOARD)) {
        return Say("site %u stows party %u, which is not there", site, party);
      }
      if (!named(party, 2, site)) return fault;
    }
  }

  // The parties that stand on the map: one a cell, and a party aboard is in its carrier's cargo.
  std::vector<u16> standing(MAP_CELLS, NO_INDEX);
  for (unsigned party = 0; party < PARTY_COUNT; ++party) {
    if (!IsLive(t, party)) continue;
    const PartyRecord& p = t.parties[party];
    // Kind 1 is noted only after the carrier field was matched above, so the kind alone proves the
    // link.
    if ((p.status & PARTYST_ABOARD) && places[party].kind != 1) {
      return Say("party %u is aboard party %u, which does not carry it", party, p.carrier);
    }
    // Fielded parties are left out and may share a cell. The coordinate tests also keep 65535 from
    // indexing standing below.
    if ((p.status & (OFF_THE_MAP | PARTYST_FIELDED)) || p.x >= MAP_SIZE || p.y >= MAP_SIZE) continue;
    u16& holder = standing[p.y * MAP_SIZE + p.x];
    if (holder != NO_INDEX) return Say("parties %u and %u both stand on cell %u,%u", holder, party, p.x, p.y);
    holder = static_cast<u16>(party);
  }
  return {};
}

std::string FindCarrierCycle(const RecordTables& t) {
  if (!t.parties) return {};
  // Each party's carrier by the cargo lists; a party listed twice was refused before this.
  std::vector<u16> carrierOf(PARTY_COUNT, NO_INDEX);
  for (unsigned carrier = 0; carrier < PARTY_COUNT; ++carrier) {
    if (!IsLive(t, carrier)) continue;
    for (u16 party : t.parties[carrier].cargo) {
      if (party < PARTY_COUNT && carrierOf[party] == NO_INDEX) carrierOf[party] = static_cast<u16>(carrier);
    }
  }
  // 0 not looked at, 1 on the chain being followed, 2 known to end.
  std::vector<u8> mark(PARTY_COUNT, 0);
  // Follows the carriers upward from each party. If 5 is carried by 7 and 7 by 5, the walk marks
  // both and returns to 5, whose mark 1 shows the cycle. Meeting a 2 ends the walk early, so each
  // party is walked through once.
  for (unsigned start = 0; start < PARTY_COUNT; ++start) {
    unsigned at = start;
    while (at != NO_INDEX && mark[at] == 0) {
      mark[at] = 1;
      at = carrierOf[at];
    }
    if (at != NO_INDEX && mark[at] == 1) {
      return at == carrierOf[at] ? Say("party %u carries itself", at)
                                 : Say("party %u carries itself through the parties it carries", at);
    }
    // The chain just followed has ended, so it is marked 2. Left at 1, it would look like a cycle
    // to a later start that joins it.
    for (at = start; at != NO_INDEX && mark[at] == 1; at = carrierOf[at]) mark[at] = 2;
  }
  return {};
}

std::string FindRangeFault(const RecordTables& t) {
  if (t.nations) {
    for (unsigned i = 0; i < NATION_COUNT; ++i) {
      const NationRecord& n = t.nations[i];
      if (n.funds > MAX_WAR_FUNDS) return Say("nation %u: war funds %u above 99999999", i + 1, n.funds);
      if (n.marketRate < MIN_MARKET_RATE || n.marketRate > MAX_MARKET_RATE) {
        return Say("nation %u: market rate %u outside 70..200", i + 1, n.marketRate);
      }
    }
  }
  if (t.parties) {
    for (unsigned party = 0; party < PARTY_COUNT; ++party) {
      // Only live parties are tested, as the strength left in a free slot has no meaning.
      if (IsLive(t, party) && t.parties[party].strength > FULL_STRENGTH) {
        return Say("party %u: strength %u above 10", party, t.parties[party].strength);
      }
    }
  }
  return {};
}

std::string FindLinkFault(const RecordTables& t) {
  std::string fault = FindPlaceFault(t);
  if (fault.empty()) fault = FindCarrierCycle(t);
  if (fault.empty()) fault = FindRangeFault(t);
  return fault;
}
