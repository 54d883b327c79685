// The road into a scene: the request from the attack's record, the rule that skips a scene in which
// nobody fires at what it can hit, and the modal wait while the scene plays on its thread.
#include <cstring>

#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/state.h"
#include "win/text.h"

namespace {

constexpr const char* kWaitingClass = "RealFightDialogBox";

bool g_waitDone = false;  // the waiting window was told the scene is done
HWND g_frameDialog = nullptr;  // the frame's note of the window waiting for a scene

// Copies at most limit bytes of a fixed-size text field, never half of a double-byte character
// (nor a lead byte whose trail the field's end cut off).
void CopyField(char* out, std::size_t limit, const char* field, std::size_t fieldSize) {
  std::size_t n = 0;
  while (n < fieldSize && field[n]) ++n;
  std::size_t i = 0;
  while (i < n && i < limit) {
    const std::size_t size = platform::IsSjisLeadByte(static_cast<unsigned char>(field[i])) ? 2 : 1;
    if (i + size > n || i + size > limit) break;
    i += size;
  }
  std::memcpy(out, field, i);
  out[i] = 0;
}

const PartyRecord* Party(u16 index) {
  if (index >= PARTY_COUNT) return nullptr;
  const PartyRecord& p = GetPartyTable()[index];
  return p.weapon < WEAPON_COUNT ? &p : nullptr;
}

i32 ArmSlot(const AttackResult& own) {
  return own.valid && own.slot < WEAPON_SLOT_COUNT ? static_cast<i32>(own.slot) : -1;
}

void FillSide(RealFightRequestSide& r, RealFightTexts::Side& texts, u16 party, u16 terrain, const AttackResult& own,
              const AttackResult& other) {
  const PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = GetWeaponTable()[p.weapon];
  r = RealFightRequestSide{};
  r.nationIndex = static_cast<i32>(GetPartyNation(party)) - 1;
  r.category = w.category;
  r.unitDataIndex = p.weapon >= 1 && p.weapon <= FIGHT_UNIT_DATA_COUNT ? p.weapon - 1 : -1;
  CopyField(texts.weaponName, 32, w.name, sizeof w.name);
  CopyField(texts.partyName, 32, p.name, sizeof p.name);
  char category[64] = {};
  GetCategoryName(p.weapon, w.category, category);
  CopyField(texts.categoryName, 16, category, sizeof category);
  r.weaponName = texts.weaponName;
  r.partyName = texts.partyName;
  r.categoryName = texts.categoryName;
  r.armSlot = ArmSlot(own);
  if (r.armSlot >= 0) {
    CopyField(texts.armName, 16, w.slots[r.armSlot].name, sizeof w.slots[r.armSlot].name);
    r.armName = texts.armName;
  }
  r.terrain = terrain == NO_INDEX ? -1 : static_cast<i32>(terrain) - 1;
  r.strengthBefore = p.strength;
  r.strengthAfter = static_cast<i32>(p.strength) - static_cast<i32>(other.rolledLosses);
}

LRESULT WaitingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_FIGHT_DONE: PostMessage(window, WM_CLOSE, 0, 0); return 0;
    case WM_CLOSE: g_waitDone = true; return 0;  // the wait ends and destroys the window
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// Runs the scene of the request, dispatching the interface thread's messages until it has ended
// for both windows; the frame is disabled meanwhile.
void WaitForScene(HWND frame, const RealFightRequest& request) {
  RealFightState& st = FightState();
  HWND waiting = CreateWindow(kWaitingClass, "", WS_POPUP, 0, 0, 0, 0, frame, nullptr, st.instance, nullptr);
  if (!waiting) return;  // no scene without its wait
  st.waiting = waiting;
  st.request = request;
  g_waitDone = false;
  if (frame) {
    EnableWindow(frame, FALSE);
    PostMessage(frame, UM_SET_FIGHT_DIALOG, reinterpret_cast<WPARAM>(waiting), 0);
  }
  StartRealFight(&st.request, GetGameHost().IsOptionOn(OPT_SOUND_EFFECT) != 0);
  bool quit = false;
  WPARAM quitCode = 0;
  while (st.ready && st.inScene[FIGHT_SIDE_DEFENDER] && !g_waitDone) {
    MSG m;
    const BOOL got = GetMessage(&m, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = m.wParam;
      break;
    }
    if (got < 0) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // The scene ends for both windows, if it has not (a second end does nothing).
  for (HWND w : st.windows) {
    if (w) SendMessage(w, RFM_END, 0, 0);
  }
  if (frame && IsWindow(frame)) EnableWindow(frame, TRUE);
  if (IsWindow(waiting)) DestroyWindow(waiting);
  if (st.waiting == waiting) st.waiting = nullptr;
  st.request = RealFightRequest{};  // its texts end with the caller
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

}  // namespace

bool FillRealFightRequest(const BattleForecastRecord& battle, RealFightRequest& request, RealFightTexts& texts) {
  request = RealFightRequest{};
  texts = RealFightTexts{};
  if (!Party(battle.attacker) || !Party(battle.defender)) return false;
  FillSide(request.sides[0], texts.sides[0], battle.attacker, battle.attackerTerrain, battle.attackerResult,
           battle.defenderResult);
  FillSide(request.sides[1], texts.sides[1], battle.defender, battle.targetTerrain, battle.defenderResult,
           battle.attackerResult);
  return true;
}

bool IsRealFightWorthShowing(const RealFightRequest& request, const BattleForecastRecord& battle) {
  const u16 parties[2] = {battle.attacker, battle.defender};
  for (int side = 0; side < 2; ++side) {
    const int slot = request.sides[side].armSlot;
    if (slot < 0 || slot >= WEAPON_SLOT_COUNT) continue;
    const WeaponRecord& own = GetWeaponTable()[GetPartyTable()[parties[side]].weapon];
    const u16 domain = GetWeaponTable()[GetPartyTable()[parties[1 - side]].weapon].domain;
    if (domain < LAYER_COUNT && own.slots[slot].attack[domain] != 0) return true;
  }
  return false;
}

bool RegisterFightWaitClass(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.lpfnWndProc = WaitingWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kWaitingClass;
  return RegisterClass(&wc) != 0;
}

void UnregisterFightWaitClass(HINSTANCE instance) { UnregisterClass(kWaitingClass, instance); }

int ShowRealFight(HWND frame, const BattleForecastRecord* battle) {
  if (!battle || !GetGameHost().IsAppActive() || (frame && IsIconic(frame))) return 1;
  RealFightState& st = FightState();
  // One scene at a time: a battle met while one plays (a peer's order handled meanwhile) is not shown.
  if (!st.ready || st.waiting || st.inScene[0] || st.inScene[1]) return 1;
  RealFightRequest request;
  RealFightTexts texts;
  if (!FillRealFightRequest(*battle, request, texts) || !IsRealFightWorthShowing(request, *battle)) return 1;
  WaitForScene(frame, request);
  GetGameHost().RefreshAllToolWindows();
  return 1;
}

bool RealFightFrameMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == UM_SET_FIGHT_DIALOG) {
    g_frameDialog = reinterpret_cast<HWND>(wParam);
    return true;
  }
  if (message == UM_FIGHT_DONE) {
    if (g_frameDialog) PostMessage(g_frameDialog, UM_FIGHT_DONE, 0, 0);
    g_frameDialog = nullptr;  // the dialog ends now: the frame forgets it
    return true;
  }
  return false;
}
