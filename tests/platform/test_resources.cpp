// The test program's own resource tables, found by the layer as any module's.
#include "test_resources.h"

#include "win/menu.h"
#include "win/window_styles.h"

namespace {

using platform::ResourceName;
using platform::ResourceNumber;

// Used by the Japanese TestDialogBox. The third row names a class of its own and gives four
// different numbers for its rectangle, so a mixed-up field shows at once.
constexpr platform::DialogControlResource kControls[] = {
    {"STATIC", "輸送を完了しました。", 21076, 35, 10, 80, 10, WS_CHILD | WS_VISIBLE, 0},
    {"BUTTON", "OK", 20001, 45, 35, 50, 15, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0},
    {"RnCustomClass", "", 3062, 1, 2, 3, 4, WS_CHILD, WS_EX_CLIENTEDGE},
};

// A dialog with a control of each kind, in tab order: OK (default), Cancel, a group of three
// radio buttons, a check box, a disabled button, an edit and a label.
constexpr DWORD kTab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// WS_GROUP on 401 opens the radio group and WS_GROUP on 404 ends it, so 402 and 403 belong to 401.
// Of the three only 401 is a tab stop. Moving a row changes both the tab order and the groups.
constexpr platform::DialogControlResource kEveryControl[] = {
    {"BUTTON", "OK", 1, 10, 80, 50, 14, kTab | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "キャンセル", 2, 70, 80, 50, 14, kTab | BS_PUSHBUTTON, 0},
    {"BUTTON", "速度", 400, 5, 5, 120, 40, WS_CHILD | WS_VISIBLE | 0x7, 0},
    {"BUTTON", "遅い", 401, 10, 15, 40, 10, kTab | WS_GROUP | 0x9, 0},
    {"BUTTON", "普通", 402, 10, 25, 40, 10, WS_CHILD | WS_VISIBLE | 0x9, 0},
    {"BUTTON", "速い", 403, 60, 15, 40, 10, WS_CHILD | WS_VISIBLE | 0x9, 0},
    {"BUTTON", "音を鳴らす", 404, 10, 50, 60, 10, kTab | WS_GROUP | 0x3, 0},
    {"BUTTON", "無効", 405, 130, 80, 40, 14, kTab | WS_DISABLED, 0},
    {"EDIT", "", 300, 10, 64, 100, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"STATIC", "名前", 0xFFFF, 115, 64, 40, 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
};

// Two rows share a name and differ in language, so a lookup has to weigh both. TestDialog()
// returns the row at index 1, which must stay the Japanese one. The rows with DS_SETFONT are those
// that give a font size and face.
constexpr platform::DialogResource kDialogs[] = {
    {ResourceName("TestDialogBox"), LANG_ENGLISH_US, WS_POPUP, 0, 1, 2, 3, 4, "English", 0, nullptr, {}},
    {ResourceName("TestDialogBox"), LANG_JAPANESE, WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 40, 26, 139, 52, "テスト", 9,
     "ＭＳ ゴシック", kControls},
    {ResourceNumber(173), LANG_JAPANESE, WS_POPUP, 0, 0, 0, 139, 52, "", 0, nullptr, {}},
    {ResourceName("EveryControlDialogBox"), LANG_JAPANESE, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     0, 10, 10, 180, 100, "コントロール", 9, "ＭＳ ゴシック", kEveryControl},
};

constexpr platform::MenuItemResource kFileItems[] = {
    {"新規ゲーム(&N)...\tCtrl+N", 2001, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0},
    {"終了(&X)\tAlt+F4", 2006, MF_GRAYED | MF_CHECKED, nullptr, 0},
};
// The 3 is the length of kFileItems written by hand, so it has to change with that table.
constexpr platform::MenuItemResource kBar[] = {
    {"ファイル(&F)", 0, 0, kFileItems, 3},
    {"ズーム(&Z)", 2012, 0, nullptr, 0},
};
constexpr platform::MenuResource kMenus[] = {{ResourceNumber(182), kBar}};

// Ctrl+N gives 2001, the same id as the first item of kFileItems, so the key and the menu raise
// one command.
constexpr ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'N', 2001},
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', 2004},
};
constexpr platform::AcceleratorResource kAccelerators[] = {{ResourceNumber(300), kKeys}};

constexpr platform::StringResource kStrings[] = {
    {7, "６４０×４８０以上の解像度でWindowsを起動してください。"},
    {22936, "Title"},
};

constexpr unsigned char kBatten[] = {1, 2, 3, 4, 5};
// Two bitmap rows share these bytes: one gives a size of 1 and the other the full 2, so the length
// must come from the row.
constexpr unsigned char kNumbered[] = {9, 8};
constexpr unsigned char kIcon[] = {7};
// A 2 x 1 picture of 8 bits as a bitmap resource holds it: header, two colours (red, blue), a row.
constexpr unsigned char kTiny[] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0,
                                   1, 0, 0, 0};
// Tiny is 52 bytes: 40 of header, 8 of colours and a row of 2 pixels padded to 4. Its indexes 1
// and 0 make a blue pixel, then a red one. In the third name, changing case byte by byte would
// turn the trail byte 0x41 into 0x61 and so spell another character.
constexpr platform::DataResource kBitmaps[] = {
    {ResourceName("BATTEN1"), kBatten, sizeof kBatten},
    {ResourceName("Tiny"), kTiny, sizeof kTiny},
    {ResourceName("ソア"), kNumbered, 1},  // trail bytes 0x5C ('\\') and 0x41 ('A')
    {ResourceNumber(155), kNumbered, sizeof kNumbered},
};
constexpr platform::DataResource kIcons[] = {{ResourceNumber(9000), kIcon, sizeof kIcon}};
constexpr platform::DataResource kCursors[] = {{ResourceName("Hand"), kIcon, sizeof kIcon}};

constexpr unsigned char kChime[] = {'R', 'I', 'F', 'F'};
// Each row gives the type first, then the name and the bytes; one row uses names for both and the
// other numbers.
constexpr platform::CustomResource kCustom[] = {
    {ResourceName("WAVE"), {ResourceName("Chime"), kChime, sizeof kChime}},
    {ResourceNumber(256), {ResourceNumber(1), kIcon, sizeof kIcon}},
};

constexpr platform::VersionString kVersionStrings[] = {
    {"FileVersion", "9.8.7.6"},
    {"Comments", ""},
};
constexpr platform::VersionResource kVersion = {"041104b0", kVersionStrings};

}  // namespace

// Designated initialisers must follow the order in which the members are declared. The tables have
// static storage, so what is pointed to here lasts as long as the program.
constexpr platform::ModuleResources kResources = {
    .dialogs = kDialogs,
    .menus = kMenus,
    .accelerators = kAccelerators,
    .strings = kStrings,
    .bitmaps = kBitmaps,
    .icons = kIcons,
    .cursors = kCursors,
    .version = &kVersion,
    .custom = kCustom,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)


const platform::DialogResource& TestDialog() { return kDialogs[1]; }
