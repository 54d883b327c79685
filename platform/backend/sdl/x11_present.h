// Shows the desktop in an X window through a connection of its own, keeping no image of it: each
// band of rows is composed into a small buffer and sent to the server at once, which holds the
// window's pixels. The sdl backend uses it for its window when SDL runs on X11.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "backend/backend.h"

struct SDL_Window;

namespace platform {

class X11Present {
 public:
  // For an SDL window on X11: null elsewhere, or unless the window's visual takes pixels
  // 0x00RRGGBB, as the desktop's are.
  static std::unique_ptr<X11Present> Open(SDL_Window* window);
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // Sends rect of the desktop (which it lies in), composed band by band.
  void Show(const RECT& rect, const ComposeDesktop& compose);

 private:
  struct Connection;
  explicit X11Present(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> x_;
  std::vector<std::uint32_t> band_;
};

}  // namespace platform
