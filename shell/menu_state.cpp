/*
 * Sets the menu's grey states, check marks and two changing captions afresh on each call, from the
 * game mode, phase, nation and open tool windows. The items tied to the offline game come first,
 * then those that depend on a ready session, and last a network pass that overrides some of these.
 * The order therefore matters: a later SetItem on the same id wins.
 */
#include "shell/menu_state.h"

#include "model/driver_flags.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/window_table.h"

namespace {

// Enabled or greyed; checked only when enabled and check is non-zero.
void SetItem(HMENU menu, UINT id, bool enabled, bool check = false) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  // Unchecked is written out so that a mark left by an earlier call goes when the item is greyed.
  CheckMenuItem(menu, id, MF_BYCOMMAND | (enabled && check ? MF_CHECKED : MF_UNCHECKED));
}

void SetText(HMENU menu, UINT id, const char* text) {
  const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  // GetMenuState returns this value when the menu has no such item.
  if (state == 0xFFFFFFFFu) return;
  // ModifyMenu replaces the item's flags with its text, so the old grey and check bits are passed
  // back in.
  ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id, text);
}

bool IsOpen(int index) { return GetToolWindow(index) != nullptr; }

bool IsPlayablePhase(u16 phase) {
  return phase == PHASE_SUPPLY || phase == PHASE_REPLENISH || phase == PHASE_ACTION || phase == PHASE_END;
}

}  // namespace

void UpdateMenuState(HMENU menu) {
  if (!menu) return;
  const bool offline = IsOfflineGame() != 0;
  const bool open = IsGameOpen() != 0;
  const bool thinking = GetThinkingFlag() != 0;
  const GameStateRecord* game = GetGameState();
  // Without a game record these defaults stand in, so the tests below need no null check.
  const u16 nation = game ? game->nation : u16{NO_NATION};
  const u16 phase = game ? game->phase : u16{PHASE_NOT_STARTED};

  SetItem(menu, 40007, !offline, IsOpen(WIN_CHAT));
  bool ready = open && IsSessionReady();

  const bool weapons = IsOpen(WIN_WEAPON), terrain = IsOpen(WIN_TERRAIN);
  if (offline && open) {
    // Orders are open only to the user's own nation, in a playable phase, while the thinking flag
    // is clear.
    const bool blocked = thinking || GetUserNation() != nation || !IsPlayablePhase(phase);
    for (UINT id : {2001u, 2002u, 2005u, 2040u, 2043u, 40009u}) SetItem(menu, id, !blocked);
    SetItem(menu, 2003, !blocked && ready);
    SetItem(menu, 2004, !blocked && ready);
    SetItem(menu, 2020, !blocked, weapons);
    SetItem(menu, 2021, !blocked, terrain);
  } else if (offline) {
    SetItem(menu, 2001, true);
    SetItem(menu, 2002, true);
    SetItem(menu, 2020, true, weapons);
    SetItem(menu, 2021, true, terrain);
    // No game is open in this branch, so ready is false and both items are greyed.
    SetItem(menu, 2003, ready);
    SetItem(menu, 2004, ready);
  } else {
    for (UINT id : {2001u, 2002u, 2003u, 2004u}) SetItem(menu, id, false);
  }
  // Lowered only after the branches above, which test thinking through blocked.
  if (thinking) ready = false;

  SetItem(menu, 2010, ready);
  SetItem(menu, 2011, ready);
  SetText(menu, 2012, GetZoomMode() ? "広域表示(&Z)" : "拡大表示(&Z)");
  const bool viewUsable = ready && !IsMapViewMinimised();
  SetItem(menu, 2012, viewUsable);
  SetItem(menu, 40008, viewUsable, GetOptionSwitches()[OPT_HEX_FRAME] != 0);
  SetItem(menu, 2013, ready);
  if (phase == PHASE_END) {
    SetText(menu, 2014, "ﾀｰﾝﾌｪｨｽﾞ終了(&E)\tCtrl+F1");
  } else if (phase != PHASE_ACTION) {
    // In PHASE_ACTION neither branch runs and the item keeps its present caption.
    SetText(menu, 2014, "行動ﾌｪｲｽﾞ終了(&E)\tCtrl+F1");
  }
  SetItem(menu, 2014, ready);
  SetItem(menu, 2030, ready, GetToolWindowWanted());
  SetItem(menu, 2031, ready, IsOpen(WIN_HQ));
  SetItem(menu, 2032, ready, IsOpen(WIN_PARTY_TABLE));
  SetItem(menu, 2022, ready, IsOpen(WIN_NATION));
  SetItem(menu, 2033, ready, IsOpen(WIN_PROGRESS));
  SetItem(menu, 2034, ready, IsOpen(WIN_PARTY_INFO));
  SetItem(menu, 2035, ready, IsOpen(WIN_TERRAIN_INFO));
  for (UINT id : {40017u, 2036u, 2037u, 2038u}) SetItem(menu, id, ready);

  // Must stay last: it enables 2030 and 2031 even when ready is false, and ties 2022 and 2033 to a
  // local human nation.
  if (!offline) {
    SetItem(menu, 2031, true, IsOpen(WIN_HQ));
    SetItem(menu, 2030, true, GetToolWindowWanted());
    const bool here = IsLocalHumanNation(nation) != 0;
    SetItem(menu, 2022, here, IsOpen(WIN_NATION));
    SetItem(menu, 2033, here, IsOpen(WIN_PROGRESS));
  }
}
