// shell_driver's "hostile" mode: the host that the hostile peer attacks. See hostile_driver.h.
#include "hostile_driver.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "net/net_session_manager.h"
#include "net/net_sync.h"
#include "net_driver.h"
#include "shell/main_frame.h"
#include "shell/window_table.h"
#include "win/controls.h"
#include "win/text.h"
#include "win/user.h"

namespace {

constexpr int kChatList = 3062;
constexpr u16 kToGuest = 0x2;  // the guest's nation, 2
bool g_sites = false, g_party = false;
std::set<std::string> g_answered;

void Say(const std::string& line) {
  std::printf("%s\n", platform::SjisToUtf8Lossy(line).c_str());
  std::fflush(stdout);
}

// The first site of a nation, of a type when one is given, or NO_INDEX.
u16 FirstSite(u16 nation, u16 type = NO_INDEX) {
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = GetSiteTable()[i];
    if (s.owner == nation && (type == NO_INDEX || s.type == type)) return static_cast<u16>(i);
  }
  return NO_INDEX;
}

// What the guest's forged messages may name, sent to it once the game runs: a site of the host's
// nation with its cell, and the capital of the guest's nation, where it buys.
bool TellSites(NetSessionManager& session) {
  const u16 host = FirstSite(1), capital = FirstSite(2, SITETYPE_CAPITAL);
  if (host == NO_INDEX || capital == NO_INDEX) return false;
  const SiteRecord& s = GetSiteTable()[host];
  char line[64];
  std::snprintf(line, sizeof line, "sites %u %u %u %u", host, s.x, s.y, capital);
  Say(line);
  session.SendChat(kToGuest, line, 0);
  return true;
}

// The guest's first party and its cell, once its nation has one in its action phase.
bool TellParty(NetSessionManager& session) {
  const GameStateRecord& g = *GetGameState();
  if (g.nation != 2 || g.phase != PHASE_ACTION) return false;
  const PartyRecord* parties = GetPartyTable();
  for (int i = PARTIES_PER_NATION; i < 2 * PARTIES_PER_NATION; ++i) {
    if (parties[i].weapon >= WEAPON_COUNT) continue;
    char line[64];
    std::snprintf(line, sizeof line, "party %d %u %u", i, parties[i].x, parties[i].y);
    Say(line);
    session.SendChat(kToGuest, line, 0);
    return true;
  }
  return false;
}

// Answers every probe line of the chat window not answered yet.
void AnswerProbes(NetSessionManager& session) {
  HWND chat = GetToolWindow(WIN_CHAT);
  if (!chat) return;
  const int n = static_cast<int>(SendDlgItemMessage(chat, kChatList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendDlgItemMessage(chat, kChatList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    const char* probe = std::strstr(text, "probe ");
    const char* end = probe ? std::strchr(probe, '.') : nullptr;
    if (!end) continue;
    const std::string name(probe + 6, end);
    if (!g_answered.insert(name).second) continue;
    const GameStateRecord& g = *GetGameState();
    char line[128];
    std::snprintf(line, sizeof line, "answer %s hash %016llx refused %u at %u %u %u", name.c_str(),
                  static_cast<unsigned long long>(HashGameTables()), GetRefusedRequestCount(), g.turn, g.nation,
                  g.phase);
    Say(line);
    session.SendChat(kToGuest, line, 0);
  }
}

void Tick(HWND, UINT, UINT_PTR, DWORD) {
  NetSessionManager* session = GetSession();
  if (!session || !IsGameOpen() || IsOfflineGame() || IsGameOver()) return;
  if (!g_sites) g_sites = TellSites(*session);
  if (!g_party) g_party = TellParty(*session);
  AnswerProbes(*session);
  const GameStateRecord& g = *GetGameState();
  if (IsLocalHumanNation(g.nation) && !IsInputBlocked() && (g.phase == PHASE_ACTION || g.phase == PHASE_END))
    EndActionPhase();
}

}  // namespace

void StartHostileHostDriver() {
  StartNetDriver("", 1, 0, 0);
  SetTimer(nullptr, 0, 100, Tick);
}
