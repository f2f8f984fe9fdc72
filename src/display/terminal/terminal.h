// The terminal frontend: shows the virtual display on a real terminal through ncursesw and
// turns the terminal's key sequences into the keys of the PC.
#pragma once

#include <memory>
#include <string>

#include "display/device.h"
#include "platform/status.h"

namespace pacery {

// Whether the terminal on standard input and output is of a type that can show Pacery,
// judged from its description without taking it over, so that a refused program stops
// before it touches a file. A failure says why. Input or output that is no terminal at
// all is left to OpenTerminal.
Status TerminalTypeCanShowPacery();

// Takes over the terminal (alternate screen, raw keys) for as long as the object lives and
// restores it on every way out: destruction, Ctrl-C, SIGTERM, SIGHUP and fatal signals.
// A failure, with the reason, when standard input or output is no terminal or its type
// cannot show Pacery.
Result<std::unique_ptr<Device>> OpenTerminal();

}  // namespace pacery
