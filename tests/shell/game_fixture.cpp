/*
 * Links the data set into a folder of the test's own, loads the weapon table and map graphics,
 * then creates the frame; TearDown destroys the frame before freeing the graphics. Dialog answers
 * are queued before the command that opens the dialogs, because a modal dialog returns only once
 * it is answered.
 */
#include "game_fixture.h"

#include <filesystem>

#include "fixtures/dialog_answers.h"
#include "graphics/sheets.h"
#include "model/messages.h"
#include "model/unit_types.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "win/automation.h"
#include "win/dialog.h"

namespace fs = std::filesystem;

void GameFrameTest::SetUp() {
  ShellTest::SetUp();
  for (const auto& entry : fs::directory_iterator(TVWIN_GAME_DIR)) {
    const std::string name = entry.path().filename().string();
    // These are files the program writes; through a link, a test would change the shared data set.
    if (name == "registry.txt" || name == "tvwin.ini" || name == "save" || name.rfind("temp.", 0) == 0) continue;
    fs::create_symlink(entry.path(), folder_.File(name));
  }
  fs::create_directories(folder_.File("save"));
  SetGameHost(&GetShellHost());  // the program's host: its boxes, its posts to the frame
  ASSERT_EQ(LoadWeaponParams(), 1);
  ASSERT_EQ(LoadMapGraphics(), 1);
  WNDCLASS existing;
  if (!GetClassInfo(nullptr, kMainClassName, &existing)) {
    ASSERT_EQ(RegisterMainClass(nullptr), 1);
  }
  WriteSettings({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=800,600"});
  frame_ = CreateMainWindow(nullptr);
  ASSERT_NE(frame_, nullptr);
}

void GameFrameTest::TearDown() {
  if (GetMainFrame()) DestroyFrameWithoutSaving();
  MSG m;
  // Takes every message, quit included, so none reaches the next test.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  FreeMapGraphics();
  ShellTest::TearDown();
}

std::function<void(HWND)> GameFrameTest::PickRow(int row) {
  return [row](HWND dialog) { PickScenarioRow(dialog, row); };
}

std::function<void(HWND)> GameFrameTest::TypeName(const std::string& name) {
  return [name](HWND dialog) {
    constexpr int kName = 1152;
    SetDlgItemText(dialog, kName, name.c_str());
    SetFocus(GetDlgItem(dialog, kName));
    platform::PressKeys({VK_RETURN});
  };
}

int GameFrameTest::StartScenario(int row) {
  // Answers are used in the order queued: the picker's, then the briefing's.
  platform::AnswerNextDialog(PickRow(row));
  platform::AnswerNextDialog(AnswerGameDialog);  // the briefing, read to its start
  return NewOrOpenGameCommand(frame_, 2001, 0);
}

bool GameFrameTest::TakePhaseRequest() {
  // Every queued request is removed, so a later call reports only new ones.
  bool found = false;
  MSG m;
  while (PeekMessage(&m, frame_, UM_ADVANCE_PHASE, UM_ADVANCE_PHASE, PM_REMOVE)) found = true;
  return found;
}
