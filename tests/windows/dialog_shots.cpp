// dialog_shots <program folder> <forecast.bmp> <result.bmp> <production.bmp> [<folder>]: the game dialogs on the backend that
// TVWIN_BACKEND names, over a small world made in code with the program folder's unit types, each
// saved as a screenshot of the dialog once it has painted (the result when every loss is marked).
// For each it prints "dialog <shot> <l> <t> <r> <b>" (the dialog's rectangle on the desktop) and
// "saved <shot>". Given a folder, the other dialogs are saved there too, each named after itself.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "graphics/sheets.h"
#include "model/action_state.h"
#include "model/attack.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/main_frame.h"
#include "shell/shell_host.h"
#include "support/program_folder.h"
#include "win/automation.h"
#include "win/backend.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/registry.h"
#include "model/selection.h"
#include "windows/battle_dialogs.h"
#include "windows/arms_dialogs.h"
#include "windows/notices.h"
#include "windows/party_dialogs.h"
#include "windows/production_dialog.h"
#include "windows/replenish_dialog.h"
#include "windows/site_event_dialog.h"

namespace {

constexpr u16 kHelicopters = 20;  // 攻撃ヘリコプター
constexpr u16 kTanks = 60;        // 主力戦車
constexpr u16 kAttacker = 0;      // nation 1 (blue)
constexpr u16 kDefender = 200;    // nation 2 (red)

// Turns false when a shot is not saved and stays so, while the remaining shots are still tried. It
// decides the exit code.
bool g_ok = true;

// Clears the whole field first, so nothing of a longer earlier name is left behind the text, and
// copies no more bytes than the field holds.
void Name(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::memcpy(field, text, std::min(size, std::strlen(text)));
}

// Sets these fields and leaves the others as they are, so ammunition and cargo are set separately
// where a dialog needs them.
void MakeParty(u16 index, u16 weapon, const char* name, u16 strength, u16 x, u16 y) {
  PartyRecord& p = GetPartyTable()[index];
  Name(p.name, sizeof p.name, name);
  p.weapon = weapon;
  p.strength = strength;
  p.x = x;
  p.y = y;
  p.readiness = MAX_READINESS;
}

void MakeWorld() {
  // Empties the table first; a slot without a weapon holds no party, and the few used here are
  // filled in afterwards.
  for (int i = 0; i < PARTY_COUNT; ++i) GetPartyTable()[i].weapon = NO_INDEX;
  for (unsigned n = 1; n <= NATION_COUNT; ++n) GetNationTable()[n - 1].controller = NATION_CTRL_NONE;
  NationRecord& blue = GetNationTable()[0];
  Name(blue.name, sizeof blue.name, "ブルー共和国");
  blue.controller = NATION_CTRL_HUMAN;
  blue.funds = 48000;
  NationRecord& red = GetNationTable()[1];
  Name(red.name, sizeof red.name, "レッド連邦");
  red.controller = NATION_CTRL_COMPUTER;
  GetGameState()->nation = 1;
  GetGameState()->turn = 3;
  MakeParty(kAttacker, kHelicopters, "第１攻撃ヘリ中隊", 10, 10, 10);
  MakeParty(kDefender, kTanks, "第７機甲大隊", 8, 11, 10);
  // A capital of the blue nation with two parties waiting in it.
  for (int i = 0; i < SITE_COUNT; ++i) GetSiteTable()[i].type = NO_INDEX;
  SiteRecord& capital = GetSiteTable()[0];
  const SiteTypeRecord* row = GetSiteTypeRow(SITETYPE_CAPITAL);
  capital.type = SITETYPE_CAPITAL;
  capital.owner = 1;
  capital.x = capital.y = 12;
  capital.capacity = 6;
  // Takes the kinds and the durability from the type's own row, so the capital agrees with the
  // loaded site types.
  capital.kinds = row->kinds;
  capital.durability = row->durability;
  // Empty places need NO_INDEX, because 0 is a real party here, the attacker.
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) capital.stock[i] = NO_INDEX;
  // The two parties stand on the capital's own cell, and the stock below lists them by their
  // index.
  MakeParty(1, kTanks, "第２機甲中隊", 10, 12, 12);
  MakeParty(2, 67, "第３歩兵中隊", 10, 12, 12);
  capital.stock[0] = 1;
  capital.stock[1] = 2;
  // Resets the whole map before the capital's cell is written; the other way round would wipe the
  // capital again.
  for (int i = 0; i < MAP_CELLS; ++i) GetMapCells()[i] = MapCell{TERRAIN_PLAIN, NO_NATION, NO_INDEX, NO_INDEX, 0, {}};
  GetMapCell(12, 12)->site = 0;
  GetMapCell(12, 12)->owner = 1;
  GetMapCell(12, 12)->terrain = SITETYPE_CAPITAL;
}

// Opens a dialog through show and saves it once answer has run inside it, then ends it.
void Shoot(const char* shot, const std::function<void()>& show, const std::function<void(HWND)>& answer) {
  // Stays false when show opens no dialog, so a dialog that failed to come counts as a failed
  // shot.
  bool saved = false;
  platform::AnswerNextDialog([&](HWND dialog) {
    // Paints the dialog and empties the queue before the answer runs, so the answer and the
    // picture start from a finished dialog.
    UpdateWindow(dialog);
    platform::RunUntilIdle();
    if (answer) answer(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    std::printf("dialog %s %ld %ld %ld %ld\n", shot, static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom));
    // The picture has to be taken before EndDialog, which hides the window.
    saved = platform::SaveWindowScreenshot(dialog, shot);
    if (saved) std::printf("saved %s\n", shot);
    EndDialog(dialog, 1);
  });
  show();
  g_ok = g_ok && saved;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name and four arguments make 5. Wrong usage exits with 2, a failed start or shot
  // with 1.
  if (argc < 5) {
    std::fprintf(stderr, "usage: dialog_shots <program folder> <forecast.bmp> <result.bmp> <production.bmp>\n");
    return 2;
  }
  if (!platform::StartBackend("dialog_shots")) return 1;
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  SetProgramFolder(folder.c_str());
  // The folder ends with a slash by now, so the name can be appended directly.
  platform::SetRegistryStorePath(folder + platform::kRegistryStoreName);
  // The steps run from left to right and stop at the first that fails, so nothing is loaded when
  // the memory was not allocated.
  if (!AllocGameMemory() || !LoadWeaponParams() || !LoadMapGraphics()) return 1;
  SetGameHost(&GetShellHost());
  MakeWorld();
  if (!RegisterMainClass(nullptr) || !CreateMainWindow(nullptr)) return 1;
  platform::RunUntilIdle();

  BattleForecastRecord battle{};
  battle.attacker = kAttacker;
  battle.defender = kDefender;
  // Filled by position, so the values must keep the order of the result's fields.
  battle.attackerResult = {142, 38, 3, 151, 4, 0, 10, 10, 1, 0, 1, 1};
  battle.defenderResult = {64, 97, 2, 58, 1, 0, 11, 10, 1, 0, 1, 1};
  Shoot(argv[2], [&] { GetShellHost().OpenTempBattleDialog(battle); }, nullptr);
  // The losses are marked one every 100 ms from 600 ms on, so even ten are there at 1500. The
  // dialog closes itself at 2100, and 1550 falls between the two.
  Shoot(argv[3], [&] { GetShellHost().OpenBattleResultDialog(battle); }, [](HWND) { platform::RunFor(1550); });

  // The production phase: the capital chosen, two orders placed, the third row chosen.
  SetGameOpen(GAME_OPEN_WORD);
  GetGameState()->phase = PHASE_END;
  SelectCell(12, 12, 0);
  Shoot(argv[4], [&] { SelProductionDialog(GetMainFrame()); },
        [](HWND d) {
          // Setting the selection by message does not make a list box notify its dialog, so the
          // notification is sent by hand before Add is pressed. Rows 0 and 3 become the two
          // orders.
          for (int row : {0, 3}) {
            SendDlgItemMessage(d, ID_PRODUCTION_WEAPONS, LB_SETCURSEL, row, 0);
            SendMessage(d, WM_COMMAND, MAKEWPARAM(ID_PRODUCTION_WEAPONS, LBN_SELCHANGE), 0);
            SendMessage(d, WM_COMMAND, ID_PRODUCTION_ADD, 0);
          }
          // Chooses the row without adding it, so the picture shows a selection beside the two
          // orders.
          SendDlgItemMessage(d, ID_PRODUCTION_WEAPONS, LB_SETCURSEL, 2, 0);
          SendMessage(d, WM_COMMAND, MAKEWPARAM(ID_PRODUCTION_WEAPONS, LBN_SELCHANGE), 0);
          platform::RunUntilIdle();
        });

  if (argc > 5) {
    const std::string others = std::string(argv[5]) + "/";
    // Clears the action state before the fields the following dialogs read are filled in.
    ResetActionState(1);
    ActionState& a = *GetActionState();
    a.selectedParty = 1;
    a.destX = a.destY = 12;
    a.startX = a.startY = 12;
    GetPartyTable()[1].ammo[0] = 12;
    GetPartyTable()[1].ammo[1] = 30;
    GetPartyTable()[1].cargoCount = 0;
    // Moves the attacker from (10, 10) to (12, 13), next to the capital where party 1 stands.
    GetPartyTable()[kAttacker].x = 12;
    GetPartyTable()[kAttacker].y = 13;
    // The joined name is a temporary that lives until the whole call has ended. Shoot returns
    // after its dialog has closed, so the pointer stays valid.
    Shoot((others + "weapon_choice.bmp").c_str(), [] { SelWeapon(1, kAttacker, 0); }, nullptr);
    Shoot((others + "arms_pack.bmp").c_str(), [] { SelArmsPack(1); }, nullptr);
    Shoot((others + "fire_target.bmp").c_str(), [] { SelShootTarget(); }, nullptr);
    Shoot((others + "party_details.bmp").c_str(), [] { OpenPartyDetailsDialog(GetMainFrame(), 1); }, nullptr);
    Shoot((others + "rename.bmp").c_str(), [] { PartyNameConvDialog(GetMainFrame(), 1); }, nullptr);
    // The infantry boards: a troop helicopter on the hex, the tanks stowed in the capital.
    MakeParty(3, 21, "第５ヘリ輸送隊", 10, 12, 12);
    // The party has to be on the cell before the cell is copied into the saved one, so that both
    // name the helicopter.
    GetMapCell(12, 12)->party = 3;
    *GetSavedCell(0) = *GetMapCell(12, 12);
    a.selectedParty = 2;
    Shoot((others + "carrier_choice.bmp").c_str(), [] { PlaceOnDialog(GetMainFrame()); }, nullptr);
    const ReplenishRequest request{1, 42100, 6, 4, 4800};
    // Takes the party down from 10 machines, so there is something to replenish.
    GetPartyTable()[1].strength = 6;
    Shoot((others + "replenish.bmp").c_str(), [&] { OpenReplenishDialog(GetMainFrame(), request); }, nullptr);
    // A copy, so the capture points set for this picture do not change the site table that later
    // dialogs read.
    SiteRecord capital = GetSiteTable()[0];
    capital.capturePoints = 60;
    Shoot((others + "site_event.bmp").c_str(), [&] { OpenEventAnimeDialog(GetMainFrame(), SITE_EVENT_CAPTURE, capital, 10); },
          [](HWND) { platform::RunFor(900); });
    Shoot((others + "income.bmp").c_str(), [] { PliceDialog(GetMainFrame(), 1); }, nullptr);
    Shoot((others + "crash.bmp").c_str(), [] { OpenFallDialog(GetMainFrame(), kAttacker, 0); }, nullptr);
    Shoot((others + "transport.bmp").c_str(), [] { ShowTransportComplete(GetMainFrame(), 1, 0); }, nullptr);
    Shoot((others + "surrender.bmp").c_str(), [] { OpenSurrenderDialog(GetMainFrame(), 1, 2); }, nullptr);
    Shoot((others + "surrender_order.bmp").c_str(), [] { OpenSurrenderNotice(GetMainFrame(), 2); }, nullptr);
  }

  // Undoes the start in reverse: the frame goes first, as it may still draw from the graphics and
  // the tables, and the backend stops last.
  DestroyFrameWithoutSaving();
  FreeMapGraphics();
  FreeGameMemory();
  platform::StopBackend();
  return g_ok ? 0 : 1;
}
