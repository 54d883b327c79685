// Pre-rendering both map images of a scenario with the data set's sheets: the terrain of every
// hex, coasts, rivers and roads at 32 and 16 pixels (BM_RenderBothImages), beside a plain per-pixel
// copy of one terrain tile per hex with bounds checks (BM_ReferenceTileCopy), and the whole opening
// of a map with both BMP files written (BM_LoadMapAndRender).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "graphics/map_render.h"
#include "graphics/palette.h"
#include "model/map_block.h"
#include "support/program_folder.h"

namespace {

const std::string kGame = TVWIN_GAME_DIR;
const std::string kMap = kGame + "/map/QTV2002_1-1.wfm";

struct Sheets {
  Sheets()
      : terrain32((kGame + "/ter32.bmp").c_str()),
        terrain16((kGame + "/ter16.bmp").c_str()),
        coast32("Beach_32.bmp"),
        coast16("Beach_16.bmp"),
        road32((kGame + "/Road_32.bmp").c_str()),
        road16((kGame + "/Road_16.bmp").c_str()) {
    RGBQUAD colours[256] = {};
    large.CreateBlankDIB(nullptr, 2064, 1544, colours);
    small.CreateBlankDIB(nullptr, 1032, 772, colours);
  }
  DibImage terrain32, terrain16, coast32, coast16, road32, road16, large, small;
};

void Open() {
  SetProgramFolder(kGame.c_str());
  AllocMapBlock();
  ReadMapBlock(GetMapBlock(), kMap.c_str(), 0);
}

void BM_RenderBothImages(benchmark::State& state) {
  Open();
  Sheets s;
  for (auto _ : state) {
    for (int size : {32, 16}) {
      DibImage& target = size == 32 ? s.large : s.small;
      target.FillDIB(10);
      SetHexSize(size);
      SetRenderSheets(&target, size == 32 ? &s.terrain32 : &s.terrain16, size == 32 ? &s.coast32 : &s.coast16,
                      &s.road32, &s.road16);
      ComputeCoastPieces();
      RenderAllHexes();
    }
    benchmark::DoNotOptimize(s.small.GetDIBBits()[0]);
  }
  SetRenderSheets(nullptr, nullptr, nullptr, nullptr, nullptr);
  FreeMapBlock();
}
BENCHMARK(BM_RenderBothImages)->Unit(benchmark::kMillisecond);

// One terrain tile per hex, pixel by pixel through the image's own bounds-checked addresses.
void BM_ReferenceTileCopy(benchmark::State& state) {
  Open();
  Sheets s;
  for (auto _ : state) {
    for (int size : {32, 16}) {
      DibImage& target = size == 32 ? s.large : s.small;
      const DibImage& sheet = size == 32 ? s.terrain32 : s.terrain16;
      for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 64; ++column) {
          int x = column * size + (row & 1) * size / 2, y = row * (size - size / 4);
          for (int ly = 0; ly < size; ++ly) {
            for (int lx = 0; lx < size; ++lx) {
              const BYTE* from = sheet.GetDIBPixelAddress(lx, ly);
              BYTE* to = target.GetDIBPixelAddress(x + lx, y + ly);
              if (from && to && *from) *to = *from;
            }
          }
        }
      }
    }
    benchmark::DoNotOptimize(s.small.GetDIBBits()[0]);
  }
  FreeMapBlock();
}
BENCHMARK(BM_ReferenceTileCopy)->Unit(benchmark::kMillisecond);

void BM_LoadMapAndRender(benchmark::State& state) {
  SetProgramFolder(kGame.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(LoadMapAndRender(nullptr, kMap.c_str(), 0));
  DeleteGamePalette();
}
BENCHMARK(BM_LoadMapAndRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
