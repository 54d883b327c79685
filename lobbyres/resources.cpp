// The library's resources: dialog templates 101 to 108, string 1 and the version block.
#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace {

using platform::DialogControlResource;
using platform::DialogResource;
using platform::ResourceNumber;

// WS_VISIBLE is left out: under the Win32 rules the dialog manager shows a modal dialog, while
// code that creates a modeless one must show it itself.
constexpr DWORD kDialog = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE | SS_LEFT;
// Without LBS_SORT the rows stay in the order they are added, so a row index can match the
// caller's own list. LBS_NOINTEGRALHEIGHT keeps the given height instead of cutting it to whole
// rows.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr WORD kNoId = 0xFFFF;
constexpr WORD kFontSize = 9;
constexpr const char* kFont = "ＭＳ ゴシック";

// Positions and sizes are in dialog units, which scale with the dialog's font. The button ends at
// 130 + 50 = 180 across and 72 + 14 = 86 down, a margin of 7 in the 187 by 93 dialogs that use it.
constexpr DialogControlResource kVersionBox[] = {
    {"BUTTON", "OK", 1, 130, 72, 50, 14, kDefaultButton, 0},
};
constexpr DialogControlResource kPlayerName[] = {
    {"STATIC", "プレーヤー名", kNoId, 7, 20, 60, 8, kStatic, 0},
    {"EDIT", "", 1000, 70, 18, 110, 12, kEdit, 0},
    {"BUTTON", "OK", 1, 76, 80, 50, 14, kDefaultButton, 0},
    {"BUTTON", "キャンセル", 2, 130, 80, 50, 14, kButton, 0},
};
// The cancel button sends 1003, not the 2 that Escape produces, so the two arrive as different
// commands. The search button of dialog 104 is also 1003: a command number has a meaning only
// together with its dialog.
constexpr DialogControlResource kSessionList[] = {
    {"LISTBOX", "", 1006, 7, 7, 173, 88, kList, 0},
    {"BUTTON", "OK", 1, 76, 102, 50, 14, kDefaultButton, 0},
    {"BUTTON", "キャンセル", 1003, 130, 102, 50, 14, kButton, 0},
};
constexpr DialogControlResource kSessionSearch[] = {
    {"LISTBOX", "", 1007, 7, 7, 173, 104, kList, 0},
    {"BUTTON", "検索(&S)", 1003, 7, 120, 40, 14, kButton, 0},
    {"BUTTON", "参加", 1008, 51, 120, 40, 14, kButton, 0},
    {"BUTTON", "作成", 1009, 95, 120, 40, 14, kButton, 0},
    {"BUTTON", "キャンセル", 2, 140, 120, 40, 14, kButton, 0},
};
constexpr DialogControlResource kGameName[] = {
    {"EDIT", "", 1013, 7, 20, 173, 12, kEdit, 0},
    {"BUTTON", "OK", 1, 130, 72, 50, 14, kDefaultButton, 0},
};
constexpr DialogControlResource kDebugInput[] = {
    {"EDIT", "", 1014, 7, 20, 268, 12, kEdit, 0},
    {"BUTTON", "OK", 1, 170, 72, 50, 14, kDefaultButton, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 2, 225, 72, 50, 14, kButton, 0},
};
constexpr DialogControlResource kConnecting[] = {
    {"STATIC", "接続中．．．", 1015, 20, 20, 114, 10, kStatic, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 2, 52, 50, 50, 14, kDefaultButton, 0},
};

// Number 101 appears once per language with the same controls, so number and language together
// name a row. The others are in Japanese only, and 107 has no controls.
constexpr DialogResource kDialogs[] = {
    {ResourceNumber(101), LANG_JAPANESE, kDialog, 0, 0, 0, 187, 93, "QMLibバージョン情報", kFontSize, kFont, kVersionBox},
    {ResourceNumber(101), LANG_ENGLISH_US, kDialog, 0, 0, 0, 187, 93, "QMLib Version Information", 8, "MS Sans Serif",
     kVersionBox},
    {ResourceNumber(102), LANG_JAPANESE, kDialog, 0, 0, 0, 187, 101, "PAGE1", kFontSize, kFont, kPlayerName},
    {ResourceNumber(103), LANG_JAPANESE, kDialog, 0, 0, 0, 187, 123, "PAGE2", kFontSize, kFont, kSessionList},
    {ResourceNumber(104), LANG_JAPANESE, kDialog, 0, 0, 0, 187, 141, "PAGE3", kFontSize, kFont, kSessionSearch},
    {ResourceNumber(105), LANG_JAPANESE, kDialog, 0, 0, 0, 187, 93, "ゲーム", kFontSize, kFont, kGameName},
    {ResourceNumber(106), LANG_JAPANESE, kDialog, 0, 0, 0, 282, 93, "Debug Input", kFontSize, kFont, kDebugInput},
    {ResourceNumber(107), LANG_JAPANESE, kDialog, 0, 0, 0, 263, 69, "ﾀﾞｲｱﾛｸﾞ", kFontSize, kFont, {}},
    {ResourceNumber(108), LANG_JAPANESE, kDialog, 0, 0, 0, 154, 75, "トルヴェイン", kFontSize, kFont, kConnecting},
};

constexpr platform::StringResource kStrings[] = {
    {1, "TEST"},
};

constexpr platform::VersionString kVersionStrings[] = {
    {"FileVersion", "1.0.1.0"},
    {"ProductVersion", "1.0.1.0"},
};
constexpr platform::VersionResource kVersion = {"041104b0", kVersionStrings};

}  // namespace

// The table keeps the address of kVersion, which therefore needs static storage; namespace scope
// gives it that.
constexpr platform::ModuleResources kResources = {
    .dialogs = kDialogs,
    .strings = kStrings,
    .version = &kVersion,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)

