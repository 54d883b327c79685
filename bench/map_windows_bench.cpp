// The map view of the program's windows in a maximised 1024 x 768 frame at 32 pixels, on a game of
// QTV2002_1-1: one scroll step from the arrow key's press to the presented frame
// (BM_MapViewScroll), and the present of the back buffer alone (BM_PresentBackBuffer), each
// beside a plain copy of the same pixels: the visible part of the map image into the back buffer
// and through the colour table (BM_MapViewScroll_Reference), and the back buffer through the
// colour table alone (BM_PresentBackBuffer_Reference).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "graphics/draw_host.h"
#include "graphics/map_image.h"
#include "graphics/map_view.h"
#include "graphics/palette.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/host.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/child_classes.h"
#include "shell/main_frame.h"
#include "shell/map_host.h"
#include "shell/map_view.h"
#include "shell/shell_host.h"
#include "shell/status_bar.h"
#include "start_game.h"
#include "support/install_key.h"
#include "support/program_folder.h"
#include "win/automation.h"
#include "win/registry.h"

namespace fs = std::filesystem;

namespace {

// The program in a folder of its own that links the data set, with its frame and a game open.
struct Program {
  Program() {
    std::string pattern = (fs::temp_directory_path() / "tvwin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    for (const fs::directory_entry& e : fs::directory_iterator(TVWIN_GAME_DIR)) {
      const std::string name = e.path().filename().string();
      if (name != "registry.txt" && name != "tvwin.ini" && name != "temp.bml" && name != "temp.bms") {
        fs::create_symlink(e.path(), fs::path(folder) / name);
      }
    }
    const std::string store = folder + "/registry.txt";
    platform::WriteRegistryStore(store, {{std::string("HKEY_LOCAL_MACHINE\\") + kInstallKeyPath, kInstallValueName, folder}});
    platform::SetRegistryStorePath(store);
    std::ofstream(folder + "/tvwin.ini") << "[RN for Windows]\nMainPoint=0,0,3\nViewPoint=0,0,3\n";
    platform::SetDesktopSize(1024, 768);
    SetProgramFolder((folder + "/").c_str());
    SetGameHost(&GetShellHost());
    SetDrawHost(&GetShellDrawHost());
    if (!AllocGameMemory() || !LoadWeaponParams() || !LoadMapGraphics() || !RegisterMainClass(nullptr) ||
        !CreateMainWindow(nullptr) || !RegisterStatusBarClass(nullptr) || !RegisterChildClasses(nullptr) ||
        !StartScenarioInFrame(folder + "/map/QTV2002_1-1.wfm", "QTV2002_1-1")) {
      std::fprintf(stderr, "cannot open the game in %s\n", folder.c_str());
      std::abort();
    }
    platform::RunUntilIdle();
    platform::PressKeyAt(GetViewFrame(), VK_SHIFT);  // the map view takes the keys
  }
  ~Program() {
    DestroyFrameWithoutSaving();
    FreeMapGraphics();
    FreeGameMemory();
    SetDrawHost(nullptr);
    SetGameHost(nullptr);
    platform::SetRegistryStorePath("");
    fs::remove_all(folder);
  }
  std::string folder;
};

// Made by the first benchmark, ended before the layer's own state goes at exit.
Program* g_program = nullptr;
Program& TheProgram() {
  if (!g_program) g_program = new Program;
  return *g_program;
}

// The back buffer's colours as 32-bit pixels.
std::vector<std::uint32_t> ColourTable() {
  std::vector<std::uint32_t> lut(256);
  const RGBQUAD* c = GetMapViewColourTable();
  for (int i = 0; i < 256; ++i) lut[i] = (std::uint32_t(c[i].rgbRed) << 16) | (std::uint32_t(c[i].rgbGreen) << 8) | c[i].rgbBlue;
  return lut;
}

struct BackBuffer {
  int width, height, stride;
  const BYTE* pixels;
};
BackBuffer TheBackBuffer() {
  const BITMAPINFOHEADER& h = *GetBackBufferHeader();
  return BackBuffer{h.biWidth, std::abs(h.biHeight), (h.biWidth + 3) & ~3, GetBackBufferPixels()};
}

void Convert(const BackBuffer& b, const std::vector<std::uint32_t>& lut, std::vector<std::uint32_t>& out) {
  for (int y = 0; y < b.height; ++y) {
    const BYTE* row = b.pixels + static_cast<std::size_t>(y) * b.stride;
    std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * b.width;
    for (int x = 0; x < b.width; ++x) o[x] = lut[row[x]];
  }
}

void BM_MapViewScroll(benchmark::State& state) {
  TheProgram();
  const MapViewGeometry& g = *GetViewGeometry();
  int key = VK_RIGHT;
  long steps = 0;
  for (auto _ : state) {
    if (g.scrollColumn >= g.maxScrollColumn) key = VK_LEFT;
    if (g.scrollColumn == 0) key = VK_RIGHT;
    const int before = g.scrollColumn;
    platform::KeyDown(key);
    platform::KeyUp(key);
    benchmark::DoNotOptimize(platform::DesktopPixel(512, 400));
    steps += g.scrollColumn != before;
  }
  const BackBuffer b = TheBackBuffer();
  state.counters["pixels"] = static_cast<double>(b.width) * b.height;
  // Every press scrolls: a share below 1 would time presses that do nothing.
  state.counters["scrolled"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MapViewScroll)->Unit(benchmark::kMillisecond);

// The visible part of the map image copied into a buffer of the back buffer's size, then through
// the colour table.
void BM_MapViewScroll_Reference(benchmark::State& state) {
  TheProgram();
  const BackBuffer b = TheBackBuffer();
  const PackedDib* image = GetMapImage();
  const BYTE* from = DibPixels(image);
  const int imageStride = (image->biWidth + 3) & ~3, imageHeight = std::abs(image->biHeight);
  std::vector<BYTE> copy(static_cast<std::size_t>(b.stride) * b.height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(b.width) * b.height);
  const std::vector<std::uint32_t> lut = ColourTable();
  int column = 0;
  for (auto _ : state) {
    column = (column + 64) % 512;
    for (int y = 0; y < b.height; ++y) {
      std::memcpy(copy.data() + static_cast<std::size_t>(y) * b.stride,
                  from + static_cast<std::size_t>(y % imageHeight) * imageStride + column,
                  static_cast<std::size_t>(std::min(b.width, imageStride - column)));
    }
    Convert(BackBuffer{b.width, b.height, b.stride, copy.data()}, lut, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pixels"] = static_cast<double>(b.width) * b.height;
}
BENCHMARK(BM_MapViewScroll_Reference)->Unit(benchmark::kMillisecond);

void BM_PresentBackBuffer(benchmark::State& state) {
  TheProgram();
  HWND map = GetMapChild();
  RECT r;
  GetClientRect(map, &r);
  HDC dc = GetDC(map);
  SelectGamePalette(dc);
  for (auto _ : state) {
    PaintMapView(dc, r);
    benchmark::DoNotOptimize(platform::DesktopPixel(512, 400));
  }
  ReleaseDC(map, dc);
  state.counters["pixels"] = static_cast<double>(r.right) * r.bottom;
}
BENCHMARK(BM_PresentBackBuffer)->Unit(benchmark::kMillisecond);

void BM_PresentBackBuffer_Reference(benchmark::State& state) {
  TheProgram();
  const BackBuffer b = TheBackBuffer();
  const std::vector<std::uint32_t> lut = ColourTable();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(b.width) * b.height);
  for (auto _ : state) {
    Convert(b, lut, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pixels"] = static_cast<double>(b.width) * b.height;
}
BENCHMARK(BM_PresentBackBuffer_Reference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  delete g_program;
  benchmark::Shutdown();
  return 0;
}
