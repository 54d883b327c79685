/*
 * Runs network game setup in one modeless dialog whose stage moves from lobby through map choice,
 * transfer and country choice to all chosen. Buttons, two timers and the notices from the session
 * advance the stage, and the enabling functions derive from it what this machine may press. The
 * host waits on the transfer timer after sending a map, while a guest's start timer leads into the
 * same PressOk step. The shared g_setup is reset when the dialog is created, and the notices do
 * nothing while its dialog handle is null.
 */
#include "shell/net_setup_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/files.h"
#include "model/game_start.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "net/net_notify.h"
#include "net/net_session_manager.h"
#include "net/net_setup.h"
#include "shell/game_start.h"
#include "shell/scenario_picker.h"
#include "shell/ui_messages.h"
#include "shell/win_main.h"
#include "win/controls.h"
#include "win/dialog.h"

namespace {

constexpr int kTemplate = 149;
// These must match the order in which FillCountryRow adds the two strings to the combo.
constexpr int kKindComputer = 0, kKindOut = 1;  // the combo's rows
// Counted by a timer of 1000 ms, so about five minutes; the test is "greater than", so the wait
// ends on tick 301.
constexpr int kTransferTicks = 300;

constexpr char kWelcome[] = "ようこそ！接続確認できました。";
constexpr char kHostChoosing[] = "ホストがマップを選択中です。";
constexpr char kTooMany[] = "参加人数が多すぎます。マップを選びなおしてください。";
constexpr char kYourChoice[] = "%sさん参加国を選択してください";
constexpr char kAllSet[] = "全員の設定が終了しました";
constexpr char kOtherChoosing[] = "%sさんが参加国を設定中です";
constexpr char kFreeSlot[] = "｜－Ｎｏ．%d：空き";
constexpr char kHostSlot[] = "ホ－Ｎｏ．%d：%s(%s)";
constexpr char kGuestSlot[] = "｜－Ｎｏ．%d：%s(%s)";
constexpr char kBattle[] = "戦場へ";

// The order counts: several tests compare stages with < or >= kChoosing.
enum Stage { kLobby, kMapSelect, kMapSent, kChoosing, kAllChosen };

struct SetupState {
  HWND dialog = nullptr;
  Stage stage = kLobby;
  u32 ticks = 0;
  int startTicks = 0;
  u16 kind = NETDATA_MAP;
  // Holds NO_INDEX once everyone has chosen.
  u32 current = NET_NO_SLOT;  // the slot choosing
};

SetupState g_setup;

NetSessionManager* Session() { return GetSession(); }
bool IsHost() { return Session() && Session()->IsSessionHost(); }

// CountryRowFromControl is the inverse, so both must keep the same layout of SETUP_ROW_CONTROLS
// ids per row.
int RowId(int row, int control) { return IDC_SETUP_FIRST_ROW + row * SETUP_ROW_CONTROLS + control; }

// The slot whose player took a nation, or -1.
int TakenBy(int nation) {
  if (!Session()) return -1;
  const NetGameSetting& s = *Session()->GetGameSettingBlock();
  // The slot's state is tested too, so a nation left in the record of an empty slot does not count
  // as taken.
  for (int i = 0; i < NET_SLOT_COUNT; ++i)
    if (s.player[i].nation == static_cast<u32>(nation) && Session()->GetSlot(i).state) return i;
  return -1;
}

bool InPlay(int nation) { return IsNationInPlay(static_cast<unsigned>(nation)) != 0; }

void SetStatus(const char* text) {
  if (g_setup.dialog) SetDlgItemText(g_setup.dialog, IDC_SETUP_STATUS, text);
}

// The status of the country choice: whose turn it is.
void ShowChooser() {
  char text[128];
  const u32 own = Session() ? Session()->GetOwnSlot() : NET_NO_SLOT;
  // Tested first, so that NO_INDEX is never used to look up a slot name.
  if (g_setup.current == NO_INDEX)
    std::snprintf(text, sizeof text, "%s", kAllSet);
  else if (g_setup.current == own)
    std::snprintf(text, sizeof text, kYourChoice, GetSlotNameEntry(own));
  else
    std::snprintf(text, sizeof text, kOtherChoosing, GetSlotNameEntry(g_setup.current));
  SetStatus(text);
}

void RefreshRows() {
  for (int row = 0; row < SETUP_ROW_COUNT; ++row) {
    FillCountryRow(g_setup.dialog, row);
    EnableCountryRow(g_setup.dialog, row, true);
  }
}

void EnableOk() {
  HWND ok = GetDlgItem(g_setup.dialog, IDC_SETUP_OK);
  bool enabled = false;
  if (IsHost()) {
    // The lobby can be left only with more than one player.
    if (g_setup.stage == kLobby) enabled = Session()->CountPlayers() > 1;
    if (g_setup.stage == kAllChosen) enabled = true;
  }
  EnableWindow(ok, enabled);
  EnableWindow(GetDlgItem(g_setup.dialog, IDC_SETUP_SEND), IsHost() && g_setup.stage == kMapSelect);
  // Turn limit and fog open to the host once the country choice begins, which is also when PressOk
  // fills them from the loaded game.
  const bool options = IsHost() && g_setup.stage >= kChoosing;
  EnableWindow(GetDlgItem(g_setup.dialog, IDC_SETUP_TURNS), options);
  EnableWindow(GetDlgItem(g_setup.dialog, IDC_SETUP_FOG), options);
}

// The game part as the dialog holds it: options, and per nation its controller (a player's slot,
// else the row's kind), alliances, index, word 22 and country as the tables hold them.
NetGamePart ReadGamePart(HWND dialog) {
  // Starts from the session's own block, so fields not written below keep their values.
  NetGamePart game = Session() ? Session()->GetGameSettingBlock()->game : NetGamePart{};
  BOOL ok = FALSE;
  const UINT turns = GetDlgItemInt(dialog, IDC_SETUP_TURNS, &ok, FALSE);
  // An empty, unreadable or zero entry falls back to the game's limit; otherwise the low 8 bits
  // are kept, so 300 would give 44.
  game.turnLimit = ok && turns ? turns & 0xFF : GetGameState()->turnLimit;
  game.fog = IsDlgButtonChecked(dialog, IDC_SETUP_FOG) == BST_CHECKED ? 1 : 0;
  for (int nation = 1; nation <= NATION_COUNT; ++nation) {
    const NationRecord& n = *GetNationRecord(nation);
    u32 controller = n.controller;
    const int row = nation - 1;
    // A player's claim comes before the combo: a nation taken by slot 2 gets NATION_CTRL_NETWORK +
    // 2 whatever the row shows.
    if (const int slot = TakenBy(nation); slot >= 0) {
      controller = NATION_CTRL_NETWORK + slot;
    } else if (row < SETUP_ROW_COUNT && InPlay(nation)) {
      const LRESULT kind = SendDlgItemMessage(dialog, RowId(row, SETUP_ROW_KIND), CB_GETCURSEL, 0, 0);
      controller = kind == kKindOut ? NATION_CTRL_NOT_AT_WAR : NATION_CTRL_COMPUTER;
    } else if (!InPlay(nation)) {
      controller = NATION_CTRL_NOT_AT_WAR;
    } else {
      // Reached by nations in play that have no row in the dialog, and so no combo to ask.
      controller = NATION_CTRL_COMPUTER;
    }
    u32 alliance = n.alliance;
    // Bit k stands for nation k + 1, so ticks at nations 1 and 3 give 1 + 4 = 5. A nation without
    // a row keeps the alliance of the table.
    if (row < SETUP_ROW_COUNT) {
      alliance = 0;
      for (int k = 0; k < NATION_COUNT; ++k)
        if (IsDlgButtonChecked(dialog, RowId(row, SETUP_ROW_ALLY + k)) == BST_CHECKED) alliance |= 1u << k;
    }
    *NetGameNationField(game, NET_FIELD_CONTROLLER, nation) = controller;
    *NetGameNationField(game, NET_FIELD_ALLIANCE, nation) = alliance;
    *NetGameNationField(game, NET_FIELD_INDEX, nation) = n.index;
    *NetGameNationField(game, NET_FIELD_WORD22, nation) = n.playMark;
    *NetGameNationField(game, NET_FIELD_COUNTRY, nation) = n.country;
    std::memcpy(NetGameNationName(game, nation), n.name, sizeof n.name);
  }
  return game;
}

NetPlayerSetting PlayerRecord(int nation) {
  const NationRecord& n = *GetNationRecord(nation);
  NetPlayerSetting p{};
  // Needs a session; TakeNation checks for one before it calls.
  p.slot = Session()->GetOwnSlot();
  p.nation = static_cast<u32>(nation);
  p.funds = n.funds;
  p.index = n.index;
  p.alliance = n.alliance;
  p.country = n.country;
  std::memcpy(p.name, n.name, sizeof p.name);
  return p;
}

// The host chose a map: checked against the players, then sent; the transfer timer waits for
// the receipts.
void SendMap(HWND dialog) {
  // A cancelled picker or a file that does not load leaves the stage at kMapSelect, so the host
  // can press send again.
  if (!OpenScenarioPicker(dialog)) return;
  const std::string path = GetCurrentFile();
  if (!LoadMapFile(path.c_str(), nullptr)) return;
  SetupNewGame();
  // Each player needs a nation: three players and a map with two in play bring the message, and
  // the host may choose again.
  if (CountNationsInPlay() < Session()->CountPlayers()) {
    MessageBox(dialog, kTooMany, GetTitleString(), MB_OK);
    return;
  }
  SetDlgItemText(dialog, IDC_SETUP_MAP, GetGameState()->scenarioName);
  EnableWindow(GetDlgItem(dialog, IDC_SETUP_SEND), FALSE);
  g_setup.kind = NETDATA_MAP;
  if (!SendChosenImage(g_setup.kind, path.c_str())) {
    DestroyWindow(dialog);
    return;
  }
  // This stage makes the PressOk call from the transfer timer go on to the country choice.
  g_setup.stage = kMapSent;
  g_setup.ticks = 0;
  SetTimer(dialog, SETUP_TRANSFER_TIMER, 1000, nullptr);
}

// OK: the host's next step, or a guest entering the country choice (its timer presses it).
void PressOk(HWND dialog) {
  switch (g_setup.stage) {
    case kLobby:
      // When the notice cannot be sent the stage stays kLobby, and the host can press OK again.
      if (!IsHost() || FAILED(Session()->SendNextMapSelect())) return;
      g_setup.stage = kMapSelect;
      break;
    // EnableOk keeps the button off in this stage, so it is the timers that lead here.
    case kMapSent:
      g_setup.stage = kChoosing;
      g_setup.current = 0;  // the host chooses first
      // Fills the controls that ReadGamePart later reads back.
      SetDlgItemInt(dialog, IDC_SETUP_TURNS, GetGameState()->turnLimit, FALSE);
      CheckDlgButton(dialog, IDC_SETUP_FOG, GetGameState()->fog ? BST_CHECKED : BST_UNCHECKED);
      ShowChooser();
      RefreshRows();
      break;
    case kAllChosen:
      if (IsHost()) StartNetworkGameFromSetup(ReadGamePart(dialog));
      return;
    default:
      return;
  }
  EnableOk();
}

// "参戦" on a row: this machine's player takes the row's nation.
void TakeNation(HWND dialog, int row) {
  // Only the slot whose turn it is may take a nation, and only during the choice itself.
  if (g_setup.stage != kChoosing || !Session() || g_setup.current != Session()->GetOwnSlot()) return;
  const int nation = row + 1;
  if (!InPlay(nation) || TakenBy(nation) >= 0) return;
  const NetPlayerSetting p = PlayerRecord(nation);
  // The host's choice carries the game part along; a guest sends its own record alone.
  if (IsHost())
    SubmitHostChoice(p, ReadGamePart(dialog));
  else
    SubmitGuestChoice(p);
  // No longer this machine's slot, so a second click is refused until SetupOnCountrySetting names
  // the next chooser.
  g_setup.current = NET_NO_SLOT - 1;  // waits for the host's next notice
  RefreshRows();
}

void OnTimer(HWND dialog, UINT_PTR id) {
  if (id == SETUP_TRANSFER_TIMER) {
    ++g_setup.ticks;
    // Tested before the tick limit, so receipts that are complete on the last tick still count.
    if (GetNetWaitState() == 1) {
      KillTimer(dialog, id);
      if (BeginCountryChoice(g_setup.kind)) PressOk(dialog);
    } else if (g_setup.ticks > kTransferTicks) {
      KillTimer(dialog, id);
      // Goes through the cancel command, so a timeout leaves the session just as the button does.
      SendMessage(dialog, WM_COMMAND, IDC_SETUP_CANCEL, 0);
    }
  } else if (id == SETUP_START_TIMER && ++g_setup.startTicks >= 2) {
    // The second tick of a 100 ms timer, so about 200 ms after SetupStartTimer.
    KillTimer(dialog, id);
    // Set by hand because a guest never ran SendMap, and PressOk enters the country choice only
    // from this stage.
    g_setup.stage = kMapSent;
    PressOk(dialog);
  }
}

INT_PTR SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_setup = SetupState{};
      // Stored here and not after CreateDialog returns, because the calls below already use it.
      g_setup.dialog = dialog;
      SetupShowPlayerRows();
      RefreshRows();
      EnableOk();
      return TRUE;
    case WM_TIMER:
      OnTimer(dialog, wParam);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      int control = 0;
      const int row = CountryRowFromControl(id, &control);
      // The row controls are sorted out by arithmetic first; the switch below handles only the
      // fixed buttons.
      if (row >= 0 && control == SETUP_ROW_TAKE && HIWORD(wParam) == BN_CLICKED) {
        TakeNation(dialog, row);
        return TRUE;
      }
      switch (id) {
        case IDC_SETUP_OK: PressOk(dialog); return TRUE;
        case IDC_SETUP_SEND: SendMap(dialog); return TRUE;
        case IDC_SETUP_CANCEL:
          if (Session()) Session()->LeaveNetworkGame();
          DestroyWindow(dialog);
          return TRUE;
        default: return FALSE;
      }
    }
    case WM_DESTROY:
      KillTimer(dialog, SETUP_TRANSFER_TIMER);
      KillTimer(dialog, SETUP_START_TIMER);
      // Lets OpenNetSetupDialog create a new dialog afterwards and turns late notices into no-ops.
      if (g_setup.dialog == dialog) g_setup.dialog = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND OpenNetSetupDialog(HWND frame) {
  // One dialog at a time: a second call returns the one already open.
  if (g_setup.dialog) return g_setup.dialog;
  HWND dialog = CreateDialog(GetInstance(), MAKEINTRESOURCE(kTemplate), frame, SetupDialogProc);
  if (dialog) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

HWND GetNetSetupDialog() { return g_setup.dialog; }

int CountryRowFromControl(int id, int* control) {
  const int offset = id - IDC_SETUP_FIRST_ROW;
  // Both ends are checked, so ids outside the block give -1. Inside it, an offset of
  // SETUP_ROW_CONTROLS + 2 is row 1, control 2.
  if (offset < 0 || offset >= SETUP_ROW_COUNT * SETUP_ROW_CONTROLS) return -1;
  if (control) *control = offset % SETUP_ROW_CONTROLS;
  return offset / SETUP_ROW_CONTROLS;
}

void FillCountryRow(HWND dialog, int row) {
  if (!dialog || row < 0 || row >= SETUP_ROW_COUNT) return;
  const int nation = row + 1;
  const NationRecord* n = GetNationTable() ? GetNationRecord(nation) : nullptr;
  char name[64] = {};
  if (n && n->name[0]) {
    // One byte longer than the field and zeroed, so a name that fills the field still ends in a
    // zero.
    char own[sizeof n->name + 1] = {};
    std::memcpy(own, n->name, sizeof n->name);
    const int slot = TakenBy(nation);
    if (slot >= 0)
      std::snprintf(name, sizeof name, "%s：%s", own, GetSlotNameEntry(slot));
    else
      std::snprintf(name, sizeof name, "%s", own);
  }
  SetDlgItemText(dialog, RowId(row, 0), name);
  HWND kind = GetDlgItem(dialog, RowId(row, SETUP_ROW_KIND));
  // Filled and preset only while empty, so later refreshes keep the host's selection.
  if (SendMessage(kind, CB_GETCOUNT, 0, 0) == 0) {
    for (UINT id : {22906u, 22907u}) SendMessage(kind, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStringShared(id)));
    const bool out = n && n->controller == NATION_CTRL_NOT_AT_WAR;
    SendMessage(kind, CB_SETCURSEL, out ? kKindOut : kKindComputer, 0);
  }
  // Unlike the combo, the alliance boxes are set from the nation table on every call.
  for (int k = 0; k < NATION_COUNT; ++k)
    CheckDlgButton(dialog, RowId(row, SETUP_ROW_ALLY + k), n && (n->alliance & (1u << k)) ? BST_CHECKED : BST_UNCHECKED);
}

void EnableCountryRow(HWND dialog, int row, bool enable) {
  if (!dialog || row < 0 || row >= SETUP_ROW_COUNT) return;
  const int nation = row + 1;
  const bool choosing = g_setup.stage >= kChoosing;
  const bool inPlay = choosing && InPlay(nation);
  const bool free = inPlay && TakenBy(nation) < 0;
  const bool own = Session() && g_setup.current == Session()->GetOwnSlot();
  // The host alone edits a row, and only for a nation in play that no player took, after all have
  // chosen.
  const bool edit = enable && IsHost() && free && g_setup.stage == kAllChosen;
  EnableWindow(GetDlgItem(dialog, RowId(row, 0)), enable && inPlay);
  EnableWindow(GetDlgItem(dialog, RowId(row, SETUP_ROW_KIND)), edit);
  EnableWindow(GetDlgItem(dialog, RowId(row, SETUP_ROW_TAKE)), enable && free && own && g_setup.stage == kChoosing);
  for (int k = 0; k < NATION_COUNT; ++k) {
    // A nation's box for itself stays greyed, as do those of nations not in play.
    const bool other = k + 1 != nation && InPlay(k + 1);
    EnableWindow(GetDlgItem(dialog, RowId(row, SETUP_ROW_ALLY + k)), edit && other);
  }
}

void FormatSlotRow(char* text, int size, int slot, u32 state, const char* name, const char* version) {
  // Slots count from 0 but show from 1; slot 0 takes the host's format.
  if (!state)
    std::snprintf(text, size, kFreeSlot, slot + 1);
  else
    std::snprintf(text, size, slot == 0 ? kHostSlot : kGuestSlot, slot + 1, name, version);
}

void SetupOnWelcome() { SetStatus(kWelcome); }

void SetupShowPlayerRows() {
  if (!g_setup.dialog || !Session()) return;
  HWND list = GetDlgItem(g_setup.dialog, IDC_SETUP_PLAYERS);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int slot = 0; slot < SETUP_ROW_COUNT; ++slot) {
    const NetSlot s = Session()->GetSlot(slot);
    // The zeroed extra byte ends each text even when the copied field is full.
    char name[NET_NAME_SIZE + 1] = {}, version[NET_VERSION_SIZE + 1] = {};
    std::memcpy(name, s.name, NET_NAME_LENGTH);
    std::memcpy(version, s.version, NET_VERSION_SIZE);
    char row[96];
    FormatSlotRow(row, sizeof row, slot, s.state, name, version);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  }
  EnableOk();
}

void SetupOnHostSelectingMap() {
  if (!g_setup.dialog) return;
  g_setup.stage = kMapSelect;
  SetStatus(kHostChoosing);
}

void SetupStartTimer() {
  if (!g_setup.dialog) return;
  // A repeated call starts the count of ticks over.
  g_setup.startTicks = 0;
  SetTimer(g_setup.dialog, SETUP_START_TIMER, 100, nullptr);
}

void SetupOnCountrySetting(u16 current) {
  if (!g_setup.dialog) return;
  g_setup.current = current == 0xFFFF ? NO_INDEX : current;
  // The notice may come before the start timer has fired, so it moves the stage up itself but
  // never back.
  if (g_setup.stage < kChoosing) g_setup.stage = kChoosing;
  if (g_setup.current == NO_INDEX) {
    g_setup.stage = kAllChosen;
    if (IsHost()) SetDlgItemText(g_setup.dialog, IDC_SETUP_OK, kBattle);
  }
  // The three calls read the stage and the current slot, so both are settled before them.
  ShowChooser();
  RefreshRows();
  EnableOk();
}

void CloseNetSetupDialog() {
  // WM_DESTROY stops the timers and clears the handle, so a second call does nothing.
  if (g_setup.dialog) DestroyWindow(g_setup.dialog);
}
