// The session manager in a test: a headless desktop, a frame-like window that records every
// notification (and passes it on to DispatchNetNotify when asked), lobby settings in a temporary
// folder, raw session machines that play the peers, and waits on the real clock.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

#include "fixtures/desktop.h"
#include "fixtures/session_peer.h"
#include "fixtures/temp_folder.h"
#include "model/messages.h"
#include "net/net_session_manager.h"
#include "win/lobby.h"

namespace net_test {

using session_test::kTestApplication;
using session_test::Machine;
using session_test::Received;

struct Note {
  u16 code;
  u16 extra;
  LPARAM lParam;
  std::vector<BYTE> data;  // a copy of what lParam points to, for the codes that carry a message
};

// The wire image at the start of a received message.
template <class T>
T Decode(const Received& r) {
  T value{};
  EXPECT_GE(r.bytes.size(), sizeof value);
  std::memcpy(&value, r.bytes.data(), std::min(sizeof value, r.bytes.size()));
  return value;
}

inline double RealMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// The size of what a notification's lParam points to, where it points to a message.
inline std::size_t NotedSize(u16 code) {
  switch (code) {
    case TVCMSG_SETSLOTDATA: return sizeof(TvcSlotDataMessage);
    case TVCMSG_CHATDATA: return sizeof(TvcChatMessage);
    case TVCMSG_GAME_FROM_CLIENT: return sizeof(TvcGameFromClientMessage);
    case TVCMSG_BUSY: return sizeof(TvcBusyMessage);
    case TVCMSG_GAMESETTING_GAME:
    case TVCMSG_GAMESETTING_DONE:
    case TVCMSG_GAMESETTING_NEXT: return sizeof(NetGameSetting);
    default: return 0;
  }
}

class NetTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    SessionTuning tuning = session_test::FastTuning();
    SetDefaultSessionTuning(tuning);
    frame_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr,
                  [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                    if (m == UM_NET_NOTIFY) return OnNotify(wp, lp);
                    if (m == UM_CLOSE_GAME) {
                      ++closeGames_;
                      return 1;
                    }
                    return Default(w, m, wp, lp);
                  });
  }
  void TearDown() override {
    manager_.reset();
    unsetenv("TVWIN_LOBBY");
    SetDefaultSessionTuning(SessionTuning{});
    DesktopTest::TearDown();
  }

  LRESULT OnNotify(WPARAM wp, LPARAM lp) {
    // A manager on its way out, a deferred close and what comes while closing are not recorded.
    if (!manager_ || manager_->TakeInternalNotify(wp)) return 0;
    const u16 code = LOWORD(wp);
    Note note{code, HIWORD(wp), lp, {}};
    // The size of a variable message is in its header.
    std::size_t size = NotedSize(code);
    if (code == TVCMSG_GAME_FROM_CLIENT) size += reinterpret_cast<const TvcGameFromClientMessage*>(lp)->size;
    if (size) note.data.assign(reinterpret_cast<const BYTE*>(lp), reinterpret_cast<const BYTE*>(lp) + size);
    notes_.push_back(note);
    if (onNote_) onNote_(note);
    return dispatch_ ? manager_->DispatchNetNotify(wp, lp) : 0;
  }

  // Runs the thread's messages until done answers true or ms real milliseconds passed.
  bool PumpUntil(const std::function<bool()>& done, double ms = 5000) {
    double end = RealMs() + ms;
    for (;;) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      if (done()) return true;
      if (RealMs() > end) return false;
      usleep(500);
    }
  }
  // Runs messages for a while of real time (to see that nothing more comes).
  void PumpFor(double ms) {
    PumpUntil([] { return false; }, ms);
  }
  // The notifications of a code.
  std::vector<Note> NotesOf(u16 code) const {
    std::vector<Note> out;
    for (const Note& n : notes_)
      if (n.code == code) out.push_back(n);
    return out;
  }
  bool WaitForNote(u16 code, std::size_t count = 1, double ms = 5000) {
    return PumpUntil([&] { return NotesOf(code).size() >= count; }, ms);
  }

  void UseSettings(const std::string& name, const std::string& text) {
    folder_.Write(name, text);
    setenv("TVWIN_LOBBY", folder_.File(name).c_str(), 1);
  }
  // A manager hosting on 127.0.0.1 with its frame registered; the port it listens on.
  WORD StartHost(const std::string& name = "host") {
    UseSettings("host.ini", "mode=host\naddress=127.0.0.1\nport=0\nsession=test session\nplayer=" + name +
                                "\nmaxplayers=4\napplication=" + platform::FormatGuid(kTestApplication) +
                                "\nportfile=" + folder_.File("port") + "\n");
    manager_ = std::make_unique<NetSessionManager>();
    manager_->SetSessionNotify(frame_, UM_NET_NOTIFY);
    EXPECT_EQ(manager_->StartFromLobby(), 1);
    EXPECT_EQ(manager_->GetRole(), NET_ROLE_HOST);
    return static_cast<WORD>(std::stoi(folder_.Read("port")));
  }
  // A manager joined to the host at port (the connecting dialog runs on this thread).
  void StartClient(WORD port, const std::string& name = "guest") {
    UseSettings("join.ini", "mode=join\naddress=127.0.0.1\nport=" + std::to_string(port) + "\nplayer=" + name +
                                "\nmaxplayers=4\napplication=" + platform::FormatGuid(kTestApplication) + "\n");
    manager_ = std::make_unique<NetSessionManager>();
    manager_->SetSessionNotify(frame_, UM_NET_NOTIFY);
    EXPECT_EQ(manager_->StartFromLobby(), 1);
    EXPECT_EQ(manager_->GetRole(), NET_ROLE_CLIENT);
  }
  // A raw client joined to the manager's host. The host gives it a slot when its player's creation
  // arrives, which may be after this returns: a test that needs guests in slot order waits for
  // each one's slot before the next joins.
  std::unique_ptr<Machine> JoinRawClient(WORD port, const std::string& name) {
    auto client = std::make_unique<Machine>();
    EXPECT_EQ(client->Join(port), DP_OK);
    EXPECT_EQ(client->CreatePlayer(name.c_str()), DP_OK);
    return client;
  }
  // The next message of a raw machine within ms real milliseconds, running this thread's
  // messages meanwhile (the manager's thread may wait for them).
  bool NextOf(Machine& machine, Received& out, double ms = 5000) {
    return PumpUntil(
        [&] {
          DWORD size = static_cast<DWORD>(machine.buffer.size());
          if (machine.session->Receive(&out.from, &out.to, DPRECEIVE_ALL, machine.buffer.data(), &size) != DP_OK)
            return false;
          out.bytes.assign(machine.buffer.begin(), machine.buffer.begin() + size);
          return true;
        },
        ms);
  }
  // The next application message, skipping system messages.
  Received NextApp(Machine& machine, double ms = 5000) {
    Received r;
    while (NextOf(machine, r, ms))
      if (r.from != DPID_SYSMSG) return r;
    ADD_FAILURE() << "no message came";
    return {};
  }
  // The next system message.
  Received NextSystem(Machine& machine, double ms = 5000) {
    Received r;
    while (NextOf(machine, r, ms))
      if (r.from == DPID_SYSMSG) return r;
    ADD_FAILURE() << "no system message came";
    return {};
  }
  // The manager joined in slot 1 of a raw host (its slot given, its version read); the manager's
  // player id at the host.
  DPID JoinRawHost(Machine& host) {
    EXPECT_EQ(host.Host(), DP_OK);
    EXPECT_EQ(host.CreatePlayer("host", DPPLAYER_SERVERPLAYER), DP_OK);
    StartClient(host.session->GetListenPort());
    Received created;
    do created = NextSystem(host);
    while (!created.bytes.empty() && created.Type() != DPSYS_CREATEPLAYERORGROUP);
    const DPID me = Decode<DPMSG_CREATEPLAYERORGROUP>(created).dpId;
    EXPECT_EQ(SendRaw(host, me, TvcSlotIdMessage{TVCMSG_SETSLOTID, 1}), DP_OK);
    EXPECT_TRUE(WaitForNote(TVCMSG_SETSLOTID));
    EXPECT_EQ(NextApp(host).Type(), TVCMSG_VERSION);
    return me;
  }
  template <class T>
  static HRESULT SendRaw(Machine& from, DPID to, const T& message, DWORD size = sizeof(T)) {
    return from.session->Send(from.id, to, DPSEND_GUARANTEED, &message, size);
  }
  static HRESULT SendBytes(Machine& from, DPID to, const std::vector<BYTE>& bytes) {
    return from.session->Send(from.id, to, DPSEND_GUARANTEED, bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  static bool Contains(const char* text, const std::string& part) { return text && std::strstr(text, part.c_str()); }

  TempFolder folder_;
  HWND frame_ = nullptr;
  std::unique_ptr<NetSessionManager> manager_;
  std::vector<Note> notes_;
  std::function<void(const Note&)> onNote_;
  bool dispatch_ = false;  // pass every notification on to DispatchNetNotify
  int closeGames_ = 0;
};

}  // namespace net_test
