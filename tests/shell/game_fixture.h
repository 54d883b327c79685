// A frame over the build's data set, for the tests that start, save and close games: the program
// folder links to the data set's files and has a save folder of its own, and the program's own
// host answers the rules.
#pragma once

#include <functional>
#include <string>

#include "shell_fixture.h"
#include "win/user.h"

class GameFrameTest : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the picker inside call, pressing and releasing on row's middle.
  static std::function<void(HWND)> PickRow(int row);
  // The open or save dialog answered with a name typed in its name field.
  static std::function<void(HWND)> TypeName(const std::string& name);
  // Starts scenario row as a new game through the File menu's command, the briefing read to its
  // start; 1 when it started.
  int StartScenario(int row);
  // The native path of a game path of the program folder.
  std::string SaveFolder() const { return Folder() + "save"; }
  // Takes the posted messages for the frame; true when one was the phase loop's request.
  bool TakePhaseRequest();

  HWND frame_ = nullptr;
};
