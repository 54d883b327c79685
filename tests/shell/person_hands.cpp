/*
 * Plays a person's part by keys and clicks on the headless desktop, checking the game's tables
 * after each map click or button press. Select and AttackMarkedEnemy go through ClickMap and
 * Press, which end in Check; a broken table reaches Fail, and once failure_ is set they return
 * false so that callers stop. Menus and dialogs run their own loops inside a click, so their
 * answers are callbacks queued beforehand. Select leaves its party in wanted_ for the menu
 * callback. AnswerPickMenus sets answering_, which the dialog callback tests too, so it belongs
 * before the first click.
 */
#include "person_hands.h"

#include <utility>
#include <vector>

#include "backend/backend.h"
#include "desktop_input.h"
#include "fixtures/headless_person.h"
#include "graphics/view_geometry.h"
#include "model/cell_view.h"
#include "model/commands.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/map_view.h"
#include "shell/pick_menu.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
#include "sim.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/dialog_support.h"
#include "windows/production_dialog.h"

#include <cstdlib>

namespace {

// Searches depth first and leaves in path one entry per menu level. For a tank in a helicopter in
// a ship it ends as {0, true}, {1, true}, {1, false}. A branch without the party is popped again,
// so a failed search leaves path as it was.
bool FindInMenu(int record, u16 party, std::vector<std::pair<int, bool>>& path) {
  for (int i = 0; i < GetPickMenuItemCount(record); ++i) {
    const int sub = GetPickSubmenu(record, i);
    if (sub < 0) {
      if (GetPickMenuParty(record, i) != party) continue;
      path.push_back({i, false});
      return true;
    }
    // An item that opens a submenu is not compared with the party itself: a carrier is found as a
    // plain item inside its own submenu.
    path.push_back({i, true});
    if (FindInMenu(sub, party, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

const ActionState& PersonHands::A() { return *GetActionState(); }
u16 PersonHands::Button(u16 id) { return GetCommandButtonState(id); }
// The index is tested first, so a number beyond the table gives false without reading a record.
bool PersonHands::IsLive(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }

void PersonHands::Key(int vk) {
  platform::DeliverKey(vk, true);
  platform::DeliverKey(vk, false);
}

void PersonHands::Fail(const std::string& what) {
  if (failure_.empty()) failure_ = what;
}

void PersonHands::Check(const char* doing) {
  ++steps_;
  std::string broken = CheckPartyPlaces();
  // CheckInvariants waits for the idle state; during a selection or a walk the party places alone
  // are checked.
  if (broken.empty() && A().moveState == MOVE_STATE_IDLE) broken = CheckInvariants();
  if (!broken.empty()) Fail(std::string(doing) + ": " + broken);
}

bool PersonHands::Clickable(int x, int y) {
  if (!IsCellInView(x, y)) return false;
  // A cell in view can still lie under another window. WindowFromPoint takes screen coordinates,
  // hence the conversion.
  POINT p = MapCellPoint(x, y);
  ClientToScreen(GetMapChild(), &p);
  return WindowFromPoint(p) == GetMapChild();
}

void PersonHands::Show(int x, int y) {
  const MapViewGeometry& g = *GetViewGeometry();
  // The bound ends the loop even if a key press fails to scroll the view.
  for (int guard = 0; guard < 64; ++guard) {
    const int cx = x - g.scrollColumn, cy = y - g.scrollRow;
    const int columns = static_cast<int>(g.visibleColumns), rows = static_cast<int>(g.visibleRows);
    int key = 0;
    // Keeps two cells of margin on each side, columns before rows. With 20 visible columns, cx has
    // to be 2 to 17: 1 presses Left, 18 presses Right. At the map's edge the scroll limits waive
    // the margin.
    if (cx < 2 && g.scrollColumn > 0) key = VK_LEFT;
    else if (cx > columns - 3 && g.scrollColumn < g.maxScrollColumn) key = VK_RIGHT;
    else if (cy < 2 && g.scrollRow > 0) key = VK_UP;
    else if (cy > rows - 3 && g.scrollRow < g.maxScrollRow) key = VK_DOWN;
    if (!key) break;
    platform::PressKeyAt(GetViewFrame(), key);
    PumpMessages();
  }
  // A cell under the command window: the map moves away from it.
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT, VK_UP}) {
    // Tested before each press, so a cell that is already free costs no key. The result of the
    // last press is left to ClickMap, which tests again.
    if (Clickable(x, y)) return;
    platform::PressKeyAt(GetViewFrame(), key);
    PumpMessages();
  }
}

bool PersonHands::ClickMap(int x, int y, const char* doing) {
  Show(x, y);
  if (!Clickable(x, y)) return false;
  ClickMapCell(x, y);
  Check(doing);
  return !Failed();
}

bool PersonHands::Press(u16 id, const char* doing) {
  HWND command = GetToolWindow(WIN_COMMAND);
  if (!command || !IsWindowVisible(command)) return false;
  platform::AdvanceClock(1000);
  ClickChildControl(command, id);
  Check(doing);
  return !Failed();
}

bool PersonHands::Select(u16 party) {
  const PartyRecord& p = GetPartyTable()[party];
  // Set before the click, because the pick menu opens within it and its answer reads wanted_.
  wanted_ = party;
  if (!ClickMap(p.x, p.y, "selecting")) return false;
  // A click can succeed and still select another party or none, so the action state decides.
  return A().moveState == MOVE_STATE_SELECTED && A().selectedParty == party;
}

void PersonHands::EndPhase() {
  HWND tool = GetToolWindow(WIN_TOOL);
  if (!tool) {
    Fail("ending the phase: no tool window");
    return;
  }
  platform::AdvanceClock(1000);
  ClickChildControl(tool, TOOL_END_PHASE);
  Check("ending the phase");
}

POINT PersonHands::BestReachableCell(const std::function<int(int, int)>& score,
                                     const std::function<bool(int, int)>& takes) {
  POINT best{A().startX, A().startY};
  // The start cell sets the score to beat and takes is not asked about it. Only a strictly lower
  // score replaces the best, so ties keep the earlier cell in row order: from a start of 5, cells
  // scoring 5, 3 and 3 give the first 3.
  int least = score(best.x, best.y);
  for (int i = 0; i < MAP_CELLS; ++i) {
    const int x = i % MAP_SIZE, y = i / MAP_SIZE;
    if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_REACHABLE) || !takes(x, y)) continue;
    const int d = score(x, y);
    if (d < least) {
      least = d;
      best = POINT{x, y};
    }
  }
  return best;
}

bool PersonHands::AttackMarkedEnemy(const char* doing) {
  if (Button(CMDBTN_ATTACK) == 0 || !Press(CMDBTN_ATTACK, doing)) return false;
  for (int i = 0; i < MAP_CELLS && !Failed(); ++i) {
    const int x = i % MAP_SIZE, y = i / MAP_SIZE;
    const u16 target = GetMapCell(x, y)->party;
    if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) || !IsLive(target)) continue;
    const u16 nation = GetPartyNation(target);
    // The range test keeps a number that is no nation away from IsAllied; such a party counts as
    // an enemy.
    if (nation >= 1 && nation <= NATION_COUNT && IsAllied(person_, nation)) continue;
    if (!ClickMap(x, y, "attacking")) return false;
    // Leaving the attack mode is the sign that the attack went through. While the mode stands, the
    // next marked cell is tried.
    if (A().actionMode != ACTION_MODE_ATTACK) return true;
  }
  Press(CMDBTN_CANCEL, "giving up the attack");
  return false;
}

long PersonHands::FundsShown(HWND dialog) {
  char text[32] = {};
  GetDlgItemText(dialog, ID_PRODUCTION_FUNDS, text, sizeof text);
  return std::atol(text);
}

bool PersonHands::OrderRow(HWND dialog, int row) {
  const long funds = FundsShown(dialog);
  HWND list = GetDlgItem(dialog, ID_PRODUCTION_WEAPONS);
  // LB_GETITEMRECT answers for the current scroll position, so the row is brought into view first.
  // Near the list's end it may not reach the top, which is why its rectangle is asked for and not
  // assumed.
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
  RECT r{};
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  platform::Click(list, r.left + 30, (r.top + r.bottom) / 2);
  HWND add = GetDlgItem(dialog, ID_PRODUCTION_ADD);
  if (!IsWindowEnabled(add)) return false;
  PressButton(add);
  return FundsShown(dialog) != funds;
}

void PersonHands::PressButton(HWND button) {
  RECT r;
  GetClientRect(button, &r);
  platform::Click(button, r.right / 2, r.bottom / 2);
}

void PersonHands::AnswerDialog(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDOK);
  // The children are walked only while there is no enabled OK, and the walk stops at the first
  // button that is both enabled and visible.
  for (HWND c = GetWindow(dialog, GW_CHILD); c && !(button && IsWindowEnabled(button));
       c = GetWindow(c, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassName(c, name, sizeof name);
    if (std::string(name) == WC_BUTTON && IsWindowEnabled(c) && IsWindowVisible(c)) button = c;
  }
  if (!button) return;
  PressButton(button);
  ++dialogs_;
}

void PersonHands::AnswerDialogs() {
  dialogAnswer_ = [this](HWND dialog) {
    // After StopAnswering the answer still queued is used up here without queuing another, which
    // ends the chain.
    if (!answering_) return;
    // Queued again before the button is pressed, since the press may open a further dialog. The
    // pending messages then run, so the buttons are judged in their settled state.
    platform::AnswerNextDialog(dialogAnswer_);
    platform::RunUntilIdle();
    AnswerDialog(dialog);
  };
  platform::AnswerNextDialog(dialogAnswer_);
}

void PersonHands::AnswerPickMenus() {
  answering_ = true;
  menuAnswer_ = [this](HWND popup) {
    if (!answering_) return;
    if (menuInstead_) {
      const std::function<void(HWND)> answer = std::move(menuInstead_);
      // Cleared explicitly, as a moved-from function has no defined content, and before the call,
      // so that answer may set a successor.
      menuInstead_ = nullptr;
      platform::AnswerNextMenu(menuAnswer_);
      answer(popup);
      return;
    }
    std::vector<std::pair<int, bool>> path;  // item index, and whether it opens a submenu
    if (FindInMenu(0, wanted_, path)) {
      for (std::size_t level = 0; level < path.size(); ++level) {
        // The top menu opens with nothing highlighted, so item i takes i + 1 Downs; a submenu
        // opened by Right already highlights its first item and takes i. The tank's path above
        // becomes Down, Right, Down, Right, Down, Return.
        for (int i = 0; i < path[level].first + (level == 0 ? 1 : 0); ++i) Key(VK_DOWN);
        if (path[level].second) Key(VK_RIGHT);
      }
      Key(VK_RETURN);
    } else {
      Key(VK_ESCAPE);
    }
    ++menus_;
    platform::AnswerNextMenu(menuAnswer_);
  };
  platform::AnswerNextMenu(menuAnswer_);
}
