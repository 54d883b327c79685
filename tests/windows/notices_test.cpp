// The income, crash, transport and surrender notices.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/shell_host.h"
#include "windows/dialog_support.h"
#include "windows/notices.h"

namespace {

// One capital and one small city give nation 1 the income of 700 expected below. Party 7 is the
// aircraft that the crash and transport notices name.
class NoticesTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TwoNations();
    GetNationTable()[0].funds = 12345;
    PlaceSite(0, SITETYPE_CAPITAL, 1, 3, 3);
    PlaceSite(1, SITETYPE_SMALL_CITY, 1, 5, 3);
    DefineType(1, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
    PartyRecord& p = PlaceParty(7, 1, 4, 4);
    std::strcpy(p.name, "第一飛行隊");
  }
};

TEST_F(NoticesTest, TheIncomeNoticeShowsFundsAndIncomeFromTurnTwoAndClosesAfterFourSeconds) {
  GetGameState()->turn = 1;
  // With nothing to show the call returns 0 without opening a dialog, while a notice that was
  // shown returns 1.
  EXPECT_TRUE(ShowsNoDialog([] { EXPECT_EQ(PliceDialog(nullptr, 1), 0); }));
  GetGameState()->turn = 2;
  EXPECT_TRUE(ShowsNoDialog([] { EXPECT_EQ(PliceDialog(nullptr, 2), 0); }));  // the computer's
  SetNation(3, NATION_CTRL_NETWORK + 1, 0);
  EXPECT_TRUE(ShowsNoDialog([] { EXPECT_EQ(PliceDialog(nullptr, 3), 0); }));  // off-line nobody's here

  std::string funds, income, caption;
  const DWORD before = Now();
  // The first function opens the notice and waits in it; the second runs while it is open. This
  // one reads the texts and presses nothing, so the notice's own timer has to end it.
  WithDialog([&] { EXPECT_EQ(PliceDialog(nullptr, 1), 1); },
             [&](HWND d) {
               caption = platform::ReadWindowText(d);
               funds = Text(d, 21057);
               income = Text(d, 21056);
             });
  EXPECT_EQ(caption, "収  入");
  EXPECT_EQ(funds, "12345");
  EXPECT_EQ(income, "700");
  // The clock is virtual, so the time that passed can be compared exactly and not within a margin.
  EXPECT_EQ(Now() - before, INCOME_NOTICE_MS);  // drawn as it opened
  // Through the host, OK ends it at once.
  DWORD opened = 0;
  WithDialog([&] { GetShellHost().PliceDialog(1); }, [&](HWND d) {
    opened = Now();
    ClickItem(d, ID_DIALOG_OK);
  });
  // A start time other than zero shows that the notice came at all; without this the next check
  // could pass on two zeros.
  EXPECT_TRUE(opened);
  EXPECT_EQ(Now(), opened);
}

TEST_F(NoticesTest, TheCrashNoticeSaysWhenTheAircraftCarriedPartiesAndClosesByItself) {
  struct Case {
    u16 cargo;
    int autoClose;
    const char* second;
    // How long the notice stays open; 0 marks the case without a timer, where the answer has to
    // click OK.
    DWORD open;
  } cases[] = {{0, 1, "", PARTY_NOTICE_MS}, {2, 1, "輸送中でした。", PARTY_NOTICE_MS}, {0, 0, "", 0}};
  for (const Case& c : cases) {
    // The cargo count alone decides the second line: 2 adds the sentence about the transport, 0
    // leaves it empty.
    GetPartyTable()[7].cargoCount = c.cargo;
    std::string name, second;
    // Set inside the answer, so a notice that does not open fails the test by name and not just
    // through empty texts.
    bool came = false;
    const DWORD before = Now();
    WithDialog([&] { EXPECT_EQ(OpenFallDialog(nullptr, 7, c.autoClose), 0); },
               [&](HWND d) {
                 came = true;
                 name = Text(d, 21076);
                 second = Text(d, 21120);
                 RECT r;
                 GetClientRect(GetDlgItem(d, 21071), &r);
                 EXPECT_EQ(r.right, 34);
                 EXPECT_EQ(r.bottom, 34);
                 if (!c.autoClose) ClickItem(d, ID_DIALOG_OK);
               });
    EXPECT_TRUE(came);
    EXPECT_EQ(name, "第一飛行隊");
    EXPECT_EQ(second, c.second) << c.cargo;
    // Without the timer the answer's click ends it, one tick of the answer after it opened.
    EXPECT_EQ(Now() - before, c.open ? c.open : USER_TIMER_MINIMUM) << c.autoClose;
  }
}

TEST_F(NoticesTest, TheTransportNoticeNamesTheDeliveredParty) {
  // The party carries one other, yet the second line stays empty: the sentence the crash notice
  // adds for cargo has no place here.
  GetPartyTable()[7].cargoCount = 1;
  std::string texts[3];
  WithDialog([&] { GetShellHost().ShowTransportComplete(7, 1); },
             [&](HWND d) {
               // The headline is looked up by its text and not by a control id, so the check holds
               // wherever in the dialog it stands.
               texts[0] = platform::ReadWindowText(platform::FindWindowByText("輸送を完了しました。"));
               texts[1] = Text(d, 21076);
               texts[2] = Text(d, 21120);
             });
  EXPECT_EQ(texts[0], "輸送を完了しました。");
  EXPECT_EQ(texts[1], "第一飛行隊");
  EXPECT_EQ(texts[2], "");
}

TEST_F(NoticesTest, TheSurrenderQuestionIsAnsweredByOkAndRefusedByCancelOrTheCloseBox) {
  struct Case {
    int id;
    int result;
  } cases[] = {{ID_DIALOG_OK, 1}, {ID_DIALOG_CANCEL, 0}, {IDCANCEL, 0}};
  for (const Case& c : cases) {
    std::string first, second;
    // Starts at a value neither answer gives, so a call that left it unset would not pass for a
    // refusal.
    int result = -1;
    // The second argument is the nation that gives up and the first the one it yields to: red,
    // nation 2, is named first, and blue after it.
    WithDialog([&] { result = GetShellHost().OpenSurrenderDialog(1, 2); },
               [&](HWND d) {
                 first = Text(d, 21003);
                 second = Text(d, 21002);
                 if (c.id == IDCANCEL) {
                   // The close box has no button to click, so its message is posted. It must count
                   // as a refusal, the same as Cancel.
                   PostMessage(d, WM_CLOSE, 0, 0);
                 } else {
                   ClickItem(d, c.id);
                 }
               });
    EXPECT_EQ(first, "赤国が");
    EXPECT_EQ(second, "青国に");
    EXPECT_EQ(result, c.result) << c.id;
  }
  // The order has no refusal: its close box agrees too.
  std::string nation;
  int result = -1;
  // This form takes a single nation and uses another particle after its name, because it tells of
  // an order and does not ask.
  WithDialog([&] { result = OpenSurrenderNotice(nullptr, 2); },
             [&](HWND d) {
               nation = Text(d, 21003);
               PostMessage(d, WM_CLOSE, 0, 0);
             });
  EXPECT_EQ(nation, "赤国は");
  EXPECT_EQ(result, 1);
}

}  // namespace
