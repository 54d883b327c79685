/*
 * Builds, shows and draws the popup menus from which a person picks one party of the selected
 * cell. BuildPartyPickMenu drops the previous pick, fills record 0 and the records of its
 * submenus, and either reports a menu to show or settles the selection itself. TrackPartyPickMenu
 * then shows the top menu and sends the chosen id to the window, where PartyFromPickCommand turns
 * it back into a party and destroys the menus. The menu items carry pointers into g_items, so that
 * array must not be refilled while a menu is on show.
 */
#include "shell/pick_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/icons.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/selection.h"
#include "model/tables.h"
#include "shell/map_view.h"
#include "shell/ui_draw.h"
#include "win/gdi.h"
#include "win/menu.h"
#include "win/text.h"

namespace {

// One popup and two parallel arrays, indexed by the order in which parties were appended. Entries
// at or past count mean nothing, so the readers check count first. A separator is not counted, so
// an index here can differ from the position in the Windows menu.
struct MenuRecord {
  HMENU menu = nullptr;
  int count = 0;
  u16 party[PICK_MENU_ITEMS];
  int submenu[PICK_MENU_ITEMS];  // the record of an item's submenu, -1 for a plain item
};

MenuRecord g_menus[PICK_MENU_COUNT];
PickItem g_items[PICK_ITEM_COUNT];
// Set back to 0 only when a new pick is built, not when the menus are destroyed, so the items of
// the last pick stay readable afterwards.
int g_itemCount = 0;
int g_menuCount = 0;  // records in use; record 0 the top menu
bool g_hasSubmenu = false;

// The index is checked before the table is read. The weapon check treats a record without a valid
// weapon as no party, and lets DrawPickItem index the weapon table without a check of its own.
const PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

// Gives the index of the new record, or -1 when the records are used up or Windows makes no menu.
// The count moves on only after success, so a failed record is taken again by the next call.
int NewMenu() {
  if (g_menuCount >= PICK_MENU_COUNT) return -1;
  MenuRecord& r = g_menus[g_menuCount];
  r.menu = CreatePopupMenu();
  r.count = 0;
  std::fill(std::begin(r.party), std::end(r.party), u16{NO_INDEX});
  std::fill(std::begin(r.submenu), std::end(r.submenu), -1);
  return r.menu ? g_menuCount++ : -1;
}

// The item's text, cut to 42 bytes on a character boundary.
void FormatItem(PickItem& item, const PartyRecord& p, const SiteRecord* site) {
  // The 33rd byte stays zero, so strlen stops even when the name fills all 32 bytes.
  char name[33] = {};
  std::memcpy(name, p.name, 32);
  name[platform::SjisPrefixLength(std::string_view(name, std::strlen(name)), 32)] = 0;
  char text[96];
  if (site) {
    // A stowed party shows a blank in place of its strength, which keeps three tab-separated
    // fields for DrawPickItem to split. Its status comes from the site's fielded value and not
    // from the party's own acted flag.
    std::snprintf(text, sizeof text, "%-32s\t \t%s\t", name, (site->fielded == 1) ? "済" : "未");
  } else {
    std::snprintf(text, sizeof text, "%-32s\t%2d\t%s\t", name, p.strength, (p.status & PARTYST_ACTED) ? "済" : "未");
  }
  const std::size_t n = platform::SjisPrefixLength(text, PICK_TEXT_SIZE - 1);
  std::memcpy(item.text, text, n);
  item.text[n] = 0;
}

// Fills the next free slot but does not advance g_itemCount. The caller has to count it once it is
// used, or the next call writes over it.
PickItem* NewItem(u16 party, const SiteRecord* site) {
  const PartyRecord* p = PartyOf(party);
  if (!p || g_itemCount >= PICK_ITEM_COUNT) return nullptr;
  PickItem& item = g_items[g_itemCount];
  item.party = party;
  item.stored = site != nullptr;
  FormatItem(item, *p, site);
  return &item;
}

bool AppendItem(int record, u16 party, const SiteRecord* site) {
  MenuRecord& r = g_menus[record];
  if (r.count >= PICK_MENU_ITEMS) return false;
  PickItem* item = NewItem(party, site);
  if (!item) return false;
  // The id is the item's index in g_items plus PICK_FIRST_ID: index 3 gets 2103, and
  // PartyFromPickCommand subtracts the same base.
  const UINT id = PICK_FIRST_ID + static_cast<UINT>(g_itemCount++);
  AppendMenu(r.menu, MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(item));
  r.submenu[r.count] = -1;
  r.party[r.count++] = party;
  return true;
}

bool CarriesAny(const PartyRecord& p) {
  for (u16 c : p.cargo) {
    if (PartyOf(c)) return true;
  }
  return false;
}

// The carrier and its cargo as a submenu appended to record; nothing for a carrier with no cargo.
// A carrier among the cargo gets a submenu of its own in the next free record.
bool AppendCargoSubmenu(int record, u16 carrier, const SiteRecord* site) {
  // False means that no entry was added to record, and the caller then appends the party as a
  // plain item instead.
  const PartyRecord* p = PartyOf(carrier);
  if (!p || !CarriesAny(*p) || g_menus[record].count >= PICK_MENU_ITEMS) return false;
  const int sub = NewMenu();
  if (sub < 0) return false;
  // The entry that opens a submenu sends no command, so the carrier is repeated as the first item
  // inside, where it can be picked itself.
  AppendItem(sub, carrier, site);
  for (u16 cargo : p->cargo) {
    const PartyRecord* c = PartyOf(cargo);
    if (!c) continue;
    // Cargo is passed without the site, so it shows its own strength and acted flag even when its
    // carrier is stowed.
    if (!CarriesAny(*c) || !AppendCargoSubmenu(sub, cargo, nullptr)) AppendItem(sub, cargo, nullptr);
  }
  // The room in record checked at the top still holds, because the recursion appends only to sub
  // and deeper records. The entry uses up an index too: a carrier with one plain cargo party takes
  // 2100 and 2101 inside the submenu, the entry takes the third slot, and the next item gets 2103.
  PickItem* entry = NewItem(carrier, site);
  if (!entry) return false;
  ++g_itemCount;  // the popup entry's data; its id is never sent
  MenuRecord& r = g_menus[record];
  AppendMenu(r.menu, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(g_menus[sub].menu),
             reinterpret_cast<LPCSTR>(entry));
  r.submenu[r.count] = sub;
  r.party[r.count++] = carrier;
  g_hasSubmenu = true;
  return true;
}

void AppendParty(int record, u16 party, const SiteRecord* site) {
  if (!AppendCargoSubmenu(record, party, site)) AppendItem(record, party, site);
}

const SiteRecord* SelectedSite() {
  const u16 site = GetSelectedCell()->site;
  return site < SITE_COUNT && GetSiteTable()[site].type != NO_INDEX ? GetSiteTable() + site : nullptr;
}

// Gives 0 so that the builder can return it directly as "no menu to show", with the half-built
// menus already gone.
int EndPick(u16 selected) {
  SetSelectedParty(selected);
  DestroyPickMenus();
  return 0;
}

}  // namespace

int CountCargo(const u16* slots) {
  int n = 0;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) n += slots[i] != NO_INDEX;
  return n;
}

// Stricter than CountCargo: a slot must also hold a valid party, not just differ from NO_INDEX.
int CountCargoOfNation(const u16* slots, u16 nation) {
  int n = 0;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) n += PartyOf(slots[i]) && GetPartyNation(slots[i]) == nation;
  return n;
}

int BuildPartyPickMenu(u16 cellParty, u16 siteWeaponParty) {
  DestroyPickMenus();
  g_itemCount = 0;
  // Record 0 must be the top menu, which holds because DestroyPickMenus has just set the count to
  // 0. If the menu cannot be made, the selection stays as it was.
  if (NewMenu() != 0) return 0;
  const u16 current = GetGameState()->nation;
  int candidates = 0;
  u16 single = NO_INDEX;
  // A party of another nation that is not an ally ends the pick with nothing selected.
  for (u16 party : {cellParty, siteWeaponParty}) {
    if (!PartyOf(party)) continue;
    const u16 nation = GetPartyNation(party);
    // An allied party is passed over: it is neither offered nor does it end the pick.
    if (nation == current) {
      AppendParty(0, party, nullptr);
      ++candidates;
      single = party;
    } else if (!IsAllied(current, nation)) {
      return EndPick(NO_INDEX);
    }
  }
  if (const SiteRecord* site = SelectedSite()) {
    // The site record is packed: its stow list is read through a copy.
    u16 stock[SITE_STOCK_COUNT];
    std::memcpy(stock, site->stock, sizeof stock);
    const int stored = CountCargo(stock), own = CountCargoOfNation(stock, current);
    // The separator parts the cell's parties from the stowed ones, so it needs entries on both
    // sides.
    if ((candidates > 1 || stored > 0) && own > 0 && g_menus[0].count > 0) AppendMenu(g_menus[0].menu, MF_SEPARATOR, 0, nullptr);
    // A lone stowed party needs no menu: one of another nation clears the selection, and an own
    // one without cargo is selected at once. An own carrier with cargo goes on to get a submenu.
    if (candidates == 0 && stored == 1) {
      u16 only = NO_INDEX;
      for (u16 s : stock) only = PartyOf(s) ? s : only;
      if (GetPartyNation(only) != current) return EndPick(NO_INDEX);
      if (!CarriesAny(GetPartyTable()[only])) return EndPick(only);
    }
    for (u16 s : stock) {
      if (!PartyOf(s) || GetPartyNation(s) != current) continue;
      AppendParty(0, s, site);
      ++candidates;
      single = s;
    }
  }
  // A single carrier with cargo gives a top menu of one entry, yet its submenu offers several
  // parties, so g_hasSubmenu also calls for showing it.
  if (g_menus[0].count > 1 || g_hasSubmenu) return 1;
  return EndPick(candidates == 1 ? single : u16{NO_INDEX});
}

UINT TrackPartyPickMenu(HWND window, int x, int y) {
  if (!g_menus[0].menu) return 0;
  // With TPM_RETURNCMD Windows returns the id and sends no WM_COMMAND of its own, so it is sent
  // below. SendMessage waits for the handler, and after a choice the menus are left for
  // PartyFromPickCommand to destroy.
  const UINT id = static_cast<UINT>(
      TrackPopupMenu(g_menus[0].menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, x, y, 0, window, nullptr));
  if (id) {
    SendMessage(window, WM_COMMAND, id, 0);
  } else {
    DestroyPickMenus();
  }
  return id;
}

u16 PartyFromPickCommand(HWND, UINT id) {
  u16 party = NO_INDEX;
  if (id >= PICK_FIRST_ID && id < PICK_FIRST_ID + static_cast<UINT>(g_itemCount)) {
    party = static_cast<u16>(g_items[id - PICK_FIRST_ID].party);
  }
  DestroyPickMenus();
  return party;
}

void DestroyPickMenus() {
  // The submenus belong to the top menu once appended; one that never was goes on its own.
  if (g_menus[0].menu) DestroyMenu(g_menus[0].menu);
  // Destroying the top menu also destroys the submenus attached to it, and IsMenu passes those
  // over. What remains is a submenu whose popup entry could not be made.
  for (int i = 1; i < g_menuCount; ++i) {
    if (g_menus[i].menu && IsMenu(g_menus[i].menu)) DestroyMenu(g_menus[i].menu);
  }
  for (MenuRecord& r : g_menus) r = MenuRecord{};
  g_menuCount = 0;
  g_hasSubmenu = false;
}

int GetPickItemCount() { return g_itemCount; }
const PickItem* GetPickItem(int index) { return index >= 0 && index < g_itemCount ? &g_items[index] : nullptr; }
HMENU GetPickMenu(int record) { return record >= 0 && record < g_menuCount ? g_menus[record].menu : nullptr; }
int GetPickMenuItemCount(int record) { return record >= 0 && record < g_menuCount ? g_menus[record].count : 0; }
u16 GetPickMenuParty(int record, int item) {
  return item >= 0 && item < GetPickMenuItemCount(record) ? g_menus[record].party[item] : u16{NO_INDEX};
}
int GetPickSubmenu(int record, int item) {
  return item >= 0 && item < GetPickMenuItemCount(record) ? g_menus[record].submenu[item] : -1;
}

void MeasurePickItem(MEASUREITEMSTRUCT* measure) {
  measure->itemWidth = PICK_ITEM_WIDTH;
  measure->itemHeight = PICK_ITEM_HEIGHT;
}

void DrawPickItem(const DRAWITEMSTRUCT* draw) {
  const auto* item = reinterpret_cast<const PickItem*>(draw->itemData);
  if (!item) return;
  HDC dc = draw->hDC;
  const RECT& r = draw->rcItem;
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  const u16 party = static_cast<u16>(item->party);
  if (const PartyRecord* p = PartyOf(party)) {
    const u16 category = item->stored ? PICK_SITE_ICON_CATEGORY : GetWeaponTable()[p->weapon].category;
    DrawCategoryIcon(dc, r.left + 3, r.top + 3, category, GetPartyNation(party) % 10);
  }
  // The three fields: the name, then the count and the status in two columns at the right.
  std::string text = item->text;
  std::string fields[3];
  // Splits "Name\t12\t未\t" into "Name", "12" and "未". Where a tab is missing, the rest of the text
  // becomes the current field and the later ones stay empty.
  for (int i = 0, from = 0; i < 3; ++i) {
    const std::size_t tab = text.find('\t', static_cast<std::size_t>(from));
    fields[i] = text.substr(static_cast<std::size_t>(from), tab == std::string::npos ? std::string::npos : tab - from);
    if (tab == std::string::npos) break;
    from = static_cast<int>(tab) + 1;
  }
  while (!fields[0].empty() && fields[0].back() == ' ') fields[0].pop_back();
  DrawTextWithFont(dc, r.left + 20, r.top + 3, fields[0].c_str(), 13, 0, ink);
  DrawTextWithFont(dc, r.right - 52, r.top + 3, fields[1].c_str(), 13, 0, ink);
  // The red of a finished party replaces the highlight ink too, so it shows on the selected item
  // as well.
  const bool done = fields[2] == "済";
  DrawTextWithFont(dc, r.right - 24, r.top + 3, fields[2].c_str(), 13, 0, done ? RGB(255, 0, 0) : ink);
}
