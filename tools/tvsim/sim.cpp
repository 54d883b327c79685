/*
 * Runs a game with no visible window and nobody at the keyboard. RunSimLoop dispatches messages to
 * the hidden frame from CreateSimFrame, whose window procedure runs the phase loop, and between
 * messages it steps the computer player or ends a person's phase. SimHost answers the game's
 * dialogs at once and prints to the console. They share the host's broken text and gameOpen flag:
 * the first carries a fault found by CheckInvariants or a replay, the second closes the game.
 */
#include "sim.h"

#include <cstdio>
#include <string>

#include "model/files.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/turn_start.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/net_mode.h"
#include "win/text.h"
#include "win/user.h"

// Answers yes or OK at once so the game never waits. The low four bits of the type select the
// button set.
int SimHost::MessageBox(const char* text, const char* caption, std::uint32_t type) {
  std::fprintf(stderr, "[%s] %s\n", platform::SjisToUtf8Lossy(caption ? caption : "").c_str(),
               platform::SjisToUtf8Lossy(text ? text : "").c_str());
  return (type & 0xF) == HOST_MB_YESNO ? HOST_IDYES : HOST_IDOK;
}

void SimHost::ShowMessage(const char* caption, int code) {
  std::fprintf(stderr, "[%s] message %d\n", platform::SjisToUtf8Lossy(caption ? caption : "").c_str(), code);
}

// The limit is the last turn played in full: with 5, the game closes when turn 6 begins. Zero
// means no limit.
void SimHost::NotifyNationChangedAll(u32, u32 turnChanged) {
  if (turnChanged && lastTurn && GetGameState()->turn > lastTurn) gameOpen = 0;
}

void SimHost::PliceDialog(u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  if (!n) return;
  if (print) {
    int sites = 0;
    for (int i = 0; i < SITE_COUNT; ++i) sites += GetSiteTable()[i].type != NO_INDEX && GetSiteTable()[i].owner == nation;
    std::printf("turn %u nation %u funds %u income %u parties %d sites %d\n", unsigned{GetGameState()->turn},
                unsigned{nation}, unsigned{n->funds}, unsigned{SiteIncome(nation)}, CountUsedPartySlots(nation), sites);
  }
  // An earlier fault is kept, not overwritten. RunSimLoop prints it and ends the run.
  if (broken.empty()) broken = CheckInvariants();
  if (!broken.empty()) gameOpen = 0;
}

namespace {

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_ADVANCE_PHASE) return RunPhaseLoop();
  return DefWindowProc(window, message, wParam, lParam);
}

// A person's phase that waits for the end-phase command.
bool PersonWaits() {
  const GameStateRecord& g = *GetGameState();
  return IsLocalHumanNation(g.nation) && (g.phase == PHASE_ACTION || g.phase == PHASE_END);
}

// The bounds test comes first so that an index beyond the table is never read. A weapon outside
// the weapon table marks an unused slot.
bool IsLive(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }

// The format must hold exactly two unsigned conversions, one for each argument, or one if the
// second is to be ignored.
std::string Broken(const char* format, unsigned a, unsigned b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

// Returns the first fault found, or an empty text when the tables hold together.
std::string CheckInvariants() {
  if (!ValidateGameTables()) return "the tables fail the file validator: " + GetImageFault();
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    const u32 funds = GetNationRecord(n)->funds;
    if (funds > MAX_WAR_FUNDS) return Broken("nation %u has war funds of %u", n, funds);
  }
  const MapCell* cells = GetMapCells();
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      const u16 party = cells[y * MAP_SIZE + x].party;
      if (party == NO_INDEX) continue;
      // A cell and its party must agree: if the cell at x 5, y 2 names party 7, that party must be
      // live and stand at 5, 2. The test runs one way, so a live party that no cell names passes.
      if (!IsLive(party) || GetPartyTable()[party].x != x || GetPartyTable()[party].y != y) {
        return Broken("cell %u names party %u, which is not there", y * MAP_SIZE + x, party);
      }
    }
  }
  for (u16 s = 0; s < SITE_COUNT; ++s) {
    const SiteRecord& site = GetSiteTable()[s];
    if (site.type == NO_INDEX) continue;
    for (int k = 0; k < SITE_STOCK_COUNT; ++k) {
      const u16 party = site.stock[k];
      if (party != NO_INDEX && !IsLive(party)) return Broken("site %u stows party %u, which does not exist", s, party);
    }
  }
  for (u16 p = 0; p < PARTY_COUNT; ++p) {
    const PartyRecord& r = GetPartyTable()[p];
    if (r.weapon >= WEAPON_COUNT) continue;
    // The count is capped by the array size, so a bad count cannot lead the loop past the cargo
    // array.
    for (int k = 0; k < r.cargoCount && k < CARGO_COUNT; ++k) {
      const u16 cargo = r.cargo[k];
      if (cargo != NO_INDEX && !IsLive(cargo)) return Broken("party %u carries party %u, which does not exist", p, cargo);
    }
    // Tests only that the carrier's index lies within the table, not that the carrier is live.
    if ((r.status & PARTYST_ABOARD) && r.carrier != NO_INDEX && r.carrier >= PARTY_COUNT) {
      return Broken("party %u is aboard party %u, beyond the table", p, r.carrier);
    }
  }
  return {};
}

HWND CreateSimFrame() {
  // The class is registered once for every game of the process.
  static const bool registered = [] {
    WNDCLASS c = {};
    c.lpfnWndProc = FrameProc;
    c.lpszClassName = "TvsimFrame";
    return RegisterClass(&c) != 0;
  }();
  if (!registered) return nullptr;
  // Created without the visible style, so it never shows. The result is null on failure, and the
  // caller destroys the window.
  return CreateWindow("TvsimFrame", "tvsim", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

int RunSimLoop(SimHost& host) {
  // The tables are checked after every message and whenever the computer's progress moves (a
  // command of its script finished), besides every nation's turn start.
  bool check = true;
  // No real progress value is expected below zero, so the first step of the computer counts as a
  // move.
  i16 progress = -1;
  for (;;) {
    MSG m;
    // The check stands at the top of the loop, so the step that closed the game is still examined
    // before the loop returns 0.
    if (check && host.broken.empty()) host.broken = CheckInvariants();
    check = false;
    if (!host.broken.empty()) {
      std::fprintf(stderr, "tvsim: %s\n", host.broken.c_str());
      return 1;
    }
    // Waiting messages go first, so a posted phase advance is handled before the loop looks at the
    // closed game or at who holds the turn.
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) return 0;
      TranslateMessage(&m);
      DispatchMessage(&m);
      check = true;
    } else if (!host.gameOpen) {
      return 0;
    } else if (!IsOfflineGame() && !GetThinkingFlag()) {
      // The host's idle step: the phase loop's next step.
      const GameStateRecord before = *GetGameState();
      RunPhaseLoop();
      const GameStateRecord& g = *GetGameState();
      // If the step started no thinking and left turn, nation and phase as they were, the next
      // pass would do the same forever, so the run fails instead.
      if (!GetThinkingFlag() && g.turn == before.turn && g.nation == before.nation && g.phase == before.phase &&
          host.gameOpen) {
        std::fprintf(stderr, "tvsim: the game waits for nobody at turn %u, nation %u, phase %u\n", unsigned{g.turn},
                     unsigned{g.nation}, unsigned{g.phase});
        return 1;
      }
      check = true;
    } else if (IsInputBlocked()) {
      const i16 now = GetComputerPlayer().GoThink();
      // Most thinking steps finish no command, and checking every table after each would be slow.
      check = now != progress;
      progress = now;
      host.SetActingProgress(static_cast<u16>(now));
    } else if (PersonWaits()) {
      // The person's phase ends without any orders given.
      EndActionPhase();
      check = true;
    } else {
      const GameStateRecord& g = *GetGameState();
      std::fprintf(stderr, "tvsim: the game waits for nobody at turn %u, nation %u, phase %u\n", unsigned{g.turn},
                   unsigned{g.nation}, unsigned{g.phase});
      return 1;
    }
  }
}
