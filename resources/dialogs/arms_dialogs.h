// The armament dialogs: the pack choice (10013), a site weapon's armament (10016), the weapon choice
// (168) and the fire-target choice (10018).
#pragma once

#include <array>

#include "win/controls.h"
#include "win/resource_tables.h"

namespace arms_dialogs {

using platform::DialogControlResource;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP;
constexpr DWORD kValue = kChild | SS_RIGHT | SS_SUNKEN;
constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
// First control id of each slot row's five domain values. The fifth row jumps to 3639 because 3611
// to 3614 are the pack buttons and 3615 to 3638 the pack columns.
constexpr WORD kRows[5] = {3591, 3596, 3601, 3606, 3639};
constexpr const char* kDomains[5] = {"高空", "低空", "地上", "海上", "海中"};
// Dialog units: domain column k starts at 70 + 20k, pack column m at 180 + 22m, and slot row s at
// 18 + 12s.
constexpr short kAttackX = 70, kColumn = 20, kPackX = 180, kPackColumn = 22, kRowY = 18, kRowHeight = 12;

// Each pack has a block of six ids: four slot values, then fuel and movement. The fifth slot does
// not fit in and lies after the blocks. Pack 2 has 3615 + 12 + 3 = 3630 for slot 3, but 3646 for
// slot 4.
constexpr WORD PackAmmoId(int m, int k) { return static_cast<WORD>(k < 4 ? 3615 + 6 * m + k : 3644 + m); }

// The pack choice: a header of the target domains and the four packs, one row a slot, then the
// packs' fuel and movement.
constexpr auto MakePackControls() {
  // Four terms for four stages: 12 headings and pack buttons, 30 controls in the slot rows, 28 in
  // the pack columns, and 4 for the buttons and rules, 74 in all. The sum must follow any control
  // added or removed: too small and the constant evaluation fails, too large and empty entries
  // remain at the end.
  std::array<DialogControlResource, 12 + 5 * 6 + 4 * 7 + 4> c{};
  std::size_t n = 0;
  c[n++] = {"STATIC", "武器", 0xFFFF, 6, 6, 60, 10, kChild, 0};
  for (int k = 0; k < 5; ++k) {
    c[n++] = {"STATIC", kDomains[k], 0xFFFF, static_cast<short>(kAttackX + kColumn * k), 6, 18, 10, kChild | SS_CENTER, 0};
  }
  // The two labels stand at y 84 and 96, below the last slot row, level with the fuel and movement
  // values placed further down.
  c[n++] = {"STATIC", "燃料", 0xFFFF, 136, kRowY + 5 * kRowHeight + 6, 40, 10, kChild | SS_RIGHT, 0};
  c[n++] = {"STATIC", "移動力", 0xFFFF, 136, kRowY + 6 * kRowHeight + 6, 40, 10, kChild | SS_RIGHT, 0};
  constexpr const char* kPacks[4] = {"P1", "P2", "P3", "P4"};
  for (int m = 0; m < 4; ++m) {
    // WS_GROUP on the first button alone ties the four together, so choosing one clears the
    // others.
    c[n++] = {"BUTTON", kPacks[m], static_cast<WORD>(3611 + m), static_cast<short>(kPackX + kPackColumn * m), 5, 21, 11,
              kButton | BS_AUTORADIOBUTTON | (m == 0 ? WS_GROUP : 0), 0};
  }
  for (int s = 0; s < 5; ++s) {
    const short y = static_cast<short>(kRowY + kRowHeight * s);
    c[n++] = {"STATIC", "", static_cast<WORD>(3586 + s), 6, y, 62, 10, kChild | SS_SUNKEN, 0};
    for (int k = 0; k < 5; ++k) {
      // Row 4, domain 2 gives id 3641 at x 110, y 66.
      c[n++] = {"STATIC", "", static_cast<WORD>(kRows[s] + k), static_cast<short>(kAttackX + kColumn * k), y, 18, 10,
                kValue, 0};
    }
  }
  for (int m = 0; m < 4; ++m) {
    const short x = static_cast<short>(kPackX + kPackColumn * m);
    for (int k = 0; k < 5; ++k) {
      c[n++] = {"STATIC", "", PackAmmoId(m, k), x, static_cast<short>(kRowY + kRowHeight * k), 20, 10, kValue, 0};
    }
    // Offsets 4 and 5 of the pack's block: for pack 1 fuel is 3625 and movement 3626.
    c[n++] = {"STATIC", "", static_cast<WORD>(3615 + 6 * m + 4), x, static_cast<short>(kRowY + 5 * kRowHeight + 6), 20,
              10, kValue, 0};
    c[n++] = {"STATIC", "", static_cast<WORD>(3615 + 6 * m + 5), x, static_cast<short>(kRowY + 6 * kRowHeight + 6), 20,
              10, kValue, 0};
  }
  // WS_GROUP here starts a new group and so closes that of the pack buttons.
  c[n++] = {"BUTTON", "OK", 20001, 150, 118, 50, 15, kButton | BS_DEFPUSHBUTTON | WS_GROUP, 0};
  c[n++] = {"BUTTON", "ｷｬﾝｾﾙ", 20002, 210, 118, 50, 15, kButton, 0};
  // The horizontal rule at y 80 parts the slots from fuel and movement, the vertical one at x 174
  // the attack values from the packs.
  c[n++] = {"STATIC", "", 0xFFFF, 6, kRowY + 5 * kRowHeight + 2, 262, 2, kChild | SS_ETCHEDHORZ, 0};
  c[n++] = {"STATIC", "", 0xFFFF, 174, 4, 2, 106, kChild | SS_ETCHEDVERT, 0};
  return c;
}
constexpr auto kPack = MakePackControls();

// A site weapon's armament: the first slot's row and the site's stock.
constexpr auto MakeInfoControls() {
  // 15 controls, counted in the order they are added; the sum is bound to them as in
  // MakePackControls.
  std::array<DialogControlResource, 1 + 5 + 1 + 5 + 2 + 1> c{};
  std::size_t n = 0;
  c[n++] = {"STATIC", "武器", 0xFFFF, 6, 6, 60, 10, kChild, 0};
  for (int k = 0; k < 5; ++k) {
    c[n++] = {"STATIC", kDomains[k], 0xFFFF, static_cast<short>(kAttackX + kColumn * k), 6, 18, 10, kChild | SS_CENTER, 0};
  }
  // Ids 3586, 3591 to 3595 and 3615 are those of the first slot and first pack in the pack choice,
  // so the same id means the same value in both dialogs.
  c[n++] = {"STATIC", "", 3586, 6, 18, 62, 10, kChild | SS_SUNKEN, 0};
  for (int k = 0; k < 5; ++k) {
    c[n++] = {"STATIC", "", static_cast<WORD>(3591 + k), static_cast<short>(kAttackX + kColumn * k), 18, 18, 10, kValue, 0};
  }
  c[n++] = {"STATIC", "弾数", 0xFFFF, 174, 6, 24, 10, kChild | SS_CENTER, 0};
  c[n++] = {"STATIC", "", 3615, 176, 18, 20, 10, kValue, 0};
  c[n++] = {"BUTTON", "OK", 20001, 76, 36, 50, 15, kButton | BS_DEFPUSHBUTTON, 0};
  return c;
}
constexpr auto kInfo = MakeInfoControls();

// The five weapon buttons have consecutive ids from 3578 and no caption in the table; their text
// has to be set at run time.
constexpr DialogControlResource kWeaponChoice[] = {
    {"BUTTON", "", 3578, 8, 8, 160, 15, kButton | WS_GROUP, 0},
    {"BUTTON", "", 3579, 8, 26, 160, 15, kButton, 0},
    {"BUTTON", "", 3580, 8, 44, 160, 15, kButton, 0},
    {"BUTTON", "", 3581, 8, 62, 160, 15, kButton, 0},
    {"BUTTON", "", 3582, 8, 80, 160, 15, kButton, 0},
    {"BUTTON", "ｷｬﾝｾﾙ", 20002, 62, 102, 52, 15, kButton | WS_GROUP, 0},
};

// There is no cancel button, and the dialog's style leaves out WS_SYSMENU, so it has no close box
// either.
constexpr DialogControlResource kFireTarget[] = {
    {"STATIC", "射撃する目標を選んでください。", 0xFFFF, 8, 8, 150, 10, kChild, 0},
    {"BUTTON", "建物", 3623, 22, 26, 54, 15, kButton | BS_DEFPUSHBUTTON, 0},
    {"BUTTON", "部隊", 3624, 88, 26, 54, 15, kButton, 0},
};

}  // namespace arms_dialogs

// Sizes are in dialog units and fit the tables above: each dialog ends 7 units below its lowest
// button, as 118 + 15 + 7 = 140 for the pack choice. Moving the buttons means changing the height
// here too.
inline constexpr platform::DialogResource kArmsDialogs[] = {
    {platform::ResourceNumber(10013), LANG_JAPANESE, arms_dialogs::kCaptioned, 0, 0, 0, 272, 140, "武装ﾊﾟｯｸ選択", 9,
     "ＭＳ ゴシック", arms_dialogs::kPack},
    {platform::ResourceNumber(10016), LANG_JAPANESE, arms_dialogs::kCaptioned, 0, 0, 0, 204, 58, "武装情報", 9,
     "ＭＳ ゴシック", arms_dialogs::kInfo},
    {platform::ResourceNumber(168), LANG_JAPANESE, arms_dialogs::kCaptioned, 0, 0, 0, 176, 124, "武器選択", 9,
     "ＭＳ ゴシック", arms_dialogs::kWeaponChoice},
    {platform::ResourceNumber(10018), LANG_JAPANESE, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 0,
     0, 0, 164, 48, "射撃目標選択", 9, "ＭＳ ゴシック", arms_dialogs::kFireTarget},
};
