// The settings file: defaults from the screen metrics, the file's own values, what is refused, and
// the round trip that keeps what the program does not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "model/nations.h"
#include "model/tables.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "win/automation.h"
#include "win/user.h"

namespace {

// Tests write lines to the settings file, load them and compare the record, or save and read the
// file's lines back through Has and Value. What the file leaves open is taken from the screen
// metrics and the registry, so a test that depends on these sets them before LoadSettings.
class Settings : public ShellTest {
 protected:
  bool Has(const std::string& line) const {
    // The whole line must match, so "Kept=1" is not found in "Kept=10".
    const auto lines = SettingsLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The value of key in the file, or "(missing)".
  std::string Value(const std::string& key) const {
    for (const std::string& line : SettingsLines()) {
      // rfind from position 0 tests the start of the line only. The equals sign belongs to the
      // search, so a key that merely begins with the same letters does not match. Sections are not
      // considered: the first line with the key counts.
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    // Tells a key that is not there from one with an empty value.
    return "(missing)";
  }
  std::string Install() const { return folder_.path() + "\\"; }
};

TEST_F(Settings, WithoutAFileTheFoldersLieUnderTheInstallFolderAndThePlacementsFollowTheScreen) {
  // Must come before LoadSettings, which works the default sizes and positions out from the
  // screen.
  platform::SetDesktopSize(1024, 768);
  ASSERT_EQ(LoadSettings(), 1);
  const SettingsRecord& s = *GetSettings();
  EXPECT_STREQ(s.version, "1.00 Rel2");
  EXPECT_EQ(std::string(s.dataDrive), Install());
  EXPECT_EQ(std::string(s.folders[FOLDER_RUN]), Install() + "run\\");
  EXPECT_EQ(std::string(s.folders[FOLDER_WEAPON]), Install() + "unit\\");
  EXPECT_EQ(std::string(s.folders[FOLDER_CHIME]), Install() + "chime\\");
  EXPECT_EQ(std::string(s.folders[FOLDER_MAP_FILE]), Install() + "map\\");
  EXPECT_EQ(std::string(s.folders[FOLDER_MAP_IMAGE]), Install() + "map\\");
  EXPECT_EQ(std::string(s.folders[FOLDER_MUSIC]), Folder());
  EXPECT_EQ(std::string(s.folders[FOLDER_GAME_FILE]), Folder() + "save\\");
  // The unary plus gives the macro a copy of the number, because EXPECT_EQ would otherwise bind a
  // reference to a field inside the record.
  EXPECT_EQ(+s.viewSize.width, 1024);
  EXPECT_EQ(+s.viewSize.height, 768);
  EXPECT_EQ(+s.frameSize.width, CW_USEDEFAULT);
  EXPECT_EQ(+s.partyTableSize.height, CW_USEDEFAULT);

  const int frame = GetSystemMetrics(SM_CYFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  // Worked from the metrics instead of fixed numbers, as these differ between systems. With a
  // frame of 4 and a caption of 19, top is 4 + 38 + 20 = 62.
  const int top = frame + 2 * caption + 20;
  struct Case {
    int window, x, y, show;
  };
  // With the same metrics the tool window stands at x 1024 - 156 = 868. The terrain window is at y
  // 62 + 23 + 176 = 261, and the party window below it at 261 + 23 + 84 = 368. Windows at the
  // right edge are placed by their width plus one frame. A position of -1,-1 goes with show value
  // 0, a hidden window.
  for (Case c : {Case{WIN_HQ, 0, top, 1}, Case{WIN_TOOL, 1024 - (frame + 152), top, 1}, Case{WIN_VIEW, 0, 0, 3},
                 Case{WIN_PARTY_INFO, 1024 - (frame + 208), top + caption + frame + 176 + caption + frame + 84, 1},
                 Case{WIN_TERRAIN_INFO, 1024 - (frame + 160), top + caption + frame + 176, 1},
                 Case{WIN_MAIN, 0, 0, 3}, Case{WIN_NATION, -1, -1, 0}, Case{WIN_CHAT, -1, -1, 0}}) {
    const WindowPlacement p = s.placements[c.window];
    EXPECT_EQ(+p.x, c.x) << c.window;
    EXPECT_EQ(+p.y, c.y) << c.window;
    EXPECT_EQ(+p.show, c.show) << c.window;
  }
  const u8 switches[OPTION_SWITCH_COUNT] = {1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 3, 0, 1, 1, 1, 0, 8, 0, 0, 1, 0};
  EXPECT_EQ(0, std::memcmp(GetOptionSwitches(), switches, sizeof switches));
}

TEST_F(Settings, TheHqMapStartsClosedWhenItWouldNotFitOnALowScreen) {
  const int frame = GetSystemMetrics(SM_CYFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  // The lowest screen on which the map still fits: the common top, one caption and frame, and 224
  // rows. With a frame of 4 and a caption of 19 that is 62 + 23 + 224 = 309, so 309 opens it and
  // 308 does not.
  const int fits = frame + 2 * caption + 20 + caption + frame + 224;
  for (int height : {fits, fits - 1}) {
    platform::SetDesktopSize(800, height);
    ASSERT_EQ(LoadSettings(), 1);
    EXPECT_EQ(+GetSettings()->placements[WIN_HQ].show, height == fits ? 1 : 0) << height;
  }
}

TEST_F(Settings, ARoundTripWritesWhatItShouldAndKeepsEveryOtherLine) {
  // The file mixes a foreign section, an unknown key, an older version and known keys. It names no
  // data drive, so that comes from the registry.
  WriteSettings({"[Other]", "Kept=1", "[RN for Windows]", "Version=0.5 Beta", "Unknown=yes", "MusicSw=1",
                 "ScrollWidth=12", "HexFrame=1", "Blue=2", "BuildSw=0", "DebugFlag=7"});
  ASSERT_EQ(LoadSettings(), 1);
  EXPECT_STREQ(GetSettings()->version, "1.00 Rel2");
  EXPECT_EQ(GetOptionSwitches()[OPT_MUSIC], 0) << "the music stays off whatever the file says";
  EXPECT_EQ(GetOptionSwitches()[OPT_BUILD_LABEL], 0);
  EXPECT_EQ(GetOptionSwitches()[OPT_HEX_FRAME], 1);
  EXPECT_EQ(+GetSettings()->nationOverrides[0], 2u);
  EXPECT_EQ(+GetSettings()->debugFlag, 7u);
  // Three switches are changed in memory, but saving writes only the chime. The file keeps its
  // ScrollWidth of 12 and its HexFrame of 1.
  GetOptionSwitches()[OPT_SCROLL_WIDTH] = 34;
  GetOptionSwitches()[OPT_HEX_FRAME] = 0;
  GetOptionSwitches()[OPT_CHIME_SELECT] = 4;
  GetSettings()->placements[WIN_HQ] = {10, 20, 2};
  ASSERT_EQ(SaveSettings(), 1);

  EXPECT_TRUE(Has("[Other]") && Has("Kept=1") && Has("Unknown=yes"));
  EXPECT_EQ(Value("Version"), "1.00 Rel2");
  EXPECT_EQ(Value("CDROMDrive"), Install()) << "a drive from the registry is in the file from then on";
  EXPECT_EQ(Value("RnPath"), Install() + "run\\");
  EXPECT_EQ(Value("MusicSw"), "1") << "written by nobody, so as it was";
  EXPECT_EQ(Value("ScrollWidth"), "12");
  EXPECT_EQ(Value("HexFrame"), "1");
  EXPECT_EQ(Value("ChimeSelect"), "4");
  EXPECT_EQ(Value("HqPoint"), "10,20,2");
  // The file had no such line; saving adds it with the default taken from the screen.
  EXPECT_EQ(Value("ViewWinSize"), "1024,768");
  EXPECT_EQ(Value("Blue"), "2");
  EXPECT_EQ(Value("DebugFlag"), "7");
  // No such line was in the file, and saving does not add one.
  EXPECT_EQ(Value("Civil"), "(missing)");

  // Loading again replaces what is in memory, so the values below have made the whole way through
  // the file.
  ASSERT_EQ(LoadSettings(), 1);
  EXPECT_EQ(GetOptionSwitches()[OPT_CHIME_SELECT], 4);
  const WindowPlacement hq = GetSettings()->placements[WIN_HQ];
  EXPECT_EQ(+hq.x, 10);
  EXPECT_EQ(+hq.show, 2);
}

TEST_F(Settings, AValueWithTooFewNumbersKeepsTheDefaultsOfTheRest) {
  platform::SetDesktopSize(1024, 768);
  // Numbers are taken by position. One that is absent keeps its default, as the height after "800"
  // does, while a piece that is there but has no digits becomes 0, as in ",500" and "x,y,1".
  WriteSettings({"[RN for Windows]", "RnWinSize=800", "ViewWinSize=,500", "MainPoint=5", "ToolPoint=7,8",
                 "HqPoint=x,y,1"});
  ASSERT_EQ(LoadSettings(), 1);
  const SettingsRecord& s = *GetSettings();
  EXPECT_EQ(+s.frameSize.width, 800);
  EXPECT_EQ(+s.frameSize.height, CW_USEDEFAULT);
  EXPECT_EQ(+s.viewSize.width, 0) << "a piece without digits is 0";
  EXPECT_EQ(+s.viewSize.height, 500);
  const WindowPlacement main = s.placements[WIN_MAIN], tool = s.placements[WIN_TOOL], hq = s.placements[WIN_HQ];
  EXPECT_EQ(+main.x, 5);
  EXPECT_EQ(+main.y, 0);
  EXPECT_EQ(+main.show, 3);
  EXPECT_EQ(+tool.x, 7);
  EXPECT_EQ(+tool.y, 8);
  EXPECT_EQ(+tool.show, 1);
  EXPECT_EQ(+hq.x, 0);
  EXPECT_EQ(+hq.y, 0);
}

TEST_F(Settings, AnOutOfRangeSwitchOrShowValueTakesItsDefault) {
  struct Case {
    const char* line;
    int option;  // -1: the tool window's show value
    int expected;
  };
  // The cases stand on both sides of the limits: a chime count of 10 is taken, while 0 and 11 give
  // 1. The value is tested before it is stored in a byte: 300 cut to a byte would be 44, but the
  // result is the default 8.
  for (Case c : {Case{"PosStatus=4", OPT_POS_STATUS, 3}, Case{"PosStatus=0", OPT_POS_STATUS, 0},
                 Case{"WindowStatus=3", OPT_WINDOW_STATUS, 0}, Case{"ChimeSelect=5", OPT_CHIME_SELECT, 0},
                 Case{"ChimeCnt=0", OPT_CHIME_COUNT, 1}, Case{"ChimeCnt=10", OPT_CHIME_COUNT, 10},
                 Case{"ChimeCnt=11", OPT_CHIME_COUNT, 1}, Case{"RealFightSw=2", OPT_REALFIGHT, 1},
                 Case{"RealFightSw=-1", OPT_REALFIGHT, 1}, Case{"FontStatus=256", OPT_FONT_STATUS, 0},
                 Case{"ScrollWidth=300", OPT_SCROLL_WIDTH, 8}, Case{"ToolPoint=1,2,4", -1, 1},
                 Case{"ToolPoint=1,2,-1", -1, 1}, Case{"ToolPoint=1,2,2", -1, 2}}) {
    // The file is written anew with a single line, so no value of the case before can linger.
    WriteSettings({"[RN for Windows]", c.line});
    ASSERT_EQ(LoadSettings(), 1);
    const int got = c.option < 0 ? GetSettings()->placements[WIN_TOOL].show : GetOptionSwitches()[c.option];
    EXPECT_EQ(got, c.expected) << c.line;
  }
}

TEST_F(Settings, ADataDriveInTheFileNeedsNoRegistryAndReadsItsFolders) {
  WriteRegistry("");
  WriteSettings({"[RN for Windows]", "CDROMDrive=D:\\game\\", "RnPath=E:\\run\\", "GameFilePath=F:\\save\\"});
  ASSERT_EQ(LoadSettings(), 1);
  const SettingsRecord& s = *GetSettings();
  EXPECT_STREQ(s.dataDrive, "D:\\game\\");
  EXPECT_STREQ(s.folders[FOLDER_RUN], "E:\\run\\");
  EXPECT_STREQ(s.folders[FOLDER_WEAPON], "D:\\game\\unit\\");
  EXPECT_STREQ(s.folders[FOLDER_GAME_FILE], "F:\\save\\");

  // The same file without its drive line: the two folders alone are not enough, and loading
  // answers 0.
  WriteSettings({"[RN for Windows]", "RnPath=E:\\run\\", "GameFilePath=F:\\save\\"});
  EXPECT_EQ(LoadSettings(), 0) << "neither the file nor the registry names a data drive";
}

TEST_F(Settings, FromTheRegistryTheFoldersBelowTheDriveAreNotRead) {
  // No CDROMDrive here, so the drive comes from the registry. The run and game file lines are then
  // passed over in favour of the defaults, while the music folder is still read from its line.
  WriteSettings({"[RN for Windows]", "RnPath=E:\\run\\", "GameFilePath=F:\\save\\", "MusicPath=G:\\music\\"});
  ASSERT_EQ(LoadSettings(), 1);
  const SettingsRecord& s = *GetSettings();
  EXPECT_EQ(std::string(s.folders[FOLDER_RUN]), Install() + "run\\");
  EXPECT_EQ(std::string(s.folders[FOLDER_GAME_FILE]), Folder() + "save\\");
  EXPECT_STREQ(s.folders[FOLDER_MUSIC], "G:\\music\\");
}

TEST_F(Settings, APathTooLongForItsFieldIsRefusedWithTheMessageNeverCut) {
  // 304 characters in all, too many for a folder field.
  const std::string longFolder = "D:\\" + std::string(300, 'a') + "\\";
  WriteSettings({"[RN for Windows]", "CDROMDrive=D:\\", "WeaponPath=" + longFolder});
  ASSERT_EQ(LoadSettings(), 1);
  EXPECT_STREQ(GetSettings()->folders[FOLDER_WEAPON], "D:\\unit\\") << "the default instead";
  // The complete list is compared, so there is exactly one message, and it names the key whose
  // value was refused.
  EXPECT_EQ(host.Lines("ShowMessage"), std::vector<std::string>{"ShowMessage(WeaponPath, 105)"});

  // A drive so long that its folders would not fit: the registry's install folder instead.
  WriteSettings({"[RN for Windows]", "CDROMDrive=D:\\" + std::string(252, 'b') + "\\"});
  ASSERT_EQ(LoadSettings(), 1);
  EXPECT_EQ(std::string(GetSettings()->dataDrive), Install());

  char path[SETTINGS_PATH_SIZE];
  // When folder and name together do not fit, the answer is null and the buffer is left as an
  // empty string, so a caller never meets half a path.
  EXPECT_EQ(MakeDataFolderPath(FOLDER_RUN, path, sizeof path, std::string(300, 'c').c_str()), nullptr);
  EXPECT_STREQ(path, "");
  // A refused SetDataFolder answers 0 and leaves the folder that was set before.
  EXPECT_EQ(SetDataFolder(FOLDER_MAP_FILE, longFolder.c_str()), 0);
  EXPECT_EQ(std::string(GetSettings()->folders[FOLDER_MAP_FILE]), Install() + "map\\") << "kept as it was";
  // The folder already ends in a backslash, so the name is simply put behind it.
  ASSERT_NE(MakeDataFolderPath(FOLDER_RUN, path, sizeof path, "unerk.bmp"), nullptr);
  EXPECT_EQ(std::string(path), Install() + "run\\unerk.bmp");
}

TEST_F(Settings, TheNationOverridesAndTheScoutFlagApplyToTheNationsAtWar) {
  // A 1 makes a nation human and a 2 gives it to the computer. A 9 is neither, so the fourth
  // nation keeps its controller.
  WriteSettings({"[RN for Windows]", "Blue=1", "Red=2", "Green=2", "Yellow=9", "ScoutFlag=2"});
  ASSERT_EQ(LoadSettings(), 1);
  const u16 controllers[] = {NATION_CTRL_COMPUTER, NATION_CTRL_HUMAN, NATION_CTRL_NONE, NATION_CTRL_COMPUTER};
  // Nations count from 1 and the array from 0. The first two start with the opposite of their
  // override, so that a change can be seen.
  for (u16 n = 1; n <= 4; ++n) GetNationRecord(n)->controller = controllers[n - 1];
  // Fog is switched on first, so the 0 expected at the end must come from the scout flag.
  GetGameState()->fog = 1;
  // Loading only stores the overrides; they reach the nation records and the game state with this
  // call, which therefore follows the setup above.
  ApplyNationOverrides();
  EXPECT_EQ(+GetNationRecord(1)->controller, NATION_CTRL_HUMAN);
  EXPECT_EQ(+GetNationRecord(2)->controller, NATION_CTRL_COMPUTER);
  EXPECT_EQ(+GetNationRecord(3)->controller, NATION_CTRL_NONE) << "an empty slot stays empty";
  EXPECT_EQ(+GetNationRecord(4)->controller, NATION_CTRL_COMPUTER);
  EXPECT_EQ(+GetGameState()->fog, 0);
}

}  // namespace
