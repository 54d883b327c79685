// The drawing thread: the scene's frame from the layer's clock at 30 frames a second, both sides
// drawn whenever it changes, the windows asked to repaint, and the end after 150 frames.
#include <algorithm>
#include <cstring>

#include "model/messages.h"
#include "realfight/renderers.h"
#include "realfight/scene.h"
#include "realfight/sound.h"
#include "realfight/state.h"
#include "win/gdi.h"
#include "win/mmsys.h"

namespace {

// The longest the thread waits between two looks at the clock while a scene runs.
constexpr DWORD kMaxTurnWait = 5;

// What a side plays in each phase: the fire, then the impact (phase 2 is the last, clamped frame).
enum : int { FIGHT_PART_FIRE = 0, FIGHT_PART_IMPACT = 1 };
constexpr int kPhaseParts[3] = {FIGHT_PART_FIRE, FIGHT_PART_IMPACT, FIGHT_PART_IMPACT};
static_assert(FIGHT_TOTAL_FRAMES / FIGHT_PHASE_FRAMES + 1 == std::size(kPhaseParts));

void Text(HDC dc, int x, int y, const char* text) { TextOut(dc, x, y, text, static_cast<int>(std::strlen(text))); }

}  // namespace

int FightPhaseOf(int frame) {
  return std::clamp(frame / FIGHT_PHASE_FRAMES, 0, static_cast<int>(std::size(kPhaseParts)) - 1);
}

void DrawRealFightFrame(int side) {
  RealFightState& st = FightState();
  const FightPicture& out = st.offscreen[side];
  if (out.Empty()) return;
  const RealFightSide& s = st.sides[side];
  const FightPicture& frame = st.framePictures[side];
  if (frame.Empty()) {
    std::memset(out.bits, 0, static_cast<std::size_t>(out.stride) * 2 * out.height);
  } else if (SameShape(frame, out)) {
    // Row for row; a side with a renderer has its play area drawn over whole (the background
    // routine shows the frame picture's there when it has no background to cover it).
    if (HasFightRenderer(s.unitKind)) {
      CopyFightPictureRect(frame, out, 0, 0, FIGHT_WIDTH, FIGHT_PLAY_Y);
      CopyFightPictureRect(frame, out, 0, FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT, FIGHT_WIDTH, FIGHT_HEIGHT);
      CopyFightPictureRect(frame, out, 0, FIGHT_PLAY_Y, FIGHT_PLAY_X, FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT);
      CopyFightPictureRect(frame, out, FIGHT_PLAY_X + FIGHT_PLAY_WIDTH, FIGHT_PLAY_Y, FIGHT_WIDTH,
                           FIGHT_PLAY_Y + FIGHT_PLAY_HEIGHT);
    } else {
      CopyFightPictureRect(frame, out, 0, 0, FIGHT_WIDTH, FIGHT_HEIGHT);
    }
  } else {
    BitBlt(out.dc, 0, 0, FIGHT_WIDTH, FIGHT_HEIGHT, frame.dc, 0, 0, SRCCOPY);
  }
  Text(out.dc, 48, 322, s.unitName);
  Text(out.dc, 372, 322, s.armName);
  Text(out.dc, 32, 10, s.partyName);
  Text(out.dc, 372, 10, s.categoryName);
  // The icon of the category in the row of the side's nation, when the picture has it.
  const FightPicture& icons = st.category;
  const int x = s.category * FIGHT_ICON_SIZE, y = s.framePicture * FIGHT_ICON_SIZE;
  if (!icons.Empty() && s.category >= 0 && x + FIGHT_ICON_SIZE <= icons.width && y + FIGHT_ICON_SIZE <= icons.height) {
    BitBlt(out.dc, 12, 8, FIGHT_ICON_SIZE, FIGHT_ICON_SIZE, icons.dc, x, y, SRCCOPY);
  }
}

DWORD DrawThread(LPVOID) {
  RealFightState& st = FightState();
  while (st.running) {
    WaitForSingleObject(st.startEvent, INFINITE);
    if (!st.running) break;
    DWORD wait = kMaxTurnWait;
    bool ended = false;
    HWND windows[2] = {};
    u32 serial = 0;
    EnterCriticalSection(&st.section);
    if (st.currentFrame >= 0) {
      const u32 now = timeGetTime();
      const bool first = st.startTime == ~0u;
      if (first) st.startTime = now;
      const std::uint64_t elapsed = static_cast<u32>(now - st.startTime);
      st.currentFrame = static_cast<int>(std::min<std::uint64_t>(elapsed * FIGHT_FRAMES_PER_SECOND / 1000, 1 << 30));
      if (st.currentFrame != st.lastDrawnFrame) {
        const int phase = FightPhaseOf(st.currentFrame);
        const int drawn = std::min(st.currentFrame, st.totalFrames - 1);
        for (int side = 0; side < 2; ++side) {
          DrawRealFightFrame(side);
          DrawFightScene(drawn, side, phase);
        }
        for (HWND w : st.windows) {
          if (w) InvalidateRect(w, nullptr, FALSE);
        }
        st.lastDrawnFrame = st.currentFrame;
      }
      if (first) {
        PlayFightSound(FIGHT_SIDE_ATTACKER, FIGHT_SOUND_START);
        PlayFightSound(FIGHT_SIDE_DEFENDER, FIGHT_SOUND_START);
      }
      if (st.currentFrame >= st.totalFrames) {
        // The scene is over for this thread at once, so it posts the end only once.
        ended = true;
        serial = st.sceneSerial;
        windows[0] = st.windows[0];
        windows[1] = st.windows[1];
        st.currentFrame = -1;
        ResetEvent(st.startEvent);
      } else {
        const std::uint64_t next = (static_cast<std::uint64_t>(st.currentFrame) + 1) * 1000 / FIGHT_FRAMES_PER_SECOND + 1;
        wait = static_cast<DWORD>(std::clamp<std::uint64_t>(next > elapsed ? next - elapsed : 1, 1, kMaxTurnWait));
      }
    }
    LeaveCriticalSection(&st.section);
    if (ended) {
      // Posted, never sent: the interface thread may be waiting for this thread.
      for (HWND w : windows) {
        if (w) PostMessage(w, RFM_END, serial, 0);
      }
      continue;
    }
    Sleep(wait);
  }
  return 1;
}
