/*
 * Sends test data and chat to the peers, follows an incoming test transfer in a debug window and
 * looks up host addresses. LogFileReceive is driven by the transfer's sub-codes: the header opens
 * the window, each block rewrites one line, and the end copies the data before the receive record
 * is released. The window and the copy live in two file-level variables, which the getters expose.
 */
#include "net/net_diagnostics.h"

#include <cstdio>
#include <memory>
#include <string>

#include "net/net_session_manager.h"
#include "support/debug_window.h"
#include "win/dialog.h"
#include "win/host_address.h"

namespace {

constexpr char kTestChat[] = "はろー";
constexpr u16 kEveryNation = 0xFFFF;
constexpr u32 kTestBlockLength = 128;  // stands for 10,240
constexpr int kLogWidth = 500, kLogHeight = 300;
constexpr int kProgressLine = 1;  // the header's line comes first

std::unique_ptr<DebugWindow> g_log;
std::vector<BYTE> g_received;

// A peer's text as a line: control characters become '?'.
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

void CloseLog() {
  if (!g_log) return;
  g_log->CloseDebugWindow();
  // Emptying the pointer makes GetFileReceiveWindow answer null from here on.
  g_log.reset();
}

}  // namespace

HRESULT SendTestFile() {
  NetSessionManager* session = GetSession();
  if (!session) return E_FAIL;
  const std::vector<BYTE> data(NET_TEST_FILE_SIZE, 0);
  return session->SendDataToAll("test", data.data(), NET_TEST_FILE_SIZE, NETDATA_TEST, 0, kTestBlockLength, 0);
}

HRESULT SendTestChat() {
  NetSessionManager* session = GetSession();
  return session ? session->SendChat(kEveryNation, kTestChat, 0) : E_FAIL;
}

HRESULT SendDebugChat(HWND parent) {
  NetSessionManager* session = GetSession();
  if (!session) return E_FAIL;
  DebugWindow input;
  input.keep = 1;
  const char* text = input.AskDebugInput(parent);
  if (!text || !*text) return E_FAIL;
  return session->SendChat(kEveryNation, text, 1);
}

void LogFileReceive(u16 subCode) {
  NetSessionManager* session = GetSession();
  if (!session) return;
  switch (subCode) {
    case 1: {
      // A window left over from a transfer that never finished is closed before the new one opens.
      CloseLog();
      g_log = std::make_unique<DebugWindow>();
      g_log->keep = 1;
      if (!g_log->OpenDebugWindow(nullptr, session->GetNotifyWindow(), "TvwinFileReceive", "データ受信", 1, 0, 0, 0, 0,
                                  kLogWidth, kLogHeight)) {
        // Without a window the later sub-codes skip their output, but the data is still copied and
        // released at the end.
        g_log.reset();
        return;
      }
      g_log->DebugPrint("kind %u name '%s' size %u block %u blocks %u", session->GetMsgDataKind(),
                        Printable(session->GetMsgName()).c_str(), session->GetMsgDataSize(),
                        session->GetMsgBlockLength(), session->GetMsgTotalLength());
      break;
    }
    case 2:
      if (g_log) {
        // Full blocks before this one plus the length of this one: with an extra word of 2, a
        // block length of 10,240 and a last length of 10,240 the line shows 30,720.
        const u32 received = session->GetMsgExtraWord() * session->GetMsgBlockLength() + session->GetMsgLastBlockLength();
        g_log->DebugPrintAt(kProgressLine, "受信中 %08ubytes/%08ubytes)", received, session->GetMsgDataSize());
      }
      break;
    case 3: {
      if (g_log) g_log->DebugPrint("受信終了");
      const BYTE* data = session->GetMsgData();
      // Must come before FreeReceiveRecord, as data belongs to that record. Null data gives an
      // empty range and so clears the previous copy.
      g_received.assign(data, data ? data + session->GetMsgDataSize() : data);
      session->FreeReceiveRecord();
      CloseLog();
      break;
    }
    default:
      break;
  }
}

const std::vector<BYTE>& GetReceivedTestFile() { return g_received; }

HWND GetFileReceiveWindow() { return g_log ? g_log->window : nullptr; }

int ShowHostAddresses(const char* host) {
  std::vector<std::string> addresses;
  char text[128];
  if (const int error = GetHostAddresses(host, &addresses)) {
    std::snprintf(text, sizeof text, "gethostbyname failed: %d", error);
    MessageBox(nullptr, text, "IP Address", MB_OK);
    return 0;
  }
  for (const std::string& address : addresses) {
    // A text longer than the buffer is cut, not written past its end.
    std::snprintf(text, sizeof text, "IP address is: '%s'", address.c_str());
    MessageBox(nullptr, text, "IP Address", MB_OK);
  }
  return static_cast<int>(addresses.size());
}
