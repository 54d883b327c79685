// The one small interface between the window layer and what shows its desktop: make the desktop
// surface, present a rectangle of it, poll for input, name the clock. The headless backend keeps
// no pixels of its own (the layer composes the desktop when a test asks for it); the sdl backend
// has the desktop composed straight into what it sends to its window. Backends deliver input through the
// Deliver calls below, from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "win/clock.h"
#include "win/user.h"

namespace platform {

// Rows of 0x00RRGGBB pixels covering the desktop rectangle area; stride in pixels.
struct PixelRows {
  std::uint32_t* pixels = nullptr;
  RECT area{};
  std::ptrdiff_t stride = 0;
};

// Writes the part of the composed desktop that lies in rect (desktop coordinates) into the rows.
using ComposeDesktop = std::function<void(const RECT& rect, const PixelRows& target)>;

enum class CursorShape { kNone, kArrow, kIBeam, kWait, kCross, kSizeAll, kNo, kHand };

class Backend {
 public:
  virtual ~Backend() = default;
  // Makes the desktop surface of that size; false with the reason when it cannot.
  virtual bool CreateDesktop(int width, int height, std::string& error) = 0;
  // Shows the rectangle of the desktop, which compose writes where the backend keeps its pixels.
  // Called with the layer's lock held: it must not call back into the layer, only into compose.
  virtual void Present(const RECT& rect, const ComposeDesktop& compose) = 0;
  // Delivers the input that waits, for a backend that must be asked (lock held, as Present).
  virtual void PollInput() = 0;
  // The clock the backend runs on, or null for the real clock.
  virtual Clock* GetClock() = 0;
  // Shows the cursor's shape (lock held, as Present).
  virtual void SetCursorShape(CursorShape) {}
  // Whether text draws with the installed faces (a person looks at it) or with the layer's
  // built-in face of fixed metrics.
  virtual bool UsesInstalledFonts() const { return false; }
};

std::unique_ptr<Backend> MakeHeadlessBackend();
// title: the caption of its window.
std::unique_ptr<Backend> MakeSdlBackend(const char* title);

// Input from a backend: desktop coordinates, virtual keys, buttons VK_LBUTTON, VK_RBUTTON and
// VK_MBUTTON.
void DeliverMouseMove(POINT point);
void DeliverButton(POINT point, int button, bool down);
void DeliverWheel(POINT point, int delta);
void DeliverKey(int virtualKey, bool down);
void DeliverChar(unsigned char byte);
void DeliverClose();
void DeliverDesktopFocus(bool focused);
void DeliverDesktopSize(int width, int height);
// The display lost the desktop's pixels (an X window uncovered): it is shown whole again.
void DeliverDesktopExposed();

}  // namespace platform
