// The SDL output: its audio thread mixes while two other threads (the game's and the battle
// display's, say) play, stop, change and fill buffers. Runs on SDL's dummy audio driver, which
// needs no sound card; built under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "win/kernel.h"
#include "win/sound.h"

// The system's D-Bus library, which SDL's audio start loads, leaves a block behind at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

TEST(SoundThreads, BuffersChangeWhileTheAudioThreadMixes) {
  ::setenv("TVWIN_BACKEND", "sdl", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  LPDIRECTSOUND sound = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 22050;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 44100;
  DSBUFFERDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  d.dwBufferBytes = 441;  // 10 ms, and half a frame
  d.lpwfxFormat = &format;
  std::vector<LPDIRECTSOUNDBUFFER> buffers(4);
  for (LPDIRECTSOUNDBUFFER& b : buffers) ASSERT_EQ(sound->CreateSoundBuffer(&d, &b, nullptr), DS_OK);

  auto work = [&](int first) {
    for (int round = 0; round < 200; ++round) {
      LPDIRECTSOUNDBUFFER b = buffers[static_cast<std::size_t>(first + round % 2)];
      b->Play(0, 0, round % 3 ? DSBPLAY_LOOPING : 0);
      b->SetVolume(-(round % 10) * 100);
      b->SetPan((round % 5 - 2) * 1000);
      b->SetFrequency(11025 + static_cast<DWORD>(round) * 100);
      void* p1 = nullptr;
      void* p2 = nullptr;
      DWORD n1 = 0;
      DWORD n2 = 0;
      if (b->Lock(400, 100, &p1, &n1, &p2, &n2, 0) == DS_OK) {
        std::memset(p1, round, n1);
        if (p2) std::memset(p2, round, n2);
        b->Unlock(p1, n1, p2, n2);
      }
      LPDIRECTSOUNDBUFFER copy = nullptr;
      if (sound->DuplicateSoundBuffer(b, &copy) == DS_OK) {
        copy->Play(0, 0, 0);
        copy->Release();
      }
      DWORD status = 0;
      DWORD position = 0;
      b->GetStatus(&status);
      b->GetCurrentPosition(&position, nullptr);
      if (round % 7 == 0) b->Stop();
      Sleep(1);
    }
  };
  std::thread game(work, 0);
  std::thread battle(work, 2);
  game.join();
  battle.join();

  // A sound played once is taken by the device and ends.
  LPDIRECTSOUNDBUFFER b = buffers[0];
  ASSERT_EQ(b->Stop(), DS_OK);
  ASSERT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  DWORD status = DSBSTATUS_PLAYING;
  DWORD start = GetTickCount();
  while ((status & DSBSTATUS_PLAYING) && GetTickCount() - start < 2000) {
    ASSERT_EQ(b->GetStatus(&status), DS_OK);
    Sleep(5);
  }
  EXPECT_EQ(status, 0u);
  for (LPDIRECTSOUNDBUFFER each : buffers) each->Release();
  EXPECT_EQ(sound->Release(), 0u);
}

}  // namespace
