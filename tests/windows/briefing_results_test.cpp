// The briefing's pages and marks, the end-of-game results with their graphs, and the campaign's
// nation choice, each run as a modal dialog on the program's frame with a person's answer inside.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/world.h"
#include "info_fixture.h"
#include "graphics/dib.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/messages.h"
#include "model/tables.h"
#include "model/turn_start.h"
#include "model/war_stats.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/briefing_dialog.h"
#include "windows/briefing_marks.h"
#include "windows/charge_site_dialog.h"
#include "windows/results_dialog.h"

namespace {

// Presses a dialog's button as a person does.
void Press(HWND dialog, int id) {
  // A client rectangle starts at 0, 0, so half of its right and bottom edges is the middle of the
  // button.
  HWND button = GetDlgItem(dialog, id);
  RECT r;
  GetClientRect(button, &r);
  platform::Click(button, r.right / 2, r.bottom / 2);
  platform::AdvanceClock(600);  // the next press is not a double click
}

// Runs the briefing on a text that the test writes itself, so the pages, paragraphs and pairs that
// come out can be worked out from that text.
class Briefing : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    // Points the map file folder at the temporary folder before a briefing is opened. A failure
    // here ends the test, since the dialog would look for its text elsewhere.
    ASSERT_EQ(SetDataFolder(FOLDER_MAP_FILE, (texts_.path() + "/").c_str()), 1);
    // Row 0 goes with the file name that WriteBriefing uses; another row would not find that text.
    GetGameState()->scenarioNumber = 0;
    TwoNations();
  }
  // The briefing of scenario row 0, in Shift-JIS with CRLF line ends as the data set has it.
  void WriteBriefing(const std::string& text) { texts_.Write("QTV2002_1-1.txt", text); }

  // Opens the briefing; inside it the steps run, each with the dialog; the dialog's result.
  int Run(int mode, const std::function<void(HWND)>& steps) {
    // The answer is registered first because OpenBriefing is modal and returns only when the
    // dialog has ended.
    platform::AnswerNextDialog([&](HWND dialog) {
      steps(dialog);
      // A button that ended the dialog has hidden it, though the window may still exist. Ending it
      // again would replace the button's result, so 7 is given only to a dialog still on show, and
      // a test expecting 0 or 1 then fails.
      if (IsWindow(dialog) && IsWindowVisible(dialog)) EndDialog(dialog, 7);
    });
    return OpenBriefing(frame, mode);
  }

  TempFolder texts_;
};

// Two news paragraphs make one pair, and three operation paragraphs make two, the second with a
// single paragraph in it. The paragraph numbers the tests expect, 0 and 2, follow from these
// counts.
std::string TwoPairsOfOperationText() {
  std::string t = "■小見出し\r\n国境に緊張\r\n■本文\r\n一段落目\r\n■本文\r\n二段落目\r\n■作戦名\r\n国境防衛作戦\r\n";
  for (const char* p : {"作戦一", "作戦二", "作戦三"}) t += std::string("■作戦本文\r\n") + p + "\r\n";
  t += "■勝利条件\r\n敵の首都を占領する。\r\n■参戦国\r\n西部連合\r\n■難易度\r\nやさしい\r\n";
  return t;
}

TEST_F(Briefing, NextWalksThePairsOfEachPageAndSkipsTheEmptyOnes) {
  DrawWithInstalledFaces();
  WriteBriefing(TwoPairsOfOperationText());
  // Starts from off, so the 1 checked at the end can only come from the radio button and the start
  // button.
  GetGameState()->productionPhase = 0;
  std::vector<std::pair<int, int>> seen;
  std::string startText;
  bool radiosShown = false, radiosEnabled = false;
  const int result = Run(BRIEFING_MODE_NEW, [&](HWND dialog) {
    // Notes the place before each press: 0/0, then 1/0, then 1/2. The third press reaches the
    // conditions, which are noted after the loop as 2/0.
    for (int i = 0; i < 3; ++i) {
      seen.emplace_back(GetBriefingPage(), GetBriefingParagraph());
      Press(dialog, BRIEFING_NEXT);
    }
    seen.emplace_back(GetBriefingPage(), GetBriefingParagraph());
    startText = platform::ReadWindowText(GetDlgItem(dialog, BRIEFING_NEXT));
    radiosShown = IsWindowVisible(GetDlgItem(dialog, BRIEFING_PRODUCTION_ON));
    radiosEnabled = IsWindowEnabled(GetDlgItem(dialog, BRIEFING_PRODUCTION_ON));
    KeepScreenshot(dialog, "briefing_conditions");
    Press(dialog, BRIEFING_PRODUCTION_ON);
    // On the last page the same button starts the game and ends the dialog with 1.
    Press(dialog, BRIEFING_NEXT);
  });
  // Page 0 has one pair (0/1), so one Next reaches the operation page, whose second pair (2/3)
  // holds 作戦三; then the conditions.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 2}, {2, 0}}));
  EXPECT_EQ(startText, "開始");
  EXPECT_TRUE(radiosShown);
  EXPECT_TRUE(radiosEnabled);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(GetGameState()->productionPhase, 1) << "開始 stores the switch";
  // No page is current once the dialog has closed.
  EXPECT_EQ(GetBriefingPage(), -1);
}

TEST_F(Briefing, BackOnTheFirstPageGoesBackToTheScenarioChoice) {
  WriteBriefing(TwoPairsOfOperationText());
  struct Case {
    const char* name;
    int mode;
    int nexts;  // before Back is pressed
    int page;   // where the dialog opens
    int result;
  } cases[] = {
      {"a new scenario, on the news page", BRIEFING_MODE_NEW, 0, 0, 0},
      {"from the menu it opens on the operation page, and Back closes it", BRIEFING_MODE_MENU, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Not a page number, so an answer that never ran cannot pass for a dialog that opened on the
    // right page.
    int opened = -1;
    const int result = Run(c.mode, [&](HWND dialog) {
      opened = GetBriefingPage();
      for (int i = 0; i < c.nexts; ++i) Press(dialog, BRIEFING_NEXT);
      Press(dialog, BRIEFING_BACK);
    });
    EXPECT_EQ(opened, c.page) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
  // In a saved game Back on the operation page goes back a page, and the pair before.
  std::vector<std::pair<int, int>> seen;
  // The dialog opens on page 0. Two presses of Next lead through 1/0 to 1/2, and Back then
  // retraces 1/0 and 0/0. Nothing here ends the dialog, so Run does, and its result is not looked
  // at.
  Run(BRIEFING_MODE_SAVED, [&](HWND dialog) {
    Press(dialog, BRIEFING_NEXT);
    Press(dialog, BRIEFING_NEXT);
    seen.emplace_back(GetBriefingPage(), GetBriefingParagraph());
    Press(dialog, BRIEFING_BACK);
    seen.emplace_back(GetBriefingPage(), GetBriefingParagraph());
    Press(dialog, BRIEFING_BACK);
    seen.emplace_back(GetBriefingPage(), GetBriefingParagraph());
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {1, 0}, {0, 0}}));
}

TEST_F(Briefing, ASavedGameOrTheMenuShowsTheSwitchItCannotChangeAndStartKeepsIt) {
  WriteBriefing(TwoPairsOfOperationText());
  for (int mode : {BRIEFING_MODE_SAVED, BRIEFING_MODE_MENU}) {
    // Both values are tried, since a dialog that reset the switch to a fixed value would pass with
    // one of them.
    for (u16 production : {0, 1}) {
      GetGameState()->productionPhase = production;
      // Both start from values that can fail a check below, so an answer that did not run is
      // noticed.
      bool enabled = true, checked = false;
      // The saved game opens on page 0 and the menu on page 1, so the answer presses Next until
      // the conditions are reached instead of a fixed number of times.
      const int result = Run(mode, [&](HWND dialog) {
        while (GetBriefingPage() < 2) Press(dialog, BRIEFING_NEXT);
        enabled = IsWindowEnabled(GetDlgItem(dialog, BRIEFING_PRODUCTION_OFF));
        checked = IsDlgButtonChecked(dialog, BRIEFING_PRODUCTION_ON) == BST_CHECKED;
        Press(dialog, BRIEFING_NEXT);
      });
      EXPECT_EQ(result, 1);
      EXPECT_FALSE(enabled) << mode;
      EXPECT_EQ(checked, production == 1) << mode;
      EXPECT_EQ(GetGameState()->productionPhase, production) << mode;
    }
  }
}

TEST_F(Briefing, PicturesAndTextsStayInsideTheirBuffers) {
  // A body far longer than the page, a scenario row beyond the picture strips.
  std::string body;
  // 500 characters without a line break, used for both the news and the operation text.
  for (int i = 0; i < 500; ++i) body += "戦";
  WriteBriefing("■本文\r\n" + body + "\r\n■作戦本文\r\n" + body + "\r\n");
  // The expected colours are read from the same picture files that the page draws, so no colour
  // has to be written down here.
  const DibImage news((std::string(TVWIN_GAME_DIR) + "/news.bmp").c_str());
  const DibImage titles((std::string(TVWIN_GAME_DIR) + "/title.bmp").c_str());
  // The title strips are 64 pixels high and lie one below the other. The point (300, 20) of the
  // dialog is (284, 12) within a strip, so row 19 reads y = 19 * 64 + 12 = 1228. From row 20 on
  // there is no strip and the news picture shows at its own (300, 20).
  struct Case {
    u16 row;
    const DibImage* shown;  // what the page shows at (300, 20): its point (x, y)
    int x, y;
  } cases[] = {{0, &titles, 284, 12}, {19, &titles, 284, 19 * 64 + 12}, {20, &news, 300, 20}, {25, &news, 300, 20}};
  for (const Case& c : cases) {
    GetGameState()->scenarioNumber = c.row;
    COLORREF seen = 1;
    Run(BRIEFING_MODE_NEW, [&](HWND dialog) { seen = PixelAt(dialog, 300, 20); });
    // The mask drops the top byte, so just the three colour bytes are compared.
    EXPECT_EQ(seen, c.shown->GetDIBPixelColor(c.x, c.y) & 0xFFFFFF) << c.row;
  }
}

TEST_F(Briefing, TheOperationPageBlinksTheMissionMarks) {
  DrawWithInstalledFaces();
  WriteBriefing(TwoPairsOfOperationText());
  // Both conditions are set at once, so the page has to collect marks for the capitals and for the
  // transport together.
  GetNationTable()[0].victory = VICTORY_CAPITALS | VICTORY_TRANSPORT;
  SetTerrain(30, 20, SITETYPE_CAPITAL);
  PlaceSite(0, SITETYPE_CAPITAL, 2, 30, 20);  // an enemy capital
  SetTerrain(10, 10, SITETYPE_CAPITAL);
  // This site must give no mark: the three marks expected below are the enemy capital, the party
  // and its goal.
  PlaceSite(1, SITETYPE_CAPITAL, 1, 10, 10);  // the player's own
  DefineType(3, DOMAIN_GROUND, MOVETYPE_TRACKED);
  PartyRecord& cargo = PlaceParty(0, 3, 5, 40);
  // Marks the party as one to be transported, with its goal at (50, 44). It gives two marks, one
  // where it stands and one at the goal.
  cargo.transportMark = 1;
  cargo.targetX = 50;
  cargo.targetY = 44;
  std::vector<MissionMark> marks;
  std::vector<COLORREF> enemyCapital;
  // From the menu the briefing opens on the operation page, so no button has to be pressed first.
  Run(BRIEFING_MODE_MENU, [&](HWND dialog) {
    // Copied out while the dialog is open, because the checks run after it has closed.
    marks.assign(GetMissionMarks(), GetMissionMarks() + CountMissionMarks());
    for (int tick = 0; tick < 4; ++tick) {
      platform::RunFor(BRIEFING_TIMER_PERIOD);
      // The small map has 3 pixels a cell and starts near (25, 273), so cell (30, 20) is read at
      // (115, 333).
      enemyCapital.push_back(PixelAt(dialog, 30 * 3 + 25, 20 * 3 + 273));
    }
    KeepScreenshot(dialog, "briefing_operation");
  });
  // Stops the test on a wrong count, before the marks are compared one by one.
  ASSERT_EQ(marks.size(), 3u);
  // Row by row: the enemy capital (20) before the party (40); the goal cell last.
  std::vector<std::tuple<int, int, int>> got;
  for (const MissionMark& m : marks) got.emplace_back(m.x, m.y, m.flag);
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int>>{
                     {30, 20, MISSION_MARK_OWN}, {5, 40, MISSION_MARK_OWN}, {50, 44, MISSION_MARK_OTHER}}));
  // The mark blinks through black, grey and white.
  ASSERT_EQ(enemyCapital.size(), 4u);
  // Two ticks apart the mark must have changed colour. The check does not fix which colour comes
  // first, as that depends on when the timer started.
  EXPECT_NE(enemyCapital[0], enemyCapital[2]);
}

// Gives the results two named nations and a limit of 50 turns. The tests set the turn or the
// outcome themselves, and those two decide which ending is settled.
class Results : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    TwoNations("Blue", "Red");
    GetGameState()->turnLimit = 50;
  }
  int Run(const std::function<void(HWND)>& steps) {
    platform::AnswerNextDialog([&](HWND dialog) {
      steps(dialog);
      // As in the briefing, 7 goes only to a dialog that no button has ended yet.
      if (IsWindow(dialog) && IsWindowVisible(dialog)) EndDialog(dialog, 7);
    });
    return ShowResults(frame);
  }
};

// The scale is the next 1 or 5 times a power of ten that holds the largest value, with 100 as the
// smallest. A value equal to a scale keeps it and one more moves up: 100 gives 100, but 101 gives
// 500.
TEST_F(Results, TheValueScaleOfAGraph) {
  struct Case {
    long largest, scale;
  } cases[] = {{0, 100},      {80, 100},         {100, 100},         {101, 500},          {4200, 5000},
               {5001, 10000}, {60000, 100000},   {5000000, 5000000}, {5000001, 10000000}, {70000000, 100000000}};
  for (const Case& c : cases) EXPECT_EQ(GraphValueScale(c.largest), c.scale) << c.largest;
}

TEST_F(Results, AGameThatEndedOnTurn37GrowsItsGraphsATurnEvery100Milliseconds) {
  DrawWithInstalledFaces();
  GetGameState()->turn = 37;
  // Fills the turns 0 to 37 inclusive with a rising line, so the graph has a value at each turn it
  // grows through.
  for (unsigned t = 0; t <= 37; ++t) GetWarStatsRecord(1, t)->sitesOwned = static_cast<u16>(t);
  std::vector<int> grown;
  int ticks = 0;
  bool backHidden = false, backShown = false;
  Run([&](HWND dialog) {
    backHidden = !IsWindowVisible(GetDlgItem(dialog, RESULTS_BACK));
    Press(dialog, RESULTS_NEXT);
    backShown = IsWindowVisible(GetDlgItem(dialog, RESULTS_BACK)) != 0;
    // Taken right after the page came on, when no turn has been drawn yet, which is the -1
    // expected below.
    const int start = GetResultsGrownTurn();
    // The limit of 100 ticks ends the loop if the graph never reaches turn 37.
    while (GetResultsGrownTurn() < 37 && ticks < 100) {
      platform::RunFor(RESULTS_TIMER_PERIOD);
      ++ticks;
    }
    grown.push_back(start);
    grown.push_back(GetResultsGrownTurn());
    // Another second past the last turn would show a graph that kept growing.
    platform::RunFor(1000);
    grown.push_back(GetResultsGrownTurn());
    KeepScreenshot(dialog, "results_graph");
  });
  EXPECT_TRUE(backHidden);
  EXPECT_TRUE(backShown);
  EXPECT_EQ(grown, (std::vector<int>{-1, 37, 37})) << "it stops at the last turn";
  // From -1 to 37 is 38 steps at one a tick, and the bounds allow one tick either way.
  EXPECT_GE(ticks, 37);
  EXPECT_LE(ticks, 39) << "3.7 seconds, give or take the tick the page came on";
  EXPECT_EQ(ResultsLastTurn(), 37);
}

TEST_F(Results, AVictoryShowsItsEndingAndPlaysTheJingleOnce) {
  DrawWithInstalledFaces();
  SetGameOutcome(GAME_OUTCOME_VICTORY);
  std::string last;
  int result = Run([&](HWND dialog) {
    KeepScreenshot(dialog, "results_table");
    EXPECT_EQ(IsResultsOpen(), 1);
    // Pages count from 0, so one press fewer than there are pages leads to the last one, page 8.
    for (int page = 0; page < RESULTS_PAGE_COUNT - 1; ++page) Press(dialog, RESULTS_NEXT);
    EXPECT_EQ(GetResultsPage(), 8);
    last = platform::ReadWindowText(GetDlgItem(dialog, RESULTS_NEXT));
    KeepScreenshot(dialog, "results_ending");
    // On the last page the button reads 終了 and closes the results with 0.
    Press(dialog, RESULTS_NEXT);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(last, "終了");
  EXPECT_EQ(IsResultsOpen(), 0);
  // Shows the results a second time, since the jingle must be on the host's list once after both
  // showings.
  Run([](HWND) {});
  EXPECT_EQ(host.Lines("PlayJingle"), std::vector<std::string>{"PlayJingle(1)"});
  EXPECT_EQ(GetResultCodes()[0], RESULT_VICTORY);
}

TEST_F(Results, TheCodesAreSettledOnceAndPaintingNeverChangesThem) {
  // The turn equals the limit of 50 set up above, and showing the results is what turns this into
  // a defeat.
  GetGameState()->turn = 50;  // the turn limit, no victory declared
  Run([](HWND) {});
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_DEFEAT);
  EXPECT_EQ(GetResultCodes()[0], RESULT_DEFEAT);
  // The code of nation 2, kept to compare after its record has been changed.
  const i16 red = GetResultCodes()[1];
  // The tables change after the first showing; the results stay as they were settled.
  SetNation(2, NATION_CTRL_HUMAN, 0x3);
  Run([](HWND dialog) { InvalidateRect(dialog, nullptr, FALSE); });
  EXPECT_EQ(GetResultCodes()[1], red);
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_DEFEAT);
}

TEST_F(Results, TheSnapshotOfAGamePastTurn100GoesIntoTurn100) {
  SetTerrain(3, 3, SITETYPE_CAPITAL);
  PlaceSite(0, SITETYPE_CAPITAL, 1, 3, 3);
  // One turn past the last record of the war statistics. The snapshot has to use record 100, while
  // the game's own turn stays 101.
  GetGameState()->turn = 101;
  GetGameState()->nation = 1;
  Run([](HWND) {});
  // The unary plus makes a plain value of the field, so that EXPECT_EQ does not bind a reference
  // to a member of the record.
  EXPECT_EQ(+GetWarStatsRecord(1, 100)->income, SiteIncome(1));
  EXPECT_EQ(GetGameState()->turn, 101);
  EXPECT_EQ(ResultsLastTurn(), 100);
}

TEST_F(Results, TheFrameShowsTheResultsOfADecidedGameBeforeClosingIt) {
  SetGameOpen(GAME_OPEN_WORD);
  // Raised beforehand so the answer can see that the frame lowered it before the dialog came.
  SetThinkingFlag(1);
  RequestGameOver();  // the rules decided the game (the recording host only notes it)
  bool openDuring = false;
  platform::AnswerNextDialog([&](HWND dialog) {
    openDuring = IsGameOpen() != 0;
    EXPECT_EQ(GetThinkingFlag(), 0u);
    EndDialog(dialog, 0);
  });
  // SendMessage returns after the frame has handled the message, so the dialog has come and gone
  // and the game is closed when the next lines look.
  SendMessage(frame, UM_GAME_OVER, 0, 0);
  EXPECT_TRUE(openDuring);
  EXPECT_EQ(IsGameOpen(), 0);
}

class ChargeSite : public InfoWindowTest {};

// The result is the nation number from 1 to 4, and 0 for no choice. The radio buttons have
// consecutive ids from blue on, so CHARGE_BLUE + 1 is nation 2.
TEST_F(ChargeSite, OKReturnsTheChosenNationAndTheOtherWaysOutNone) {
  struct Case {
    const char* name;
    int radio;  // 0: left as it opened
    int button;
    int result;
  } cases[] = {
      {"OK on the first choice", 0, CHARGE_OK, 1},
      {"RED", CHARGE_BLUE + 1, CHARGE_OK, 2},
      {"YELLOW", CHARGE_YELLOW, CHARGE_OK, 4},
      {"the second button", CHARGE_BLUE + 1, CHARGE_CANCEL, 0},
      {"the close box", CHARGE_BLUE + 2, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    std::string caption;
    platform::AnswerNextDialog([&](HWND dialog) {
      caption = platform::ReadWindowText(dialog);
      if (c.radio) Press(dialog, c.radio);
      if (c.button == IDCANCEL) {
        // This is the command a dialog gets when its close box is used, so no button needs to be
        // pressed.
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      } else {
        Press(dialog, c.button);
      }
    });
    EXPECT_EQ(SelChargeSite(frame), c.result) << c.name;
    EXPECT_EQ(caption, "担当国選択");
  }
  // A byte copy of the whole nation table, to show below that the hook leaves every byte of it as
  // it was.
  std::vector<u8> before(reinterpret_cast<u8*>(GetNationTable()), reinterpret_cast<u8*>(GetNationTable()) + NATION_TABLE_SIZE);
  ForEachNationHook();
  EXPECT_EQ(std::memcmp(before.data(), GetNationTable(), NATION_TABLE_SIZE), 0);
}

}  // namespace
