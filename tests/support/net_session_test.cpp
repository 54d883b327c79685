// The network wrappers: starting from the lobby settings as host and client, the connecting
// dialog's polls, time-out and Cancel, the player name's cut, and the direct calls.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdlib>

#include "fixtures/desktop.h"
#include "fixtures/session_peer.h"
#include "fixtures/temp_folder.h"
#include "support/net_session.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/text.h"
#include "support/app_module.h"

namespace {

using session_test::kTestApplication;

// The next message within five seconds of real time (the desktop's clock jumps over a wait).
HRESULT ReceiveSoon(NetWrapper* wrapper, void* buffer, DWORD* size) {
  // Polls for up to 5000 tries with a real sleep of a millisecond between them, because the peer's
  // data crosses a real socket. Any result other than DPERR_NOMESSAGES ends the loop and is
  // returned, failures included.
  DPID from, to;
  // The size is both input and output: the call takes the buffer's room and gives back the
  // message's length. The room is kept here so that each try starts with the full value.
  DWORD room = *size;
  HRESULT hr = DPERR_NOMESSAGES;
  for (int tries = 0; tries < 5000 && hr == DPERR_NOMESSAGES; ++tries) {
    *size = room;
    hr = wrapper->ReceiveNetMessage(&from, &to, DPRECEIVE_ALL, buffer, size);
    if (hr == DPERR_NOMESSAGES) usleep(1000);
  }
  return hr;
}

TEST(TruncateDbcsString, CutsWithoutSplittingADoubleByteCharacter) {
  struct Case {
    std::string text;
    std::size_t n;
    std::size_t kept;
  };
  const std::string kana = "\x82\xA0";  // one double-byte character
  const Case cases[] = {
      {std::string(15, 'a') + kana + "bcd", 16, 15},     // a lead byte as the 16th byte: 20 bytes become 15
      {std::string(14, 'a') + kana + "bcd", 16, 16},     // the pair ends at the 16th byte
      {std::string(20, 'a'), 16, 16},
      {"short", 16, 5},
      {kana + kana + kana, 5, 4},
  };
  // The text is copied because the cut is made in place. In the last row the limit of 5 falls on
  // the lead byte of the third pair, so only two whole pairs, 4 bytes, are kept.
  for (const Case& c : cases) {
    std::string buffer = c.text;
    TruncateDbcsString(buffer.data(), c.n);
    EXPECT_EQ(std::strlen(buffer.c_str()), c.kept) << c.text;
  }
}

// This limit is one of bytes for the stored name: 20 go in and 17 come out, followed by the
// terminator.
TEST(NetSession, APlayerNameOf18BytesOrMoreIsCutAt17AndTerminated) {
  NetSession session;
  session.SetNetPlayerName(std::string(20, 'x').c_str());
  EXPECT_EQ(std::string(session.GetMemberAt8()), std::string(17, 'x'));
}

TEST(NetPlayer, WithoutASessionASendFailsAndKeepsTheResult) {
  NetWrapper wrapper(nullptr);
  NetPlayer player;
  player.BindNetPlayer(&wrapper);
  EXPECT_EQ(player.GetPlayerId(), DPID_UNKNOWN);
  EXPECT_EQ(player.CreateLocalPlayer("p", nullptr, nullptr, 0, 0), 0);
  // The last result is a single value that the next call overwrites: creating the player leaves
  // E_FAIL, and the send after it replaces that with E_NOINTERFACE. Each must be read before the
  // next call.
  EXPECT_EQ(player.GetLastSendResult(), E_FAIL);
  EXPECT_EQ(player.SendNetMessage(DPID_ALLPLAYERS, DPSEND_GUARANTEED, "x", 1), 0);
  EXPECT_EQ(player.GetLastSendResult(), E_NOINTERFACE);
}

// A headless desktop for the connecting dialog, lobby settings files, and a session tuning that
// the lobby's sessions take.
class LobbyStart : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    SetTuning(250);
  }
  // The environment variable and the default tuning belong to the whole process, so both are put
  // back or later tests would start with this test's settings.
  void TearDown() override {
    unsetenv("TVWIN_LOBBY");
    SetDefaultSessionTuning(SessionTuning{});
    DesktopTest::TearDown();
  }
  // Replaces the default tuning, so it has to run before the session that should take it is made.
  static void SetTuning(DWORD statusPaceMs) {
    SessionTuning tuning = session_test::FastTuning();
    tuning.statusPaceMs = statusPaceMs;
    SetDefaultSessionTuning(tuning);
  }
  // Writes a settings file and points TVWIN_LOBBY at it. The last call wins, which lets one test
  // start a host and then a client from different files.
  void UseSettings(const std::string& name, const std::string& text) {
    folder_.Write(name, text);
    setenv("TVWIN_LOBBY", folder_.File(name).c_str(), 1);
  }
  // Port 0 leaves the choice of a free port to the system; the host writes the port it got to the
  // port file, where the test reads it for the client.
  std::string HostText(const std::string& portFile) {
    return "mode=host\naddress=127.0.0.1\nport=0\nsession=s\nplayer=host\nmaxplayers=8\n"
           "application=" + platform::FormatGuid(kTestApplication) + "\nportfile=" + portFile + "\n";
  }
  std::string JoinText(WORD port, const std::string& player = "guest") {
    return "mode=join\naddress=127.0.0.1\nport=" + std::to_string(port) + "\nplayer=" + player +
           "\nmaxplayers=8\napplication=" + platform::FormatGuid(kTestApplication) + "\n";
  }
  // No message box is shown while the scripted answer is still there.
  static bool ShowedAMessageBox() {
    int answer;
    return !platform::TakeMessageBoxAnswer(&answer);
  }

  TempFolder folder_;
};

TEST_F(LobbyStart, WithoutLobbySettingsTheGamePlaysOffLineWithoutAMessage) {
  unsetenv("TVWIN_LOBBY");
  // An answer is laid out although no box is expected: if one did appear, it would take the answer
  // and the check below would notice.
  platform::AnswerNextMessageBox(IDOK);
  NetSession session;
  EXPECT_EQ(session.ConnectLobby(), CONNECT_LOBBY_OFFLINE);
  EXPECT_EQ(session.lobby(), nullptr);
  EXPECT_FALSE(ShowedAMessageBox());
}

TEST_F(LobbyStart, MalformedSettingsShowTheLobbyErrorAndFail) {
  // The port is a word where a number is needed, which makes the settings unreadable rather than
  // absent. That is the difference between this failure and plain off-line play.
  UseSettings("bad.ini", "mode=join\nport=seven\n");
  platform::AnswerNextMessageBox(IDOK);
  NetSession session;
  EXPECT_EQ(session.ConnectLobby(), E_FAIL);
  EXPECT_TRUE(ShowedAMessageBox());
}

TEST_F(LobbyStart, AHostAndAClientStartFromTheirSettings) {
  std::string portFile = folder_.File("port");
  UseSettings("host.ini", HostText(portFile));
  // An auto-reset event, not signalled at first: a successful wait on it also clears it.
  HANDLE hostEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  NetSession host;
  host.SetNetReceiveEvent(hostEvent);
  ASSERT_EQ(host.ConnectLobby(), DP_OK);
  EXPECT_EQ(host.hostFlag(), 1u);
  ASSERT_EQ(host.StartLobbySession(), DP_OK);
  EXPECT_EQ(host.GetNetPlayer()->GetPlayerId(), DPID_SERVERPLAYER);
  EXPECT_STREQ(host.GetMemberAt8(), "host");
  // The lobby's maximum of four players holds, whatever the settings said.
  ASSERT_EQ(host.GetNetWrapper()->GetNetSessionDesc(), DP_OK);
  EXPECT_EQ(host.GetNetWrapper()->SessionDesc()->dwMaxPlayers, 4u);
  // The port file exists only once the host's session is running, so the client's settings cannot
  // be written before this point.
  WORD port = static_cast<WORD>(std::stoi(folder_.Read("port")));

  // A 20-byte name whose 16th byte leads a double-byte character.
  std::string name = std::string(15, 'n') + "\x82\xA0" + "xyz";
  // The settings file holds UTF-8 while the program works with Shift-JIS bytes, so the name is
  // converted on the way in. The cut to 16 bytes would then split the pair at bytes 16 and 17, and
  // 15 bytes remain.
  UseSettings("join.ini", JoinText(port, platform::SjisToUtf8Lossy(name)));
  HANDLE clientEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  NetSession client;
  client.SetNetReceiveEvent(clientEvent);
  ASSERT_EQ(client.ConnectLobby(), DP_OK);
  EXPECT_EQ(client.hostFlag(), 0u);
  ASSERT_EQ(client.StartLobbySession(), DP_OK);
  EXPECT_EQ(std::string(client.GetMemberAt8()), std::string(15, 'n'));

  DPMSG_CREATEPLAYERORGROUP created{};
  DWORD size = sizeof created;
  // The client's arrival is the first message in the host's queue. It has to be taken before the
  // ping, since messages are received in order.
  ASSERT_EQ(ReceiveSoon(host.GetNetWrapper(), &created, &size), DP_OK);
  EXPECT_EQ(WaitForSingleObject(hostEvent, 0), WAIT_OBJECT_0) << "the receive event was set";
  EXPECT_EQ(created.dwType, DPSYS_CREATEPLAYERORGROUP);
  EXPECT_EQ(created.dpId, client.GetNetPlayer()->GetPlayerId());
  EXPECT_EQ(std::string(created.shortName), std::string(15, 'n'));

  EXPECT_EQ(client.GetNetPlayer()->SendNetMessage(DPID_SERVERPLAYER, DPSEND_GUARANTEED, "ping", 4), 1);
  char text[8];
  // The size still holds the length of the previous message and must be set to the new buffer's
  // room.
  size = sizeof text;
  ASSERT_EQ(ReceiveSoon(host.GetNetWrapper(), text, &size), DP_OK);
  EXPECT_EQ(std::string(text, size), "ping");

  // Closing joins to newcomers: a third machine is refused; a client cannot close them.
  EXPECT_EQ(client.SetSessionJoinable(false, 4), 0);
  EXPECT_EQ(host.SetSessionJoinable(false, 4), 1);
  session_test::Machine late;
  EXPECT_EQ(late.Join(port), DPERR_NONEWPLAYERS);
  CloseHandle(hostEvent);
  CloseHandle(clientEvent);
}

// A host that takes the connection and never answers.
using MuteHost = session_test::LoopbackListener;

TEST_F(LobbyStart, TheConnectingDialogGivesUpAfter120PollsOfAHostThatNeverAnswers) {
  SetTuning(0);  // the polls need not wait for real time here
  MuteHost mute;
  UseSettings("join.ini", JoinText(mute.port()));
  NetSession client;
  // The desktop's clock jumps over the waits, so the 120 x 250 = 30000 ms are counted without
  // being spent.
  std::uint64_t start = clock_.Milliseconds();
  ASSERT_EQ(client.ConnectLobby(), E_FAIL);
  EXPECT_EQ(clock_.Milliseconds() - start, 120u * 250u) << "120 polls 250 ms apart";

  // ConnectLobby reports the time-out as a plain E_FAIL. Going through the lobby's own steps, in
  // the order they depend on each other, shows the exact code beneath it.
  NetLobby lobby;
  ASSERT_EQ(lobby.CreateLobbyInterface(), DP_OK);
  ASSERT_EQ(lobby.GetLobbyConnectionSettings(), DP_OK);
  EXPECT_EQ(lobby.RunConnectingDialog(), DPERR_CONNECTING);
}

TEST_F(LobbyStart, CancelInTheConnectingDialogGivesTheCancelResult) {
  MuteHost mute;
  UseSettings("join.ini", JoinText(mute.port()));
  NetLobby lobby;
  ASSERT_EQ(lobby.CreateLobbyInterface(), DP_OK);
  ASSERT_EQ(lobby.GetLobbyConnectionSettings(), DP_OK);
  // The text is copied out while the dialog is open, because the controls are gone once Cancel has
  // closed it.
  char text[32] = {};
  platform::AnswerNextDialog([&](HWND dialog) {
    GetDlgItemText(dialog, 1015, text, sizeof text);
    platform::Click(GetDlgItem(dialog, IDCANCEL), 5, 5);
  });
  EXPECT_EQ(lobby.RunConnectingDialog(), DPERR_USERCANCEL);
  EXPECT_STREQ(text, "接続中．．．");

  // A scripted answer serves one dialog, so the second run needs its own. Through the session even
  // a cancel comes back as E_FAIL.
  platform::AnswerNextDialog([](HWND dialog) { platform::Click(GetDlgItem(dialog, IDCANCEL), 5, 5); });
  NetSession client;
  EXPECT_EQ(client.ConnectLobby(), E_FAIL);
}

TEST_F(LobbyStart, DirectCallsCreateAHostAndJoinNothingWithoutASelectedSession) {
  NetSession host;
  // The application, name and address take the place of the lobby settings here and must be set
  // before the session is created.
  host.SetApplicationGuid(kTestApplication);
  host.SetNetPlayerName("direct");
  host.SetDirectAddress("127.0.0.1", 0);
  ASSERT_EQ(host.CreateNetSession(4, nullptr), 1);
  EXPECT_EQ(host.hostFlag(), 1u);
  EXPECT_EQ(host.GetNetPlayer()->GetPlayerId(), DPID_SERVERPLAYER);
  // Checked for null first, because the next line reads it as a string: a session created with a
  // null name is called after the computer.
  ASSERT_NE(GetLocalComputerName(), nullptr);
  EXPECT_STREQ(host.GetNetSessionName(), GetLocalComputerName());

  NetSession client;
  DPID id = 0;
  // Mind the opposite meanings: 1 from CreateNetSession above is success, while 1 here is the
  // failure to join.
  EXPECT_EQ(client.JoinSelectedSession(&id), 1) << "no session list";
}

}  // namespace
