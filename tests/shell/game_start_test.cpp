// Starting games from the File menu: the scenario picker's rows and highlight, a new game of each
// scenario of the data set, a saved game through the open dialog, a scenario whose map is missing,
// the save question before a running game is replaced, and the file dialog's other extensions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixtures/dialog_answers.h"
#include "fixtures/headless_person.h"
#include "game_fixture.h"
#include "model/files.h"
#include "model/game_start.h"
#include "model/map_block.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/file_dialogs.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/scenario_picker.h"
#include "shell/settings.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"

namespace {

using GameStart = GameFrameTest;

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length is compared first: for a shorter s the unsigned subtraction would wrap and compare
  // would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ScenarioRows, TheRowIsTheHeightOverTwentyAndNothingOutsideThePicture) {
  struct Case {
    int x, y, width, height, row;
  };
  // A height of 480 gives rows of 24: y 23 is row 0, 24 is row 1 and 479 is row 19. A height of
  // 410 gives rows of 20, so y 399 is row 19, while 400 is inside the picture but past the last
  // row. Below a height of 20 a row would be 0 high, which must give -1 and not a division by
  // zero.
  for (Case c : {Case{10, 0, 480, 480, 0}, {10, 23, 480, 480, 0}, {10, 24, 480, 480, 1}, {479, 479, 480, 480, 19},
                 {10, 480, 480, 480, -1}, {480, 10, 480, 480, -1}, {-1, 10, 480, 480, -1}, {10, -1, 480, 480, -1},
                 {10, 399, 480, 410, 19}, {10, 400, 480, 410, -1}, {0, 0, 480, 19, -1}, {0, 0, 480, 0, -1}}) {
    EXPECT_EQ(ScenarioRowAt(c.x, c.y, c.width, c.height), c.row) << c.x << "," << c.y << " in " << c.height;
  }
}

TEST_F(GameStart, EveryRowOfThePickerChoosesItsScenariosMap) {
  for (int row = 0; row < SCENARIO_COUNT; ++row) {
    platform::AnswerNextDialog(PickRow(row));
    ASSERT_EQ(OpenScenarioPicker(frame_), 1) << row;
    EXPECT_EQ(GetScenarioValue(), row);
    // A choice sets the load path and the current file together, and both are checked against the
    // scenario's identifier.
    const std::string path = GetLoadPath();
    EXPECT_TRUE(EndsWith(path, std::string("map\\") + GetScenarioIdentifier(row) + ".wfm")) << path;
    EXPECT_EQ(std::string(GetCurrentFile()), path);
  }
}

TEST_F(GameStart, ThePickerFramesTheRowUnderTheMouseAndAReleaseElsewhereChoosesNothing) {
  bool stillOpen = false;
  int chosen = -1;
  COLORREF framed = 0, plain = 0, before = 0;
  // This runs while the picker is open, inside OpenScenarioPicker. What it sees is kept in locals
  // and checked after the picker ends.
  platform::AnswerNextDialog([&](HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    const int h = client.bottom / 20;
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // The sampled pixel lies on the top edge of row 2, where the frame is drawn. It is read before
    // the mouse comes, with the mouse on row 2, and with the mouse on row 5.
    before = platform::DesktopPixel(origin.x + 100, origin.y + 2 * h);
    platform::MoveMouseTo({origin.x + 100, origin.y + 2 * h + h / 2});
    framed = platform::DesktopPixel(origin.x + 100, origin.y + 2 * h);
    platform::MoveMouseTo({origin.x + 100, origin.y + 5 * h + h / 2});
    plain = platform::DesktopPixel(origin.x + 100, origin.y + 2 * h);
    // Pressed on row 5, released on row 6 with no move between: nothing; released below the
    // picture: nothing.
    SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5 * h + 2));
    // With a client 480 high, h is 24: the press at 122 is in row 5 and this release at 146 is in
    // row 6. The later release at 482 is below the picture.
    SendMessage(dialog, WM_LBUTTONUP, 0, MAKELPARAM(100, 6 * h + 2));
    SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 7 * h + 2));
    SendMessage(dialog, WM_LBUTTONUP, 0, MAKELPARAM(100, 20 * h + 2));
    stillOpen = IsWindowVisible(dialog) != FALSE;
    // A press already sets the scenario value, so it reads 7 here although no release confirmed a
    // choice.
    chosen = GetScenarioValue();
    // The right button leaves the picker with 0; without it the modal call would not return.
    platform::Click(dialog, 100, h / 2, VK_RBUTTON);
  });
  EXPECT_EQ(OpenScenarioPicker(frame_), 0);
  EXPECT_TRUE(stillOpen);
  const int r = GetRValue(framed), g = GetGValue(framed), b = GetBValue(framed);
  EXPECT_GT(r, 0xC0);
  // The differences between the channels are small for any grey, so this checks the hue and the
  // line before it the brightness.
  EXPECT_LT(std::abs(r - g) + std::abs(g - b), 40) << "a light grey frame: " << std::hex << framed;
  EXPECT_EQ(plain, before) << "the row left is drawn plain again";
  EXPECT_EQ(chosen, 7) << "the last row pressed";
}

TEST_F(GameStart, WithoutItsPictureThePickerSaysSoAndEndsAndLoadsItAgainNextTime) {
  // Only the link in the test's folder goes; the data set keeps its picture.
  std::filesystem::remove(folder_.File("title2.bmp"));
  const Box box = NextBox([&] { EXPECT_EQ(OpenScenarioPicker(frame_), 0); });
  EXPECT_NE(box.text.find("title2.bmp"), std::string::npos) << box.caption << ": " << box.text;
  // With the link back, the same picker must work, which shows that the failed load is not
  // remembered.
  std::filesystem::create_symlink(std::string(TVWIN_GAME_DIR) + "/title2.bmp", folder_.File("title2.bmp"));
  platform::AnswerNextDialog(PickRow(1));
  EXPECT_EQ(OpenScenarioPicker(frame_), 1);
}

TEST_F(GameStart, ANewGameOfEachScenarioOpensReadyWithItsNumberAndAsksForThePhaseLoop) {
  for (int row = 0; row < 3; ++row) {
    // A start after the first asks about the running game first: here "don't save".
    if (row > 0) platform::AnswerNextDialog([](HWND d) { SendMessage(d, WM_COMMAND, 20004, 0); });
    ASSERT_EQ(StartScenario(row), 1) << row;
    const GameStateRecord& g = *GetGameState();
    EXPECT_EQ(IsGameOpen(), GAME_OPEN_WORD);
    EXPECT_EQ(IsSessionReady(), 1);
    EXPECT_EQ(GetGameKind(), GAME_KIND_NEW);
    EXPECT_EQ(GetGameMode(), GAMEMODE_SAVED) << "every completed start";
    EXPECT_EQ(g.scenarioNumber, row);
    EXPECT_EQ(g.turn, 1);
    EXPECT_EQ(g.phase, PHASE_TURNSTART);
    EXPECT_TRUE(IsOfflineGame());
    // This also empties the queue of the request, so the next round cannot pass on an old one.
    EXPECT_TRUE(TakePhaseRequest()) << row;
    EXPECT_TRUE(std::filesystem::exists(folder_.File("temp.bml"))) << "the map image is rendered";
    EXPECT_NE(std::string(GetViewTitle()).find("新規ゲーム"), std::string::npos);
  }
}

// A network game of a scenario starts with every party emptied, and no cell of the map goes on
// naming one (QTV2002_1-3's map names party 412 at (9, 2)).
TEST_F(GameStart, ANetworkScenarioGameStartsWithNoPartyAndNoCellNamingOne) {
  ASSERT_EQ(StartScenario(2), 1);
  // The map must name a party here before the network start, or the check below would pass without
  // anything having been cleared.
  ASSERT_NE(GetMapCell(9, 2)->party, NO_INDEX);
  SendMessage(frame_, UM_START_NET_GAME, 0, 0);
  // A weapon number outside the table marks an empty party entry.
  for (u16 p = 0; p < PARTY_COUNT; ++p) ASSERT_GE(GetPartyTable()[p].weapon, WEAPON_COUNT) << p;
  // Cells are stored row by row, so the failure text turns the index back into x and y: index 2 *
  // MAP_SIZE + 9 is cell (9, 2).
  for (int i = 0; i < MAP_CELLS; ++i) ASSERT_EQ(GetMapCells()[i].party, NO_INDEX) << i % MAP_SIZE << "," << i / MAP_SIZE;
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(GameStart, AScenarioWithoutItsMapFailsWithTheGamesMessageAndKeepsTheRunningGame) {
  // The program folder's map folder without QTV2002_1-4's map.
  std::filesystem::remove(folder_.File("map"));
  // The map folder was one link to the data set's folder. A real folder of single links replaces
  // it, so one map can be left out without touching the data set.
  std::filesystem::create_directory(folder_.File("map"));
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TVWIN_GAME_DIR) + "/map")) {
    const std::string name = entry.path().filename().string();
    if (name != "QTV2002_1-4.wfm") std::filesystem::create_symlink(entry.path(), folder_.File("map/" + name));
  }
  ASSERT_EQ(StartScenario(1), 1);
  // Path and nation are noted while the first game runs; a failed start that had already replaced
  // part of the state would change them.
  const std::string running = GetLoadPath();
  const u16 nation = GetGameState()->nation;
  platform::AnswerNextDialog([](HWND d) { SendMessage(d, WM_COMMAND, 20004, 0); });
  // No briefing answer is queued, since the start fails before the briefing; what comes after the
  // picker is the message box.
  platform::AnswerNextDialog(PickRow(3));  // QTV2002_1-4, whose map is missing
  const Box box = NextBox([&] { EXPECT_EQ(NewOrOpenGameCommand(frame_, 2001, 0), 0); });
  EXPECT_EQ(box.text, "ファイルを読み込めません。");
  EXPECT_EQ(IsGameOpen(), GAME_OPEN_WORD) << "the running game goes on";
  EXPECT_EQ(std::string(GetLoadPath()), running) << "and saves where it did";
  EXPECT_EQ(GetGameState()->nation, nation);
}

TEST_F(GameStart, CancelOnTheSaveQuestionKeepsTheRunningGameAndAsksNothingMore) {
  ASSERT_EQ(StartScenario(0), 1);
  // The first start's own request is taken out, so the last check sees only what the cancelled
  // command posts.
  TakePhaseRequest();
  bool pickerOpened = false;
  platform::AnswerNextDialog([](HWND d) { SendMessage(d, WM_COMMAND, 20002, 0); });
  // This answer should stay unused: it runs only if a second dialog opens after Cancel, and then
  // it notes that and closes the dialog.
  platform::AnswerNextDialog([&](HWND d) {
    pickerOpened = true;
    EndDialog(d, 0);
  });
  EXPECT_EQ(NewOrOpenGameCommand(frame_, 2001, 0), 0);
  EXPECT_FALSE(pickerOpened);
  EXPECT_EQ(GetScenarioValue(), 0);
  EXPECT_EQ(IsGameOpen(), GAME_OPEN_WORD);
  EXPECT_FALSE(TakePhaseRequest());
}

TEST_F(GameStart, ASavedGameOpensFromTheOpenDialogAtItsOwnPhaseAndScenario) {
  ASSERT_EQ(StartScenario(2), 1);
  GetGameState()->turn = 4;
  const std::string file = SaveFolder() + "\\later.wfg";
  ASSERT_EQ(SavePlainGame(file.c_str()), 1);
  CloseGame();
  // The number in memory is changed after saving, so the 2 expected below can only come from the
  // file.
  GetGameState()->scenarioNumber = 0;
  platform::AnswerNextDialog(TypeName("later.wfg"));
  platform::AnswerNextDialog(AnswerGameDialog);  // the briefing
  ASSERT_EQ(NewOrOpenGameCommand(frame_, 2002, 0), 1);
  EXPECT_EQ(GetGameKind(), GAME_KIND_FILE);
  EXPECT_EQ(GetScenarioValue(), 2);
  EXPECT_EQ(GetGameState()->turn, 4);
  EXPECT_TRUE(EndsWith(GetLoadPath(), "later.wfg"));
  EXPECT_NE(std::string(GetViewTitle()).find("later.wfg"), std::string::npos);
  char folder[SETTINGS_PATH_SIZE];
  GetDataFolder(FOLDER_GAME_FILE, folder);
  // The folder of the opened file is remembered as the one for game files.
  EXPECT_TRUE(EndsWith(folder, "save\\")) << folder;
}

TEST_F(GameStart, AFileOfAnotherExtensionIsTakenAsATemporaryMap) {
  // The block must exist before a map is loaded into it. No game is started here, so the test also
  // frees it at the end.
  ASSERT_EQ(AllocMapBlock(), 1);
  ASSERT_EQ(LoadMapBlock((Folder() + "map\\QTV2002_1-1.wfm").c_str()), 1);
  const std::string temp = SaveFolder() + "\\draft.tmp";
  ASSERT_EQ(SaveTempMapFile(temp.c_str()), 1);
  platform::AnswerNextDialog([](HWND d) {
    SendDlgItemMessage(d, 1136, CB_SETCURSEL, 1, 0);  // all files
    // Setting a combo box's selection by message sends its parent no notification, so the change
    // is announced by hand, as a person's choice would be.
    SendMessage(d, WM_COMMAND, MAKEWPARAM(1136, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 1136)));
    // The dialog takes a single answer, so the name is typed from inside this one.
    TypeName("draft.tmp")(d);
  });
  char folder[SETTINGS_PATH_SIZE];
  GetDataFolder(FOLDER_GAME_FILE, folder);
  EXPECT_EQ(RunFileDialog(frame_, "マップファイル", "*.wfg", folder, FILEDIALOG_OPEN_GAME), 1);
  EXPECT_EQ(IsTempMapChosen(), 1);
  EXPECT_TRUE(EndsWith(GetCurrentFile(), "draft.tmp"));
  FreeMapBlock();
}

TEST(FileFilters, TheFilterNamesItsPatternAndFallsBackToEveryFile) {
  using namespace std::string_literals;
  // The s suffix keeps the zero characters inside the literal; a plain C string would end at the
  // first. The label and the pattern each end with a zero, and one more closes the list.
  EXPECT_EQ(MakeFileFilter("マップファイル", "*.wfg"), "マップファイル(*.wfg)\0*.wfg\0\0"s);
  // A null pattern becomes *.* in both the label and the pattern; a null name gets the general
  // label but keeps its own pattern.
  EXPECT_EQ(MakeFileFilter("地図", nullptr), "地図(*.*)\0*.*\0\0"s);
  EXPECT_EQ(MakeFileFilter(nullptr, "*.txt"), "すべてのファイル(*.txt)\0*.txt\0\0"s);
}

}  // namespace
