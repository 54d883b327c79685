// The about box, and the shell's helpers that no command reaches: the MIDI player without a
// sequencer, the file test, a letter's number, the turn limit word, the magics and the stripped
// system menu.
#include <gtest/gtest.h>

#include <string>

#include "model/tables.h"
#include "shell/about_box.h"
#include "shell/midi_player.h"
#include "shell/spare_helpers.h"
#include "shell_fixture.h"
#include "win/automation.h"
#include "win/menu.h"

namespace {

using AboutBox = ShellTest;

TEST_F(AboutBox, ItShowsTheProgramsNameAndVersionAndEndsWithOkOrItsCloseBox) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
  std::string caption, name, version;
  // The answer is registered first because OpenAboutDialog returns only once the dialog has
  // closed. The texts are copied inside the callback, while the controls still exist.
  platform::AnswerNextDialog([&](HWND d) {
    caption = platform::ReadWindowText(d);
    name = platform::ReadWindowText(GetDlgItem(d, ABOUT_NAME));
    version = platform::ReadWindowText(GetDlgItem(d, ABOUT_VERSION));
    platform::Click(GetDlgItem(d, IDOK), 5, 5);
  });
  EXPECT_EQ(OpenAboutDialog(owner), 1);
  EXPECT_EQ(caption, "バージョン情報");
  EXPECT_EQ(name, "トルヴェイン");
  EXPECT_EQ(version, "Version 1.00 Rel2");
  bool closed = false;
  platform::AnswerNextDialog([&](HWND d) {
    SendMessage(d, WM_CLOSE, 0, 0);
    // SendMessage returns after the close was handled, so the dialog must already be hidden here.
    // If the callback never ran, closed would stay false and the test would fail.
    closed = !IsWindowVisible(d);
  });
  EXPECT_EQ(OpenAboutDialog(owner), 1);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is given back";
}

TEST_F(AboutBox, WithoutASequencerTheMidiPlayerOpensNothingAndPlaysNothing) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  // The file exists, so the 0 from the open is not due to a missing path. Playing, replaying and
  // closing must then all cope with a player that never opened.
  folder_.Write("song.mid", "MThd");
  EXPECT_EQ(OpenMidiSequencer(owner, (Folder() + "song.mid").c_str()), 0);
  PlayMidi(owner);
  ReplayMidi(owner);
  EXPECT_EQ(IsMidiPlaying(), 0);
  EXPECT_EQ(GetMidiState().open, 0);
  CloseAllMidi();
  CloseMidi();
}

TEST_F(AboutBox, TheSpareHelpersAnswerAsTheirNamesSay) {
  folder_.Write("here.txt", "x");
  EXPECT_EQ(FileMissing(Folder().c_str(), "here.txt"), 0);
  EXPECT_EQ(FileMissing(Folder().c_str(), "gone.txt"), 1);
  // A name of 600 characters is longer than MAX_PATH and must count as missing.
  EXPECT_EQ(FileMissing(Folder().c_str(), std::string(600, 'a').c_str()), 1);
  struct Letter {
    const char* text;
    int number;
  };
  // Only the first character counts, in either case: "B12" gives 2. A digit, an empty text or a
  // byte outside ASCII gives 0.
  for (Letter l : {Letter{"a", 1}, {"B12", 2}, {"zeta", 26}, {"1a", 0}, {"", 0}, {"\x82\xa0", 0}}) {
    EXPECT_EQ(ParseLetterNumber(l.text), l.number) << l.text;
  }
  EXPECT_EQ(ParseLetterNumber(nullptr), 0);
  SetTurnLimitWord(45);
  EXPECT_EQ(GetGameState()->turnLimit, 45);
  EXPECT_EQ(GetTurnLimitWord(), 45);
  EXPECT_EQ(StubReturnZero(), 0);
  EXPECT_EQ(StubReturn255(), 255);
  EXPECT_STREQ(GetFileMagicString(0), "KZMAP20");
  EXPECT_STREQ(GetFileMagicString(5), "RNTMPMP");
  // An index outside 0 to 5 gives an empty string, not null; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(GetFileMagicString(6), "");
  EXPECT_STREQ(GetFileMagicString(-1), "");

  HWND tool = Make(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  StripToolSystemMenu(tool);
  // FALSE asks for the window's own altered menu; TRUE would restore the default one. GetMenuState
  // answers 0xFFFFFFFF for an item that does not exist.
  HMENU menu = GetSystemMenu(tool, FALSE);
  for (UINT gone : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
    EXPECT_EQ(GetMenuState(menu, gone, MF_BYCOMMAND), 0xFFFFFFFFu) << std::hex << gone;
  }
  EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
}

}  // namespace
