// A connection to an X server for the window tests: finds a window by its title, reads its
// pixels and asks it to close, without the X headers' macros reaching the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pacery::testing {

class XDisplay {
 public:
  // None when the server does not answer.
  static std::unique_ptr<XDisplay> Open(const std::string& name);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // A top-level window of this title that is mapped, if there is one now.
  std::optional<unsigned long> MappedWindow(const std::string& title);
  // The window's pixels from its top left as 0xRRGGBB words; empty when it cannot be read.
  std::vector<std::uint32_t> Pixels(unsigned long window, int width, int height);
  // Gives the window the keyboard, as a click on it would.
  void Focus(unsigned long window);
  // The request a window manager's close button sends.
  void AskToClose(unsigned long window);

 private:
  explicit XDisplay(void* connection) : connection_(connection) {}
  void* connection_;
};

}  // namespace pacery::testing
