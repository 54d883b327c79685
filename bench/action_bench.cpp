// One unit action's round trip between two session managers on 127.0.0.1, host to guest and back,
// beside the session layer's own round trip of the same bytes.
//
// The guest is this program started again with --guest in a process of its own (each process
// holds one manager, as a machine does). A round trip: the host's user-interface thread sends an
// action record (SendActionSync); the guest's receive thread takes it, checks it against the
// message table and notifies the guest's frame; the frame's dispatch runs the handler on the
// guest's user-interface thread and answers with the same record as the guest's request
// (SendActionSyncRequest); the host's receive thread takes that and notifies the host's frame,
// whose dispatch ends the trip. The tables hold no game, so the rules' handlers take the record and
// find nothing to replay: what is timed is the manager's path, not a replay.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/action_state.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "net/net_session_manager.h"
#include "session_pair.h"
#include "support/net_guid.h"
#include "win/kernel.h"
#include "win/lobby.h"
#include "win/session.h"
#include "win/user.h"

extern char** environ;

namespace {

constexpr char kGuestFlag[] = "--guest";

NetActionRecord BenchRecord() {
  NetActionRecord r{};
  r.selectedParty = 12;
  r.nation = 2;
  r.startX = r.destX = r.endX = 20;
  r.startY = r.destY = r.endY = 10;
  r.moveState = 0x0000;
  r.actionMode = ACTION_MODE_ATTACK;
  r.targetParty = 30;
  r.targetNation = 1;
  r.targetX = 21;
  r.targetY = 10;
  r.battleSeed = 77;
  return r;
}

// Tables without a game, off-line: the rules' handlers find nothing to replay.
void EmptyGame() {
  if (!AllocGameMemory()) std::exit(1);
  SetOfflineGame(1);
}

// The frame of either side: every notification goes to the manager's dispatch; the side's hook
// then sees it.
NetSessionManager* g_manager = nullptr;
void (*g_onNotify)(u16 code, LPARAM lParam) = nullptr;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != UM_NET_NOTIFY) return DefWindowProc(window, message, wParam, lParam);
  if (!g_manager || g_manager->TakeInternalNotify(wParam)) return 0;
  const u16 code = LOWORD(wParam);
  // A departure would show a notice: the benchmark only ends.
  if (code != TVCMSG_DISCCONECT && code != TVCMSG_SESSION_LOST) g_manager->DispatchNetNotify(wParam, lParam);
  if (g_onNotify) g_onNotify(code, lParam);
  return 0;
}

HWND MakeFrame() {
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "ActionBenchFrame";
  RegisterClass(&wc);
  return CreateWindow("ActionBenchFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
}

bool WriteSettings(const std::string& path, const platform::LobbySettings& settings) {
  std::string error;
  if (platform::WriteLobbySettingsFile(path, settings, error)) return true;
  std::fprintf(stderr, "action bench: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

platform::LobbySettings Settings(bool host, WORD port, const char* player) {
  platform::LobbySettings s;
  s.host = host;
  s.address = "127.0.0.1";
  s.port = port;
  s.sessionName = "bench";
  s.shortName = player;
  s.maxPlayers = 4;
  s.application = kTvwinApplicationGuid;
  return s;
}

// A manager started from the settings file at path, notifying frame.
std::unique_ptr<NetSessionManager> StartManager(const std::string& path, HWND frame) {
  setenv("TVWIN_LOBBY", path.c_str(), 1);
  auto manager = std::make_unique<NetSessionManager>();
  manager->SetSessionNotify(frame, UM_NET_NOTIFY);
  g_manager = manager.get();
  if (manager->StartFromLobby() != 1 || manager->GetRole() == NET_ROLE_NONE) {
    std::fprintf(stderr, "action bench: the manager did not start from %s\n", path.c_str());
    std::exit(1);
  }
  return manager;
}

// ---- The guest: answers every action record with its own request, until the host goes. ----

bool g_guestDone = false;

void GuestNotify(u16 code, LPARAM lParam) {
  if (code == TVCMSG_ACTION_SYNC) {
    g_manager->SendActionSyncRequest(ReadWire<NetActionRecord>(reinterpret_cast<const BYTE*>(lParam)));
  } else if (code == TVCMSG_DISCCONECT || code == TVCMSG_SESSION_LOST) {
    g_guestDone = true;
    PostQuitMessage(0);
  }
}

int RunGuest(const char* settingsPath) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
  EmptyGame();
  HWND frame = MakeFrame();
  g_onNotify = GuestNotify;
  std::unique_ptr<NetSessionManager> manager = StartManager(settingsPath, frame);
  MSG m;
  while (!g_guestDone && GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  g_onNotify = nullptr;
  manager.reset();
  g_manager = nullptr;
  return 0;
}

// ---- The host: the benchmark's side ----

class HostSide {
 public:
  bool Start(const char* program) {
    char folder[] = "/tmp/tvwin-action-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    folder_ = folder;
    EmptyGame();
    frame_ = MakeFrame();
    g_onNotify = HostNotify;
    platform::LobbySettings host = Settings(true, 0, "host");
    host.portFile = folder_ + "/port";
    if (!WriteSettings(folder_ + "/host.ini", host)) return false;
    manager_ = StartManager(folder_ + "/host.ini", frame_);
    std::ifstream portFile(host.portFile);
    int port = 0;
    portFile >> port;
    if (!WriteSettings(folder_ + "/join.ini", Settings(false, static_cast<WORD>(port), "guest"))) return false;
    std::string joinPath = folder_ + "/join.ini";
    // The program's own file, so that the guest shows under the program's name.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = 0;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(kGuestFlag), joinPath.data(), nullptr};
    if (posix_spawn(&guest_, self, nullptr, nullptr, argv, environ) != 0) return false;
    // The guest holds a slot once the host gave it one; a round trip then shows it answers.
    if (!PumpUntil([&] { return manager_->GetSlot(1).state == 1; }, 10000)) return false;
    return RoundTrip(10000);
  }

  // One record out and the answer back; false when none came within ms.
  bool RoundTrip(DWORD ms = INFINITE) {
    const u32 before = s_answers;
    manager_->SendActionSync(record_);
    return PumpUntil([&] { return s_answers != before; }, ms);
  }

  void Stop() {
    g_onNotify = nullptr;
    if (manager_) manager_->CloseSessionManager();
    manager_.reset();
    g_manager = nullptr;
    if (guest_) {
      // The guest ends when it sees the host go; one that never joined is ended.
      int status;
      for (int i = 0; i < 500 && waitpid(guest_, &status, WNOHANG) == 0; ++i) usleep(10000);
      if (waitpid(guest_, &status, WNOHANG) == 0) {
        kill(guest_, SIGTERM);
        waitpid(guest_, &status, 0);
      }
    }
    if (!folder_.empty()) {
      std::remove((folder_ + "/host.ini").c_str());
      std::remove((folder_ + "/join.ini").c_str());
      std::remove((folder_ + "/port").c_str());
      rmdir(folder_.c_str());
    }
  }

 private:
  static void HostNotify(u16 code, LPARAM) {
    if (code == TVCMSG_ACTION_SYNC_REQUEST) ++s_answers;
  }

  // Handles what the receive thread sends this thread, and any other message, until done or ms
  // passed. The wait itself runs the notifications; the queue is looked at only when the wait
  // ended for something else.
  template <class Done>
  bool PumpUntil(Done done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
      const DWORD spent = GetTickCount() - start;
      if (ms != INFINITE && spent >= ms) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, ms == INFINITE ? INFINITE : ms - spent, QS_ALLINPUT);
      if (done()) break;
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    return true;
  }

  static inline u32 s_answers = 0;
  std::string folder_;
  HWND frame_ = nullptr;
  std::unique_ptr<NetSessionManager> manager_;
  pid_t guest_ = 0;
  NetActionRecord record_ = BenchRecord();
};

// Started with the first run of the benchmark, stopped at the end of the program.
std::unique_ptr<HostSide> g_host;
const char* g_program = nullptr;
bool g_hostFailed = false;

void BM_ActionRoundTrip(benchmark::State& state) {
  if (!g_host && !g_hostFailed) {
    g_host = std::make_unique<HostSide>();
    g_hostFailed = !g_host->Start(g_program);
  }
  if (g_hostFailed) {
    state.SkipWithError("the guest did not join");
    return;
  }
  for (auto _ : state) g_host->RoundTrip();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * sizeof(TvcActionSyncMessage));
}

// On a shared machine the fastest of the repetitions says the most.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_ActionRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// ---- The session layer alone: the same two messages between two sessions of this process,
// each side waiting on its receive event. ----

TvcActionSyncMessage ActionMessage(u32 id) {
  TvcActionSyncMessage m{};
  m.id = id;
  m.record = BenchRecord();
  return m;
}

void BM_ActionSessionRoundTrip(benchmark::State& state) {
  SessionPair pair(kTvwinApplicationGuid);
  SessionSide &host = pair.host, &client = pair.client;
  const TvcActionSyncMessage out = ActionMessage(TVCMSG_ACTION_SYNC), back = ActionMessage(TVCMSG_ACTION_SYNC_REQUEST);
  constexpr DWORD size = sizeof(TvcActionSyncMessage);
  for (auto _ : state) {
    host.session->Send(host.id, DPID_ALLPLAYERS, DPSEND_GUARANTEED, &out, size);
    client.Take();
    client.session->Send(client.id, DPID_SERVERPLAYER, DPSEND_GUARANTEED, &back, size);
    benchmark::DoNotOptimize(host.Take());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * size);
}
BENCHMARK(BM_ActionSessionRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kGuestFlag) == 0) return RunGuest(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  g_program = argv[0];
  benchmark::RunSpecifiedBenchmarks();
  if (g_host) g_host->Stop();
  g_host.reset();
  benchmark::Shutdown();
  return 0;
}
