/*
 * Draws text over the map view with the help of two byte layers, one entry per cell: the index of
 * its place name, and a flag for a victory label. ClearMapLabels fills the name layer from the
 * place name table, so it has to run again before changed name positions show. RebuildMapLabels
 * clears the flags and walks the visible cells. For each, BuildCellLabel tries a party, then a
 * site, then the place name, and PlaceLabel positions and draws the text found.
 */
#include "graphics/map_labels.h"

#include <cstring>
#include <string>

#include "graphics/draw_host.h"
#include "graphics/map_view.h"
#include "graphics/text_utils.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/fog.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "win/text.h"

namespace {

// An entry of 255 means no name; the table's indexes stay below it, so a byte is enough.
u8 g_names[MAP_CELLS];
u8 g_victory[MAP_CELLS];

constexpr COLORREF kWhite = 0xffffff, kLightGrey = 0xbfbfbf;
// A COLORREF holds blue in its high byte and red in its low one, so 0xff0000 is blue and 0x0000ff
// is red.
constexpr COLORREF kNationColours[8] = {0xff0000, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0080, 0xffff80, 0x0080ff, 0xff80ff};
constexpr COLORREF kDarkShadows[4] = {0x800000, 0x000080, 0x008000, 0x008080};

// Up to limit bytes of a fixed-size name field, never half of a double-byte character (a lead
// byte that ends the field is dropped too).
std::string Cut(const char* field, std::size_t size, std::size_t limit) {
  // The field may be full to its last byte without a closing zero, so the length is bounded by its
  // size.
  const std::size_t length = strnlen(field, size);
  std::size_t at = 0;
  while (at < length) {
    const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(field[at]));
    const std::size_t n = lead ? 2 : 1;
    // With limit 3 and two double-byte characters, the first brings the position to 2; the second
    // would reach 4, so the result has 2 bytes.
    if (at + n > length || at + n > limit) break;
    at += n;
  }
  return std::string(field, at);
}

std::string Starred(const std::string& name) { return "☆" + name + "☆"; }

// The cell's place name, empty without one.
std::string PlaceNameOf(int x, int y) {
  u8 index = g_names[y * MAP_SIZE + x];
  // This also catches the 255 of a cell without a name.
  if (index >= PLACE_NAME_COUNT) return {};
  const PlaceNameRecord& r = GetPlaceNameTable()[index];
  return Cut(r.name, sizeof r.name, 32);
}

bool VictoryPartyLabel(int x, int y, u16 viewNation, std::string& text, int& colour) {
  const u16 party = GetMapCell(x, y)->party;
  if (party >= PARTY_COUNT) return false;
  const PartyRecord& p = GetPartyTable()[party];
  // The weapon test guards the table lookup for the domain below. A party held in a selection in
  // progress gets no label.
  if (p.weapon >= WEAPON_COUNT || IsUnitUnderCursor(party)) return false;
  if (p.victoryMark == 0 && p.protectMark == 0 && p.transportMark == 0) return false;
  if ((p.flags & PARTYFL_AUTO) || (p.status & PARTYST_FIELDED)) return false;
  if (!IsCellVisibleToNation(static_cast<u16>(x), static_cast<u16>(y), viewNation, GetWeaponTable()[p.weapon].domain)) {
    return false;
  }
  text = Starred(Cut(p.name, sizeof p.name, 32));
  // Nation 1 takes colour 0, and nation 9 takes colour 8, light grey.
  colour = GetPartyNation(party) - 1;
  return true;
}

bool VictorySiteLabel(int x, int y, u16 user, u16 victory, u16 viewNation, std::string& text, int& colour) {
  const u16 index = GetMapCell(x, y)->site;
  if (index >= SITE_COUNT) return false;
  const SiteRecord& s = GetSiteTable()[index];
  if (s.type < SITE_TYPE_FIRST || s.type > SITETYPE_BRIDGE) return false;
  const bool visible = IsCellVisibleToNation(static_cast<u16>(x), static_cast<u16>(y), viewNation, ANY_LAYER) != 0;
  const std::string place = PlaceNameOf(x, y);
  // An unmarked site qualifies only as a visible capital of an enemy nation, and only when
  // capitals are among the victory conditions. A marked site just has to be visible, whoever owns
  // it.
  if (s.victoryMark == 0) {
    const bool enemy = s.owner >= 1 && s.owner <= NATION_COUNT && !IsAllied(s.owner, user);
    if (!(victory & VICTORY_CAPITALS) || s.type != SITETYPE_CAPITAL || !visible || !enemy) return false;
    text = Starred(place.empty() ? std::string("首都") : place);
  } else {
    if (!visible) return false;
    const TerrainRecord& kind = GetTerrainTable()[s.type];
    text = Starred(place.empty() ? Cut(kind.name, sizeof kind.name, 16) : place);
  }
  // A destroyed site is light grey whatever its owner. Otherwise owner 1 gives colour 0, and
  // nobody (10) gives 9, white over a light grey shadow.
  colour = s.durability == 0 ? 8 : s.owner - 1;
  return true;
}

}  // namespace

void ClearMapLabels() {
  std::memset(g_names, 255, sizeof g_names);
  std::memset(g_victory, 0, sizeof g_victory);
  const PlaceNameRecord* names = GetPlaceNameTable();
  for (int i = 0; i < PLACE_NAME_COUNT; ++i) {
    const u16 x = names[i].x, y = names[i].y;
    if (x == NO_CELL || !IsOnMap(x, y)) continue;
    u8& cell = g_names[y * MAP_SIZE + x];
    // Only an empty entry is filled: when records 5 and 9 share a cell, 5 stays.
    if (cell == 255) cell = static_cast<u8>(i);
  }
}

void RebuildMapLabels(HDC dc) {
  DrawHost& host = GetDrawHost();
  const int shift = host.IsShiftHeld();
  if (!shift && !host.OptionSwitch(OPT_PARTY_LABEL) && !host.OptionSwitch(OPT_BUILD_LABEL) &&
      !host.OptionSwitch(OPT_WIN_LABEL)) {
    return;
  }
  // BuildCellLabel only sets flags, so one left from an earlier redraw would keep hiding the place
  // name of its cell.
  std::memset(g_victory, 0, sizeof g_victory);
  const int size = host.OptionSwitch(OPT_FONT_STATUS) ? 14 : 12;
  const MapViewGeometry& g = *GetViewGeometry();
  for (int y = g.scrollRow; y < g.scrollRow + static_cast<int>(g.visibleRows) && y < MAP_SIZE; ++y) {
    for (int x = g.scrollColumn; x < g.scrollColumn + static_cast<int>(g.visibleColumns) && x < MAP_SIZE; ++x) {
      BuildCellLabel(dc, x, y, size, LABEL_KIND_ALL);
    }
  }
}

void BuildCellLabel(HDC dc, int x, int y, int fontSize, int kind) {
  if (!IsOnMap(x, y)) return;
  DrawHost& host = GetDrawHost();
  const int shift = host.IsShiftHeld();
  const u16 user = GetUserNation();
  const NationRecord* u = GetNationRecord(user);
  // Without a nation record both condition sets are 0 and no victory label is sought.
  const u16 victory = u ? u->victory : 0, defeat = u ? u->defeat : 0;
  const u16 viewNation = GetGameState()->viewNation;
  if ((shift || host.OptionSwitch(OPT_WIN_LABEL)) && (kind == LABEL_KIND_VICTORY || kind == LABEL_KIND_ALL)) {
    std::string text;
    int colour = 0;
    bool found = false;
    if ((victory & (VICTORY_PARTIES | VICTORY_TRANSPORT)) || (defeat & 1)) found = VictoryPartyLabel(x, y, viewNation, text, colour);
    // A party's label wins, so the site on the same cell is tried only when no party qualified.
    if (!found && (victory & (VICTORY_CAPITALS | VICTORY_SITES))) {
      found = VictorySiteLabel(x, y, user, victory, viewNation, text, colour);
    }
    if (found) {
      PlaceLabel(dc, x, y, text.c_str(), fontSize, colour);
      g_victory[y * MAP_SIZE + x] = 1;
    }
  }
  // The layer is tested rather than the local result, so that a call for the place name alone also
  // gives way to a victory label placed earlier.
  if ((shift || host.OptionSwitch(OPT_BUILD_LABEL)) && (kind == LABEL_KIND_PLACE || kind == LABEL_KIND_ALL) &&
      !g_victory[y * MAP_SIZE + x]) {
    const std::string place = PlaceNameOf(x, y);
    if (!place.empty()) PlaceLabel(dc, x, y, place.c_str(), fontSize, 18);
  }
}

int GetLabelColours(int colour, COLORREF* text, COLORREF* shadow) {
  COLORREF t = kWhite, s = kWhite;
  if (colour >= 0 && colour <= 7) {
    t = kNationColours[colour];
  } else if (colour == 8) {
    t = kLightGrey;
  } else if (colour == 9) {
    s = kLightGrey;
  } else if (colour >= 10 && colour <= 17) {
    // The four dark shadows serve twice: colours 11 and 15 both take entry 1, dark red.
    s = kDarkShadows[(colour - 10) % 4];
  } else if (colour == 18) {
    s = 0x000000;
  } else {
    return 0;
  }
  if (text) *text = t;
  if (shadow) *shadow = s;
  return 1;
}

void PositionLabelText(int x, int y, int width, int fontSize, int* left, int* top) {
  const MapViewGeometry& g = *GetViewGeometry();
  const int s = static_cast<int>(g.columnPitch), viewWidth = static_cast<int>(g.visibleColumns) * s;
  const int half = (y & 1) ? s / 2 : 0;
  int l, t;
  CellToView(x, y, &l, &t);
  // Centres the text on the cell: with a pitch of 32, a cell at 64 and a width of 48, the text
  // starts at 64 - 24 + 16 = 56.
  int at = l - width / 2 + s / 2;
  if (at < 0) {
    // At either edge, odd rows keep the half-cell shift of the hex layout, so with a pitch of 32
    // the text starts at 16 there and at 0 in even rows.
    at = half;
  } else if (at + width >= viewWidth) {
    // In an even row of a 320-pixel view, a 48-pixel text that would start at 280 is moved to 320
    // - 48 - 4 = 268.
    at = viewWidth - width - 4 + half;
  }
  if (left) *left = at;
  if (top) *top = t + (s - fontSize) / 2;
}

void PlaceLabel(HDC dc, int x, int y, const char* text, int fontSize, int colour) {
  COLORREF textColour, shadowColour;
  if (!dc || !text || !*text || !GetLabelColours(colour, &textColour, &shadowColour)) return;
  const int length = static_cast<int>(std::strlen(text));
  // Each byte counts as half the font size, so a double-byte character is a full square: 12 bytes
  // at size 12 make 72 pixels.
  const int w = length * (fontSize / 2);
  int left, top;
  PositionLabelText(x, y, w, fontSize, &left, &top);
  HFONT font = CreateTextFont(fontSize, 1);
  // Returns before the DC has been changed, so there is nothing to restore.
  if (!font) return;
  HGDIOBJ oldFont = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(dc);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
  struct Pass {
    RECT r;
    COLORREF colour;
  } passes[4] = {
      {{left + 3, top + 1, left + w + 3, top + fontSize + 1}, shadowColour},
      {{left + 2, top + 1, left + w + 1, top + fontSize + 1}, shadowColour},
      {{left + 1, top, left + w + 1, top + fontSize}, textColour},
      {{left, top, left + w, top + fontSize}, textColour},
  };
  for (Pass& p : passes) {
    SetTextColor(dc, p.colour);
    DrawText(dc, text, length, &p.r, format);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  // The font must be out of the DC before it is deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

int IsUnitUnderCursor(u16 party) {
  const ActionState& a = *GetActionState();
  // The NO_INDEX test keeps "no party" from matching an empty selection.
  return party != NO_INDEX && a.selectedParty == party && a.moveState != MOVE_STATE_IDLE;
}

u8 GetNameLayer(int x, int y) { return IsOnMap(x, y) ? g_names[y * MAP_SIZE + x] : 255; }
u8 GetVictoryLabelLayer(int x, int y) { return IsOnMap(x, y) ? g_victory[y * MAP_SIZE + x] : 0; }
