// Message round trips of the window layer: a send within the thread against a plain call of the
// procedure, a post taken and dispatched, and a send from another thread that the owning thread
// answers in its loop (the network receive thread's road to the frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#include "win/kernel.h"
#include "win/user.h"

namespace {

LRESULT Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_USER ? static_cast<LRESULT>(wParam) + 1 : DefWindowProc(window, message, wParam, lParam);
}

HWND MakeWindow() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = Answer;
    wc.lpszClassName = "BenchWinClass";
    return RegisterClass(&wc) != 0;
  }();
  HWND window = registered ? CreateWindowEx(0, "BenchWinClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                            nullptr)
                           : nullptr;
  if (!window) std::abort();
  return window;
}

void BM_ReferenceDirectCall(benchmark::State& state) {
  WNDPROC proc = Answer;
  benchmark::DoNotOptimize(proc);
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(proc(nullptr, WM_USER, ++i, 0));
}
BENCHMARK(BM_ReferenceDirectCall);

void BM_SendMessage_SameThread(benchmark::State& state) {
  HWND w = MakeWindow();
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(w, WM_USER, ++i, 0));
  DestroyWindow(w);
}
BENCHMARK(BM_SendMessage_SameThread);

void BM_PostAndDispatch(benchmark::State& state) {
  HWND w = MakeWindow();
  MSG m;
  for (auto _ : state) {
    PostMessage(w, WM_USER, 1, 0);
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    benchmark::DoNotOptimize(DispatchMessage(&m));
  }
  DestroyWindow(w);
}
BENCHMARK(BM_PostAndDispatch);

struct Sender {
  HWND window;
  std::atomic<bool> stop{false};
  std::atomic<long> answered{0};
};

DWORD WINAPI SendLoop(LPVOID p) {
  auto* s = static_cast<Sender*>(p);
  while (!s->stop) {
    if (SendMessage(s->window, WM_USER, 1, 0) == 2) ++s->answered;
  }
  return 0;
}

// Each iteration: the owning thread waits for and answers one send from the other thread.
void BM_SendMessage_AcrossThreads(benchmark::State& state) {
  Sender s;
  s.window = MakeWindow();
  HANDLE thread = CreateThread(nullptr, 0, SendLoop, &s, 0, nullptr);
  MSG m;
  long last = 0;
  for (auto _ : state) {
    while (s.answered == last) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
      PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    }
    last = s.answered;
  }
  s.stop = true;
  while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
  CloseHandle(thread);
  DestroyWindow(s.window);
}
BENCHMARK(BM_SendMessage_AcrossThreads);

}  // namespace

BENCHMARK_MAIN();
