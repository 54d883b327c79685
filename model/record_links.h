// The links between the records of a map or game: where each party is, what carries it, and the
// values the rules use as indexes, loop bounds or prices. The file validator runs these over an
// image before a load copies it; the headless runner runs them over the tables of a game in play.
// Each answers "" when its links hold, else the first fault in words.
#pragma once

#include <string>

#include "model/records.h"

// The tables of one game, wherever they lie (an image or the live tables); a missing table skips
// the checks that need it.
struct RecordTables {
  const GameStateRecord* state = nullptr;
  const SiteRecord* sites = nullptr;
  const NationRecord* nations = nullptr;
  const MapCell* cells = nullptr;
  const PartyRecord* parties = nullptr;
};

// Every party stands in at most one place (a cell, a carrier's cargo or a site's stow list), that
// place names a party that exists, and the party names the place back: it stands on the cell, it
// is aboard that carrier, it stands where the site is. Two parties never stand on one cell, and a
// party aboard a carrier is in its cargo. Needs the cells, sites and parties.
std::string FindPlaceFault(const RecordTables& t);
// A carrier that carries itself, directly or through the parties it carries. Needs the parties.
std::string FindCarrierCycle(const RecordTables& t);
// War funds above 99,999,999, a market rate outside 70..200, a strength above full. Needs the
// nations and the parties.
std::string FindRangeFault(const RecordTables& t);

// All three, in that order.
std::string FindLinkFault(const RecordTables& t);
