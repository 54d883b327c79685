// The sdl backend: one SDL window shows the desktop at real time. A thread of its own owns the
// window, waits for SDL's events and turns them into the layer's input. On X11, Present sends the
// changed part of the desktop to the server band by band (x11_present.h), so that no image of the
// window is kept here, and a part of the window the server lost is composed again; elsewhere it
// composes that part straight into the window's surface (the pixels SDL sends to the display) and
// leaves the thread to show it. Only SDL's video and events subsystems are started here, so that
// audio can be opened on its own.
#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/sdl/x11_present.h"
#include "user/window_manager.h"
#include "win/text.h"

namespace platform {
namespace {

int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
  }
}

SDL_SystemCursor SystemCursorOf(CursorShape shape) {
  switch (shape) {
    case CursorShape::kIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::kWait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::kCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::kSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::kNo: return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::kHand: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(std::string title) : title_(std::move(title)) {}

  ~SdlBackend() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
  }

  bool CreateDesktop(int width, int height, std::string& error) override {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
      error = "no display for the sdl backend (DISPLAY is not set); TVWIN_BACKEND=headless runs without one";
      return false;
    }
    thread_ = std::thread([this, width, height] { Run(width, height); });
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return startDone_; });
    if (!startError_.empty()) {
      error = "no display for the sdl backend: " + startError_;
      lock.unlock();
      thread_.join();
      return false;
    }
    return true;
  }

  void Present(const RECT& rect, const ComposeDesktop& compose) override {
    {
      std::lock_guard lock(mutex_);
      if (x11_) {
        x11_->Show(rect, compose);
        return;
      }
      if (!target_) return;
      const RECT whole{0, 0, target_->w, target_->h};
      RECT area;
      if (!Intersect(renewed_ ? whole : rect, whole, area)) return;
      renewed_ = false;
      auto* pixels = static_cast<std::uint8_t*>(target_->pixels);
      if (target_->format->format == SDL_PIXELFORMAT_RGB888) {
        compose(area, PixelRows{reinterpret_cast<std::uint32_t*>(pixels), whole, target_->pitch / 4});
      } else {
        // Another format: composed apart and converted.
        const int w = Width(area), h = Height(area);
        std::vector<std::uint32_t> part(static_cast<size_t>(w) * static_cast<size_t>(h));
        compose(area, PixelRows{part.data(), area, w});
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, part.data(), w * 4, target_->format->format,
                          pixels + static_cast<std::ptrdiff_t>(area.top) * target_->pitch +
                              area.left * target_->format->BytesPerPixel,
                          target_->pitch);
      }
      dirty_ = Union(dirty_, area);
    }
    Wake();
  }

  void PollInput() override {}  // the backend's thread delivers input as it comes
  Clock* GetClock() override { return nullptr; }
  bool UsesInstalledFonts() const override { return true; }

  void SetCursorShape(CursorShape shape) override {
    {
      std::lock_guard lock(mutex_);
      cursor_ = shape;
      cursorChanged_ = true;
    }
    Wake();
  }

 private:
  void Wake() {
    if (!wakeEvent_) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  void Run(int width, int height) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The desktop is copied to the window's own surface: no renderer, which would make SDL build
    // the window again (hidden and shown) when the surface is first asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    SDL_Window* window = nullptr;
    if (ok) {
      window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_RESIZABLE);
    }
    {
      std::lock_guard lock(mutex_);
      if (ok) x11_ = X11Present::Open(window);
      if (ok && !x11_) ok = (target_ = SDL_GetWindowSurface(window)) != nullptr;
      if (!ok) startError_ = SDL_GetError();
      if (!ok && startError_.empty()) startError_ = "the window could not be made";
      wakeEvent_ = ok ? SDL_RegisterEvents(1) : 0;
      startDone_ = true;
    }
    started_.notify_all();
    if (!ok) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return;
    }
    SDL_Cursor* cursor = nullptr;
    for (;;) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 100)) {
        do Handle(window, e);
        while (SDL_PollEvent(&e));
      }
      RECT dirty;
      bool stop;
      bool cursorChanged;
      CursorShape shape;
      {
        std::lock_guard lock(mutex_);
        stop = stop_;
        dirty = dirty_;
        dirty_ = RECT{};
        cursorChanged = cursorChanged_;
        cursorChanged_ = false;
        shape = cursor_;
      }
      if (stop) break;
      if (cursorChanged) {
        SDL_ShowCursor(shape == CursorShape::kNone ? SDL_DISABLE : SDL_ENABLE);
        if (shape != CursorShape::kNone) {
          SDL_Cursor* next = SDL_CreateSystemCursor(SystemCursorOf(shape));
          SDL_SetCursor(next);
          if (cursor) SDL_FreeCursor(cursor);
          cursor = next;
        }
      }
      if (!Empty(dirty)) Show(window, dirty);
    }
    if (cursor) SDL_FreeCursor(cursor);
    {
      std::lock_guard lock(mutex_);
      target_ = nullptr;
      x11_.reset();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Sends the dirty part of the window's surface to the display.
  void Show(SDL_Window* window, const RECT& dirty) {
    std::lock_guard lock(mutex_);
    if (!target_) return;
    SDL_Rect r{dirty.left, dirty.top, Width(dirty), Height(dirty)};
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }

  bool Sending() {
    std::lock_guard lock(mutex_);
    return x11_ != nullptr;
  }

  void ShowAll() {
    std::lock_guard lock(mutex_);
    if (target_) dirty_ = RECT{0, 0, target_->w, target_->h};
  }

  // After a change of size the window has a new surface, which the next Present fills whole.
  void Renew(SDL_Window* window) {
    std::lock_guard lock(mutex_);
    if (x11_) return;
    target_ = SDL_GetWindowSurface(window);
    renewed_ = true;
    dirty_ = RECT{};
  }

  void Handle(SDL_Window* window, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        DeliverClose();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: DeliverClose(); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Renew(window);
            DeliverDesktopSize(e.window.data1, e.window.data2);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: DeliverDesktopFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: DeliverDesktopFocus(false); break;
          case SDL_WINDOWEVENT_EXPOSED:
            if (Sending()) {
              DeliverDesktopExposed();
            } else {
              ShowAll();
            }
            break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION:
        DeliverMouseMove(POINT{e.motion.x, e.motion.y});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (int b = ButtonOf(e.button.button)) {
          DeliverButton(POINT{e.button.x, e.button.y}, b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        DeliverWheel(POINT{x, y}, e.wheel.y * 120);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (int vk = VirtualKeyOf(e.key.keysym.sym)) DeliverKey(vk, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT: {
        // Plain ASCII comes from the key presses through TranslateMessage; the rest as characters.
        std::string sjis;
        if (static_cast<unsigned char>(e.text.text[0]) >= 0x80 && Utf8ToSjis(e.text.text, sjis)) {
          for (char c : sjis) DeliverChar(static_cast<unsigned char>(c));
        }
        break;
      }
      default:
        break;
    }
  }

  std::string title_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable started_;
  bool startDone_ = false;
  std::string startError_;
  Uint32 wakeEvent_ = 0;
  bool stop_ = false;
  std::unique_ptr<X11Present> x11_;  // on X11: the desktop goes to the server, and no surface is made
  SDL_Surface* target_ = nullptr;    // otherwise the window's surface, renewed by this thread only
  bool renewed_ = false;             // target_ is new: compose it whole
  RECT dirty_{};
  CursorShape cursor_ = CursorShape::kArrow;
  bool cursorChanged_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const char* title) {
  return std::make_unique<SdlBackend>(title && *title ? title : "tvwin");
}

}  // namespace platform
