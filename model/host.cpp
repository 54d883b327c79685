/*
 * Gives the rules one way to reach the user interface: the free functions at the end forward to
 * whatever GetGameHost returns, and without an installed host that is a console host writing to
 * standard error.
 */
#include "model/host.h"

#include <cstdio>
#include <string>

#include "model/tables.h"
#include "win/text.h"

int ConsoleGameHost::MessageBox(const char* text, const char* caption, std::uint32_t type) {
  std::fprintf(stderr, "[%s] %s\n", platform::SjisToUtf8Lossy(caption ? caption : "").c_str(),
               platform::SjisToUtf8Lossy(text ? text : "").c_str());
  // The low four bits hold the button set, so icon bits do not matter: 0x24 masks to 4 and answers
  // Yes.
  return (type & 0xF) == HOST_MB_YESNO ? HOST_IDYES : HOST_IDOK;
}

void ConsoleGameHost::ShowMessage(const char* caption, int code) {
  std::fprintf(stderr, "[%s] message %d\n", platform::SjisToUtf8Lossy(caption ? caption : "").c_str(), code);
}

namespace {

void PrintPartyNotice(const char* what, u16 party) {
  const PartyRecord* parties = GetPartyTable();
  // The name may fill its field without a terminator, so the whole field is copied and then cut at
  // the first zero byte, if there is one.
  std::string name = party < PARTY_COUNT && parties ? std::string(parties[party].name, sizeof parties[party].name) : "";
  name = name.substr(0, name.find('\0'));
  std::fprintf(stderr, "[%s] %s\n", what, platform::SjisToUtf8Lossy(name.c_str()).c_str());
}

}  // namespace

void ConsoleGameHost::OpenFallDialog(u16 party, int) { PrintPartyNotice("crash", party); }

void ConsoleGameHost::ShowTransportComplete(u16 party, int) { PrintPartyNotice("transport", party); }

void ConsoleGameHost::RequestGameOver() { std::fprintf(stderr, "[game over]\n"); }

namespace {
GameHost* g_host = nullptr;
}

GameHost& GetGameHost() {
  static ConsoleGameHost console;
  return g_host ? *g_host : console;
}

// Only the pointer is kept; the caller still owns the host.
void SetGameHost(GameHost* host) { g_host = host; }

void ShowMessage(const char* caption, int code) { GetGameHost().ShowMessage(caption, code); }

void SetWaitCursor(int on) { GetGameHost().SetWaitCursor(on); }

void RefreshAllToolWindows() { GetGameHost().RefreshAllToolWindows(); }
