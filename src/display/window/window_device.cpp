// The Device of the window frontend. The picture is drawn into the window's own surface only
// when the display changed, the blink turned or the window was uncovered or resized; every
// wait blocks on the window's events with a timeout at the next blink or deadline.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "display/display_pixels.h"
#include "display/window/window.h"
#include "display/window/window_keys.h"
#include "platform/clock.h"

namespace pacery {

namespace {

constexpr const char* kTitle = "Pacery";

// What the window last showed, to tell whether the display needs drawing again.
struct ShownState {
  std::uint64_t console_version = 0;
  std::uint64_t graphics_version = 0;
  DisplayMode mode = DisplayMode::Text;
  BlinkPhase blink = BlinkPhase::kShown;
  bool valid = false;
  bool operator==(const ShownState&) const = default;
};

class WindowDevice : public Device {
 public:
  WindowDevice(SDL_Window* window, bool aspect) : window_(window), aspect_(aspect) {}
  // The window goes with the program's connection to the window system when the program
  // ends: tearing it down before then races the window system's last messages to it, which
  // the X library answers by ending the program with status 1.
  ~WindowDevice() override = default;
  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  Key WaitKey(const Display& display, std::optional<double> deadline) override {
    for (;;) {
      if (closed_) return keys::kEsc;
      Show(display);
      if (!typed_.empty()) return TakeKey();
      if (deadline && MonotonicSeconds() >= *deadline) return {};
      WaitForEvent(display, deadline);
    }
  }

  void WaitUntil(const Display& display, double until) override {
    // Keys typed meanwhile stay queued, as many as the PC's type-ahead buffer held.
    for (;;) {
      if (closed_) return;
      Show(display);
      if (MonotonicSeconds() >= until) return;
      WaitForEvent(display, until);
      while (typed_.size() > kTypeAheadKeys) typed_.pop_back();
    }
  }

  // Drawing into the window's surface and updating it hands the frame to the X server.
  void Present(const Display& display) override { Show(display); }

  double MonotonicSeconds() override { return SteadySeconds(); }

  CalendarDate SystemDate() override { return LocalToday(); }

  // Closing the window ends Pacery as Esc on the main screen does: every change is on disk
  // already, and an entry under way is abandoned.
  bool Closed() const override { return closed_; }

 private:
  Key TakeKey() {
    const Key key = typed_.front();
    typed_.pop_front();
    return key;
  }

  ShownState StateOf(const Display& display) {
    ShownState state;
    state.console_version = display.console.Version();
    state.graphics_version = display.graphics.Version();
    state.mode = display.mode;
    state.blink = DependsOnBlink(display) ? BlinkPhaseAt(MonotonicSeconds()) : BlinkPhase::kShown;
    state.valid = true;
    return state;
  }

  void Show(const Display& display) {
    const ShownState state = StateOf(display);
    if (state == shown_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const WindowLayout layout = LayoutFor({surface->w, surface->h}, aspect_);
    frame_.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    DrawScaled(DisplayPixels(display, state.blink), layout, frame_.data(), surface->w);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), surface->w, surface->h, 32,
                                                              surface->w * 4, SDL_PIXELFORMAT_RGB888);
    if (picture == nullptr) return;
    SDL_BlitSurface(picture, nullptr, surface, nullptr);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(window_);
    shown_ = state;
  }

  // Blocks until an event comes, the deadline passes or the blink turns.
  void WaitForEvent(const Display& display, std::optional<double> deadline) {
    std::optional<double> until = deadline;
    if (DependsOnBlink(display)) {
      const double blink = NextBlinkChange(MonotonicSeconds());
      until = until ? std::min(*until, blink) : blink;
    }
    SDL_Event event;
    const bool got =
        until ? SDL_WaitEventTimeout(&event, MillisecondsUntil(*until)) == 1 : SDL_WaitEvent(&event) == 1;
    if (!got) return;
    Handle(event);
    while (SDL_PollEvent(&event)) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        return;
      case SDL_KEYDOWN: {
        const Key key = KeyOfKeycode(event.key.keysym.sym);
        if (!key.IsNone()) typed_.push_back(key);
        return;
      }
      case SDL_TEXTINPUT:
        for (const Key key : TypedKeys(event.text.text)) typed_.push_back(key);
        return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
          shown_ = {};
        }
        return;
      default:
        return;
    }
  }

  SDL_Window* window_ = nullptr;
  bool aspect_ = false;
  ShownState shown_;
  std::vector<std::uint32_t> frame_;
  std::deque<Key> typed_;
  bool closed_ = false;
};

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

Result<std::unique_ptr<Device>> OpenWindow(const WindowOptions& options) {
  // Without a desktop to open it on, the window library would try the console's own display.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    return Status::Failure("cannot open a window: no display (DISPLAY is not set)");
  }
  // The picture is drawn pixel by pixel here; the window takes it as it is, without a 3D
  // renderer and its threads between.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Status::Failure(SdlError("cannot open a window"));
  int scale = options.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = LargestScaleThatFits({usable.w, usable.h}, scale, options.aspect);
  }
  const PictureSize size = ScaledSize(scale, options.aspect);
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                        size.height, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    const std::string why = SdlError("cannot open a window");
    SDL_Quit();
    return Status::Failure(why);
  }
  SDL_StartTextInput();
  return std::unique_ptr<Device>(std::make_unique<WindowDevice>(window, options.aspect));
}

}  // namespace pacery
