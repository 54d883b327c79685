// Prints the colour that the X server shows at a point of a window, as rrggbb: what a person sees
// there. Usage: x11_pixel <window id> <x> <y>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: x11_pixel <window id> <x> <y>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_pixel: no display\n");
    return 1;
  }
  Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  XImage* image = XGetImage(display, window, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1, AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "x11_pixel: the point cannot be read\n");
    XCloseDisplay(display);
    return 1;
  }
  std::printf("%06lx\n", XGetPixel(image, 0, 0) & 0xFFFFFFul);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
