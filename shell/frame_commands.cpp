// The frame's commands, from its menus and its accelerators.
#include "model/driver_flags.h"
#include "model/fog.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "net/peer_busy.h"
#include "shell/about_box.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/pending/info_windows.h"
#include "shell/pending/map_windows.h"
#include "realfight/fight_test_dialog.h"
#include "shell/save_game.h"
#include "shell/settings_dialog.h"
#include "shell/window_table.h"
#include "win/mdi.h"

namespace {

// Any non-zero switch becomes 0 and 0 becomes 1, so the stored byte is 0 or 1 after the first
// flip. The redraw makes the map's labels follow at once.
void Flip(int option) {
  u8& on = GetOptionSwitches()[option];
  on = on ? 0 : 1;
  RedrawMap();
}

// A zero lParam, as a menu choice sends, offers the game for saving first, and a 0 from
// SaveGameCommand leaves it open. A non-zero lParam skips the question: OnGameOver passes 65535
// because the game is finished by then.
void CloseGameCommand(HWND frame, LPARAM lParam) {
  if (lParam == 0 && !SaveGameCommand(frame, 2007)) return;
  CloseToolWindow(WIN_VIEW);
  SetGameKind(GAME_KIND_NONE);
  SetGameOpen(0);
  SetThinkingFlag(0);
  SetActingProgress(-1);
  CloseGame();
}

// In a network game the command counts only while the acting nation is a human on this machine and
// no peer is busy; off-line that test is passed over. In both cases the phase must be the action
// or the end phase.
void EndPhaseCommand() {
  const GameStateRecord& g = *GetGameState();
  if (!IsOfflineGame() && (!IsLocalHumanNation(g.nation) || IsAnyPeerBusy())) return;
  if (g.phase != PHASE_ACTION && g.phase != PHASE_END) return;
  EndActionPhase();
  // The nation is read from the state again after EndActionPhase, so the host is told of the
  // nation that call left there.
  GetGameHost().NotifyNationChanged(GetGameState()->nation);
}

}  // namespace

LRESULT OnFrameCommand(HWND frame, int id, LPARAM lParam) {
  switch (id) {
    case 2001:
    case 2002: NewOrOpenGameCommand(frame, id, lParam); return 0;
    case 2003:
    case 2004: {
      // An untitled game turns 2003 into 2004. After a successful save the kind is GAME_KIND_FILE,
      // so the next 2003 stays 2003.
      const int command = id == 2003 && IsUntitledGame() ? 2004 : id;
      if (SaveGameCommand(frame, command) == 1) {
        SetGameKind(GAME_KIND_FILE);
        UpdateViewTitle(command == 2004);
      }
      return 0;
    }
    case 2005: OpenSettingsDialog(frame); return 0;
    // Sent as WM_CLOSE so that leaving by the menu passes the same offer to save as closing the
    // window.
    case 2006: SendMessage(frame, WM_CLOSE, 0, 0); return 0;
    case 2007: CloseGameCommand(frame, lParam); return 0;
    case 2010: SelectNextParty(); return 0;
    case 2011: SelectNextSite(); return 0;
    case 2012: ToggleZoom(); return 0;
    case 2013:
      OpenBriefingDialog(frame, 2);
      RecalcVisibility();
      return 0;
    case 2014: EndPhaseCommand(); return 0;
    case 2020: ToggleToolWindow(WIN_WEAPON); return 0;
    case 2021: ToggleToolWindow(WIN_TERRAIN); return 0;
    case 2022: ToggleToolWindow(WIN_NATION); return 0;
    case 2030: ToggleToolWindow(WIN_TOOL); return 0;
    case 2031: ToggleToolWindow(WIN_HQ); return 0;
    case 2032: ToggleToolWindow(WIN_PARTY_TABLE); return 0;
    case 2033: ToggleToolWindow(WIN_PROGRESS); return 0;
    case 2034: ToggleToolWindow(WIN_PARTY_INFO); return 0;
    case 2035: ToggleToolWindow(WIN_TERRAIN_INFO); return 0;
    case 2036: SendMessage(GetMdiClient(), WM_MDICASCADE, 0, 0); return 0;
    case 2037: SendMessage(GetMdiClient(), WM_MDITILE, MDITILE_VERTICAL, 0); return 0;
    case 2038: SendMessage(GetMdiClient(), WM_MDIICONARRANGE, 0, 0); return 0;
    case 2040:
    case 2041:
    case 2042: OpenHelpContents(frame); return 0;
    case 2043: OpenAboutDialog(frame); return 0;
    case 2901: PostMessage(frame, UM_GAME_OVER, 0, 0); return 0;
    case 40007:
      // The chat has no menu item to grey: off-line its accelerator is ignored here.
      if (!IsOfflineGame()) ToggleToolWindow(WIN_CHAT);
      return 0;
    case 40008: ToggleHexFrame(frame); return 0;
    case 40009: OpenHomePage(frame); return 0;
    case 40012:
    case 40018: ToggleAutoPlay(); return 0;
    case 40013: OpenRealFightTest(frame); return 0;
    case 40015: Flip(OPT_BUILD_LABEL); return 0;
    case 40016: Flip(OPT_WIN_LABEL); return 0;
    case 40017: OpenBriefingDialog(frame, 2); return 0;
    // DefFrameProc must get the ids not handled here, because it acts on the MDI client's own
    // commands, such as choosing a child window.
    default: return DefFrameProc(frame, GetMdiClient(), WM_COMMAND, static_cast<WPARAM>(id), lParam);
  }
}
