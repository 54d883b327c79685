// The pick menu of a hex that holds several parties a person may act with: the party on the cell,
// the site's own weapon party, the parties stowed in the site, and the cargo of carriers as
// submenus, nested as deep as carriers carry carriers. Owner-drawn items show the category icon,
// the name, the machine count and whether the party has acted.
#pragma once

#include "model/records.h"
#include "win/controls.h"
#include "win/user.h"

inline constexpr int PICK_MENU_COUNT = 64;
inline constexpr int PICK_MENU_ITEMS = 24;       // items one menu holds at most
inline constexpr int PICK_ITEM_COUNT = 512;      // items of one pick at most
inline constexpr UINT PICK_FIRST_ID = 2100;
inline constexpr int PICK_ITEM_HEIGHT = 20;
inline constexpr int PICK_ITEM_WIDTH = 300;
inline constexpr int PICK_TEXT_SIZE = 43;        // 42 bytes and the zero
inline constexpr u16 PICK_SITE_ICON_CATEGORY = 53;

// The data of one item: the party, then its text "name\tcount\tstatus\t".
struct PickItem {
  u32 party;
  char text[PICK_TEXT_SIZE];
  int stored;  // a party stowed in the site: the site's icon and departure flag
};

// Builds the menus of the selected cell for the current nation from the party on the cell and the
// site's weapon party (65535 for none). 1 when a menu is to be shown; 0 when none is: the only
// candidate has become the selected party (GetSelectedParty), or there is none, or a party of a
// nation not allied with the current one ended the pick (the selection is then cleared).
int BuildPartyPickMenu(u16 cellParty, u16 siteWeaponParty);
// Shows the top menu at a screen point; the chosen item goes as WM_COMMAND to the window. The
// command, 0 when the menu was dismissed (the menus are then destroyed).
UINT TrackPartyPickMenu(HWND window, int x, int y);
// The party of an item's command (65535 for an id that is not one); the menus are destroyed.
u16 PartyFromPickCommand(HWND window, UINT id);
void DestroyPickMenus();

// The items of the last pick (for the map child's drawing and for tests).
int GetPickItemCount();
const PickItem* GetPickItem(int index);
// The top menu of the pick on show and its submenus by record (null when none).
HMENU GetPickMenu(int record);
int GetPickMenuItemCount(int record);
// The party of an item of a record (65535 none), and the record of its submenu (-1 for an item).
u16 GetPickMenuParty(int record, int item);
int GetPickSubmenu(int record, int item);

// Used slots of a 16-slot list of parties, and those of one nation.
int CountCargo(const u16* slots);
int CountCargoOfNation(const u16* slots, u16 nation);

// The map child's owner drawing of an item.
void MeasurePickItem(MEASUREITEMSTRUCT* measure);
void DrawPickItem(const DRAWITEMSTRUCT* draw);
