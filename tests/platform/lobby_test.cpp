// The lobby settings file and the lobby that creates or joins the session it names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fixtures/session_peer.h"
#include "fixtures/temp_folder.h"
#include "win/lobby.h"

namespace {

// The file is UTF-8, while the program's own literals are Shift-JIS.
const std::string kHostText = reinterpret_cast<const char*>(
    u8"# written by hand\n"
    u8"mode=host\naddress=127.0.0.1\nport=0\nsession=対戦\nplayer=あいう\nlongname=Long Name\n"
    u8"maxplayers=4\napplication={1F2E3D4C-5B6A-7988-0102-030405060708}\n");

// Parses the text, formats the result and parses that again. The round trip is compared by fields,
// not by text, so comments and the order of keys need not survive. Comparing the names with
// literals also checks the conversion from UTF-8.
TEST(LobbySettings, ReadsAHostFileAndWritesItBackTheSame) {
  platform::LobbySettings s;
  std::string error;
  ASSERT_TRUE(platform::ParseLobbySettings(kHostText, s, error)) << error;
  EXPECT_TRUE(s.host);
  EXPECT_EQ(s.address, "127.0.0.1");
  // Port 0 is accepted here because the file is for a host; the same port is refused for a join.
  EXPECT_EQ(s.port, 0);
  EXPECT_EQ(s.shortName, "あいう");  // Shift-JIS in memory
  EXPECT_EQ(s.sessionName, "対戦");
  EXPECT_EQ(s.maxPlayers, 4u);
  EXPECT_EQ(std::memcmp(&s.application, &session_test::kTestApplication, sizeof(GUID)), 0);
  platform::LobbySettings again;
  ASSERT_TRUE(platform::ParseLobbySettings(platform::FormatLobbySettings(s), again, error)) << error;
  EXPECT_EQ(again.shortName, s.shortName);
  EXPECT_EQ(again.longName, "Long Name");
  EXPECT_EQ(again.sessionName, s.sessionName);
}

// Each text is meant to break one rule only, so that a refusal can be put down to that rule.
TEST(LobbySettings, MalformedFilesAreRefusedWithAReason) {
  // Complete except for mode and port, which the cases add. Cases that need another player,
  // maxplayers or application spell out the whole text, because appending a second such line would
  // already fail as a repeated key.
  const std::string base = "address=h\nplayer=p\nmaxplayers=4\napplication={1F2E3D4C-5B6A-7988-0102-030405060708}\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"no mode", base + "port=1\n"},
      {"another mode", base + "port=1\nmode=watch\n"},
      {"a join to port 0", base + "port=0\nmode=join\n"},
      {"a port above 65535", base + "port=65536\nmode=join\n"},
      {"a signed port", base + "port=-1\nmode=join\n"},
      {"an unknown key", base + "port=1\nmode=join\npassword=x\n"},
      {"a key twice", base + "port=1\nmode=join\nport=2\n"},
      {"a line without =", base + "port=1\nmode=join\nhello\n"},
      {"no players", "mode=join\naddress=h\nport=1\nplayer=p\nmaxplayers=0\n"
                     "application={1F2E3D4C-5B6A-7988-0102-030405060708}\n"},
      {"a broken GUID", "mode=join\naddress=h\nport=1\nplayer=p\nmaxplayers=4\napplication={1F2E3D4C-5B6A}\n"},
      {"a name that is not UTF-8", "mode=join\naddress=h\nport=1\nplayer=\xFF\xFE\nmaxplayers=4\n"
                                   "application={1F2E3D4C-5B6A-7988-0102-030405060708}\n"},
      {"a name too long", "mode=join\naddress=h\nport=1\nplayer=" + std::string(64, 'x') +
                              "\nmaxplayers=4\napplication={1F2E3D4C-5B6A-7988-0102-030405060708}\n"},
      {"an empty name", "mode=join\naddress=h\nport=1\nplayer=\nmaxplayers=4\n"
                        "application={1F2E3D4C-5B6A-7988-0102-030405060708}\n"},
  };
  for (const Case& c : cases) {
    platform::LobbySettings s;
    // Made anew for each case, so a reason left by the case before cannot pass for this one.
    std::string error;
    EXPECT_FALSE(platform::ParseLobbySettings(c.text, s, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(LobbySettings, TheFileIsReadableByItsOwnerOnly) {
  TempFolder folder;
  platform::LobbySettings s;
  std::string error;
  ASSERT_TRUE(platform::ParseLobbySettings(kHostText, s, error));
  std::string path = folder.File("lobby.ini");
  // The file already exists and others may read it, so the writer has to narrow the mode of an old
  // file too, not just create new ones with the right mode.
  folder.Write("lobby.ini", "old");
  chmod(path.c_str(), 0644);
  ASSERT_TRUE(platform::WriteLobbySettingsFile(path, s, error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask removes the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Gives each test its own folder and control of TVWIN_LOBBY, which names the settings file. The
// tests set the variable before they create a lobby.
class LobbyEnvironment : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a value left behind would reach the tests
  // that run later.
  void TearDown() override { unsetenv("TVWIN_LOBBY"); }
  // Writes the file first and then points the variable at it, replacing any earlier value.
  void Use(const std::string& name, const std::string& text) {
    folder.Write(name, text);
    setenv("TVWIN_LOBBY", folder.File(name).c_str(), 1);
  }
  TempFolder folder;
};

TEST_F(LobbyEnvironment, WithoutTheVariableTheProgramWasNotLobbied) {
  unsetenv("TVWIN_LOBBY");
  auto lobby = CreatePlayLobby();
  DWORD size = 0;
  EXPECT_EQ(lobby->GetConnectionSettings(0, nullptr, &size), DPERR_NOTLOBBIED);
  PlaySession* session = nullptr;
  EXPECT_EQ(lobby->ConnectEx(0, &session), DPERR_NOTLOBBIED);
}

TEST_F(LobbyEnvironment, AMissingOrMalformedFileIsAnErrorWithItsReason) {
  setenv("TVWIN_LOBBY", folder.File("absent.ini").c_str(), 1);
  DWORD size = 0;
  auto lobby = CreatePlayLobby();
  EXPECT_EQ(lobby->GetConnectionSettings(0, nullptr, &size), DPERR_INVALIDPARAMS);
  // Only a fragment is compared, so the rest of the message may change freely.
  EXPECT_NE(lobby->GetLastLobbyError().find("cannot read"), std::string::npos);
  Use("bad.ini", "mode=host\n");
  // A new lobby is created after the variable has changed, so the second answer does not depend on
  // what the first lobby has read.
  lobby = CreatePlayLobby();
  EXPECT_EQ(lobby->GetConnectionSettings(0, nullptr, &size), DPERR_INVALIDPARAMS);
  EXPECT_NE(lobby->GetLastLobbyError().find("missing"), std::string::npos);
}

// Runs host and client in one process. The host gets a free port and writes it to a file, and the
// test builds the client's settings from that file, as a second program would.
TEST_F(LobbyEnvironment, AHostOnPortZeroWritesItsPortAndAClientJoinsThroughIt) {
  std::string portFile = folder.File("port.txt");
  Use("host.ini", kHostText + "portfile=" + portFile + "\n");
  auto hostLobby = CreatePlayLobby();
  DWORD size = 0;
  // Asks with a size of 0 to learn how many bytes the block needs; the second call fills it.
  ASSERT_EQ(hostLobby->GetConnectionSettings(0, nullptr, &size), DPERR_BUFFERTOOSMALL);
  std::vector<BYTE> block(size);
  ASSERT_EQ(hostLobby->GetConnectionSettings(0, block.data(), &size), DP_OK);
  // Points into the block, which must therefore live as long as the connection is used.
  auto* connection = reinterpret_cast<DPLCONNECTION*>(block.data());
  EXPECT_EQ(connection->dwFlags, DPLCONNECTION_CREATESESSION);
  EXPECT_STREQ(connection->lpPlayerName->lpszShortNameA, "あいう");
  EXPECT_EQ(connection->lpSessionDesc->dwMaxPlayers, 4u);
  // Differs from the 4 in both files, so the 3 seen by the client at the end can only have come
  // from the host's changed session.
  connection->lpSessionDesc->dwMaxPlayers = 3;
  ASSERT_EQ(hostLobby->SetConnectionSettings(0, 0, connection), DP_OK);
  PlaySession* host = nullptr;
  ASSERT_EQ(hostLobby->ConnectEx(0, &host), DP_OK);
  ASSERT_NE(host, nullptr);
  std::string written = folder.Read("port.txt");
  EXPECT_EQ(written, std::to_string(host->GetListenPort()) + "\n");

  // The port file ends with a newline, which is cut off here because the text goes on with its
  // own.
  Use("join.ini", "mode=join\naddress=127.0.0.1\nport=" + written.substr(0, written.size() - 1) +
                      "\nplayer=guest\nmaxplayers=4\napplication={1F2E3D4C-5B6A-7988-0102-030405060708}\n");
  auto joinLobby = CreatePlayLobby();
  PlaySession* client = nullptr;
  HRESULT hr;
  // DPCONNECT_RETURNSTATUS makes the call report DPERR_CONNECTING instead of waiting, so the test
  // repeats it. The limit of 40 turns a join that never finishes into a failure instead of a hang.
  int polls = 0;
  while ((hr = joinLobby->ConnectEx(DPCONNECT_RETURNSTATUS, &client)) == DPERR_CONNECTING && polls < 40) ++polls;
  ASSERT_EQ(hr, DP_OK);
  ASSERT_EQ(joinLobby->ConnectEx(0, &client), DP_OK) << "a connected join is done at once";
  // Ownership passes from the lobby to the test, and it is still the same session that ConnectEx
  // returned.
  std::unique_ptr<PlaySession> taken = joinLobby->DetachSession();
  ASSERT_EQ(taken.get(), client);
  DWORD descSize = 0;
  // The result is not checked, since this call only fetches the size needed for the buffer.
  taken->GetSessionDesc(nullptr, &descSize);
  std::vector<BYTE> desc(descSize);
  ASSERT_EQ(taken->GetSessionDesc(desc.data(), &descSize), DP_OK);
  EXPECT_EQ(reinterpret_cast<DPSESSIONDESC2*>(desc.data())->dwMaxPlayers, 3u);
  EXPECT_STREQ(reinterpret_cast<DPSESSIONDESC2*>(desc.data())->lpszSessionNameA, "対戦");
}

}  // namespace
