// The terminal frontend: shows the virtual display on a real terminal through ncursesw and
// turns the terminal's key sequences into DOS key texts.
#pragma once

#include <memory>
#include <string>

#include "platform/device.h"

namespace pacery {

// Takes over the terminal (alternate screen, raw keys) for as long as the object lives and
// restores it on every way out: destruction, Ctrl-C, SIGTERM, SIGHUP and fatal signals.
// Null, with the reason in `error`, when standard input or output is no terminal.
std::unique_ptr<Device> OpenTerminal(std::string& error);

}  // namespace pacery
