/*
 * Gives a shell test its surroundings and takes them down again, and lets it write and read the
 * registry store, the settings file and message boxes. SetUp writes the store into the test's own
 * folder before pointing the platform at it, and TearDown undoes the steps in reverse, the desktop
 * last.
 */
#include "shell_fixture.h"

#include <strings.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

#include "model/tables.h"
#include "support/program_folder.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/registry.h"
#include "win/text.h"
#include "support/install_key.h"

void ShellTest::SetUp() {
  ::setenv("TVWIN_BACKEND", "headless", 1);  // the sound output too
  DesktopTest::SetUp();
  ASSERT_EQ(AllocGameMemory(), 1);
  SetProgramFolder(Folder().c_str());
  WriteRegistry(folder_.path());
  platform::SetRegistryStorePath(folder_.File("registry.txt"));
}

void ShellTest::TearDown() {
  platform::SetRegistryStorePath("");
  FreeGameMemory();
  DesktopTest::TearDown();
}

void ShellTest::WriteRegistry(const std::string& install) {
  std::vector<platform::RegistryStoreValue> values;
  if (!install.empty()) {
    values.push_back({std::string("HKEY_LOCAL_MACHINE\\") + kInstallKeyPath, kInstallValueName, install});
  }
  ASSERT_TRUE(platform::WriteRegistryStore(folder_.File("registry.txt"), values));
}

std::vector<std::string> ShellTest::SettingsLines() const {
  std::ifstream in(folder_.File("tvwin.ini"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A file with CRLF ends leaves the '\r' on the line, so "MusicSw=1\r" comes back as
    // "MusicSw=1"; a missing file gives no lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void ShellTest::WriteSettings(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  folder_.Write("tvwin.ini", text);
}

ShellTest::Box ShellTest::NextBox(const std::function<void()>& show, int answer) {
  Box box;
  bool opened = false;
  platform::AnswerNextDialog([&](HWND dialog) {
    opened = true;
    box.caption = platform::ReadWindowText(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char name[32] = {};
      GetClassName(child, name, sizeof name);
      const std::string text = platform::ReadWindowText(child);
      // The longest static text is taken as the message, so a short or empty static beside it does
      // not matter; of equal lengths the first stays.
      if (strcasecmp(name, WC_STATIC) == 0 && text.size() > box.text.size()) box.text = text;
    }
    EndDialog(dialog, answer);
  });
  show();
  return box;
}
