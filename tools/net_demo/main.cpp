// The session manager's demonstration: started by tvlobby, it creates the manager after its frame
// window, registers the frame for the notifications and starts from the lobby, as the game does.
// Every notification, departure notice and close is one line on the standard output (names in
// UTF-8). Commands come one a line on the standard input:
//   leave      announce the departure and close (LeaveNetworkGame)
//   crash      end the process at once, announcing nothing
//   mapselect  host: stop taking newcomers and go to the map selection
//   setting    host: send the game setting (the game is being set up)
//   start      host: start the game
//   exit       end the program (the session closes without announcing)
// The end of the input ends the program too. NET_DEMO_MAX_PLAYERS raises the host's limit of
// players (0: none), so that a sixth player reaches the slot table.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "model/messages.h"
#include "net/net_session_manager.h"
#include "support/app_module.h"
#include "support/timed_popup.h"
#include "win/backend.h"
#include "win/kernel.h"
#include "win/text.h"
#include "win/user.h"

namespace {

constexpr UINT WM_DEMO_COMMAND = WM_APP + 1;  // lParam: a heap string

NetSessionManager* g_session = nullptr;
bool g_open = false;  // the session was open after the last message
double g_closeAsked = 0;  // real milliseconds
bool g_timing = false;
std::string g_lastNotice;

// The real clock (the headless backend's own clock jumps over waits).
double RealMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

void Say(const std::string& line) {
  std::printf("%s\n", platform::SjisToUtf8Lossy(line).c_str());
  std::fflush(stdout);
}

void Describe(u16 code, u16 extra, LPARAM lParam) {
  switch (code) {
    case TVCMSG_SETSLOTID: Say("slot id " + std::to_string(g_session->GetOwnSlot())); break;
    case TVCMSG_SETSLOTDATA: Say("slots: " + DescribeSlotTable(*reinterpret_cast<const TvcSlotDataMessage*>(lParam))); break;
    case TVCMSG_REJECTPLAYER: Say("rejected"); break;
    case TVCMSG_NEXTMAPSELECT: Say("map select"); break;
    case TVCMSG_GAMESETTING_NEXT: Say("game setting"); break;
    case TVCMSG_GAME_START: Say("game started"); break;
    case TVCMSG_DISCCONECT:
      Say("departure slot " + std::to_string(extra) + " local " + std::to_string(lParam));
      break;
    case TVCMSG_SESSION_LOST: Say("session lost"); break;
    default: Say("notify " + std::to_string(code) + " extra " + std::to_string(extra)); break;
  }
}

void Command(const std::string& command) {
  if (command == "leave") {
    HRESULT hr = g_session->LeaveNetworkGame();
    Say(std::string("left: ") + DescribeSessionResult(hr));
  } else if (command == "crash") {
    _exit(3);
  } else if (command == "mapselect") {
    Say(std::string("map select sent: ") + DescribeSessionResult(g_session->SendNextMapSelect()));
  } else if (command == "setting") {
    NetGameSetting setting = *g_session->GetGameSettingBlock();
    HRESULT hr = g_session->SendGameSettingNext(setting, static_cast<u32>(GetCalendarSeconds()));
    Say(std::string("game setting sent: ") + DescribeSessionResult(hr));
  } else if (command == "start") {
    Say(std::string("game start sent: ") + DescribeSessionResult(g_session->SendGameStart()));
  } else if (command == "exit" || command == "eof") {
    PostQuitMessage(0);
  } else if (!command.empty()) {
    Say("unknown command " + command);
  }
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_NET_NOTIFY: {
      const u16 code = LOWORD(wParam);
      if (code != NET_NOTIFY_DEFERRED_CLOSE) Describe(code, HIWORD(wParam), lParam);
      if (code == TVCMSG_REJECTPLAYER) {
        g_closeAsked = RealMilliseconds();
        g_timing = true;
      }
      return g_session->DispatchNetNotify(wParam, lParam);
    }
    case UM_NET_RETARGET:
      g_session->SetSessionNotify(window, UM_NET_NOTIFY);
      return 0;
    case UM_CLOSE_GAME:
      Say("close game");
      return 1;
    case WM_DEMO_COMMAND: {
      auto* text = reinterpret_cast<std::string*>(lParam);
      std::string command = *text;
      delete text;
      Command(command);
      return 0;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// After every message: a new notice, and a session that closed.
void Watch() {
  const char* notice = GetTimedMessageText();
  std::string text = notice ? notice : "";
  if (!text.empty() && text != g_lastNotice) Say("notice: " + text);
  g_lastNotice = text;
  bool open = g_session->IsLobbyLaunched() != 0;
  if (g_open && !open) {
    if (g_timing) {
      long spent = static_cast<long>(RealMilliseconds() - g_closeAsked);
      Say("session closed in " + std::to_string(spent) + " ms");
    } else {
      Say("session closed");
    }
    g_timing = false;
  }
  g_open = open;
}

}  // namespace

int main() {
  if (!platform::StartBackend("net_demo")) return 1;
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "NetDemoWinClass";
  if (!RegisterClass(&wc)) return 1;
  HWND frame = CreateWindowEx(0, "NetDemoWinClass", "net demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 640, 480,
                              nullptr, nullptr, nullptr, nullptr);
  if (!frame) return 1;
  g_session = NewNetSessionManager();
  CreateAppModule(GetModuleHandle(nullptr), frame);
  g_session->SetSessionNotify(frame, UM_NET_NOTIFY);
  int status = 0;
  if (!g_session->StartFromLobby()) {
    Say("セッションに参加できませんでした。");
    status = 1;
  } else if (!g_session->IsLobbyLaunched()) {
    Say("not lobbied: off-line");
  } else {
    GameNetSession* session = g_session->GetGameNetSession();
    Say(std::string(g_session->IsSessionHost() ? "hosting as " : "joined as ") + session->GetMemberAt8() + " " +
        g_session->GetVersionText());
    if (const char* max = std::getenv("NET_DEMO_MAX_PLAYERS"))
      session->SetSessionJoinable(true, static_cast<DWORD>(std::strtoul(max, nullptr, 10)));
    g_open = true;
    std::thread([frame] {
      std::string line;
      while (std::getline(std::cin, line)) PostMessage(frame, WM_DEMO_COMMAND, 0, reinterpret_cast<LPARAM>(new std::string(line)));
      PostMessage(frame, WM_DEMO_COMMAND, 0, reinterpret_cast<LPARAM>(new std::string("eof")));
    }).detach();
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessage(&message);
      Watch();
    }
  }
  delete g_session;  // closes the session, without announcing
  Say("ended");
  DestroyAppModule();
  platform::StopBackend();
  return status;
}
