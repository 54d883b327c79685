// The close question: with a save ("SaveConfDialogBox") and, in a network game, without one
// ("ENDCONFDIALOGBOX"). Their captions are the program title, set when they open.
#pragma once

#include "win/resource_tables.h"
#include "win/window_styles.h"

namespace save_question {

// Describes two close questions whose buttons share ids, so one handler can serve both. In either
// box 20004 means going on without a save and 20002 means staying, and only the first box adds
// 20001 for saving.
constexpr DWORD kStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr WORD kNoId = 0xFFFF;

// Saving is the default button, so a hasty Enter keeps the game. 21055 is an empty line under the
// question for text set at run time.
inline constexpr platform::DialogControlResource kSave[] = {
    {"STATIC", "このゲームを保存しますか？", kNoId, 12, 10, 176, 10, kText, 0},
    {"STATIC", "", 21055, 24, 24, 164, 10, kText, 0},
    {"BUTTON", "保存", 20001, 12, 44, 54, 14, kDefault, 0},
    {"BUTTON", "保存しない", 20004, 73, 44, 54, 14, kButton, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 134, 44, 54, 14, kButton, 0},
};
// はい takes 20004, not 20001, so that agreeing here is never read as a request to save.
inline constexpr platform::DialogControlResource kEnd[] = {
    {"STATIC", "このゲームを終了しますか？", kNoId, 12, 10, 146, 10, kText, 0},
    {"BUTTON", "はい", 20004, 27, 30, 54, 14, kDefault, 0},
    {"BUTTON", "いいえ", 20002, 89, 30, 54, 14, kButton, 0},
};

}  // namespace save_question

inline constexpr platform::DialogResource kSaveQuestionDialogs[] = {
    {platform::ResourceName("SaveConfDialogBox"), LANG_JAPANESE, save_question::kStyle, 0, 0, 0, 200, 66, "", 9,
     "ＭＳ ゴシック", save_question::kSave},
    {platform::ResourceName("ENDCONFDIALOGBOX"), LANG_JAPANESE, save_question::kStyle, 0, 0, 0, 170, 52, "", 9,
     "ＭＳ ゴシック", save_question::kEnd},
};
