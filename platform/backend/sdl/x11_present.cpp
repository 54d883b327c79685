/*
 * Sends desktop pixels to an X window in strips, so that one small buffer serves for a picture of
 * any height. Open tests in turn the window, its visual and the server's pixmap formats; when a
 * test fails it returns null and Connection's destructor releases what had been acquired. Show
 * then cuts the rectangle into bands, has the callback fill band_ and puts it to the window before
 * the next band overwrites it, so calls must not overlap.
 */
#include "backend/sdl/x11_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t kBandPixels = 16384;  // 64 KiB a band
// The band's pixels are in this machine's byte order.
const int kHostOrder = [] {
  const std::uint32_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
}();

}  // namespace

struct X11Present::Connection {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;

  // The GC goes first, as freeing it needs the open connection. The window is SDL's and is left
  // alone.
  ~Connection() {
    if (gc) XFreeGC(display, gc);
    if (display) XCloseDisplay(display);
  }
};

std::unique_ptr<X11Present> X11Present::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version on entry and fails the call if it is not filled in.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
    return nullptr;
  }
  auto x = std::make_unique<Connection>();
  // A connection of its own to SDL's display, used only under the backend's lock.
  x->display = XOpenDisplay(XDisplayString(info.info.x11.display));
  if (!x->display) return nullptr;
  x->window = info.info.x11.window;
  XWindowAttributes a{};
  // Pixels as SDL sends them: Xvfb's 24-bit default visual is a direct-colour one.
  if (!XGetWindowAttributes(x->display, x->window, &a) || !a.visual ||
      (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF) {
    return nullptr;
  }
  x->visual = a.visual;
  x->depth = a.depth;
  // The server must take 32-bit pixels at this depth.
  bool fits = false;
  int count = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(x->display, &count)) {
    for (int i = 0; i < count; ++i) fits = fits || (formats[i].depth == a.depth && formats[i].bits_per_pixel == 32);
    XFree(formats);
  }
  if (!fits) return nullptr;
  x->gc = XCreateGC(x->display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
  return std::unique_ptr<X11Present>(new X11Present(std::move(x)));
}

X11Present::X11Present(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}
X11Present::~X11Present() = default;

void X11Present::Show(const RECT& rect, const ComposeDesktop& compose) {
  const int width = rect.right - rect.left;
  if (width <= 0 || rect.bottom <= rect.top) return;
  // At width 640 this gives 25 rows; above 16384 the quotient is 0, so a band is one row and
  // larger than kBandPixels.
  const int rows = static_cast<int>(std::max<std::size_t>(1, kBandPixels / static_cast<std::size_t>(width)));
  band_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::min<LONG>(rows, rect.bottom - rect.top)));
  for (int top = rect.top; top < rect.bottom; top += rows) {
    const int height = std::min<int>(rows, rect.bottom - top);
    const RECT part{rect.left, top, rect.right, top + height};
    compose(part, PixelRows{band_.data(), part, width});
    // The image borrows band_ rather than copying it; its rows lie width * 4 bytes apart with no
    // padding.
    XImage* image = XCreateImage(x_->display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(band_.data()), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, width * 4);
    if (!image) return;
    image->byte_order = kHostOrder;
    XPutImage(x_->display, x_->window, x_->gc, image, 0, 0, part.left, part.top, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;  // the band is not the image's to free
    XDestroyImage(image);
  }
  // Xlib may still hold the requests in its output buffer; this sends them without waiting for the
  // server.
  XFlush(x_->display);
}

}  // namespace platform
