/*
 * Paints one party into a small popup and opens its details sheet when the icon is clicked.
 * PartyInfoWindowProc hands its messages to InfoPopupProc together with the paint and click
 * functions. Both of these get the party from GetShownInfoParty at the time they run, so nothing
 * about it is stored here, and both pass it through IsInfoPartyShown before using it. Painting
 * asks about the layer of the party's own domain, the click about any layer.
 */
#include "windows/party_info_window.h"

#include <cstdio>
#include <cstring>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/action_state.h"
#include "model/combat.h"
#include "model/fog.h"
#include "model/messages.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/selection.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/settings.h"
#include "shell/window_table.h"
#include "win/dialog.h"
#include "windows/info_window_support.h"
#include "windows/names.h"
#include "windows/party_dialogs.h"
#include "windows/party_values.h"

namespace {

constexpr char kTitle[] = "選択部隊情報";

void Text(HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }

// Puts the former text colour back, so a warning colour does not spread to the texts drawn after
// it.
void TextIn(HDC dc, int x, int y, COLORREF colour, const char* text) {
  const COLORREF old = SetTextColor(dc, colour);
  Text(dc, x, y, text);
  SetTextColor(dc, old);
}

// The bitmap resource drawn with black transparent at (x, y).
void DrawResourceMasked(HDC dc, WORD id, int x, int y, int copies, int step) {
  // Loaded once and drawn copies times, each step pixels further right; a resource that fails to
  // load draws nothing.
  HBITMAP bitmap = LoadBitmapResource(id, nullptr);
  if (!bitmap) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  for (int i = 0; i < copies; ++i) DrawBitmapMasked(dc, x + i * step, y, bitmap, 0, 0, info.bmWidth, info.bmHeight);
  DeleteObject(bitmap);
}

// Indexes the party and weapon tables unchecked, so the caller must have had a yes from
// IsInfoPartyShown. It also relies on the font and transparent background that PaintPartyInfo
// sets.
void PaintParty(HDC dc, u16 party) {
  const PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = GetWeaponTable()[p.weapon];
  const u16 nation = GetPartyNation(party);
  DrawWeaponIcon(dc, 8, 48, p.weapon, nation);
  DrawSmallMark(dc, 28, 64, p.strength);
  SetTextColor(dc, RGB(255, 255, 255));
  Text(dc, 56, 68, NationNameText(nation));
  Text(dc, 8, 6, PartyNameText(party));
  Text(dc, 8, 26, WeaponNameText(p.weapon));
  char mark[8] = {};
  GetExperienceRank(party, mark);
  Text(dc, 32, 110, mark);
  Text(dc, 33, 91, Format("%2d", p.strength).c_str());
  char category[32] = {};
  GetCategoryName(p.weapon, w.category, category);
  Text(dc, 72, 48, category);
  if (IsAllied(nation, GetUserNation())) DrawResourceMasked(dc, ALLY_MARK_BITMAP, 184, 66, 1, 0);
  DrawCategoryIcon(dc, 52, 46, w.category, nation - 1);  // the sheet's rows are the nations' indexes
  const int progress = GetRankProgress(party);
  // A progress of 3 puts marks at x 123, 131 and 139; 0 and 255 draw none.
  if (progress > 0 && progress != 255) DrawResourceMasked(dc, RANK_STEP_BITMAP, 123, 109, progress, 8);
  TextIn(dc, 81, 91, GetPartyValueColor(dc, party, PARTY_VALUE_FUEL), Format("%3d", p.fuel).c_str());
  TextIn(dc, 133, 91, GetPartyValueColor(dc, party, PARTY_VALUE_READINESS), Format("%2d", p.readiness).c_str());
  // A mode outside the packs gives 0 movement. Otherwise fuel is the cap: 8 points with 5 fuel
  // shows 5.
  const u16 points = p.mode < ARMAMENT_MODE_COUNT ? w.modes[p.mode].movement : 0;
  const u16 movement = p.fuel > points ? points : p.fuel;
  TextIn(dc, 191, 91, GetPartyValueColor(dc, p.weapon, PARTY_VALUE_WEAPON), Format("%2d", movement).c_str());
}


}  // namespace

HWND CreatePartyInfoWindow(HWND owner) {
  return CreateInfoPopup(owner, WIN_PARTY_INFO, kTitle, PARTY_INFO_WIDTH, PARTY_INFO_HEIGHT);
}

SIZE GetPartyInfoWinSize() { return InfoPopupOuterSize(PARTY_INFO_WIDTH, PARTY_INFO_HEIGHT); }

// The result can be 65535; the callers here leave it to the first test of IsInfoPartyShown to
// refuse that.
u16 GetShownInfoParty() {
  const ActionState& a = *GetActionState();
  if (a.moveState != MOVE_STATE_IDLE) return a.selectedParty;
  return GetSelectedCell()->party;
}

// The order of the tests matters: each index is checked before it is used for the next lookup, the
// party first, then its weapon, then its cell.
int IsInfoPartyShown(u16 party, u16 layer) {
  if (party >= PARTY_COUNT) return 0;
  const PartyRecord& p = GetPartyTable()[party];
  if (p.weapon >= WEAPON_COUNT || (p.status & PARTYST_FIELDED)) return 0;
  if (p.x >= MAP_SIZE || p.y >= MAP_SIZE) return 0;
  // Any value but ANY_LAYER only asks for the type's own domain and is itself dropped, so the 0
  // passed by PaintPartyInfo does not mean layer 0.
  if (layer != ANY_LAYER) layer = GetWeaponTable()[p.weapon].domain;
  return IsCellVisibleToNation(p.x, p.y, GetGameState()->nation, layer);
}

u16 PartyInfoClick(POINT point) {
  // The bounds are inclusive and leave a margin of 3 pixels left of and above the icon, which is
  // drawn at (8, 48).
  if (point.x < 5 || point.x > 45 || point.y < 45 || point.y > 85) return NO_INDEX;
  const GameStateRecord& g = *GetGameState();
  if (g.phase == PHASE_END && g.productionPhase == 0) return NO_INDEX;
  const u16 party = GetShownInfoParty();
  if (!IsInfoPartyShown(party, ANY_LAYER)) return NO_INDEX;
  // Modal, so the click handler returns only after the sheet has been closed.
  OpenPartyDetailsDialog(GetMainFrame(), party);
  return party;
}

void PaintPartyInfo(HDC dc, HBITMAP background) {
  SelectGamePalette(dc);
  if (background) DrawBitmap(dc, 0, 0, background, 0, 0, PARTY_INFO_WIDTH, PARTY_INFO_HEIGHT);
  HFONT font = CreateFixedPitchFont(12);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const u16 party = GetShownInfoParty();
  if (IsInfoPartyShown(party, 0)) PaintParty(dc, party);
  // The font has to leave the device context before it is deleted, as GDI does not delete a font
  // that is still selected.
  SelectObject(dc, old);
  DeleteObject(font);
}

LRESULT PartyInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Static, so the popup's state is built at the first message and kept for the later ones. The
  // lambda drops the party that PartyInfoClick returns.
  static InfoPopup popup{WIN_PARTY_INFO, PARTY_INFO_BITMAP, PaintPartyInfo, [](POINT p) { PartyInfoClick(p); }};
  return InfoPopupProc(popup, window, message, wParam, lParam);
}
