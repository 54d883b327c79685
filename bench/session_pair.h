// Two sessions of this process on 127.0.0.1: a host with its server player and a client joined to
// it, each taking its messages by waiting on its receive event.
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "win/kernel.h"
#include "win/session.h"

struct SessionSide {
  std::unique_ptr<PlaySession> session = CreatePlaySession();
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  DPID id = 0;
  std::vector<BYTE> buffer = std::vector<BYTE>(kMaxSessionMessage);
  ~SessionSide() {
    session.reset();
    CloseHandle(event);
  }
  void Player(const char* name, DWORD flags) {
    DPNAME n{sizeof n, 0, name, nullptr};
    if (session->CreatePlayer(&id, &n, event, nullptr, 0, flags) != DP_OK) std::abort();
  }
  // The next message, whatever it is.
  DWORD Take() {
    for (;;) {
      DPID from, to;
      DWORD size = static_cast<DWORD>(buffer.size());
      if (session->Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size) == DP_OK) return size;
      WaitForSingleObject(event, INFINITE);
    }
  }
};

struct SessionPair {
  SessionSide host, client;
  // Aborts when the two cannot meet.
  explicit SessionPair(const GUID& application) {
    host.session->InitializeConnection("127.0.0.1", 0);
    DPSESSIONDESC2 desc{sizeof desc, 0, {}, application, 0, 0, nullptr};
    if (host.session->Open(&desc, DPOPEN_CREATE) != DP_OK) std::abort();
    host.Player("host", DPPLAYER_SERVERPLAYER);
    client.session->InitializeConnection("127.0.0.1", host.session->GetListenPort());
    if (client.session->Open(&desc, DPOPEN_JOIN) != DP_OK) std::abort();
    client.Player("client", 0);
    host.Take();  // the create message
  }
};
