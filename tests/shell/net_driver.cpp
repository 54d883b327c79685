// shell_driver's "net" mode: a person at one machine of a network game, driving the set-up dialog
// as a person would (the buttons pressed by clicks) and then playing its nation through the
// windows. See net_driver.h.
#include "net_driver.h"
#include "net_person.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/settings_record.h"
#include "model/turn_driver.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "net/net_session_manager.h"
#include "net/peer_busy.h"
#include "shell/main_frame.h"
#include "shell/net_setup_dialog.h"
#include "shell/wait_dialog.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/text.h"
#include "win/user.h"

namespace {

std::string g_shot;
int g_guests = 2;
bool g_shotTaken = false;
bool g_started = false;
bool g_chatShot = false;
bool g_waitShot = false;
int g_turns = 0;
u16 g_hashedTurn = 0;
u16 g_firstTurn = 0;
bool g_played = false;
constexpr int kChatList = 3062;
std::string g_lastStatus;
std::unique_ptr<NetPerson> g_person;
PersonTally g_told;  // the tally as last printed
bool g_inTick = false;

void Say(const std::string& line) {
  std::printf("%s\n", platform::SjisToUtf8Lossy(line).c_str());
  std::fflush(stdout);
}

// A button pressed by a click at its centre, as a person would.
void ClickButton(HWND button) {
  RECT r;
  GetClientRect(button, &r);
  platform::Click(button, r.right / 2, r.bottom / 2);
}

// The picker's row of the map: QTV2002_1-3 unless told (five nations: three for the persons, two for
// the computer).
int g_mapRow = 2;
constexpr int kPickerRows = 20;

void PickMapRow(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  const int h = client.bottom / kPickerRows;
  platform::Click(dialog, client.right / 2, g_mapRow * h + h / 2);
}

bool Usable(HWND w) { return w && IsWindowVisible(w) && IsWindowEnabled(w); }

void PrintRows(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_SETUP_PLAYERS);
  const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[128] = {};
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    Say(std::string("row ") + text);
  }
}

void DriveSetup(HWND dialog) {
  NetSessionManager* session = GetSession();
  const std::string status = platform::ReadWindowText(GetDlgItem(dialog, IDC_SETUP_STATUS));
  if (status != g_lastStatus) {
    g_lastStatus = status;
    Say("status " + status);
  }
  HWND ok = GetDlgItem(dialog, IDC_SETUP_OK);
  if (session->IsSessionHost() && Usable(ok) && platform::ReadWindowText(ok) == "OK") {
    // Every guest shown in its row with its version first.
    HWND list = GetDlgItem(dialog, IDC_SETUP_PLAYERS);
    int shown = 0;
    for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
      char text[128] = {};
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      if (std::strstr(text, "接続中")) return;
      if (!std::strstr(text, "空き")) ++shown;
    }
    if (shown < g_guests + 1) return;
    Say("ok enabled");
    PrintRows(dialog);
    if (!g_shot.empty() && !g_shotTaken) {
      g_shotTaken = true;
      platform::RunUntilIdle();
      Say(platform::SaveDesktopScreenshot(g_shot) ? "saved" : "not saved");
    }
    ClickButton(ok);
    return;
  }
  HWND send = GetDlgItem(dialog, IDC_SETUP_SEND);
  if (Usable(send)) {
    platform::AnswerNextDialog(PickMapRow);
    ClickButton(send);
    return;
  }
  for (int row = 0; row < SETUP_ROW_COUNT; ++row) {
    HWND take = GetDlgItem(dialog, IDC_SETUP_FIRST_ROW + row * SETUP_ROW_CONTROLS + SETUP_ROW_TAKE);
    if (Usable(take)) {
      Say("take nation " + std::to_string(row + 1));
      ClickButton(take);
      return;
    }
  }
  if (session->IsSessionHost() && Usable(ok) && platform::ReadWindowText(ok) == "戦場へ") {
    Say("battle");
    ClickButton(ok);
  }
}


// The chat lines shown here that hold the text.
int CountChatLines(const char* text) {
  HWND chat = GetToolWindow(WIN_CHAT);
  if (!chat) return 0;
  int found = 0;
  const int n = static_cast<int>(SendDlgItemMessage(chat, kChatList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char line[256] = {};
    SendDlgItemMessage(chat, kChatList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
    if (std::strstr(line, text)) ++found;
  }
  return found;
}

// The tables' hash without the view nation, which is each machine's own player's.
std::uint64_t SharedHash() {
  GameStateRecord& g = *GetGameState();
  const u16 view = g.viewNation;
  g.viewNation = 0;
  const std::uint64_t h = HashGameTables();
  g.viewNation = view;
  return h;
}

// The person here ends each phase of its own nation; every machine hashes its tables at nation 1's
// production phase, which the host's person holds until every guest said it got there too.
void Play(NetSessionManager& session) {
  const GameStateRecord& g = *GetGameState();
  if (g_played) return;
  const u32 own = session.GetOwnSlot();
  static u32 shown = ~0u;
  const u32 at = (u32{g.turn} << 16) | (u32{g.nation} << 8) | g.phase;
  if (at != shown) {
    shown = at;
    char line[64];
    std::snprintf(line, sizeof line, "at turn %u nation %u phase %u", g.turn, g.nation, g.phase);
    Say(line);
  }
  if (g.nation == 1 && g.phase == PHASE_END && g.turn != g_hashedTurn) {
    if (!g_firstTurn) g_firstTurn = g.turn;
    if (g.turn >= g_firstTurn + g_turns) {
      g_played = true;
      Say("played");
      return;
    }
    g_hashedTurn = g.turn;
    char line[64];
    std::snprintf(line, sizeof line, "turn %u hash %016llx", g.turn, static_cast<unsigned long long>(SharedHash()));
    Say(line);
    std::snprintf(line, sizeof line, "ready %u.", g.turn);
    if (own != 0) session.SendChat(0x1, line, 1);  // to the host's nation
  }
  if (!IsLocalHumanNation(g.nation) || IsInputBlocked()) return;
  if (g.phase != PHASE_ACTION && g.phase != PHASE_END) return;
  if (own == 0 && g.nation == 1 && g.phase == PHASE_END) {
    char ready[32];
    std::snprintf(ready, sizeof ready, "ready %u.", g.turn);
    if (CountChatLines(ready) < g_guests) return;
  }
  // The person plays the phase through the windows and ends it on the tool window.
  const u16 turn = g.turn, nation = g.nation, phase = g.phase;
  if (phase == PHASE_ACTION) {
    g_person->PlayActionPhase();
  } else {
    g_person->PlayProductionPhase();
    const PersonTally& t = g_person->Tally();
    char line[96];
    std::snprintf(line, sizeof line, "person turn %u attacks %d purchases %d captures %d", turn,
                  t.attacks - g_told.attacks, t.purchases - g_told.purchases, t.captures - g_told.captures);
    Say(line);
    g_told = t;
  }
  if (!g_person->Failure().empty()) {
    Say("person failed: " + g_person->Failure());
    g_played = true;
    return;
  }
  if (!IsGameOpen() || !GetToolWindow(WIN_VIEW) || IsInputBlocked()) return;
  if (g.turn != turn || g.nation != nation || g.phase != phase) return;
  g_person->EndPhase();
}

void Tick(HWND, UINT, UINT_PTR, DWORD);

// The person's clicks run the messages themselves, this timer's among them.
void TickOnce(HWND window, UINT message, UINT_PTR id, DWORD time) {
  if (g_inTick) return;
  g_inTick = true;
  Tick(window, message, id, time);
  g_inTick = false;
}

void Tick(HWND, UINT, UINT_PTR, DWORD) {
  NetSessionManager* session = GetSession();
  if (!session) return;
  if (HWND dialog = GetNetSetupDialog()) {
    DriveSetup(dialog);
    return;
  }
  if (g_started && !g_shot.empty() && !g_chatShot) {
    HWND chat = GetToolWindow(WIN_CHAT);
    if (chat && SendDlgItemMessage(chat, kChatList, LB_GETCOUNT, 0, 0) > 0) {
      g_chatShot = true;
      platform::RunUntilIdle();
      std::string path = g_shot;
      path.insert(path.size() - 4, "_chat");
      Say(platform::SaveDesktopScreenshot(path) ? "chat saved" : "chat not saved");
    }
  }
  // The first guest reports itself busy (below): the host's waiting box.
  if (g_chatShot && !g_waitShot && IsAnyPeerBusy() && ShowWaitOtherMachine(GetToolWindow(WIN_VIEW))) {
    g_waitShot = true;
    platform::RunUntilIdle();
    std::string path = g_shot;
    path.insert(path.size() - 4, "_wait");
    Say(platform::SaveDesktopScreenshot(path) ? "wait saved" : "wait not saved");
  }
  if (!g_started && IsGameOpen()) {
    g_started = true;
    const u32 own = session->GetOwnSlot();
    char line[96];
    std::snprintf(line, sizeof line, "started slot %u nation %u offline %u", own, GetNetPlayerNation(own) + 1u,
                  IsOfflineGame());
    Say(line);
    for (unsigned n = 1; n <= NATION_COUNT; ++n) {
      std::snprintf(line, sizeof line, "nation %u controller %u", n, GetNationRecord(n)->controller);
      Say(line);
    }
    if (own == 1) session->SendChat(0x1, "よろしくお願いします。", 1);  // to the host's nation
    if (own == 1 && g_turns == 0) session->SendBusyFlag(0, 1);         // while the screenshots are taken
    if (g_turns > 0) {
      // With a session open the game runs at real speed: the persons play a quick game, without
      // battle scenes, explosions on the map or the turn chime.
      u8* switches = GetOptionSwitches();
      switches[OPT_REALFIGHT] = switches[OPT_BOMB] = switches[OPT_CHIME] = 0;
      g_person = std::make_unique<NetPerson>(static_cast<u16>(GetNetPlayerNation(own) + 1));
      g_person->Start();
    }
  }
  if (g_started && g_turns > 0 && IsGameOpen() && !IsGameOver()) Play(*session);
}

}  // namespace

void StartNetDriver(const std::string& shot, int guests, int turns, int mapRow) {
  g_mapRow = mapRow;
  g_shot = shot;
  g_guests = guests;
  g_turns = turns;
  SetTimer(nullptr, 0, 100, TickOnce);
}

bool NetPersonPlays() { return g_person != nullptr; }

bool NetPersonTakesNextMenu(std::function<void(HWND)> answer) {
  if (!g_person) return false;
  g_person->AnswerNextMenuInstead(std::move(answer));
  return true;
}
