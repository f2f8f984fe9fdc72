// The window frontend: the virtual display pixel for pixel as the EGA showed it, in a window
// of its own (SDL2), with keys from the window's keyboard events.
#pragma once

#include <memory>
#include <string>

#include "display/device.h"
#include "display/window/window_layout.h"
#include "platform/status.h"

namespace pacery {

struct WindowOptions {
  int scale = kDefaultWindowScale;
  bool aspect = false;
};

// Opens the window; a failure, with the reason, when no window can be had (no display).
Result<std::unique_ptr<Device>> OpenWindow(const WindowOptions& options);

}  // namespace pacery
