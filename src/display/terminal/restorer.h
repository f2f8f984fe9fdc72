// Putting the terminal back however the program ends. The terminal's modes are saved before
// the terminal library changes them and the bytes that undo its display are kept ready, so
// a signal handler can restore both with write(2) and tcsetattr(3), which are safe there.
#pragma once

#include <string_view>

namespace pacery {

// Saves the modes of the terminal on `in_fd` and catches the signals that end the program:
// SIGINT, SIGTERM and SIGHUP end it with status 128 + the signal once the terminal is back;
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGQUIT go on to their default action.
// An ending signal that comes while the program is busy (between two waits, perhaps half
// way through writing its data files) ends it at its next wait instead, or at a second
// signal, or after kEndingGraceSeconds, whichever comes first.
void InstallTerminalRestorer(int in_fd, int out_fd);

inline constexpr unsigned kEndingGraceSeconds = 2;

// Marks the program waiting for a key or the clock, when ending it loses nothing; a signal
// held back meanwhile ends it here.
void BeginWaiting();
void EndWaiting();
// From now on a restore also writes these bytes to the terminal.
void ArmTerminalRestorer(std::string_view reset_bytes);
// Puts the terminal back now, once; safe inside a signal handler.
void RestoreTerminal();
// The terminal has been given back the ordinary way; the signals take their defaults again.
void RemoveTerminalRestorer();

}  // namespace pacery
