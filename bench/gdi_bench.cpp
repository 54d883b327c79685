// The drawing layer's hot paths: an 8-bit surface converted through its colour table onto a
// 1024 x 768 window and presented (every scroll step of the map view), against a plain table loop
// over the same pixels; and the text of an owner-drawn list, 200 rows of 10 Japanese cells, with a
// warm and a cold glyph cache.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "win/automation.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

// The width has to stay a multiple of 4: rows of an 8-bit DIB are padded to 4 bytes, and the loops
// below step from row to row by kWidth alone.
constexpr int kWidth = 1024, kHeight = 768;

// Source picture of both present benchmarks; bits and table stay reachable so that the reference
// loop reads the same pixels and colours directly.
struct EightBitSurface {
  EightBitSurface() {
    // BITMAPINFO declares a single colour entry, so the buffer is sized by hand for the header and
    // 256 of them.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    // A positive height makes the section bottom-up: its first row in memory is the bottom one.
    bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    // RGBQUAD runs blue, green, red, and the red product wraps at 256: entry 100 is blue 100,
    // green 155, red 188 (700 - 512).
    for (int i = 0; i < 256; ++i) bi->bmiColors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    std::memcpy(table, bi->bmiColors, sizeof table);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    auto* p = static_cast<BYTE*>(bits);
    // The row number is added because 1024 * 31 is a multiple of 256; without it every row would
    // be identical.
    for (int i = 0; i < kWidth * kHeight; ++i) p[i] = static_cast<BYTE>(i * 31 + i / kWidth);
  }
  HDC dc;
  HBITMAP bitmap;
  void* bits;
  RGBQUAD table[256];
};

HWND MakeWindow(int width, int height) {
  // The static's initialiser registers the class once, however often the library calls the
  // benchmark again.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "GdiBenchClass";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowEx(0, "GdiBenchClass", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                        nullptr);
}

void BM_PresentPalettedSurface(benchmark::State& state) {
  platform::SetDesktopSize(kWidth, kHeight);
  EightBitSurface surface;
  HWND window = MakeWindow(kWidth, kHeight);
  platform::RunUntilIdle();
  HDC dc = GetDC(window);
  for (auto _ : state) {
    BitBlt(dc, 0, 0, kWidth, kHeight, surface.dc, 0, 0, SRCCOPY);  // shows at once: converted and composed
    benchmark::ClobberMemory();
  }
  ReleaseDC(window, dc);
  DestroyWindow(window);
  // Counts one source byte per pixel, 786,432 an iteration, as the reference does, so the two
  // rates compare directly.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentPalettedSurface)->Unit(benchmark::kMicrosecond);

// The reference: the table loop alone, into a plain 32-bit buffer.
void BM_PresentPalettedSurface_Reference(benchmark::State& state) {
  EightBitSurface surface;
  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    // Packed as 0x00RRGGBB: entry 100 becomes 0x00BC9B64.
    lut[i] = (std::uint32_t(surface.table[i].rgbRed) << 16) | (std::uint32_t(surface.table[i].rgbGreen) << 8) |
             surface.table[i].rgbBlue;
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
  const auto* in = static_cast<const BYTE*>(surface.bits);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      // Turns the bottom-up picture over: output row 0 reads memory row 767.
      const BYTE* row = in + static_cast<std::size_t>(kHeight - 1 - y) * kWidth;
      std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * kWidth;
      for (int x = 0; x < kWidth; ++x) o[x] = lut[row[x]];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PresentPalettedSurface_Reference)->Unit(benchmark::kMicrosecond);

// 200 rows of 10 cells into the list's picture; cold: every glyph rasterised again.
void ListText(benchmark::State& state, bool cold) {
  platform::UseBuiltinFont(0);
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  // One row's picture serves all 200 rows; at 32 bits it needs no colour table, so the header
  // alone is enough.
  bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 803, 20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP row = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(dc, row);
  // A negative height asks for 16-pixel characters, not a 16-pixel line cell.
  HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0, 0,
                          FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const char* cells[10] = {"12", "行動済", "12 34", "第一機甲師団", "９０式戦車", "10", "Ａ", "30", "120", "--"};
  for (auto _ : state) {
    // Emptied once an iteration, not once a row: the 199 rows after the first repeat the same ten
    // texts.
    if (cold) platform::ClearGlyphCache();
    for (int r = 0; r < 200; ++r) {
      for (int c = 0; c < 10; ++c) {
        // Cells are 80 pixels apart and 78 wide; the last spans 720 to 798, inside the 803-pixel
        // picture.
        RECT cell{c * 80, 0, c * 80 + 78, 20};
        DrawText(dc, cells[c], -1, &cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      }
    }
  }
  // The DC goes first, since a bitmap or font should not be deleted while selected into one.
  DeleteDC(dc);
  DeleteObject(row);
  DeleteObject(font);
  platform::UseBuiltinFont(-1);
}
void BM_OwnerDrawnListText_Warm(benchmark::State& state) { ListText(state, false); }
void BM_OwnerDrawnListText_Cold(benchmark::State& state) { ListText(state, true); }
BENCHMARK(BM_OwnerDrawnListText_Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnerDrawnListText_Cold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
