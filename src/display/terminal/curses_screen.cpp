#include "display/terminal/curses_screen.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "display/terminal/key_table.h"
#include "display/terminal/terminal_type.h"
#include "platform/descriptor.h"

namespace pacery {

namespace {

// A lone Esc is told from the start of a key's escape sequence by this pause.
constexpr int kEscDelayMs = 50;
constexpr TextColour kNoticeColour = kBrightColour;
constexpr std::string_view kCursorHome = "\x1b[H";
// Kitty's keyboard protocol: its flag that sends Esc (and the keys with Ctrl) unambiguously,
// pushed on the terminal's stack of flags for the screen Pacery draws on, and popped again.
constexpr std::string_view kKittyKeysOn = "\x1b[>1u";
constexpr std::string_view kKittyKeysOff = "\x1b[<u";

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // The library answers a name that is no string capability with (char*) -1.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return value;
}

attr_t Attributes(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

// A character in the colour of its background shows nothing but that background, as on the
// PC; drawn as a blank it needs no pair of its own.
ScreenCell Visible(ScreenCell cell) {
  if (cell.foreground == cell.background) cell.code = U' ';
  return cell;
}

}  // namespace

CursesScreen::CursesScreen(std::FILE* out, std::FILE* in, const char* terminal_type)
    : out_(out), in_fd_(fileno(in)) {
  unicode_ = LocaleIsUtf8();
  if (const Status shown = CanShowPacery(terminal_type, fileno(out)); !shown.ok()) {
    throw std::runtime_error(shown.Reason());
  }
  screen_ = newterm(terminal_type, out, in);
  if (screen_ == nullptr) throw std::runtime_error(CannotDrive(terminal_type));
  set_term(screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  curs_set(0);
  set_escdelay(kEscDelayMs);
  SetUpColours();
  reset_sequence_ = Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup");
}

CursesScreen::~CursesScreen() {
  End();
  delscreen(screen_);
}

void CursesScreen::SetUpColours() {
  ColourSupport support;
  support.has_colours = has_colors() == TRUE && start_color() == OK;
  if (support.has_colours) {
    support.colours = COLORS;
    support.pairs = COLOR_PAIRS;
  }
  scheme_ = SchemeFor(support);
  if (scheme_ == ColourScheme::kNone) return;
  // Pair 0 is black on black, so even the blanks of an erased window are painted black.
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  for (int pair = 1; pair < PairsUsed(scheme_); ++pair) {
    const PairColours colours = ColoursOfPair(pair, scheme_);
    init_pair(static_cast<short>(pair), static_cast<short>(colours.foreground),
              static_cast<short>(colours.background));
  }
}

void CursesScreen::Begin() {
  set_term(screen_);
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesScreen::GiveBack(const std::string& bytes) {
  set_term(screen_);
  for (auto c = bytes.rbegin(); c != bytes.rend(); ++c) ungetch(static_cast<unsigned char>(*c));
}

bool CursesScreen::Show(const Display& display) {
  if (ended_) return true;
  set_term(screen_);
  const int rows_needed =
      display.mode == DisplayMode::Graphics ? display.graphics.TextRows() : display.console.Rows();
  const int rows = getmaxy(stdscr);
  const int columns = getmaxx(stdscr);
  if (columns < kScreenColumns || rows < rows_needed) {
    ShowNotice(rows, columns);
    return false;
  }
  if (notice_up_) {
    notice_up_ = false;
    Repaint();
  }
  const Placement placement{(rows - rows_needed) / 2, (columns - kScreenColumns) / 2, rows_needed};
  if (placement != placement_) {
    placement_ = placement;
    Repaint();
  }
  const Source source{&display, display.mode, display.console.Version(), display.graphics.Version()};
  if (!repaint_ && source == last_) return true;
  last_ = source;

  const bool pixels = display.mode == DisplayMode::Graphics && protocol_ != PixelProtocol::kNone;
  if (!pixels && image_up_) TakeImageOff();
  const bool image_due = pixels && (repaint_ || !image_up_ || image_version_ != display.graphics.Version());
  BuildCells(display);
  SendCells(image_due, display.ShownCursor());
  if (image_due) SendImage(display.graphics);
  return true;
}

void CursesScreen::Flush() {
  std::fflush(out_);
  while (::tcdrain(fileno(out_)) != 0 && errno == EINTR) {
  }
}

void CursesScreen::BuildCells(const Display& display) {
  if (display.mode == DisplayMode::Text) {
    TextCells(display.console, unicode_, next_);
    return;
  }
  if (protocol_ != PixelProtocol::kNone) {
    BlankCells(next_);
    return;
  }
  if (!symbols_valid_ || symbols_version_ != display.graphics.Version()) {
    symbols_ = SymbolCells(display.graphics, scheme_ == ColourScheme::kSixteen);
    symbols_version_ = display.graphics.Version();
    symbols_valid_ = true;
  }
  PictureCells(symbols_, unicode_, next_);
}

void CursesScreen::SendCells(bool cursor_home, TypingCursor cursor) {
  if (repaint_) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (int i = 0; i < placement_.rows * kScreenColumns; ++i) {
    if (repaint_ || next_[i] != shown_[i]) PutCell(i, next_[i]);
  }
  // An image is sent from the terminal's top left corner, so the cursor must be known to be
  // there; a typing cursor is left on the cell where the next character goes.
  const bool typing = cursor.shown && !cursor_home;
  // Hidden before the cells are drawn, shown only once it stands in its place.
  if (!typing) SetCursorVisible(false);
  leaveok(stdscr, cursor_home || typing ? FALSE : TRUE);
  if (cursor_home) wmove(stdscr, 0, 0);
  if (typing) wmove(stdscr, placement_.row + cursor.row - 1, placement_.column + cursor.column - 1);
  wnoutrefresh(stdscr);
  doupdate();
  if (typing) SetCursorVisible(true);
  leaveok(stdscr, TRUE);
  shown_ = next_;
  repaint_ = false;
}

void CursesScreen::SetCursorVisible(bool visible) {
  if (visible == cursor_visible_) return;
  curs_set(visible ? 1 : 0);
  cursor_visible_ = visible;
}

void CursesScreen::PutCell(int index, const ScreenCell& cell) {
  const ScreenCell shown = Visible(cell);
  const CellLook look = LookOf(shown.foreground, shown.background, shown.blink, scheme_);
  const wchar_t text[2] = {static_cast<wchar_t>(shown.code), L'\0'};
  cchar_t character;
  setcchar(&character, text, Attributes(look), static_cast<short>(look.pair), nullptr);
  mvwadd_wch(stdscr, placement_.row + index / kScreenColumns, placement_.column + index % kScreenColumns,
             &character);
}

void CursesScreen::ShowNotice(int rows, int columns) {
  if (image_up_) TakeImageOff();
  SetCursorVisible(false);
  // The notice names the size every screen fits, the first time too: a terminal that holds
  // the 25-row title is still too small for the rest.
  const std::vector<std::string> lines = SizeNotice(kScreenColumns, kMaxScreenRows, columns, rows);
  werase(stdscr);
  if (!notice_up_) clearok(curscr, TRUE);
  const CellLook look = LookOf(kNoticeColour.Value(), 0, false, scheme_);
  wattr_set(stdscr, Attributes(look), static_cast<short>(look.pair), nullptr);
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < rows; ++i) {
    const int length = static_cast<int>(lines[i].size());
    const int left = std::max(0, (columns - length) / 2);
    mvwaddnstr(stdscr, top + i, left, lines[i].c_str(), columns - left);
  }
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  wnoutrefresh(stdscr);
  doupdate();
  notice_up_ = true;
}

void CursesScreen::SendImage(const Graphics& graphics) {
  std::string bytes;
  if (protocol_ == PixelProtocol::kKitty) {
    // Over the cells of the virtual screen, from its top left cell.
    bytes = KittyDeleteImages() + "\x1b[" + std::to_string(placement_.row + 1) + ';' +
            std::to_string(placement_.column + 1) + 'H' +
            KittyImage(graphics, kScreenColumns, placement_.rows);
  } else {
    bytes = SixelImage(graphics, SixelPlacement());
  }
  // The library last left the cursor at the top left; it must find it there again.
  WriteRaw(bytes + std::string(kCursorHome));
  image_up_ = true;
  image_version_ = graphics.Version();
}

PixelArea CursesScreen::SixelPlacement() const {
  // Over the cells of the virtual screen when the terminal says how large its cells are;
  // else the surface as it is at the top left, in whole bands of six rows.
  winsize size{};
  if (::ioctl(fileno(out_), TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 || size.ws_ypixel == 0 ||
      size.ws_col == 0 || size.ws_row == 0) {
    return {0, 0, kGraphicsWidth, kGraphicsHeight - kGraphicsHeight % kSixelBandRows};
  }
  return SixelArea(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row, placement_.row,
                   placement_.column, placement_.rows, kScreenColumns);
}

void CursesScreen::TakeImageOff() {
  // A kitty image lies over the cells and must be deleted; a sixel image is in the cells,
  // which are all sent again.
  if (protocol_ == PixelProtocol::kKitty) WriteRaw(KittyDeleteImages());
  image_up_ = false;
  Repaint();
}

void CursesScreen::WriteRaw(const std::string& bytes) { WriteEveryByte(fileno(out_), bytes); }

CursesScreen::Event CursesScreen::Read(int timeout_ms) {
  if (ended_) return {};
  set_term(screen_);
  wtimeout(stdscr, timeout_ms < 0 ? -1 : timeout_ms);
  wint_t value = 0;
  const int status = wget_wch(stdscr, &value);
  // The library answers a failed read as it answers a wait that timed out.
  if (status == ERR) return InputLost() ? Event{Event::Kind::kLost, {}} : Event{};
  const InputCode first{static_cast<int>(value), status == KEY_CODE_YES};
  bool resized = first.function_key && first.value == KEY_RESIZE;
  Key key;
  if (!resized) {
    key = DecodeKey(first, [&]() -> std::optional<InputCode> {
      wtimeout(stdscr, 0);
      wint_t next = 0;
      const int next_status = wget_wch(stdscr, &next);
      if (next_status == ERR) return std::nullopt;
      if (next_status == KEY_CODE_YES && next == KEY_RESIZE) {
        resized = true;
        return std::nullopt;
      }
      return InputCode{static_cast<int>(next), next_status == KEY_CODE_YES};
    });
  }
  if (resized) Repaint();
  if (!key.IsNone()) return {Event::Kind::kKey, key};
  if (resized) return {Event::Kind::kResize, {}};
  return {};
}

bool CursesScreen::InputLost() const {
  pollfd input{in_fd_, POLLIN, 0};
  while (::poll(&input, 1, 0) < 0) {
    if (errno != EINTR) return true;
  }
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void CursesScreen::Repaint() { repaint_ = true; }

void CursesScreen::TakeKittyKeys() {
  if (ended_ || kitty_keys_) return;
  WriteRaw(std::string(kKittyKeysOn));
  kitty_keys_ = true;
  reset_sequence_ = std::string(kKittyKeysOff) + reset_sequence_;
}

void CursesScreen::Resize(int rows, int columns) {
  if (ended_) return;
  set_term(screen_);
  resizeterm(rows, columns);
  Repaint();
}

void CursesScreen::End() {
  if (ended_) return;
  set_term(screen_);
  // Before the library leaves the screen whose flags they are.
  if (kitty_keys_) WriteRaw(std::string(kKittyKeysOff));
  endwin();
  ended_ = true;
}

}  // namespace pacery
