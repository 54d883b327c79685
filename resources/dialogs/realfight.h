// The dialog battle display's template (the scene sizes the dialog itself) and the battle display
// test dialog 10008.
#pragma once

#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace realfight_dialogs {

constexpr DWORD kScene = DS_MODALFRAME | DS_SETFONT | WS_POPUP;
constexpr DWORD kDialog = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr WORD kNoId = 0xFFFF;
constexpr const char* kFont = "ＭＳ ゴシック";

// The scene draws over the whole client area; its one static control stays hidden.
constexpr platform::DialogControlResource kSceneControls[] = {
    {"STATIC", "", kNoId, 0, 0, 8, 8, WS_CHILD | SS_LEFT, 0},
};

// A side's row: the unit type, the arm, "機数" before, "が" after, "やれれる", the picture number.
#define TVWIN_FIGHT_TEST_ROW(label, y, first, picture)                       \
  {"STATIC", label, kNoId, 7, (y) + 2, 28, 8, kLabel, 0},                     \
      {"EDIT", "", (first), 38, (y), 30, 12, kEdit, 0},                       \
      {"EDIT", "", (first) + 1, 72, (y), 18, 12, kEdit, 0},                   \
      {"STATIC", "機数", kNoId, 94, (y) + 2, 18, 8, kLabel, 0},               \
      {"EDIT", "", (first) + 2, 114, (y), 18, 12, kEdit, 0},                  \
      {"STATIC", "が", kNoId, 135, (y) + 2, 10, 8, kLabel, 0},                \
      {"EDIT", "", (first) + 3, 146, (y), 18, 12, kEdit, 0},                  \
      {"STATIC", "やれれる", kNoId, 168, (y) + 2, 34, 8, kLabel, 0},          \
      {"STATIC", "", (picture), 206, (y) + 2, 24, 8, kLabel, 0}

constexpr platform::DialogControlResource kTestControls[] = {
    TVWIN_FIGHT_TEST_ROW("攻撃側", 10, 3563, 3572),
    TVWIN_FIGHT_TEST_ROW("防御側", 28, 3567, 3573),
    {"BUTTON", "ﾘｱﾙﾌｧｲﾄ", 3571, 7, 50, 50, 14, kDefaultButton, 0},
    {"BUTTON", "閉じる", 2, 180, 50, 50, 14, kButton, 0},
};
#undef TVWIN_FIGHT_TEST_ROW

}  // namespace realfight_dialogs

inline constexpr platform::DialogResource kRealFightDialogs[] = {
    {platform::ResourceName("RealFightDialogBox"), LANG_JAPANESE, realfight_dialogs::kScene, 0, 0, 0, 347, 252, "", 9,
     realfight_dialogs::kFont, realfight_dialogs::kSceneControls},
    {platform::ResourceNumber(10008), LANG_JAPANESE, realfight_dialogs::kDialog, 0, 0, 0, 238, 72, "ﾘｱﾙﾌｧｲﾄテスト", 9,
     realfight_dialogs::kFont, realfight_dialogs::kTestControls},
};
