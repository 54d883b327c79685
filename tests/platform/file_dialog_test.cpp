// The open and save file dialogs: the folder's contents through the filter, Japanese names,
// folders, the existence checks and the overwrite question, and the result.
#include <cstring>

#include "fixtures/desktop.h"
#include "fixtures/temp_folder.h"
#include "win/commdlg.h"
#include "win/controls.h"

namespace {

// Control ids through which the scripts reach the dialog: the list boxes of folders and files, the
// name field and the combo box of filters.
constexpr int kFolders = 1121;
constexpr int kFiles = 1120;
constexpr int kName = 1152;
constexpr int kTypes = 1136;

// The dialog functions return only once the dialog has closed. Each script is therefore registered
// with AnswerNextDialog before the call, acts on the open dialog, and leaves its findings in
// locals that are checked afterwards.
class FileDialogs : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    temp_.Write("save/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xEF\xBC\x91.wfg", "1");  // "ゲーム１.wfg" in UTF-8
    temp_.Write("save/b.WFG", "2");
    temp_.Write("save/map.wfm", "3");
    temp_.Write("save/sub/x.wfg", "4");
    folder_ = temp_.path() + "\\save";
    // The dialog reads this buffer on entry as the suggested name, so it must hold a terminated
    // string, here an empty one.
    std::memset(file_, 0, sizeof file_);
    std::memset(title_, 0, sizeof title_);
    info_ = OPENFILENAME{};
    info_.lStructSize = sizeof info_;
    // Pairs of label and pattern, ended by an empty string: the last \0 written here plus the
    // literal's own terminator.
    info_.lpstrFilter = "マップファイル(*.wfg)\0*.wfg\0すべてのファイル(*.*)\0*.*\0";
    info_.nFilterIndex = 1;
    // info_ holds bare pointers into the fixture, so the buffers and folder_ must stay in place
    // and unchanged in length until the dialog returns.
    info_.lpstrFile = file_;
    info_.nMaxFile = sizeof file_;
    info_.lpstrFileTitle = title_;
    info_.nMaxFileTitle = sizeof title_;
    info_.lpstrInitialDir = folder_.c_str();
    info_.Flags = OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                  OFN_OVERWRITEPROMPT;
  }
  static std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // LB_GETTEXT takes no buffer size; a row with its terminator must fit in these 300 bytes.
      char text[300];
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.emplace_back(text);
    }
    return rows;
  }
  // Enter in the name field acts like the default button. When the name is a folder or is refused,
  // the dialog stays open and Type can be called again.
  static void Type(HWND d, const char* name) {
    SetDlgItemText(d, kName, name);
    SetFocus(GetDlgItem(d, kName));
    platform::PressKeys({VK_RETURN});
  }
  TempFolder temp_;
  std::string folder_;
  char file_[260];
  char title_[64];
  OPENFILENAME info_;
};

TEST_F(FileDialogs, TheOpenDialogListsTheFolderThroughTheFilterAndReturnsTheChosenFile) {
  std::vector<std::string> folders, files, allFiles;
  std::string shown, filter;
  platform::AnswerNextDialog([&](HWND d) {
    folders = Rows(GetDlgItem(d, kFolders));
    files = Rows(GetDlgItem(d, kFiles));
    shown = platform::ReadWindowText(GetDlgItem(d, 1088));
    char text[64];
    SendDlgItemMessage(d, kTypes, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    filter = text;
    SendDlgItemMessage(d, kTypes, CB_SETCURSEL, 1, 0);  // all files, as a choice in the combo box would
    // CB_SETCURSEL sends no notification, so the script sends CBN_SELCHANGE itself; without it the
    // file list would not be refilled.
    SendMessage(d, WM_COMMAND, MAKEWPARAM(kTypes, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, kTypes)));
    allFiles = Rows(GetDlgItem(d, kFiles));
    HWND list = GetDlgItem(d, kFiles);
    platform::Click(list, 5, 2);  // the first row
    platform::Click(GetDlgItem(d, IDOK), 5, 5);
  });
  ASSERT_TRUE(GetOpenFileName(&info_));
  EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
  EXPECT_EQ(files, (std::vector<std::string>{"b.WFG", "ゲーム１.wfg"})) << "the filter ignores case";
  EXPECT_EQ(allFiles, (std::vector<std::string>{"b.WFG", "map.wfm", "ゲーム１.wfg"}));
  EXPECT_EQ(shown, folder_);
  EXPECT_EQ(filter, "マップファイル(*.wfg)");
  EXPECT_EQ(std::string(file_), folder_ + "\\b.WFG");
  EXPECT_STREQ(title_, "b.WFG");
  // The offset skips the folder and one backslash, so it is the folder's length plus 1. The
  // extension offset below points past the dot.
  EXPECT_EQ(info_.nFileOffset, folder_.size() + 1);
  EXPECT_STREQ(file_ + info_.nFileExtension, "WFG");
  // The chosen filter is written back counted from 1, while the combo box row set above was 1
  // counted from 0.
  EXPECT_EQ(info_.nFilterIndex, 2u);
}

TEST_F(FileDialogs, AMissingFileIsRefusedAndCancelReturnsNothing) {
  bool stillOpen = false, answered = false;
  platform::AnswerNextDialog([&](HWND d) {
    // The box opens while Type is still pressing Enter, so its answer has to be queued first.
    platform::AnswerNextMessageBox(IDOK);
    Type(d, "nothere.wfg");
    // TakeMessageBoxAnswer reports whether an answer is still queued; false means that the box
    // used it up.
    answered = !platform::TakeMessageBoxAnswer(nullptr);  // the box took its answer
    stillOpen = IsWindowVisible(d) != FALSE;
    platform::PressKeys({VK_ESCAPE});
  });
  EXPECT_FALSE(GetOpenFileName(&info_));
  EXPECT_TRUE(answered);
  EXPECT_TRUE(stillOpen);
  // Zero tells a cancelled dialog from one that failed, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_STREQ(file_, "");
}

TEST_F(FileDialogs, AJapaneseNameTypedAndFoldersEntered) {
  std::vector<std::string> inSub;
  platform::AnswerNextDialog([&](HWND d) {
    HWND folders = GetDlgItem(d, kFolders);
    // Row 1 is "sub", after "..". Selecting by message notifies nobody, so the double click is
    // sent by hand.
    SendMessage(folders, LB_SETCURSEL, 1, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(kFolders, LBN_DBLCLK), reinterpret_cast<LPARAM>(folders));
    inSub = Rows(GetDlgItem(d, kFiles));
    Type(d, "..");  // a folder typed is entered
    Type(d, "ゲーム１.wfg");
  });
  ASSERT_TRUE(GetOpenFileName(&info_));
  EXPECT_EQ(inSub, std::vector<std::string>{"x.wfg"});
  EXPECT_EQ(std::string(file_), folder_ + "\\ゲーム１.wfg") << "back in the folder it came from";
}

TEST_F(FileDialogs, SavingOverAFileAsksFirstAndANewNameTakesTheDefaultExtension) {
  struct Case {
    const char* typed;
    std::vector<int> answers;  // of the message boxes, in order
    const char* saved;         // after the folder; null: cancelled
  };
  const Case cases[] = {
      {"b.WFG", {IDNO}, nullptr},
      {"b.WFG", {IDYES}, "\\b.WFG"},
      {"new", {}, "\\new.wfg"},
      {"nofolder\\a.wfg", {IDOK}, nullptr},  // the path must exist
  };
  for (const Case& c : cases) {
    // Without this, the name saved by the previous case would be suggested in the next dialog.
    std::memset(file_, 0, sizeof file_);
    info_.lpstrDefExt = "wfg";
    // -1 remains if the script never runs, 1 means an answer was left over, and 0 that each queued
    // box appeared.
    int left = -1;
    platform::AnswerNextDialog([&](HWND d) {
      for (int a : c.answers) platform::AnswerNextMessageBox(a);
      Type(d, c.typed);
      int unused = 0;
      left = platform::TakeMessageBoxAnswer(&unused) ? 1 : 0;
      // An accepted name has already closed the dialog, so Escape is pressed only where it is
      // still open.
      if (IsWindow(d) && IsWindowVisible(d)) platform::PressKeys({VK_ESCAPE});
    });
    BOOL saved = GetSaveFileName(&info_);
    EXPECT_EQ(left, 0) << c.typed << ": every box was asked";
    EXPECT_EQ(saved != FALSE, c.saved != nullptr) << c.typed;
    if (c.saved) {
      EXPECT_EQ(std::string(file_), folder_ + c.saved);
    }
  }
}

TEST_F(FileDialogs, WithNothingScriptedTheHeadlessDesktopCancelsIt) {
  EXPECT_FALSE(GetSaveFileName(&info_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogs, APathLongerThanTheBufferFails) {
  info_.nMaxFile = 8;
  platform::AnswerNextDialog([&](HWND d) { Type(d, "map.wfm"); });
  info_.lpstrFilter = nullptr;
  EXPECT_FALSE(GetOpenFileName(&info_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  WORD need = 0;
  // On this failure the first two bytes of the buffer hold the size needed, not text.
  std::memcpy(&need, file_, sizeof need);
  // Besides the folder: one backslash, the 7 bytes of "map.wfm" and the terminator make 9.
  EXPECT_EQ(need, folder_.size() + 9);
}

}  // namespace
