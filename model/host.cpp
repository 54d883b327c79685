#include "model/host.h"

#include <cstdio>

#include "win/text.h"

int ConsoleGameHost::MessageBox(const char* text, const char* caption, std::uint32_t type) {
  std::fprintf(stderr, "[%s] %s\n", platform::SjisToUtf8Lossy(caption ? caption : "").c_str(),
               platform::SjisToUtf8Lossy(text ? text : "").c_str());
  return (type & 0xF) == HOST_MB_YESNO ? HOST_IDYES : HOST_IDOK;
}

void ConsoleGameHost::ShowMessage(const char* caption, int code) {
  std::fprintf(stderr, "[%s] message %d\n", platform::SjisToUtf8Lossy(caption ? caption : "").c_str(), code);
}

namespace {
GameHost* g_host = nullptr;
}

GameHost& GetGameHost() {
  static ConsoleGameHost console;
  return g_host ? *g_host : console;
}

void SetGameHost(GameHost* host) { g_host = host; }

void ShowMessage(const char* caption, int code) { GetGameHost().ShowMessage(caption, code); }

void SetWaitCursor(int on) { GetGameHost().SetWaitCursor(on); }

void RefreshAllToolWindows() { GetGameHost().RefreshAllToolWindows(); }
