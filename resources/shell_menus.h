// The frame's menu bar (182) and its accelerator table (300).
#pragma once

#include "win/menu.h"
#include "win/resource_tables.h"

namespace shell_menus {

// Defines a menu bar and the keyboard shortcuts that send the same command ids. Each drop-down is
// an array, kBar links them with their lengths, and the two tables at the end give the bar and the
// shortcuts their resource numbers. Menu text only displays a shortcut after the tab character,
// and the key itself works through kAccelerators, so a changed key must be edited in both places.
inline constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
// Modifiers must match exactly, so Ctrl+S sends 2003 and Shift+Ctrl+S sends 2004.
inline constexpr BYTE kCtrlShift = FVIRTKEY | FCONTROL | FSHIFT;
inline constexpr BYTE kShift = FVIRTKEY | FSHIFT;
inline constexpr BYTE kAlt = FVIRTKEY | FALT;
inline constexpr BYTE kPlain = FVIRTKEY;

// Items marked MF_GRAYED need enabling before use, and Windows sends no command for the shortcut
// of a grayed item either. A separator has no text and no id.
inline constexpr platform::MenuItemResource kFile[] = {
    {"新規ゲーム(&N)...\tCtrl+N", 2001, 0, nullptr, 0},
    {"ゲーム再開(&O)...\tCtrl+O", 2002, 0, nullptr, 0},
    {"上書きでゲーム保存(&S)\tCtrl+S", 2003, MF_GRAYED, nullptr, 0},
    {"名前を付けてゲーム保存(&A)...\tShft+Ctrl+S", 2004, MF_GRAYED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"環境設定(&T)...", 2005, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"終了(&X)\tAlt+F4", 2006, 0, nullptr, 0},
};
// Only 2020 and 2021 can be chosen from the start.
inline constexpr platform::MenuItemResource kInformation[] = {
    {"部隊表(&U)\tCtrl+U", 2032, MF_GRAYED, nullptr, 0},
    {"兵器性能(&W)", 2020, 0, nullptr, 0},
    {"地形情報(&G)", 2021, 0, nullptr, 0},
    {"陣営情報(&P)", 2022, MF_GRAYED, nullptr, 0},
    {"状況表(&S)", 2033, MF_GRAYED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"指令書(&B)", 40017, MF_GRAYED, nullptr, 0},
};
inline constexpr platform::MenuItemResource kSearch[] = {
    {"次の部隊(&U)\tCtrl+F", 2010, MF_GRAYED, nullptr, 0},
    {"次の建物(&G)\tCtrl+B", 2011, MF_GRAYED, nullptr, 0},
};
inline constexpr platform::MenuItemResource kPalette[] = {
    {"ツール(&T)\tCtrl+T", 2030, MF_GRAYED, nullptr, 0},
    {"ＨＱマップ(&H)\tCtrl+H", 2031, MF_GRAYED, nullptr, 0},
    {"選択部隊(&U)", 2034, MF_GRAYED, nullptr, 0},
    {"選択地形(&G)", 2035, MF_GRAYED, nullptr, 0},
};
inline constexpr platform::MenuItemResource kView[] = {
    {"拡大表示(&Z)", 2012, MF_GRAYED, nullptr, 0},
    {"ヘックス枠(&F)", 40008, MF_GRAYED, nullptr, 0},
};
inline constexpr platform::MenuItemResource kGame[] = {
    {"ゲームフェイズﾞ終了(&X) Ctrl+F1", 2014, MF_GRAYED, nullptr, 0},
};
inline constexpr platform::MenuItemResource kHelp[] = {
    {"目次(&H)", 2040, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"バージョン情報(&A)...", 2043, 0, nullptr, 0},
    {"トルヴェインホームページ", 40009, 0, nullptr, 0},
};
// The order here is the order on screen, and std::size picks up added items by itself.
inline constexpr platform::MenuItemResource kBar[] = {
    {"ファイル(&F)", 0, 0, kFile, std::size(kFile)},
    {"情報(&I)", 0, 0, kInformation, std::size(kInformation)},
    {"検索(&S)", 0, 0, kSearch, std::size(kSearch)},
    {"パレット(&P)", 0, 0, kPalette, std::size(kPalette)},
    {"表示(&V)", 0, 0, kView, std::size(kView)},
    {"ゲーム(&G)", 0, 0, kGame, std::size(kGame)},
    {"ヘルプ(&H)", 0, 0, kHelp, std::size(kHelp)},
};

// FVIRTKEY makes the second value a virtual key code. Letters equal their capital character, and
// function keys count up from 0x70 for F1, so 0x73 is F4. A command may have two keys, as 2006 and
// 2014 do. 2036, 2037, 40007, 40012, 40015, 40016 and 40019 are in no menu and are reached here by
// key alone.
inline constexpr ACCEL kAccelerators[] = {
    {kCtrl, 'N', 2001},         {kCtrl, 'O', 2002},         {kCtrl, 'S', 2003},     {kCtrlShift, 'S', 2004},
    {kAlt, 0x73, 2006},         {kCtrl, 0x7B, 2006},        {kCtrl, 'F', 2010},     {kCtrl, 'B', 2011},
    {kCtrl, 0x70, 2014},        {kCtrl, 'E', 2014},         {kCtrl, 'T', 2030},     {kCtrl, 'H', 2031},
    {kCtrl, 'U', 2032},         {kShift, 0x74, 2036},       {kShift, 0x73, 2037},   {kPlain, 0x70, 2040},
    {kCtrlShift, 'C', 40007},   {kCtrl, 0x72, 40012},       {kPlain, 0x74, 40015},  {kPlain, 0x75, 40016},
    {kPlain, 0x1B, 40019},
};

}  // namespace shell_menus

// Code that loads the menu or the accelerators must use these same numbers.
inline constexpr WORD IDM_MAIN_MENU = 182;
inline constexpr WORD IDA_MAIN_ACCELERATORS = 300;

inline constexpr platform::MenuResource kShellMenus[] = {
    {platform::ResourceNumber(IDM_MAIN_MENU), shell_menus::kBar}};
inline constexpr platform::AcceleratorResource kShellAccelerators[] = {
    {platform::ResourceNumber(IDA_MAIN_ACCELERATORS), shell_menus::kAccelerators}};
