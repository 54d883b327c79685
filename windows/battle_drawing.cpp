/*
 * Composes the pictures of the battle forecast and the battle result in an off-screen image.
 * BattlePictures::Create must come first, since the painters draw into its image and mark losses
 * with its marker. Both pictures go through one painter, told apart by a small layout record with
 * the labels and the marking step. The result's two machine boxes can also be redrawn alone, with
 * a higher step each time, which marks the losses one after another. Parties are looked up in the
 * game table on each call, so the strengths shown are those of that moment.
 */
#include "windows/battle_drawing.h"

#include <algorithm>
#include <cstdio>

#include "graphics/blit.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "model/nations.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "windows/names.h"

namespace {

constexpr COLORREF kGrey = RGB(191, 191, 191);
constexpr COLORREF kEdgeGrey = RGB(127, 127, 127);
constexpr COLORREF kLightGrey = RGB(223, 223, 223);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kTextSize = 12;
constexpr int kBoxWidth = 168, kBoxHeight = 46;
constexpr int kSiteWeaponIcon = 49;

// The index of a colour table nearest to a colour.
BYTE Nearest(const RGBQUAD* colours, COLORREF c) {
  int best = 0;
  // Negative stands for no distance yet, so entry 0 is taken whatever its colour.
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    const long dr = colours[i].rgbRed - GetRValue(c), dg = colours[i].rgbGreen - GetGValue(c),
               db = colours[i].rgbBlue - GetBValue(c);
    // Squared distance over the three channels: for the grey 191, 191, 191 an entry of 192, 192,
    // 192 scores 3 and one of 128, 128, 128 scores 11907. Among equals the lowest index stays, as
    // only a smaller distance replaces it.
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return static_cast<BYTE>(best);
}

// Null both for an index outside the table, such as the 65535 of a target that is no party, and
// for a slot whose weapon is out of range. The other functions rely on it before they index the
// table.
const PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

u16 WeaponOf(u16 party) { return PartyOf(party) ? GetPartyTable()[party].weapon : u16{NO_INDEX}; }

// The category icon of a unit type: the site weapons share the headquarters' icon.
int IconOf(u16 weapon) {
  // No icon: DrawBattlePartyImage then draws the box without machines.
  if (weapon >= WEAPON_COUNT) return -1;
  const u16 first = GetMissileBaseWeapon(), last = GetFortressWeapon();
  // The shared icon covers the whole run of table indexes between the two weapons, ends included.
  // If either is not in the table, the unit type's own category decides.
  if (first < WEAPON_COUNT && last < WEAPON_COUNT && weapon >= first && weapon <= last) return kSiteWeaponIcon;
  return GetWeaponTable()[weapon].category;
}

void Number(HWND window, DibImage* image, RECT r, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", value);
  DrawBattleBar(window, image, r, text, 1, 1);
}

// What differs between the forecast and the result.
struct Layout {
  const char* attackLabel;
  const char* defenceLabel;
  bool result;
  // How far the marking has come: step s allows s - 1 marks. The forecast does not read it.
  int step;
};

void PaintBattle(HWND window, BattlePictures& pictures, const BattleForecastRecord& record, const Layout& layout) {
  DibImage* image = pictures.image.get();
  if (!image) return;
  const AttackResult& a = record.attackerResult;
  const AttackResult& d = record.defenderResult;
  const u16 attacker = record.attacker, defender = record.defender;
  const bool defenderIsParty = PartyOf(defender) != nullptr;
  DrawBattleBar(window, image, {14, 20, 218, 40}, NationNameText(GetPartyNation(attacker)), 1, 1);
  DrawBattleBar(window, image, {283, 20, 487, 40}, NationNameText(GetPartyNation(defender)), 1, 1);
  DrawBattleBar(window, image, {220, 50, 286, 70}, layout.attackLabel, 1, 0);
  DrawBattleBar(window, image, {220, 76, 286, 96}, layout.defenceLabel, 1, 0);
  DrawBattleBar(window, image, {220, 100, 286, 120}, "部隊名", 1, 0);
  DrawBattleBar(window, image, {220, 126, 286, 146}, "兵器名", 1, 0);

  const u16 aWeapon = WeaponOf(attacker), dWeapon = WeaponOf(defender);
  // An attacker that is no party counts as strength 0, which leaves its box without machines.
  const int aStrength = PartyOf(attacker) ? GetPartyTable()[attacker].strength : 0;
  DrawBattleIcon(window, image, 44, 50, aWeapon, PartyOf(attacker) ? attacker : u16{NO_INDEX});
  DrawBattleBar(window, image, {14, 100, 218, 120}, PartyNameText(attacker), 0, 1);
  DrawBattleBar(window, image, {14, 123, 218, 143}, WeaponNameText(aWeapon), 0, 1);
  if (defenderIsParty) {
    DrawBattleIcon(window, image, 420, 50, dWeapon, defender);
    DrawBattleBar(window, image, {283, 100, 487, 120}, PartyNameText(defender), 0, 1);
    DrawBattleBar(window, image, {283, 123, 487, 143}, WeaponNameText(dWeapon), 0, 1);
  } else {
    // NO_INDEX as the party makes both calls draw just the empty frame, so the defender's half
    // keeps its shape for a target that is no party.
    DrawBattleIcon(window, image, 420, 50, NO_INDEX, NO_INDEX);
    DrawBattlePartyImage(window, image, BATTLE_DEFENDER_BOX_X, BATTLE_MACHINE_BOXES_Y, NO_INDEX, nullptr, 0, 0,
                         NO_INDEX, 1);
    DrawBattleBar(window, image, {283, 100, 487, 120}, " ", 0, 1);
    DrawBattleBar(window, image, {283, 123, 487, 143}, " ", 0, 1);
  }

  if (layout.result) {
    // The result shows the rolled attack value where the forecast shows the expected one; the
    // defence comes from the same field in both.
    Number(window, image, {149, 50, 202, 70}, a.rolledValue);
    Number(window, image, {149, 74, 202, 94}, a.defence);
    if (defenderIsParty) {
      Number(window, image, {303, 50, 356, 70}, d.rolledValue);
      Number(window, image, {303, 74, 356, 94}, d.defence);
    } else {
      // Blanks instead of a number still draw the sunken panel, so the layout does not change with
      // the kind of target.
      DrawBattleBar(window, image, {303, 50, 356, 70}, "   ", 1, 1);
      DrawBattleBar(window, image, {303, 74, 356, 94}, "   ", 1, 1);
    }
    DrawBattleResultSide(window, pictures, record, layout.step);
  } else {
    Number(window, image, {149, 50, 202, 70}, a.forecastValue);
    Number(window, image, {149, 74, 202, 94}, a.defence);
    Number(window, image, {303, 50, 356, 70}, d.forecastValue);
    Number(window, image, {303, 74, 356, 94}, d.defence);
    // The losses are crossed: an AttackResult holds what its side inflicts, so the attacker's
    // machines are marked with the defender's losses figure and the other way round.
    DrawBattleTargetImage(window, image, BATTLE_ATTACKER_BOX_X, BATTLE_MACHINE_BOXES_Y, aWeapon,
                          pictures.marker.get(), aStrength, d.forecastLosses, attacker);
    if (defenderIsParty) {
      DrawBattleTargetImage(window, image, BATTLE_DEFENDER_BOX_X, BATTLE_MACHINE_BOXES_Y, dWeapon,
                            pictures.marker.get(), GetPartyTable()[defender].strength, a.forecastLosses, defender);
    }
  }
}

}  // namespace

void SizeBattleWindow(HWND dialog) {
  // The constants give the client area; both borders and the caption are added to get the outer
  // size of the window.
  CenterWindowSize(dialog, BATTLE_CLIENT_WIDTH + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                   BATTLE_CLIENT_HEIGHT + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
}

// Returns 0 only when the image itself cannot be made. A marker that does not load is dropped and
// the result is still 1: the battle is then drawn without loss marks.
int BattlePictures::Create(HWND window, const char* markerName) {
  RECT client{};
  GetClientRect(window, &client);
  image = std::make_unique<DibImage>();
  // An empty client area would ask for a bitmap without pixels, so each side is at least 1.
  if (!image->CreateBlankDIB(window, std::max(1, static_cast<int>(client.right)), std::max(1, static_cast<int>(client.bottom)), GetMasterPalette())) {
    image.reset();
    return 0;
  }
  // The image is filled with a palette index, not a colour, hence the search for the entry nearest
  // to the grey.
  image->FillDIB(Nearest(GetMasterPalette(), kGrey));
  marker = std::make_unique<DibImage>(markerName);
  // A null marker is what the drawing code tests for, so an object without pixels must not be
  // kept.
  if (!marker->GetDIBBits()) marker.reset();
  return 1;
}

// With panel set, the text sits in a sunken frame: dark lines at the top and left, light ones at
// the bottom and right. The order counts, because the later lines run over the ends of the earlier
// ones. For the bar 14, 20, 218, 40 the black line is at y = 21, the light one at 39 and the white
// one at 40.
void DrawBattleBar(HWND window, DibImage* image, RECT r, const char* text, int panel, int centred) {
  if (panel) {
    FrameRectOnImage(window, image, r.left, r.top, r.right, r.bottom, kEdgeGrey);
    DrawLineOnImage(window, image, r.left + 1, r.top + 1, r.right - 1, r.top + 1, PS_SOLID, 1, kBlack);
    DrawLineOnImage(window, image, r.left + 1, r.top + 1, r.left + 1, r.bottom - 1, PS_SOLID, 1, kBlack);
    DrawLineOnImage(window, image, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, PS_SOLID, 1, kLightGrey);
    DrawLineOnImage(window, image, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, PS_SOLID, 1, kLightGrey);
    DrawLineOnImage(window, image, r.left, r.bottom, r.right + 1, r.bottom, PS_SOLID, 1, kWhite);
    DrawLineOnImage(window, image, r.right, r.top, r.right, r.bottom + 1, PS_SOLID, 1, kWhite);
    // Keeps left-aligned text off the frame; centred text moves right by half of it, 2 pixels. The
    // rectangle is a copy, so the caller's stays as it was.
    r.left += 4;
  }
  DrawTextOnImage2(window, image, r, text, kTextSize, 1, kBlack, centred ? DT_CENTER : DT_LEFT);
}

void DrawBattleIcon(HWND window, DibImage* image, int x, int y, u16 weapon, u16 party) {
  // The frame is drawn even when no icon follows, which gives the empty box of a missing party.
  // The icon starts one pixel inside it.
  FrameRectOnImage(window, image, x, y, x + 33, y + 33, kBlack);
  if (party == NO_INDEX || weapon >= WEAPON_COUNT || !image || !image->GetDIBHandle()) return;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  // DrawWeaponIcon draws on a device context, so the image's bitmap is selected into a temporary
  // one. It has to be selected out again before the context is deleted, as a bitmap can be in only
  // one context at a time.
  HGDIOBJ old = SelectObject(memory, image->GetDIBHandle());
  SelectGamePalette(memory);
  DrawWeaponIcon(memory, x + 1, y + 1, weapon, GetPartyNation(party));
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, windowDc);
}

// Five machines to a row, 33 pixels apart, rows 23 apart: k = 7 is column 2 of row 1, at x + 74, y
// + 26. Two rows of 16-pixel icons end at y + 42 inside the 46-pixel box; k = 10 would start below
// it.
POINT BattleMachinePosition(int x, int y, int k) { return {x + (k % 5) * 33 + 8, y + (k / 5) * 23 + 3}; }

void DrawBattlePartyImage(HWND window, DibImage* image, int x, int y, u16 weapon, DibImage* marker, int strength,
                          int losses, u16 party, int step) {
  // The box is cleared first, so a redraw with another step or strength leaves no old icons or
  // marks behind.
  FillRectOnImage(window, image, x, y, x + kBoxWidth - 1, y + kBoxHeight - 1, kWhite);
  FrameRectOnImage(window, image, x, y, x + kBoxWidth - 1, y + kBoxHeight - 1, kBlack);
  if (party == NO_INDEX) return;
  const int machines = std::clamp(strength, 0, FULL_STRENGTH);
  const int icon = IconOf(weapon);
  for (int k = 0; k < machines && icon >= 0; ++k) {
    const POINT p = BattleMachinePosition(x, y, k);
    DrawCategoryIconToImage(image, p.x, p.y, icon, GetPartyNation(party));
  }
  // The smallest of the three limits wins: with 3 losses, step 1 marks none, step 2 one, and step
  // 4 or later all three. Negative losses count as 0.
  const int marked = std::min({std::max(losses, 0), FULL_STRENGTH, step - 1});
  for (int k = 0; k < marked && marker; ++k) {
    const POINT p = BattleMachinePosition(x, y, k);
    // Pixels of index 0 in the marker are left out, so the machine stays visible under its mark.
    QmDIBitBlt(image, p.x, p.y, 16, 16, marker, 0, 0, TRANSPARENT_INDEX_ZERO);
  }
}

void DrawBattleTargetImage(HWND window, DibImage* image, int x, int y, u16 weapon, DibImage* marker, int strength,
                           int losses, u16 party) {
  // The step is one above the full strength, so step - 1 never cuts the count and all the forecast
  // losses are marked at once.
  DrawBattlePartyImage(window, image, x, y, weapon, marker, strength, losses, party, FULL_STRENGTH + 1);
}

void PaintTempBattle(HWND window, BattlePictures& pictures, const BattleForecastRecord& record) {
  PaintBattle(window, pictures, record, {"予想攻撃力", "予想防御力", false, 1});
}

void PaintBattleResult(HWND window, BattlePictures& pictures, const BattleForecastRecord& record, int step) {
  PaintBattle(window, pictures, record, {"攻撃力", "防御力", true, step});
}

// Redraws only the two machine boxes, so a caller can raise step without painting names and values
// again. A side that is no party is skipped and keeps the empty box PaintBattle drew.
void DrawBattleResultSide(HWND window, BattlePictures& pictures, const BattleForecastRecord& record, int step) {
  const u16 attacker = record.attacker, defender = record.defender;
  if (PartyOf(attacker)) {
    DrawBattlePartyImage(window, pictures.image.get(), BATTLE_ATTACKER_BOX_X, BATTLE_MACHINE_BOXES_Y,
                         WeaponOf(attacker), pictures.marker.get(), GetPartyTable()[attacker].strength,
                         record.defenderResult.rolledLosses, attacker, step);
  }
  if (PartyOf(defender)) {
    DrawBattlePartyImage(window, pictures.image.get(), BATTLE_DEFENDER_BOX_X, BATTLE_MACHINE_BOXES_Y,
                         WeaponOf(defender), pictures.marker.get(), GetPartyTable()[defender].strength,
                         record.attackerResult.rolledLosses, defender, step);
  }
}
