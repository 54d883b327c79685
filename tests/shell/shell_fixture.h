// The shell's tests: a clean headless desktop, the game tables, a recording host, and a program
// folder of its own whose registry store names it as the install folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fixtures/desktop.h"
#include "fixtures/recording_host.h"
#include "fixtures/temp_folder.h"

class ShellTest : public DesktopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program folder's native path with a trailing '/', as the game names it.
  std::string Folder() const { return folder_.path() + "/"; }
  // Writes the registry store; an empty install folder writes a store without the value.
  void WriteRegistry(const std::string& install);
  // The settings file's lines.
  std::vector<std::string> SettingsLines() const;
  void WriteSettings(const std::vector<std::string>& lines) const;

  // The caption and text of the next message box that show() opens, answered with answer; empty
  // when none opened (the answer then waits for a later box of the test).
  struct Box {
    std::string caption;
    std::string text;
  };
  static Box NextBox(const std::function<void()>& show, int answer = 1);

  TempFolder folder_;
  RecordingHost host;
};
