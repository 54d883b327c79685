// The settings dialog (116, "環境設定") with its tab control's four pages: the battle display
// (117), the map (118), the palettes (119) and the sound (120). The pages are child dialogs that
// the dialog makes inside its tab control.
#pragma once

#include "win/controls.h"
#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace settings_dialog {

// Describes a frame with three buttons and four child pages that take turns inside it. The frame's
// list has no tab control, so that must be created at run time, and the pages placed in it. Pages
// lack WS_VISIBLE and stay hidden until one is shown. Check states, radio choices and combo
// entries are not part of the templates, so code has to load them into the controls and read them
// back.
constexpr DWORD kStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// DS_CONTROL makes a page act as part of its parent, so that Tab moves between the page's controls
// and the frame's.
constexpr DWORD kPage = DS_CONTROL | DS_SETFONT | WS_CHILD;
constexpr DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// Starts a radio group and is its tab stop. The kRadio buttons that follow join it until the next
// WS_GROUP, and arrow keys move among them.
constexpr DWORD kFirstRadio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kGroup = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kCombo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr WORD kNoId = 0xFFFF;

// OK and cancel use the standard ids 1 and 2, so Escape and the close box, which send 2, arrive as
// the cancel button does.
inline constexpr platform::DialogControlResource kFrame[] = {
    {"BUTTON", "OK", 1, 104, 160, 50, 14, kDefault, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 2, 158, 160, 50, 14, kButton, 0},
    {"BUTTON", "適用", 3601, 212, 160, 50, 14, kButton, 0},
};
// WS_GROUP on 3613 ends the group of 3611 and 3612.
inline constexpr platform::DialogControlResource kBattle[] = {
    {"BUTTON", "戦闘シーンを表示する", 3610, 8, 8, 160, 12, kCheck, 0},
    {"BUTTON", "表示方法", kNoId, 18, 24, 200, 44, kGroup, 0},
    {"BUTTON", "リアルファイト表示", 3611, 28, 36, 160, 12, kFirstRadio, 0},
    {"BUTTON", "簡易戦闘表示", 3612, 28, 50, 160, 12, kRadio, 0},
    {"BUTTON", "他国の戦闘を表示する", 3613, 18, 76, 160, 12, kCheck | WS_GROUP, 0},
};
// 3623 and 3624 sit at the same place, and 3623 has WS_VISIBLE masked out, so only one label
// switch is seen.
inline constexpr platform::DialogControlResource kMap[] = {
    {"BUTTON", "マップ上に機数を表示する", 3620, 8, 8, 200, 12, kCheck, 0},
    {"BUTTON", "マップ上に爆発アニメーションを表示する", 3621, 8, 22, 220, 12, kCheck, 0},
    {"BUTTON", "部隊ラベル        (F5)", 3623, 8, 36, 160, 12, kCheck & ~WS_VISIBLE, 0},
    {"BUTTON", "地名建物名ラベル   (F5)", 3624, 8, 36, 160, 12, kCheck, 0},
    {"BUTTON", "勝利条件ラベル     (F6)", 3625, 8, 50, 160, 12, kCheck, 0},
    {"BUTTON", "ラベルの文字", kNoId, 18, 66, 120, 30, kGroup, 0},
    {"BUTTON", "小", 3626, 28, 78, 40, 12, kFirstRadio, 0},
    {"BUTTON", "大", 3627, 78, 78, 40, 12, kRadio, 0},
};
// 3634 starts a second group, so a corner can be chosen without clearing the docking choice. The
// corners run down each column: 3636 - 3634 = 2 is the top of the right column.
inline constexpr platform::DialogControlResource kPalette[] = {
    {"BUTTON", "パレットをドッキングさせる", 3630, 8, 6, 160, 12, kCheck, 0},
    {"BUTTON", "ドッキング", kNoId, 18, 20, 130, 50, kGroup, 0},
    {"BUTTON", "上揃えにドッキング", 3631, 26, 31, 118, 12, kFirstRadio, 0},
    {"BUTTON", "下揃えにドッキング", 3632, 26, 44, 118, 12, kRadio, 0},
    {"BUTTON", "好きな位置にドッキング", 3633, 26, 57, 118, 12, kRadio, 0},
    {"BUTTON", "コマンドウィンドウの位置", kNoId, 8, 74, 140, 42, kGroup, 0},
    {"BUTTON", "左上", 3634, 16, 86, 60, 12, kFirstRadio, 0},
    {"BUTTON", "左下", 3635, 16, 100, 60, 12, kRadio, 0},
    {"BUTTON", "右上", 3636, 80, 86, 60, 12, kRadio, 0},
    {"BUTTON", "右下", 3637, 80, 100, 60, 12, kRadio, 0},
    {"STATIC", "", 3638, 158, 20, 76, 96, WS_CHILD | SS_LEFT, 0},  // where the sample is painted
};
// 3640 starts disabled and ignores clicks until code enables it. A combo's height of 120 includes
// its opened list, so it may exceed the page.
inline constexpr platform::DialogControlResource kSound[] = {
    {"BUTTON", "音楽を鳴らす", 3640, 8, 8, 160, 12, kCheck | WS_DISABLED, 0},
    {"BUTTON", "効果音を鳴らす", 3641, 8, 24, 160, 12, kCheck, 0},
    {"BUTTON", "チャイムを鳴らす", 3642, 8, 40, 160, 12, kCheck, 0},
    {"STATIC", "回数", kNoId, 22, 58, 40, 10, kText, 0},
    {"COMBOBOX", "", 3643, 66, 56, 60, 120, kCombo, 0},
    {"STATIC", "音色", kNoId, 22, 76, 40, 10, kText, 0},
    {"COMBOBOX", "", 3644, 66, 74, 80, 120, kCombo, 0},
};

}  // namespace settings_dialog

// The four pages have one size, 240 by 124, so any of them fits the same area above the buttons at
// y 160.
inline constexpr platform::DialogResource kSettingsDialogs[] = {
    {platform::ResourceNumber(116), LANG_JAPANESE, settings_dialog::kStyle, 0, 0, 0, 270, 180, "環境設定", 9,
     "ＭＳ ゴシック", settings_dialog::kFrame},
    {platform::ResourceNumber(117), LANG_JAPANESE, settings_dialog::kPage, 0, 0, 0, 240, 124, "", 9, "ＭＳ ゴシック",
     settings_dialog::kBattle},
    {platform::ResourceNumber(118), LANG_JAPANESE, settings_dialog::kPage, 0, 0, 0, 240, 124, "", 9, "ＭＳ ゴシック",
     settings_dialog::kMap},
    {platform::ResourceNumber(119), LANG_JAPANESE, settings_dialog::kPage, 0, 0, 0, 240, 124, "", 9, "ＭＳ ゴシック",
     settings_dialog::kPalette},
    {platform::ResourceNumber(120), LANG_JAPANESE, settings_dialog::kPage, 0, 0, 0, 240, 124, "", 9, "ＭＳ ゴシック",
     settings_dialog::kSound},
};
