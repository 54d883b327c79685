// The diagnostics: the test file and the test chat lines as the peers get them, and the host
// addresses shown.
#include "net/net_diagnostics.h"
#include "net_fixture.h"
#include "win/controls.h"
#include "win/dialog.h"

namespace {

using namespace net_test;

// Runs the diagnostics on a real host and looks at both ends: what a raw guest receives, and what
// the host's own windows show.
class NetDiagnosticsTest : public NetTest {
 protected:
  // A host with a raw guest in slot 1, the guest's messages up to the table read.
  std::unique_ptr<Machine> HostWithGuest() {
    WORD port = StartHost();
    auto guest = JoinRawClient(port, "guest");
    // The host's notification shows that the guest has its slot, so a test can send to it at once.
    // The guest's own copies of the welcome messages stay queued; NextOfType skips them.
    EXPECT_TRUE(WaitForNote(TVCMSG_SETSLOTDATA));
    return guest;
  }
  // The guest's next application message of a type.
  Received NextOfType(Machine& machine, u32 type) {
    Received r;
    // Messages of other types are dropped on the way, so a test must ask for types in the order
    // they arrive. An empty message means that NextApp timed out and has already recorded a
    // failure, and it ends the loop.
    do r = NextApp(machine);
    while (!r.bytes.empty() && r.Type() != type);
    return r;
  }
  // The text of the message boxes show opens, each answered OK.
  static std::vector<std::string> Boxes(const std::function<int()>& show, int count) {
    std::vector<std::string> texts;
    // The answers have to be queued before show runs, because a message box holds its caller until
    // it is closed.
    for (int i = 0; i < count; ++i)
      platform::AnswerNextDialog([&](HWND box) {
        std::string text = platform::ReadWindowText(box) + ":";
        // Only static controls add to the text, so the button captions stay out and a box reads as
        // its title, a colon and its message.
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
          char name[32] = {};
          GetClassName(child, name, sizeof name);
          if (strcasecmp(name, WC_STATIC) == 0) text += platform::ReadWindowText(child);
        }
        texts.push_back(text);
        EndDialog(box, IDOK);
      });
    show();
    return texts;
  }
};

TEST_F(NetDiagnosticsTest, TheTestFileGoesToEveryGuestInFullBlocksOfZeros) {
  auto guest = HostWithGuest();
  ASSERT_EQ(SendTestFile(), DP_OK);
  const auto header = Decode<TvcFileHeaderMessage>(NextOfType(*guest, TVCMSG_FILETRANSFER_HEADER));
  EXPECT_EQ(header.kind, NETDATA_TEST);
  EXPECT_EQ(header.totalSize, NET_TEST_FILE_SIZE);
  EXPECT_EQ(header.blockLength, NET_DEFAULT_BLOCK);
  EXPECT_EQ(header.blockCount, 10u);
  for (u32 i = 0; i < header.blockCount; ++i) {
    const Received block = NextOfType(*guest, TVCMSG_FILETRANSFER_DATA);
    // The last block has to be full length as well. The size is asserted, not just expected,
    // because the zero check below starts behind the message header and needs those bytes to
    // exist.
    ASSERT_EQ(block.bytes.size(), sizeof(TvcFileDataMessage) + NET_DEFAULT_BLOCK);
    EXPECT_EQ(Decode<TvcFileDataMessage>(block).index, i);
    EXPECT_TRUE(std::all_of(block.bytes.begin() + sizeof(TvcFileDataMessage), block.bytes.end(),
                            [](BYTE b) { return b == 0; }))
        << "nothing of this machine's memory goes out";
  }
}

TEST_F(NetDiagnosticsTest, TheTestChatAndTheTypedLineGoToEveryNation) {
  auto guest = HostWithGuest();
  ASSERT_EQ(SendTestChat(), DP_OK);
  auto line = Decode<TvcChatMessage>(NextOfType(*guest, TVCMSG_CHATDATA));
  EXPECT_EQ(line.recipients, 0xFFFF);
  EXPECT_STREQ(line.text, "0はろー");

  // The handler is set up before SendDebugChat, which opens the dialog and waits in it. It fills
  // in the text and then sends the command that the OK button would send.
  platform::AnswerNextDialog([](HWND dialog) {
    SetDlgItemText(dialog, 1014, "typed");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(SendDebugChat(frame_), DP_OK);
  line = Decode<TvcChatMessage>(NextOfType(*guest, TVCMSG_CHATDATA));
  EXPECT_EQ(line.recipients, 0xFFFF);
  // The name before the typed text is the player name that StartHost gives by default.
  EXPECT_STREQ(line.text, "0host>typed");
  EXPECT_EQ(NotesOf(TVCMSG_CHATDATA).size(), 2u) << "each line shows here too";

  platform::AnswerNextDialog([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(SendDebugChat(frame_), E_FAIL) << "nothing typed, nothing sent";
}

TEST_F(NetDiagnosticsTest, AHostsAddressesAreShownOneBoxEach) {
  EXPECT_EQ(Boxes([] { return ShowHostAddresses("127.0.0.1"); }, 1),
            std::vector<std::string>{"IP Address:IP address is: '127.0.0.1'"});
  const auto failed = Boxes([] { return ShowHostAddresses(""); }, 1);
  ASSERT_EQ(failed.size(), 1u);
  // Finding the prefix at position 0 is enough; the reason after it is left open because it comes
  // from the system.
  EXPECT_EQ(failed[0].rfind("IP Address:gethostbyname failed: ", 0), 0u) << failed[0];
}

}  // namespace
