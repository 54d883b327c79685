// The drawing layer's demonstration: one window with Japanese text, lines and an 8-bit picture, on
// the backend that TVWIN_BACKEND names. Given a path, it saves the desktop there as a BMP file once
// the window has painted, prints "text <left> <top> <right> <bottom>" (the text's extent on the
// desktop) and "picture <x> <y> <rgb>" (a pixel of the picture and its colour), and ends.
#include <cstdio>
#include <vector>

#include "win/automation.h"
#include "win/backend.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

const char kText[] = "日本語の表示 ABC";
constexpr int kTextX = 20, kTextY = 16;
constexpr int kPictureX = 20, kPictureY = 120;

HBITMAP MakePicture(HDC dc) {
  // 64 x 32 pixels of 8 bits: bands through a red, green and blue colour table.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 64, 32, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
  for (int i = 0; i < 256; ++i) {
    bi->bmiColors[i] = RGBQUAD{BYTE(i % 3 == 2 ? 255 : 0), BYTE(i % 3 == 1 ? 255 : 0), BYTE(i % 3 == 0 ? 255 : 0), 0};
  }
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<BYTE*>(bits);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = static_cast<BYTE>(x / 22);
  }
  return picture;
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0, 0,
                          FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, kTextX, kTextY, kText, sizeof kText - 1);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 128, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, 20, 60, nullptr);
  LineTo(dc, 360, 60);
  LineTo(dc, 200, 100);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP picture = MakePicture(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, picture);
  BitBlt(dc, kPictureX, kPictureY, 64, 32, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(picture);
  DeleteDC(memory);
  EndPaint(window, &ps);
}

LRESULT DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::StartBackend("drawing_demo")) return 1;
  WNDCLASS wc{};
  wc.lpfnWndProc = DemoWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "DrawingDemoWinClass";
  if (!RegisterClass(&wc)) return 1;
  HWND window = CreateWindowEx(0, "DrawingDemoWinClass", "drawing demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80,
                               400, 240, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 1;
  UpdateWindow(window);
  if (argc > 1) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC dc = GetDC(window);
    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0, 0,
                            FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent;
    GetTextExtentPoint32(dc, kText, sizeof kText - 1, &extent);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
    platform::RunUntilIdle();
    bool saved = platform::SaveDesktopScreenshot(argv[1]);
    std::printf("text %ld %ld %ld %ld\n", static_cast<long>(origin.x + kTextX), static_cast<long>(origin.y + kTextY),
                static_cast<long>(origin.x + kTextX + extent.cx), static_cast<long>(origin.y + kTextY + extent.cy));
    // Columns 0-21 show entry 0 (red), 22-43 entry 1 (green), 44-63 entry 2 (blue).
    const char* colours[3] = {"ff0000", "00ff00", "0000ff"};
    for (int band = 0; band < 3; ++band) {
      std::printf("picture %ld %ld %s\n", static_cast<long>(origin.x + kPictureX + 22 * band + 5),
                  static_cast<long>(origin.y + kPictureY + 10), colours[band]);
    }
    std::printf(saved ? "saved\n" : "not saved\n");
    std::fflush(stdout);
    DestroyWindow(window);
    platform::StopBackend();
    return saved ? 0 : 1;
  }
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  platform::StopBackend();
  return 0;
}
