/*
 * Shows the selected map cell in a small popup and opens the armament of a site when its tile is
 * clicked. Painting and clicking both start from the global selected cell and look up its site
 * through SelectedSite, so nothing is cached between messages. Both also go through
 * GetShownTerrainOwner, so a destroyed site loses its figures and its click together. The shared
 * InfoPopupProc handles the window messages and gets the paint and click functions from a static
 * record.
 */
#include "windows/terrain_info_window.h"

#include <cstring>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/selection.h"
#include "model/settings_record.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "shell/pending/map_windows.h"
#include "shell/settings.h"
#include "shell/window_table.h"
#include "win/dialog.h"
#include "windows/arms_dialogs.h"
#include "windows/info_window_support.h"
#include "windows/names.h"

namespace {

constexpr unsigned IDS_TERRAIN_INFO_TITLE = 6;

void Text(HDC dc, int x, int y, const std::string& text) { TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size())); }

// Null when the cell has no site, which is any index from SITE_COUNT up. The callers test for it
// before reading site values.
const SiteRecord* SelectedSite() {
  const SelectedCellRecord& s = *GetSelectedCell();
  return s.site < SITE_COUNT ? GetSiteTable() + s.site : nullptr;
}

}  // namespace

HWND CreateTerrainInfoWindow(HWND owner) {
  return CreateInfoPopup(owner, WIN_TERRAIN_INFO, LoadText(IDS_TERRAIN_INFO_TITLE).c_str(), TERRAIN_INFO_WIDTH,
                         TERRAIN_INFO_HEIGHT);
}

SIZE GetTerrainInfoWinSize() { return InfoPopupOuterSize(TERRAIN_INFO_WIDTH, TERRAIN_INFO_HEIGHT); }

unsigned GetShownTerrainOwner() {
  const SelectedCellRecord& s = *GetSelectedCell();
  const SiteRecord* site = SelectedSite();
  if (!site) return s.owner;
  return site->durability == 0 ? NO_NATION : site->owner;
}

void PaintTerrainInfo(HDC dc, HBITMAP background) {
  SelectGamePalette(dc);
  if (background) DrawBitmap(dc, 0, 0, background, 0, 0, TERRAIN_INFO_WIDTH, TERRAIN_INFO_HEIGHT);
  const SelectedCellRecord& s = *GetSelectedCell();
  const unsigned owner = GetShownTerrainOwner();
  // An unknown terrain is drawn as kind 0, and for kind 0 the painting stops after the tile.
  const u16 terrain = static_cast<u16>(s.terrain < TERRAIN_COUNT ? s.terrain : 0);
  DrawTerrainIcon(dc, 8, 24, terrain, static_cast<u16>(owner));
  if (terrain == 0) return;
  HFONT font = CreateFixedPitchFont(12);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  Text(dc, 56, 26, TerrainNameText(terrain).c_str());
  const SiteRecord* site = SelectedSite();
  // Both tests are needed: a plain cell can have an owner but no site, and a destroyed site exists
  // but counts as NO_NATION.
  if (owner != NO_NATION && site) {
    if (site->owner != 0) Text(dc, 8, 6, NationNameText(site->owner).c_str());
    // A bridge shows its durability alone, without sight, income or capture points.
    if (site->type != SITETYPE_BRIDGE) {
      Text(dc, 83, 47, Format("%d", site->params[0]));
      Text(dc, 129, 47, Format("%d", site->income));
      Text(dc, 141, 67, Format("%d", site->capturePoints));
    }
    Text(dc, 51, 67, Format("%d", site->durability));
  }
  // The font must leave the device context before it is deleted, as GDI does not delete a selected
  // object.
  SelectObject(dc, old);
  DeleteObject(font);
}

u16 TerrainInfoClick(POINT point) {
  // The tile's corner is at (8, 24), as in PaintTerrainInfo, and both limits count as inside: x =
  // 40 is accepted, x = 41 is not.
  if (point.x < 8 || point.x > 40 || point.y < 24 || point.y > 56) return NO_INDEX;
  const SiteRecord* site = SelectedSite();
  if (!site || GetShownTerrainOwner() == NO_NATION) return NO_INDEX;
  if (site->type != SITETYPE_MISSILE_BASE && site->type != SITETYPE_FORTRESS) return NO_INDEX;
  const u16 weapon = GetSiteWeapon(GetSelectedCell()->site);
  if (weapon >= WEAPON_COUNT) return NO_INDEX;
  OpenArmsInfo(site->stockAmmo[0], weapon);
  return weapon;
}

LRESULT TerrainInfoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Static, so the record is built once and the same one serves every message. The lambda drops
  // the weapon that TerrainInfoClick returns.
  static InfoPopup popup{WIN_TERRAIN_INFO, TERRAIN_INFO_BITMAP, PaintTerrainInfo, [](POINT p) { TerrainInfoClick(p); }};
  return InfoPopupProc(popup, window, message, wParam, lParam);
}
