// The terminal through ncursesw. One window mirrors the 80 x 25 or 43 cells in the middle
// of the terminal, the rest black; a copy of what was last sent keeps every frame down to
// the cells that changed, and the library sends only those. The terminal's cursor stands
// where the runner types, and is hidden everywhere else. Keys come back as the PC's keys
// (key_table.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/device.h"
#include "display/terminal/colour_map.h"
#include "display/terminal/pixel_image.h"
#include "display/terminal/screen_cells.h"

struct screen;

namespace pacery {

class CursesScreen {
 public:
  // Takes over the terminal on these streams; a null type takes $TERM. Throws
  // std::runtime_error, with the refusal above, when the terminal library cannot drive it.
  CursesScreen(std::FILE* out, std::FILE* in, const char* terminal_type);
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Clears the terminal into the program's own screen (the alternate one), before anything
  // is asked of the terminal.
  void Begin();
  // Puts bytes back in front of what the terminal has not yet sent, to be read as keys.
  void GiveBack(const std::string& bytes);

  // Shows the display; while the terminal is too small for it, shows the size notice
  // instead and returns false.
  bool Show(const Display& display);
  // Returns once everything sent so far has left for the terminal: the library's buffer is
  // written out and the terminal has taken the bytes from the line.
  void Flush();

  struct Event {
    enum class Kind { kNothing, kKey, kResize, kLost };
    Kind kind = Kind::kNothing;
    Key key;
  };
  // Waits up to `timeout_ms` (negative: for ever) for a key or a change of size. A code
  // that makes no key Pacery knows gives nothing; a terminal that is gone (hung up, its
  // input at an end or failing) gives kLost at once, every time.
  Event Read(int timeout_ms);

  // Sends every cell afresh at the next Show, as after a resize.
  void Repaint();
  // Takes the terminal to be this size, as the library does itself when the real one changes.
  void Resize(int rows, int columns);
  void SetPixelProtocol(PixelProtocol protocol) { protocol_ = protocol; }
  // Turns on kitty's keyboard protocol, for a terminal that has it, until End: Esc then comes
  // as a sequence of its own and is read at once, without the pause that tells a lone Esc
  // from the start of a key's sequence.
  void TakeKittyKeys();
  // Gives the terminal back as it was; nothing more is drawn afterwards.
  void End();
  // Bytes that put the terminal's display back without the library: plain attributes,
  // cursor shown, keypad and alternate screen left.
  std::string ResetSequence() const { return reset_sequence_; }

  bool Unicode() const { return unicode_; }

 private:
  // What a frame was built from, to tell when nothing has changed.
  struct Source {
    const Display* display = nullptr;
    DisplayMode mode = DisplayMode::Text;
    std::uint64_t console_version = 0;
    std::uint64_t graphics_version = 0;
    bool operator==(const Source&) const = default;
  };

  // Where the virtual screen stands on the terminal: centred both ways, the rest black.
  struct Placement {
    int row = 0;  // of its top left cell, from 0
    int column = 0;
    int rows = kMaxScreenRows;
    bool operator==(const Placement&) const = default;
  };

  void SetUpColours();
  PixelArea SixelPlacement() const;
  void BuildCells(const Display& display);
  void SendCells(bool cursor_home, TypingCursor cursor);
  void SetCursorVisible(bool visible);
  void PutCell(int index, const ScreenCell& cell);
  void ShowNotice(int rows, int columns);
  void SendImage(const Graphics& graphics);
  void TakeImageOff();
  void WriteRaw(const std::string& bytes);

  // Whether the terminal's input has hung up or fails, so that reading it can never give a key.
  bool InputLost() const;

  ::screen* screen_ = nullptr;
  std::FILE* out_;
  int in_fd_;
  bool unicode_ = false;
  bool ended_ = false;
  ColourScheme scheme_ = ColourScheme::kNone;
  PixelProtocol protocol_ = PixelProtocol::kNone;
  std::string reset_sequence_;

  ScreenCells shown_{};
  ScreenCells next_{};
  bool repaint_ = true;
  Placement placement_{};
  bool notice_up_ = false;
  bool cursor_visible_ = false;
  bool kitty_keys_ = false;
  Source last_{};
  std::vector<SymbolCell> symbols_;
  std::uint64_t symbols_version_ = 0;
  bool symbols_valid_ = false;
  bool image_up_ = false;
  std::uint64_t image_version_ = 0;
};

}  // namespace pacery
