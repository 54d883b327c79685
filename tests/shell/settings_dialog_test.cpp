// The settings dialog driven as a person would: its tabs and pages, the controls that depend on
// another, Apply, Cancel after Apply, OK without a change, the combo boxes, and switches out of
// the range of their controls.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/messages.h"
#include "model/settings_record.h"
#include "shell/settings_dialog.h"
#include "shell_fixture.h"
#include "win/automation.h"
#include "win/comctl.h"
#include "win/controls.h"

namespace {

// Each test hands Run a function that plays the person while the modal dialog is open. Results are
// mostly stored in locals there and checked once the dialog has closed, against the switches and
// against told_, the values the frame received with UM_SOUND_SETTINGS.
class SettingsDialog : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A full set of switches gives every test the same start, so a test sets only those it cares
    // about. The bytes stand in the order of the OPT_ indexes.
    const u8 defaults[OPTION_SWITCH_COUNT] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 3, 0, 1, 1, 1, 0, 8, 0, 0, 1, 0};
    std::memcpy(GetOptionSwitches(), defaults, OPTION_SWITCH_COUNT);
    frame_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300}, nullptr, [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      if (m == UM_SOUND_SETTINGS) told_.push_back(static_cast<int>(wp));
      return Default(w, m, wp, lp);
    });
  }
  // Runs the dialog with what the person does in it.
  void Run(const std::function<void(HWND)>& person) {
    // The answer must be queued first, since OpenSettingsDialog returns only when the dialog has
    // ended. The person therefore has to finish with a button that closes it. The result is 1
    // after OK and after Cancel alike.
    platform::AnswerNextDialog(person);
    EXPECT_EQ(OpenSettingsDialog(frame_), 1);
  }
  static HWND Item(int page, int id) { return GetDlgItem(GetSettingsPage(page), id); }
  // A click on a control of a page, as the person's mouse gives it.
  static void Click(int page, int id) { platform::Click(Item(page, id), 4, 4); }
  // For the buttons that belong to the dialog itself; controls on a page have the page as parent
  // and go through Click.
  static void Press(HWND dialog, int id) { platform::Click(GetDlgItem(dialog, id), 5, 5); }
  static void ShowTab(HWND dialog, int tab) {
    HWND control = GetDlgItem(dialog, SETTINGS_TAB_CONTROL);
    // Setting the selection by message makes the tab control send no TCN_SELCHANGE, so the
    // notification is built and sent by hand. Without it the dialog would not learn of the new tab
    // and would keep showing the old page.
    TabCtrl_SetCurSel(control, tab);
    NMHDR header{control, SETTINGS_TAB_CONTROL, TCN_SELCHANGE};
    SendMessage(dialog, WM_NOTIFY, SETTINGS_TAB_CONTROL, reinterpret_cast<LPARAM>(&header));
  }
  static bool Enabled(int page, int id) { return IsWindowEnabled(Item(page, id)) != FALSE; }

  HWND frame_ = nullptr;
  std::vector<int> told_;
};

TEST_F(SettingsDialog, ItShowsFourTabsAndThePageOfTheTabChosen) {
  std::vector<bool> shown;
  char tab[32] = {};
  Run([&](HWND d) {
    EXPECT_EQ(platform::ReadWindowText(d), "環境設定");
    HWND control = GetDlgItem(d, SETTINGS_TAB_CONTROL);
    EXPECT_EQ(TabCtrl_GetItemCount(control), 4);
    // The item carries the buffer in which TCM_GETITEM puts the label; index 3 is the last of the
    // four tabs.
    TCITEM item{TCIF_TEXT, 0, 0, tab, sizeof tab, 0, 0};
    SendMessage(control, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&item));
    ShowTab(d, 2);
    // Visibility is noted while the dialog is open and compared after it has closed.
    for (int i = 0; i < 4; ++i) shown.push_back(IsWindowVisible(GetSettingsPage(i)) != FALSE);
    Press(d, IDCANCEL);
  });
  EXPECT_STREQ(tab, "サウンド");
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(told_.empty()) << "Cancel tells nothing";
}

TEST_F(SettingsDialog, UncheckingAControlGreysItsDependentsButKeepsTheirValues) {
  // Set to 1 so that a value kept while greyed can be told from one that was cleared.
  GetOptionSwitches()[OPT_REALFIGHT_STATUS] = 1;
  // Each flag starts at the opposite of what is expected at the end, so a step that is skipped
  // makes its check fail.
  bool before = false, after = false, labelsOff = true, dockingOff = true, music = true;
  Run([&](HWND d) {
    before = Enabled(0, 3612);
    Click(0, 3610);
    // Joined with "or": one dependent still enabled makes this true, so the false expected below
    // means that all three are grey.
    after = Enabled(0, 3612) || Enabled(0, 3611) || Enabled(0, 3613);
    ShowTab(d, 1);
    for (int id : {3624, 3625}) Click(1, id);
    // BM_CLICK goes straight to the control and needs no place on the screen, which a hidden box
    // cannot offer to the mouse.
    SendMessage(Item(1, 3623), BM_CLICK, 0, 0);  // the hidden party labels box
    labelsOff = !Enabled(1, 3626) && !Enabled(1, 3627);
    ShowTab(d, 2);
    Click(2, 3630);
    dockingOff = !Enabled(2, 3631) && !Enabled(2, 3633);
    music = Enabled(3, 3640);
    Press(d, IDOK);
  });
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_TRUE(labelsOff);
  EXPECT_TRUE(dockingOff);
  EXPECT_FALSE(music) << "the music box stays greyed";
  const u8* s = GetOptionSwitches();
  EXPECT_EQ(s[OPT_REALFIGHT], 0);
  EXPECT_EQ(s[OPT_REALFIGHT_STATUS], 1) << "kept while greyed";
  EXPECT_EQ(s[OPT_OTHER_REALFIGHT], 1);
  EXPECT_EQ(s[OPT_WINDOW], 0);
  // Several switches changed, yet OK sends one message, with 1 for a change.
  EXPECT_EQ(told_, (std::vector<int>{1}));
}

TEST_F(SettingsDialog, CancelAfterApplyKeepsWhatApplyStoredAndOkWithoutAChangeSaysSo) {
  Run([&](HWND d) {
    ShowTab(d, 3);
    Click(3, 3641);  // sound effects off
    // Apply stores the switches and sends the frame a 1 while the dialog stays open.
    Press(d, SETTINGS_APPLY);
    Click(3, 3642);  // the chime off, not applied
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(GetOptionSwitches()[OPT_SOUND_EFFECT], 0);
  EXPECT_EQ(GetOptionSwitches()[OPT_CHIME], 1);
  // A second run is needed because Cancel ended the first. Nothing is touched this time, so OK has
  // no change to report.
  Run([&](HWND d) { Press(d, IDOK); });
  // The 1 is from Apply and the 0 from the OK without a change; the Cancel between them sent
  // nothing.
  EXPECT_EQ(told_, (std::vector<int>{1, 0}));
}

TEST_F(SettingsDialog, TheRadioGroupsAndComboBoxesSetTheirSwitches) {
  Run([&](HWND d) {
    ShowTab(d, 2);
    // A radio group stores the position of its button counted from 0: 3632 gives 1 for the window
    // status and 3637 gives 3 for the position status.
    Click(2, 3632);
    Click(2, 3637);
    ShowTab(d, 3);
    HWND count = Item(3, 3643), chime = Item(3, 3644);
    EXPECT_EQ(SendMessage(count, CB_GETCOUNT, 0, 0), 10);
    // The count list starts at one, so index 6 is stored as 7. The chime list below is stored as
    // its index: 4 stays 4, though its label says 05.
    SendMessage(count, CB_SETCURSEL, 6, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the page, as the combo box's parent, is told by hand
    // each time.
    SendMessage(GetSettingsPage(3), WM_COMMAND, MAKEWPARAM(3643, CBN_SELCHANGE), reinterpret_cast<LPARAM>(count));
    char text[32] = {};
    SendMessage(chime, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "チャイム05");
    SendMessage(chime, CB_SETCURSEL, 4, 0);
    SendMessage(GetSettingsPage(3), WM_COMMAND, MAKEWPARAM(3644, CBN_SELCHANGE), reinterpret_cast<LPARAM>(chime));
    SendMessage(chime, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // no selection: the value stays
    SendMessage(GetSettingsPage(3), WM_COMMAND, MAKEWPARAM(3644, CBN_SELCHANGE), reinterpret_cast<LPARAM>(chime));
    Press(d, IDOK);
  });
  const u8* s = GetOptionSwitches();
  EXPECT_EQ(s[OPT_WINDOW_STATUS], 1);
  EXPECT_EQ(s[OPT_POS_STATUS], 3);
  EXPECT_EQ(s[OPT_CHIME_COUNT], 7);
  EXPECT_EQ(s[OPT_CHIME_SELECT], 4);
}

TEST_F(SettingsDialog, ASwitchOutOfItsControlsRangeSelectsNothingAndStaysAsItWas) {
  // The pointer is kept across the dialog: the same array is filled before it opens and read after
  // OK.
  u8* s = GetOptionSwitches();
  s[OPT_WINDOW_STATUS] = 9;
  s[OPT_POS_STATUS] = 200;
  s[OPT_FONT_STATUS] = 2;
  // A count of 0 lies just below the list, whose first entry stands for 1.
  s[OPT_CHIME_COUNT] = 0;
  s[OPT_CHIME_SELECT] = 77;
  int checked = 0;
  LRESULT count = 0, chime = 0;
  Run([&](HWND d) {
    // Adds up nine radio buttons in three groups; a single checked one would make the sum more
    // than 0.
    for (int id = 3631; id <= 3637; ++id) checked += IsDlgButtonChecked(GetSettingsPage(2), id);
    for (int id : {3626, 3627}) checked += IsDlgButtonChecked(GetSettingsPage(1), id);
    // CB_GETCURSEL answers CB_ERR when no entry is selected.
    count = SendMessage(Item(3, 3643), CB_GETCURSEL, 0, 0);
    chime = SendMessage(Item(3, 3644), CB_GETCURSEL, 0, 0);
    Press(d, IDOK);
  });
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(count, CB_ERR);
  EXPECT_EQ(chime, CB_ERR);
  EXPECT_EQ(s[OPT_POS_STATUS], 200);
  EXPECT_EQ(s[OPT_CHIME_SELECT], 77);
  // Controls without a selection do not count as a change, so OK reports 0 and the odd values
  // survive.
  EXPECT_EQ(told_, (std::vector<int>{0}));
}

}  // namespace
