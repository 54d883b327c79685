// The resource tables of the menu and window-layer program: a menu bar and its accelerators.
#include "win/menu.h"
#include "win/resource_tables.h"

namespace {

using platform::ResourceNumber;

// Describes a menu bar and its shortcuts as constant tables that point at one another: item lists,
// the bar that holds them, then the numbered menu and accelerator entries that the exported
// structure gathers. A shortcut and its menu item are tied together just by carrying the same
// command id.
constexpr platform::MenuItemResource kFile[] = {
    {"新規ゲーム(&N)...\tCtrl+N", 2001, 0, nullptr, 0},
    {"上書きでゲーム保存(&S)\tCtrl+S", 2003, 0, nullptr, 0},
    {"名前を付けてゲーム保存(&A)...\tShft+Ctrl+S", 2004, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0},
    {"終了(&X)\tAlt+F4", 2006, 0, nullptr, 0},
};
constexpr platform::MenuItemResource kView[] = {
    {"ズーム(&Z)", 2012, 0, nullptr, 0},
    {"ヘックス枠(&F)", 40008, 0, nullptr, 0},
};
constexpr platform::MenuItemResource kBar[] = {
    {"ファイル(&F)", 0, 0, kFile, std::size(kFile)},
    {"表示(&V)", 0, 0, kView, std::size(kView)},
};
constexpr platform::MenuResource kMenus[] = {{ResourceNumber(182), kBar}};

// With FVIRTKEY the key is a virtual key code, not a character; for letters that is the capital's
// code.
constexpr ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'N', 2001},
    {FVIRTKEY | FCONTROL, 'S', 2003},
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', 2004},
    {FVIRTKEY | FALT, 0x73, 2006},  // Alt+F4
    {FVIRTKEY, 0x74, 40015},        // F5, no menu item
    {FVIRTKEY | FSHIFT, 0x74, 2036},
};
constexpr platform::AcceleratorResource kAccelerators[] = {{ResourceNumber(300), kKeys}};

}  // namespace

constexpr platform::ModuleResources kResources = {
    .menus = kMenus,
    .accelerators = kAccelerators,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
