// The lobby's demonstration: started by tvlobby, it connects through ConnectLobby and the
// connecting dialog like the game. The host greets each player that joins and reports what it
// is sent until a player leaves; a client says hello to the host, reports the host's greeting and
// leaves. Every event is one line on the standard output; names are printed in UTF-8.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/net_guid.h"
#include "support/net_session.h"
#include "win/backend.h"
#include "win/kernel.h"
#include "win/text.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", platform::SjisToUtf8Lossy(line).c_str());
  std::fflush(stdout);
}

// Handles one message; false once this machine is done.
bool Handle(NetSession& session, DPID from, const std::vector<BYTE>& bytes) {
  NetPlayer* me = session.GetNetPlayer();
  bool host = session.hostFlag();
  if (from != DPID_SYSMSG) {
    std::string text(bytes.begin(), bytes.end());
    Say("received from " + std::to_string(from) + ": " + text);
    return host;  // a client has its greeting
  }
  DWORD type = 0;
  if (bytes.size() >= 4) std::memcpy(&type, bytes.data(), 4);
  if (type == DPSYS_CREATEPLAYERORGROUP && bytes.size() >= sizeof(DPMSG_CREATEPLAYERORGROUP)) {
    DPMSG_CREATEPLAYERORGROUP created;
    std::memcpy(&created, bytes.data(), sizeof created);
    Say("player " + std::to_string(created.dpId) + " " + created.shortName + " joined");
    if (host) {
      std::string greeting = std::string("welcome ") + created.shortName;
      me->SendNetMessage(created.dpId, DPSEND_GUARANTEED, greeting.data(), static_cast<DWORD>(greeting.size()));
    }
    return true;
  }
  if (type == DPSYS_DESTROYPLAYERORGROUP && bytes.size() >= sizeof(DPMSG_DESTROYPLAYERORGROUP)) {
    DPMSG_DESTROYPLAYERORGROUP destroyed;
    std::memcpy(&destroyed, bytes.data(), sizeof destroyed);
    Say("player " + std::to_string(destroyed.dpId) + " left");
    return !host;
  }
  if (type == DPSYS_SESSIONLOST) {
    Say("session lost");
    return false;
  }
  return true;
}

}  // namespace

int main() {
  if (!platform::StartBackend("lobby_demo")) return 1;
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  int status = 0;
  {
    NetSession session;
    session.SetApplicationGuid(kTvwinApplicationGuid);
    session.SetNetReceiveEvent(event);
    HRESULT connected = session.ConnectLobby();
    if (connected == CONNECT_LOBBY_OFFLINE) {
      Say("not lobbied: off-line");
    } else if (connected != DP_OK) {
      Say("the lobby connection failed");
      status = 1;
    } else if (session.StartLobbySession() != DP_OK) {
      Say("no player could be created");
      status = 1;
    } else {
      NetPlayer* me = session.GetNetPlayer();
      Say(std::string(session.hostFlag() ? "hosting" : "joined") + " as player " + std::to_string(me->GetPlayerId()) +
          " " + session.GetMemberAt8());
      if (!session.hostFlag()) {
        std::string hello = std::string("hello from ") + session.GetMemberAt8();
        me->SendNetMessage(DPID_SERVERPLAYER, DPSEND_GUARANTEED, hello.data(), static_cast<DWORD>(hello.size()));
      }
      std::vector<BYTE> buffer(kMaxSessionMessage + sizeof(DPMSG_DESTROYPLAYERORGROUP));
      for (bool going = true; going;) {
        WaitForSingleObject(event, INFINITE);
        for (;;) {
          DPID from, to;
          DWORD size = static_cast<DWORD>(buffer.size());
          if (session.GetNetWrapper()->ReceiveNetMessage(&from, &to, DPRECEIVE_ALL, buffer.data(), &size) != DP_OK)
            break;
          going = Handle(session, from, std::vector<BYTE>(buffer.begin(), buffer.begin() + size));
          if (!going) break;
        }
      }
      Say("leaving");
    }
  }
  CloseHandle(event);
  platform::StopBackend();
  return status;
}
