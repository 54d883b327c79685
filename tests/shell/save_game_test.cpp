// Saving and the close question: an untitled game's Save runs Save As once, then saves silently;
// the question's three answers; no save offered on a computer's turn or in a network game; a path
// too long for the load path is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "model/driver_flags.h"
#include "model/files.h"
#include "model/game_start.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/save_game.h"
#include "win/automation.h"
#include "win/dialog.h"

namespace {

namespace fs = std::filesystem;

// StartTitled brings a game to the state where it has a file, and Press builds the answer to the
// dialog that comes next. An answer is queued before the call that opens the dialog, because that
// call does not return until the dialog has ended.
class Saving : public GameFrameTest {
 protected:
  // A started game of scenario 1-1 saved as name in the save folder, so that it has a file.
  void StartTitled(const std::string& name) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(StartScenario(0), 1);
    platform::AnswerNextDialog(TypeName(name));
    OnFrameCommand(frame_, 2004, 0);
    ASSERT_EQ(GetGameKind(), GAME_KIND_FILE);
  }
  std::string SavedFile(const std::string& name) const { return folder_.File("save/" + name); }
  // Presses a button of the next dialog and tells what the dialog showed.
  static std::function<void(HWND)> Press(int button, std::string* shown = nullptr, bool* hasSave = nullptr) {
    // The lambda copies the two pointers, not what they point to, so the caller's variables must
    // still exist when the dialog opens.
    return [=](HWND d) {
      // What the dialog shows is read first, since the button press below can end it.
      if (shown) *shown = platform::ReadWindowText(GetDlgItem(d, 21055));
      if (hasSave) *hasSave = GetDlgItem(d, 20001) != nullptr;
      SendMessage(d, WM_COMMAND, static_cast<WPARAM>(button), 0);
    };
  }
};

TEST_F(Saving, AnUntitledSaveRunsSaveAsAndTheNextSaveWritesTheSameFileWithoutADialog) {
  ASSERT_EQ(StartScenario(0), 1);
  ASSERT_TRUE(IsUntitledGame());
  platform::AnswerNextDialog(TypeName("first"));
  OnFrameCommand(frame_, 2003, 0);
  ASSERT_TRUE(fs::exists(SavedFile("first.wfg"))) << "a name typed bare is a game file";
  EXPECT_EQ(GetGameKind(), GAME_KIND_FILE);
  EXPECT_NE(std::string(GetViewTitle()).find(" - first.wfg"), std::string::npos) << GetViewTitle();

  // The turn serves as a marker: 7 is in memory but not yet in the file that Save As wrote.
  GetGameState()->turn = 7;
  bool asked = false;
  // Should a dialog open after all, this answer notes it and ends the dialog at once, so the test
  // fails instead of waiting.
  platform::AnswerNextDialog([&](HWND d) {
    asked = true;
    EndDialog(d, 0);
  });
  OnFrameCommand(frame_, 2003, 0);
  EXPECT_FALSE(asked);
  platform::AnswerNextDialog([](HWND d) { EndDialog(d, 0); });  // the unused answer goes
  platform::RunUntilIdle();
  // Memory is set back to 1 before the game is loaded, so the 7 read afterwards can only come from
  // the file.
  GetGameState()->turn = 1;
  ASSERT_EQ(ResumeSavedGame(SavedFile("first.wfg").c_str()), 1);
  EXPECT_EQ(GetGameState()->turn, 7) << "the second save wrote the same file";
}

TEST_F(Saving, ACancelledSaveAsKeepsTheFileTheGameSavesTo) {
  StartTitled("kept.wfg");
  platform::AnswerNextDialog([](HWND) { platform::PressKeys({VK_ESCAPE}); });
  // Command 2004 opens the file dialog even though the game has a file. Escape makes the command
  // answer 0.
  EXPECT_EQ(SaveGameCommand(frame_, 2004), 0);
  const std::string path = GetLoadPath();
  // The last 8 characters are the length of "kept.wfg"; the folder before them is left out of the
  // comparison.
  EXPECT_EQ(path.substr(path.size() - 8), "kept.wfg");
  // Both are made strings so that the texts are compared and not the pointers.
  EXPECT_EQ(std::string(GetCurrentFile()), std::string(GetLoadPath()));
}

TEST_F(Saving, TheCloseQuestionSavesClosesOrKeepsTheGame) {
  struct Case {
    int button, result;
    bool written;
  };
  // Button 20001 writes the file and answers 1, 20004 answers 1 without writing, and 20002 answers
  // 0 without writing.
  for (Case c : {Case{20001, 1, true}, {20004, 1, false}, {20002, 0, false}}) {
    StartTitled("q.wfg");
    // StartTitled has just written this file. It has to go, or its presence after the question
    // would prove nothing.
    fs::remove(SavedFile("q.wfg"));
    std::string shown;
    platform::AnswerNextDialog(Press(c.button, &shown));
    EXPECT_EQ(SaveGameCommand(frame_, 2007), c.result) << c.button;
    EXPECT_EQ(shown, "q.wfg");
    EXPECT_EQ(fs::exists(SavedFile("q.wfg")), c.written) << c.button;
    // The game is closed at the end of each round, whichever answer was given, so that the next
    // StartTitled does not begin with this round's game.
    CloseGame();
  }
}

TEST_F(Saving, CancelOnTheQuestionKeepsTheFrameOpenAndItsGame) {
  StartTitled("stay.wfg");
  platform::AnswerNextDialog(Press(20002));
  // SendMessage returns only after the close has been handled, question included, so the window
  // can be examined straight away.
  SendMessage(frame_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_EQ(IsGameOpen(), GAME_OPEN_WORD);
  // The same close with the other answer does destroy the frame, which shows that the first one
  // was held back by the answer alone.
  platform::AnswerNextDialog(Press(20004));
  SendMessage(frame_, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame_));
}

TEST_F(Saving, OnAComputersTurnTheQuestionOffersNoSave) {
  ASSERT_EQ(StartScenario(0), 1);
  SetThinkingFlag(1);
  // Here the question is a plain message box with Yes and No: Yes closes, and No counts as cancel.
  for (int answer : {IDYES, IDNO}) {
    platform::AnswerNextMessageBox(answer);
    EXPECT_EQ(ConfirmExit(frame_), answer == IDYES ? CONFIRM_CLOSE : CONFIRM_CANCEL);
  }
  // Asked a third time just to read the wording; the result of ConfirmExit is not looked at.
  const Box box = NextBox([&] { ConfirmExit(frame_); });
  EXPECT_EQ(box.text, "保存せずにゲームを終了しますか？");
  EXPECT_EQ(box.caption, "トルヴェイン");
  // The checks since the flag was set are EXPECTs, which carry on after a failure, so this reset
  // is reached even then.
  SetThinkingFlag(0);
}

TEST_F(Saving, InANetworkGameTheQuestionOnlyAsksWhetherToEnd) {
  ASSERT_EQ(StartScenario(0), 1);
  SetOfflineGame(0);
  // Starts as true, so a dialog that never opened would fail the check below instead of passing
  // it.
  bool hasSave = true;
  platform::AnswerNextDialog(Press(20004, nullptr, &hasSave));
  EXPECT_EQ(ConfirmExit(frame_), CONFIRM_CLOSE);
  EXPECT_FALSE(hasSave);
  platform::AnswerNextDialog(Press(20002));
  EXPECT_EQ(ConfirmExit(frame_), CONFIRM_CANCEL);
  SetOfflineGame(1);
}

TEST_F(Saving, APathTooLongForTheLoadPathIsRefusedAndTheOldOneKept) {
  ASSERT_EQ(SetLoadPath("C:\\save\\a.wfg"), 1);
  // The drive prefix adds 3 characters and the extension 4, so the path is 7 longer than
  // GAME_PATH_SIZE whatever that constant is.
  const std::string tooLong = "C:\\" + std::string(GAME_PATH_SIZE, 'x') + ".wfg";
  // The result is checked inside the lambda because the message box comes up during the call
  // itself.
  const Box box = NextBox([&] { EXPECT_EQ(SetLoadPath(tooLong.c_str()), 0); });
  EXPECT_EQ(box.text, "ファイル名が正しくありません。");
  EXPECT_STREQ(GetLoadPath(), "C:\\save\\a.wfg");
}

}  // namespace
