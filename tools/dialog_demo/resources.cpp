// The demonstration's dialog: a control of each kind.
#include "win/controls.h"
#include "win/resource_tables.h"

namespace {

using platform::DialogControlResource;
using platform::DialogResource;
using platform::ResourceName;

// Controls with only kChild are not tab stops of their own.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = kChild | WS_TABSTOP;

// Positions and sizes are in dialog units, which scale with the dialog's font. WS_GROUP on 1010
// opens the radio group and WS_GROUP on 1020 closes it, so checking one of 1010 to 1012 clears the
// other two. The combo box's height of 80 includes its dropped list. DemoProc and main reach
// controls by these ids, so a change here must be made there too.
constexpr DialogControlResource kControls[] = {
    {"STATIC", "部隊名:", 0xFFFF, 10, 12, 40, 10, kChild, 0},
    {"EDIT", "第一機甲師団", 1001, 55, 10, 110, 13, kTab | WS_BORDER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {"BUTTON", "速度", 0xFFFF, 175, 5, 100, 58, kChild | BS_GROUPBOX, 0},
    {"BUTTON", "遅い", 1010, 182, 17, 80, 12, kTab | WS_GROUP | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "普通", 1011, 182, 31, 80, 12, kChild | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "速い", 1012, 182, 45, 80, 12, kChild | BS_AUTORADIOBUTTON, 0},
    {"BUTTON", "効果音を鳴らす", 1020, 10, 30, 100, 12, kTab | WS_GROUP | BS_AUTOCHECKBOX, 0},
    {"STATIC", "", 0xFFFF, 10, 68, 265, 2, kChild | SS_ETCHEDHORZ, 0},
    {"LISTBOX", "", 1030, 10, 76, 120, 60,
     kTab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE},
    {"COMBOBOX", "", 1040, 140, 76, 135, 80, kTab | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
    {"SCROLLBAR", "", 1050, 140, 96, 135, 10, kChild | SBS_HORZ, 0},
    {"msctls_progress32", "", 1223, 140, 112, 135, 10, kChild, 0},
    {"STATIC", "生産の進み具合", 1060, 50, 152, 100, 10, kChild, 0},
    {"BUTTON", "", 1070, 10, 145, 24, 24, kTab | BS_OWNERDRAW, 0},
    {"BUTTON", "OK", 1, 170, 150, 50, 14, kTab | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "キャンセル", 2, 225, 150, 50, 14, kTab, 0},
};

// The name must match the one main passes to CreateDialogParam. WS_VISIBLE shows the dialog
// without a ShowWindow call, and DS_SETFONT makes the size and face given here count.
constexpr DialogResource kDialogs[] = {
    {ResourceName("EveryControlDialogBox"), LANG_JAPANESE,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 0, 20, 20, 285, 172,
     "コントロールの一覧", 9, "ＭＳ ゴシック", kControls},
};

}  // namespace

constexpr platform::ModuleResources kResources = {.dialogs = kDialogs};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
