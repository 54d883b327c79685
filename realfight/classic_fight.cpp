/*
 * Shows a fight between two parties as a modal dialog drawn with GDI: two machine formations, the
 * shots, explosions over the lost machines and then the loss marks. OpenRealFight stores both
 * fighters in the one static scene and runs the dialog, whose initialisation loads the pictures
 * and works out the losses from the strengths. A state timer then moves the scene from waiting to
 * firing to exploding, and an animation timer steps the explosion and the marks. Each visible
 * change is composed on an off-screen canvas, which WM_PAINT copies to the window. The functions
 * after OpenRealFight choose backgrounds, formations and panel contents from the party and weapon
 * data and leave the scene's state alone.
 */
#include "realfight/classic_fight.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/combat.h"
#include "model/file_io.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "realfight/data_files.h"
#include "realfight/sound.h"
#include "realfight/state.h"
#include "support/program_folder.h"
#include "win/kernel.h"
#include "win/resource.h"

namespace {

constexpr int kClientWidth = 520, kClientHeight = 378;
constexpr int kSceneWidth = 320, kSceneHeight = 176;
constexpr int kMachineWidth = 64, kMachineHeight = 32;
constexpr int kFrameSize = 48;  // of the explosion's frames
constexpr int kExplosionFrames = 7;
constexpr POINT kPanels[2] = {{10, 6}, {10, 226}};
constexpr POINT kIconRows[2] = {{16, 128}, {16, 348}};
constexpr POINT kScenes[2] = {{192, 8}, {192, 192}};
// The state timer moves the scene to its next state and closes the dialog at the end; the
// animation timer paces the explosion frames and the marks. Separate ids let WM_TIMER tell them
// apart.
constexpr UINT_PTR kStateTimer = 8501;
constexpr UINT_PTR kAnimationTimer = 8502;
// Between the explosion's frames.
constexpr UINT kFrameDelays[kExplosionFrames - 1] = {16, 16, 16, 32, 32, 128};
constexpr UINT kMarkDelay = 100;
// The data folder of the backgrounds, which the settings never set.
constexpr int kBackPictureFolder = 2;

// The states of the scene: drawn, firing, exploding, done.
enum : int { STATE_DRAW = 0, STATE_WAIT = 1, STATE_FIRE = 2, STATE_EXPLODE = 3, STATE_DONE = 10 };

// One side's pictures in the scene.
struct ClassicSide {
  RealFightFighter fighter{};
  HBITMAP background = nullptr;
  HBITMAP machine = nullptr;  // the unit type's picture at the size of one machine
  POINT formation[FIGHT_MACHINES] = {};
  // 1 for a machine lost in this fight. Entries from shown on must stay 0, because LostCount goes
  // through the whole array.
  u8 lost[FIGHT_MACHINES] = {};
  int shown = 0;  // machines in the formation
};

// Owns the GDI objects it holds. Assigning a fresh ClassicScene only drops the handles, so they
// have to be released first, as FreeScene does.
struct ClassicScene {
  ClassicSide sides[2];
  HBITMAP scene = nullptr, loss = nullptr, panel = nullptr, explosion = nullptr;
  HDC canvas = nullptr;
  HBITMAP canvasBitmap = nullptr;
  // The bitmap the canvas came with, selected back before the canvas is deleted.
  HGDIOBJ canvasPrevious = nullptr;
  HFONT font = nullptr;
  int state = STATE_DRAW;
  int explosionFrame = -1;  // the frame shown over the lost machines; -1 none
  bool exploded = false;    // the lost machines have gone
  int marks = 0;            // loss marks shown, the attacker's first
  // Set from the start of the explosions until the last mark is shown. It keeps a repaint from
  // starting them twice and the state timer from closing the dialog meanwhile.
  bool animating = false;
};

ClassicScene g_scene;

// Null for a weapon number outside the table; the drawing code then leaves out what depends on the
// weapon.
const WeaponRecord* WeaponOf(const PartyRecord& p) {
  return p.weapon < WEAPON_COUNT ? &GetWeaponTable()[p.weapon] : nullptr;
}

// The result is used as a machine count for arrays of FIGHT_MACHINES entries, so FULL_STRENGTH
// must not exceed that size.
int Clamp10(int v) { return std::clamp(v, 0, FULL_STRENGTH); }

void Text(HDC dc, const RECT& r, const char* text, UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER) {
  RECT copy = r;
  DrawText(dc, text, -1, &copy, format);
}

RECT Offset(RECT r, int x, int y) { return {r.left + x, r.top + y, r.right + x, r.bottom + y}; }

// Takes the size from the bitmap itself; a null handle draws nothing.
void DrawWholeBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP info{};
  if (bitmap && GetObject(bitmap, sizeof info, &info)) DrawBitmap(dc, x, y, bitmap, 0, 0, info.bmWidth, std::abs(info.bmHeight));
}

// The unit type's picture scaled to one machine, on black (which stays transparent).
HBITMAP MachinePicture(HDC reference, const WeaponRecord& w) {
  HBITMAP picture = LoadUnitPicture(w.picture);
  if (!picture) return nullptr;
  BITMAP info{};
  GetObject(picture, sizeof info, &info);
  HBITMAP small = CreateCompatibleBitmap(reference, kMachineWidth, kMachineHeight);
  HDC from = CreateCompatibleDC(reference), to = CreateCompatibleDC(reference);
  // If one of the three objects could not be created, the copy is skipped, but those that do exist
  // are still released below.
  if (small && from && to) {
    HGDIOBJ a = SelectObject(from, picture), b = SelectObject(to, small);
    PatBlt(to, 0, 0, kMachineWidth, kMachineHeight, BLACKNESS);
    // COLORONCOLOR drops surplus rows and columns instead of combining them, so pixels keep their
    // exact colours and black stays exactly black for the masked drawing.
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, kMachineWidth, kMachineHeight, from, 0, 0, info.bmWidth, std::abs(info.bmHeight), SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, nor selected into a
    // second one, so both are released here.
    SelectObject(from, a);
    SelectObject(to, b);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  DeleteObject(picture);
  return small;
}

// Expects the fighter to be set already. A picture that cannot be loaded leaves a null handle,
// which the drawing code skips.
void LoadSide(ClassicSide& s, int side, HDC reference) {
  const PartyRecord& p = s.fighter.party;
  char name[16];
  GetBattleBackName(p, side, name);
  s.background = LoadBitmapFile(MakeBackPicturePath(name).c_str(), nullptr);
  if (const WeaponRecord* w = WeaponOf(p)) s.machine = MachinePicture(reference, *w);
  GetBattleFormation(p.weapon, side, s.formation);
  const RealFightValues& v = s.fighter.values;
  s.shown = Clamp10(v.strengthBefore);
  // Strength 8 before and 5 after shows 8 machines and marks 5, 6 and 7 as lost. The inner minimum
  // keeps a strength that rose from giving a first lost index beyond the formation.
  MarkLostMachines(s.shown, std::min(s.shown, Clamp10(v.strengthAfter)), s.lost);
}

// Can run repeatedly: the closing assignment nulls the handles, so a second call finds nothing to
// release. It also clears the fighters, so they must be stored after this call.
void FreeScene() {
  ClassicScene& c = g_scene;
  for (ClassicSide& s : c.sides) {
    if (s.background) DeleteObject(s.background);
    if (s.machine) DeleteObject(s.machine);
    s = ClassicSide();
  }
  for (HBITMAP b : {c.scene, c.loss, c.panel, c.explosion}) {
    if (b) DeleteObject(b);
  }
  if (c.canvas) {
    // The canvas bitmap has to leave the device context before it can be deleted below.
    SelectObject(c.canvas, c.canvasPrevious);
    DeleteDC(c.canvas);
  }
  if (c.canvasBitmap) DeleteObject(c.canvasBitmap);
  if (c.font) DeleteObject(c.font);
  c = ClassicScene();
}

// A short flash in front of (left of) each machine of a side that fired.
void DrawFire(HDC dc, const ClassicSide& s, POINT origin) {
  if (s.fighter.values.arm < 0) return;
  HBRUSH flash = CreateSolidBrush(RGB(255, 224, 96));
  for (int i = 0; i < s.shown; ++i) {
    const int x = origin.x + s.formation[i].x, y = origin.y + s.formation[i].y + kMachineHeight / 2;
    // A bar 6 pixels wide and 4 high at the machine's mid-height. Both ends are held at the
    // scene's left edge, so a machine closer than 6 pixels to it gets a narrower flash and nothing
    // spills onto the panel.
    const RECT r{std::max(origin.x, x - 6), y - 2, std::max(origin.x, x), y + 2};
    FillRect(dc, &r, flash);
  }
  DeleteObject(flash);
}

// Machines are drawn in index order, each with its own explosion, so a later machine may cover
// part of an earlier one's. A lost machine stays visible under the explosion until exploded is
// set.
void DrawScenePicture(HDC dc, const ClassicSide& s, int side) {
  const POINT at = kScenes[side];
  const RECT area{at.x, at.y, at.x + kSceneWidth, at.y + kSceneHeight};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (s.background) DrawBitmap(dc, at.x, at.y, s.background, 0, 0, kSceneWidth, kSceneHeight);
  const ClassicScene& c = g_scene;
  for (int i = 0; i < s.shown; ++i) {
    const int x = at.x + s.formation[i].x, y = at.y + s.formation[i].y;
    if (!(s.lost[i] && c.exploded) && s.machine) DrawBitmapMasked(dc, x, y, s.machine, 0, 0, kMachineWidth, kMachineHeight);
    // The 48 x 48 frame is centred on the 64 x 32 machine: (64 - 48) / 2 = 8 to the right and (32
    // - 48) / 2 = -8, so 8 pixels above its top. Frames lie side by side in the picture, frame 3
    // starting at column 144.
    if (s.lost[i] && c.explosionFrame >= 0 && c.explosion) {
      DrawBitmapMasked(dc, x + (kMachineWidth - kFrameSize) / 2, y + (kMachineHeight - kFrameSize) / 2, c.explosion,
                       c.explosionFrame * kFrameSize, 0, kFrameSize, kFrameSize);
    }
  }
  if (c.state == STATE_FIRE) DrawFire(dc, s, at);
}

// The loss marks shown so far: the attacker's lost machines first, then the defender's.
void DrawMarks(HDC dc) {
  const ClassicScene& c = g_scene;
  int n = 0;
  for (int side = 0; side < 2; ++side) {
    const ClassicSide& s = c.sides[side];
    for (int i = 0; i < s.shown; ++i) {
      if (!s.lost[i]) continue;
      // Counts lost machines across both sides. With 2 lost by the attacker, 3 by the defender and
      // marks at 4, the attacker's two and the defender's first two are drawn.
      if (n++ >= c.marks) return;
      // Uses the same 16-pixel spacing as the category icons in ComposeScene, so a mark covers the
      // icon of the machine it stands for.
      if (c.loss) DrawBitmapMasked(dc, kIconRows[side].x + 16 * i, kIconRows[side].y, c.loss, 0, 0, 16, 16);
    }
  }
}

// Redraws the whole canvas from the current state but does not touch the window; Refresh also
// requests the repaint that makes the result visible.
void ComposeScene() {
  ClassicScene& c = g_scene;
  HDC dc = c.canvas;
  if (!dc) return;
  const RECT all{0, 0, kClientWidth, kClientHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawWholeBitmap(dc, c.scene, 0, 0);
  HGDIOBJ oldFont = c.font ? SelectObject(dc, c.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  for (int side = 0; side < 2; ++side) {
    const ClassicSide& s = c.sides[side];
    DrawWholeBitmap(dc, c.panel, kPanels[side].x, kPanels[side].y);
    DrawBattleSide(dc, kPanels[side].x, kPanels[side].y, s.fighter);
    const WeaponRecord* w = WeaponOf(s.fighter.party);
    for (int i = 0; w && i < s.shown; ++i) {
      DrawCategoryIcon(dc, kIconRows[side].x + 16 * i, kIconRows[side].y, w->category, s.fighter.nation - 1);
    }
    DrawScenePicture(dc, s, side);
  }
  // Has to follow the loop over the sides, since the marks lie on top of the category icons drawn
  // there.
  DrawMarks(dc);
  if (oldFont) SelectObject(dc, oldFont);
}

int LostCount() {
  int n = 0;
  for (const ClassicSide& s : g_scene.sides) n += static_cast<int>(std::count(s.lost, s.lost + FIGHT_MACHINES, 1));
  return n;
}

// The fire sound of a side's arm: the number the battle display plays for its fire pattern.
int FireSoundOf(const RealFightFighter& f) {
  // Unit data is numbered one below the weapon table: weapon 5 reads entry 4. Without unit data or
  // a valid arm the result is -1, and the caller plays nothing.
  const UnitDataRecord* u = FightUnitData(static_cast<int>(f.party.weapon) - 1);
  if (!u || f.values.arm < 0 || f.values.arm >= FIGHT_ARM_COUNT) return -1;
  int numbers[FIGHT_SOUND_SLOTS];
  FightSoundNumbers(u->kind, u->arms[f.values.arm].pattern, 0, -1, numbers);
  return numbers[FIGHT_SOUND_FIRE];
}

void Refresh(HWND dialog) {
  ComposeScene();
  // No erasing is needed, as WM_PAINT copies the canvas over the full client area.
  InvalidateRect(dialog, nullptr, FALSE);
}

// One step of the explosions, then of the loss marks; the last starts the final pause.
void Animate(HWND dialog) {
  ClassicScene& c = g_scene;
  // Windows timers repeat until killed. Each step stops the timer and sets it again with its own
  // delay only if something is left to show.
  KillTimer(dialog, kAnimationTimer);
  if (c.explosionFrame >= 0 && c.explosionFrame < kExplosionFrames - 1) {
    ++c.explosionFrame;
    Refresh(dialog);
    // After the increment the frame is 1 to 6, so the index runs from 0 to 5; the last frame stays
    // for 128 ms.
    SetTimer(dialog, kAnimationTimer, kFrameDelays[c.explosionFrame - 1], nullptr);
    return;
  }
  // Reached after the last frame, or directly from StartExplosions when nothing was lost. From
  // here on the lost machines are no longer drawn, and later calls deal only with the marks.
  if (!c.exploded) {
    c.explosionFrame = -1;
    c.exploded = true;
  }
  const int lost = LostCount();
  const bool atOnce = GetGameHost().IsOptionOn(OPT_REALFIGHT_STATUS) == 1;
  if (c.marks < lost) {
    // With the option on, the marks appear together; otherwise one is added per call. Three losses
    // then show the first mark at once and the others at 100 ms intervals.
    c.marks = atOnce ? lost : c.marks + 1;
    Refresh(dialog);
  }
  if (c.marks < lost) {
    SetTimer(dialog, kAnimationTimer, kMarkDelay, nullptr);
    return;
  }
  c.animating = false;
  c.state = STATE_DONE;
  // The state timer was stopped on entering STATE_EXPLODE; this restarts it for the final 2
  // seconds, after which its tick closes the dialog.
  SetTimer(dialog, kStateTimer, 2000, nullptr);
}

void StartExplosions(HWND dialog) {
  ClassicScene& c = g_scene;
  // Set before anything is drawn, because Refresh invalidates the window and the next WM_PAINT
  // must not start the explosions again.
  c.animating = true;
  if (LostCount() > 0) {
    GetGameHost().PlayBombSound();
    c.explosionFrame = 0;
    Refresh(dialog);
    SetTimer(dialog, kAnimationTimer, kFrameDelays[0], nullptr);
  } else {
    // With no losses there is no frame or mark to show, so this one call goes straight to the
    // final pause.
    Animate(dialog);
  }
}

void CentreClient(HWND dialog) {
  RECT r{0, 0, kClientWidth, kClientHeight};
  // Turns the client size into the outer window size for the dialog's styles, so that the client
  // area matches the canvas whatever the borders and caption take.
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
  const int w = r.right - r.left, h = r.bottom - r.top;
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  SetWindowPos(dialog, nullptr, desktop.left + (desktop.right - desktop.left - w) / 2,
               desktop.top + (desktop.bottom - desktop.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fails only when the canvas or its bitmap is missing; absent pictures are tolerated because they
// are tested before drawing.
bool InitScene(HWND dialog) {
  ClassicScene& c = g_scene;
  HDC screen = GetDC(dialog);
  c.canvas = CreateCompatibleDC(screen);
  // Made compatible with the window's device context, not with the new canvas: a fresh memory
  // context holds a monochrome bitmap and would give a monochrome result.
  c.canvasBitmap = CreateCompatibleBitmap(screen, kClientWidth, kClientHeight);
  if (c.canvas && c.canvasBitmap) c.canvasPrevious = SelectObject(c.canvas, c.canvasBitmap);
  const u16 nation = c.sides[0].fighter.nation;
  c.scene = LoadBitmapResource(IDB_FIGHT_SCENE, nullptr);
  c.loss = LoadBitmapResource(IDB_FIGHT_LOSS, nullptr);
  // The attacker's nation decides the panel picture, which ComposeScene then uses for both sides.
  c.panel = LoadBitmapResource(IsLocalHumanNation(nation) ? IDB_FIGHT_OURS : IDB_FIGHT_THEIRS, nullptr);
  c.explosion = LoadBitmapResource(IDB_FIGHT_EXPLOSION, nullptr);
  c.font = CreateTextFont(12, 1);
  for (int side = 0; side < 2; ++side) LoadSide(c.sides[side], side, screen);
  ReleaseDC(dialog, screen);
  return c.canvas && c.canvasBitmap;
}

}  // namespace

// The states follow each other as WAIT for 500 ms, FIRE for 2 seconds, EXPLODE for as long as
// Animate needs, and DONE for 2 seconds. A click or a close request ends the dialog at any point.
INT_PTR RealFightDialogBox(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  ClassicScene& c = g_scene;
  switch (message) {
    case WM_INITDIALOG:
      // OpenRealFight has filled in the fighters before this message arrives. What InitScene
      // created before failing is released in WM_DESTROY.
      if (!WeaponOf(c.sides[0].fighter.party) || !InitScene(dialog)) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      CentreClient(dialog);
      c.state = STATE_DRAW;
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      // The clock starts with the first paint rather than at initialisation, so the opening
      // picture gets its time on screen.
      if (c.state == STATE_DRAW) {
        ComposeScene();
        SetTimer(dialog, kStateTimer, 500, nullptr);
        c.state = STATE_WAIT;
      } else if (c.state == STATE_EXPLODE && !c.animating && !c.exploded) {
        StartExplosions(dialog);
      }
      if (c.canvas) BitBlt(dc, 0, 0, kClientWidth, kClientHeight, c.canvas, 0, 0, SRCCOPY);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    // Reporting the background as erased avoids flicker; the canvas covers the client area anyway.
    case WM_ERASEBKGND: return TRUE;
    case WM_TIMER:
      if (wParam == kAnimationTimer) {
        Animate(dialog);
        return TRUE;
      }
      if (wParam != kStateTimer) return FALSE;
      // After the final pause this tick closes the dialog; during the animation it only stops the
      // timer.
      if (c.state >= STATE_EXPLODE) {
        KillTimer(dialog, kStateTimer);
        if (!c.animating) EndDialog(dialog, 0);
        return TRUE;
      }
      if (c.state == STATE_WAIT) {
        // Setting a timer with an id already in use replaces it, so the 500 ms interval becomes
        // the 2 seconds of the firing state.
        SetTimer(dialog, kStateTimer, 2000, nullptr);
        const int sound = FireSoundOf(c.sides[0].fighter);
        if (sound >= 0) GetGameHost().PlayFireSound(sound);
      }
      // Relies on WAIT, FIRE and EXPLODE having consecutive values.
      ++c.state;
      if (c.state == STATE_EXPLODE) KillTimer(dialog, kStateTimer);
      Refresh(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kStateTimer);
      KillTimer(dialog, kAnimationTimer);
      FreeScene();
      return TRUE;
    default: return FALSE;
  }
}

// Blocks until the dialog closes. The dialog ends with 0, and the negative result of a failed
// start is turned into 0 as well.
int OpenRealFight(HWND window, const RealFightFighter& attacker, const RealFightFighter& defender) {
  // Must come before the fighters are stored, since it resets the whole scene.
  FreeScene();
  g_scene.sides[0].fighter = attacker;
  g_scene.sides[1].fighter = defender;
  const INT_PTR result = DialogBox(nullptr, "RealFightDialogBox", window, RealFightDialogBox);
  FreeScene();  // also when the dialog never started
  RefreshAllToolWindows();
  return static_cast<int>(result < 0 ? 0 : result);
}

// Looks up both parties and copies their records, so the scene shows them as they were at the
// call. A party number out of range returns 0 without opening anything.
int OpenRealFight(HWND window, u16 attackerParty, const RealFightValues& attacker, u16 defenderParty,
                  const RealFightValues& defender) {
  if (attackerParty >= PARTY_COUNT || defenderParty >= PARTY_COUNT) return 0;
  return OpenRealFight(window, {GetPartyTable()[attackerParty], GetPartyNation(attackerParty), attacker},
                       {GetPartyTable()[defenderParty], GetPartyNation(defenderParty), defender});
}

// ---- The scene's pictures, formations and panels ----

namespace {

// The terrain kind of a party's cell; plains for a party off the map.
u16 TerrainOf(const PartyRecord& p) {
  // The result lies in 1 to TERRAIN_COUNT - 1, with plains standing in for other values, so
  // GetBattleBackName can subtract 1.
  if (p.x >= MAP_SIZE || p.y >= MAP_SIZE) return static_cast<u16>(TERRAIN_PLAIN);
  const u16 t = GetMapCell(p.x, p.y)->terrain;
  return t >= 1 && t < TERRAIN_COUNT ? t : static_cast<u16>(TERRAIN_PLAIN);
}

// GetBattleFormation adds half of offset to each x: 16 moves a formation 8 pixels to the right, 32
// moves it 16.
struct Formation {
  POINT machines[FIGHT_MACHINES];
  int offset;
};

// Top-left corners of 64 x 32 machines in a 320 x 176 picture: staggered rows, and a line abreast.
constexpr Formation kFormations[] = {
    {{{16, 24}, {96, 16}, {176, 24}, {232, 16}, {40, 68}, {120, 60}, {200, 68}, {16, 112}, {96, 104}, {176, 112}}, 16},
    {{{8, 20}, {72, 28}, {136, 36}, {200, 44}, {8, 76}, {72, 84}, {136, 92}, {200, 100}, {40, 128}, {136, 128}}, 32},
};

}  // namespace

// Builds "back", a two-digit number, a variant digit and a letter. A ground unit of side 0 at (4,
// 3) on terrain 3 gives number 2 and variant 7 % 3 = 1, hence back021f.bmp. High and low air use
// one picture for both sides; an unknown weapon counts as ground. The buffer must hold 16 bytes.
void GetBattleBackName(const PartyRecord& party, int side, char* out) {
  const WeaponRecord* w = WeaponOf(party);
  const char* letter = side == 0 ? "f" : "b";
  int number = static_cast<int>(TerrainOf(party)) - 1, variant = 0;
  const u16 domain = w ? w->domain : static_cast<u16>(DOMAIN_GROUND);
  switch (domain) {
    case DOMAIN_HIGH_AIR: number = 42, letter = "b"; break;
    case DOMAIN_LOW_AIR: number = 43, letter = "b"; break;
    case DOMAIN_UNDERWATER: number = 44; break;
    case DOMAIN_GROUND: variant = (party.x + party.y) % 3; break;
    default: break;
  }
  std::snprintf(out, 16, "back%02d%1d%s.bmp", number, variant, letter);
}

// A folder from the settings is used exactly as stored, so it must end in a separator; only the
// program folder gets one added.
std::string MakeBackPicturePath(const char* name) {
  std::string folder = GetSettings() ? GetSettings()->folders[kBackPictureFolder] : "";
  if (folder.empty()) {
    folder = GetProgramFolder();
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  }
  std::string path = folder + name;
  // "back%02d" then the variant digit: a variant that is not there is drawn as variant 0.
  if (std::strlen(name) > 6 && name[6] != '0' && !FileExists(path.c_str())) {
    // Character 6 is the variant digit: back021f.bmp becomes back020f.bmp. The replacement is not
    // checked, so the returned path may still name a file that does not exist.
    std::string plain = name;
    plain[6] = '0';
    path = folder + plain;
  }
  return path;
}

void GetBattleFormation(u16 weapon, int side, POINT out[10]) {
  const WeaponRecord* w = weapon < WEAPON_COUNT ? &GetWeaponTable()[weapon] : nullptr;
  // An unknown weapon or a layout number beyond the table takes the first formation.
  const std::size_t index = w && w->reserved336 < std::size(kFormations) ? w->reserved336 : 0;
  const Formation& f = kFormations[index];
  // The defender's machines stand 12 pixels higher unless they are sea units. The first machine of
  // the first layout is then at (24, 12) instead of (24, 24).
  const int up = side == 1 && w && w->domain != DOMAIN_SEA ? 12 : 0;
  for (int i = 0; i < FIGHT_MACHINES; ++i) out[i] = {f.machines[i].x + f.offset / 2, f.machines[i].y - up};
}

// Writes only the first count flags; the caller must have cleared the rest. With firstLost equal
// to count nothing is lost.
void MarkLostMachines(int count, int firstLost, u8* flags) {
  for (int i = 0; i < count; ++i) flags[i] = i >= firstLost ? 1 : 0;
}

// Rectangles are relative to the panel's top-left corner, and DrawBattleSide moves them into
// place. A field number out of range gives an empty rectangle.
RECT GetBattleSideField(int field) {
  static constexpr RECT kFields[BATTLE_SIDE_FIELDS] = {
      {10, 6, 42, 38},     // the unit icon
      {48, 6, 168, 22},    // the party
      {48, 24, 168, 38},   // the unit type
      {10, 42, 168, 56},   // the category
      {10, 62, 110, 70},   // the rank's progress
      {10, 76, 46, 90},    // strength before
      {62, 76, 98, 90},    // strength after
      {114, 62, 134, 76},  // the rank
      {130, 78, 162, 110},  // the cell's terrain
  };
  return field >= 0 && field < BATTLE_SIDE_FIELDS ? kFields[field] : RECT{};
}

void DrawBattleCellIcon(HDC dc, int x, int y, const PartyRecord& party) {
  // Owner 0 is kept for a cell off the map or an owner number above NATION_COUNT.
  u16 owner = 0;
  if (party.x < MAP_SIZE && party.y < MAP_SIZE) {
    const MapCell& cell = *GetMapCell(party.x, party.y);
    if (cell.owner <= NATION_COUNT) owner = cell.owner;
  }
  DrawTerrainIcon(dc, x, y, TerrainOf(party), owner);
}

// Uses the font and background mode already set in the device context, and leaves the text colour
// white. Nothing is drawn for an unknown weapon.
void DrawBattleSide(HDC dc, int x, int y, const RealFightFighter& side) {
  const PartyRecord& p = side.party;
  const WeaponRecord* w = WeaponOf(p);
  if (!w) return;
  auto field = [&](int f) { return Offset(GetBattleSideField(f), x, y); };
  DrawWeaponIcon(dc, field(0).left, field(0).top, p.weapon, side.nation);
  SetTextColor(dc, RGB(255, 255, 255));
  char text[64];
  // The precision stops reading after 32 characters, so a name that fills that length needs no
  // terminator.
  std::snprintf(text, sizeof text, "%.32s", p.name);
  Text(dc, field(1), text);
  std::snprintf(text, sizeof text, "%.32s", w->name);
  Text(dc, field(2), text);
  char category[64] = {};
  GetCategoryName(p.weapon, w->category, category);
  Text(dc, field(3), category);
  // The rank's progress in tenths, as a light blue bar.
  const int progress = GetRankProgressByValue(p.experience);
  const RECT bar = field(4);
  FrameRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (progress > 0 && progress <= 10) {
    // The fill stays inside the one-pixel frame: the bar is 100 wide, leaving 98, so progress 5
    // fills 98 * 5 / 10 = 49 pixels. Multiplying first keeps the integer division from losing the
    // fraction early.
    const RECT filled{bar.left + 1, bar.top + 1, bar.left + 1 + (bar.right - bar.left - 2) * progress / 10, bar.bottom - 1};
    HBRUSH blue = CreateSolidBrush(RGB(128, 184, 255));
    FillRect(dc, &filled, blue);
    DeleteObject(blue);
  }
  std::snprintf(text, sizeof text, "%3d", Clamp10(side.values.strengthBefore));
  Text(dc, field(5), text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  std::snprintf(text, sizeof text, "%3d", Clamp10(side.values.strengthAfter));
  Text(dc, field(6), text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  // Passed because the rank function takes a text buffer; only the number it returns is shown.
  char mark[4] = {};
  std::snprintf(text, sizeof text, "%2d", GetExperienceRankByValue(p.experience, mark));
  Text(dc, field(7), text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  DrawBattleCellIcon(dc, field(8).left, field(8).top, p);
}
