// The terminal frontend's tables, which need no terminal: code page 437 to Unicode and to
// ASCII, terminal key codes to keys, DOS colours to terminal colours, and the answers
// of the graphics query.
#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <csignal>
#include <cwchar>
#include <set>

#include "display/cp437.h"
#include "display/keyboard.h"
#include "display/terminal/colour_map.h"
#include "display/terminal/cp437_unicode.h"
#include "display/terminal/key_table.h"
#include "display/terminal/pixel_image.h"

namespace pacery {
namespace {

// A plain char may be signed, so a code above 127 would turn negative: byte 0xDB held in a signed
// char is -37, and the cast brings back 219, the value the table lookups take.
std::uint8_t Code(char c) { return static_cast<std::uint8_t>(c); }

TEST(Cp437TableTest, NamedCodesShowAsTheirPictures) {
  // Rows written through the cp437 constants tie each constant to the picture it is meant to draw,
  // so a constant changed to another code fails here even if the table is right. Codes 0 and 255
  // both come out as a plain space, and codes below 32 come out as pictures, not as control
  // characters.
  struct Row {
    std::uint8_t code;
    char32_t shown;
  } rows[] = {
      {0, U' '},
      {1, U'\u263A'},
      {3, U'\u2665'},
      {Code(cp437::kArrowUp), U'\u2191'},
      {Code(cp437::kArrowDown), U'\u2193'},
      {Code(cp437::kArrowLeft), U'\u2190'},
      {26, U'\u2192'},
      {31, U'\u25BC'},
      {'A', U'A'},
      {'~', U'~'},
      {127, U'\u2302'},
      {Code(cp437::kDoubleTopLeft), U'\u2554'},
      {Code(cp437::kDoubleTopRight), U'\u2557'},
      {Code(cp437::kDoubleBottomLeft), U'\u255A'},
      {Code(cp437::kDoubleBottomRight), U'\u255D'},
      {Code(cp437::kDoubleHorizontal), U'\u2550'},
      {Code(cp437::kDoubleVertical), U'\u2551'},
      {Code(cp437::kDoubleTopTee), U'\u2564'},
      {Code(cp437::kDoubleBottomTee), U'\u2567'},
      {Code(cp437::kDoubleLeftTee), U'\u255F'},
      {Code(cp437::kDoubleRightTee), U'\u2562'},
      {Code(cp437::kHorizontal), U'\u2500'},
      {Code(cp437::kVertical), U'\u2502'},
      {Code(cp437::kCross), U'\u253C'},
      {Code(cp437::kTopLeft), U'\u250C'},
      {Code(cp437::kBottomRight), U'\u2518'},
      {0xDB, U'\u2588'},
      {0xB0, U'\u2591'},
      {0x82, U'\u00E9'},
      {0x9C, U'\u00A3'},
      {0xE3, U'\u03C0'},
      {0xFD, U'\u00B2'},
      {0xFE, U'\u25A0'},
      {0xFF, U' '},
  };
  // The cast to int makes a failure print the code as a number; a std::uint8_t would be streamed
  // as a character.
  for (const Row& row : rows) EXPECT_EQ(Cp437ToUnicode(row.code), row.shown) << int(row.code);
}

// The C library's own code page 437 converter is an independent account of the upper half
// (it leaves the no-break space 255 out of the comparison, shown blank here on purpose).
TEST(Cp437TableTest, UpperHalfAgreesWithTheSystemConverter) {
  // Naming the byte order keeps a byte order mark out of the output and lets the bytes be joined
  // the same way on any host.
  iconv_t convert = iconv_open("UTF-32LE", "CP437");
  // iconv_open reports failure as -1 cast to iconv_t, not as null, so the handle is compared as an
  // integer.
  ASSERT_NE(reinterpret_cast<std::intptr_t>(convert), -1);
  for (int code = 128; code < 255; ++code) {
    // iconv advances both pointers and lowers both counts as it converts, so all of them are set
    // up afresh for each code.
    char in = static_cast<char>(code);
    char out[4] = {};
    char* in_pointer = &in;
    char* out_pointer = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    ASSERT_NE(iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left), static_cast<std::size_t>(-1));
    // The lowest byte comes first: U+2588 arrives as 88 25 00 00 and is joined as 0x88 | 0x25 <<
    // 8. The fourth byte can be left out because no Unicode code point goes above 0x10FFFF.
    const char32_t expected = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                              static_cast<unsigned char>(out[2]) << 16;
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), expected) << code;
  }
  iconv_close(convert);
}

// Each code fills exactly one screen cell, so a character of width 0 or 2 would shift the rest of
// its row. Distinct pictures also matter, since two codes sharing one could not be told apart on
// screen.
TEST(Cp437TableTest, EveryCodeIsOnePrintableColumnAndOnlyBlanksRepeat) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the query
  // returned.
  const std::string saved = previous != nullptr ? previous : "C";
  // wcwidth answers according to the current locale; in the plain C locale it may report -1 for
  // characters outside ASCII.
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t shown = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(shown)), 1) << code;
    // This check and the next keep out control characters, which a terminal would act on instead
    // of drawing: those below the space, then 0x7F to 0x9F.
    EXPECT_GE(shown, U' ') << code;
    EXPECT_FALSE(shown >= 0x7F && shown < 0xA0) << code;
    // Blanks are left out of the set because several codes share the space; any other character
    // may be inserted only once.
    if (shown != U' ') {
      EXPECT_TRUE(seen.insert(shown).second) << "shared by " << code;
    }
  }
  // 256 codes less the three blanks, 0, 32 and 255, leave 253 different pictures.
  EXPECT_EQ(seen.size(), 253u);
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Cp437TableTest, AsciiStandInsArePrintableAndLookAlike) {
  for (int code = 0; code < 256; ++code) {
    const char shown = Cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(shown >= ' ' && shown <= '~') << code;
    // Codes that are already printable ASCII must stand for themselves, or ordinary text would
    // change.
    if (code >= ' ' && code <= '~') {
      EXPECT_EQ(shown, code);
    }
  }
  struct Row {
    std::uint8_t code;
    char shown;
  } rows[] = {
      {0, ' '},
      {0xFF, ' '},
      {Code(cp437::kArrowUp), '^'},
      {Code(cp437::kArrowDown), 'v'},
      {Code(cp437::kArrowLeft), '<'},
      {Code(cp437::kDoubleTopLeft), '+'},
      {Code(cp437::kCross), '+'},
      {Code(cp437::kDoubleTopTee), '+'},
      {Code(cp437::kHorizontal), '-'},
      {Code(cp437::kDoubleHorizontal), '='},
      {Code(cp437::kVertical), '|'},
      {Code(cp437::kDoubleVertical), '|'},
      {0xDB, '#'},
      {0x80, 'C'},
      {0x81, 'u'},
      {0x82, 'e'},
      {0xA5, 'N'},
  };
  for (const Row& row : rows) EXPECT_EQ(Cp437ToAscii(row.code), row.shown) << int(row.code);
}

TEST(KeyTableTest, EveryKeyOfTheProgramByItsTerminalCode) {
  // Several codes fold into one key: 13, 10 and KEY_ENTER give '\r', while 8, 127 and
  // KEY_BACKSPACE give '\b'. The flag tells a curses key code from a character, so 'H' with it set
  // gives no key although the same number is a letter without it. Function keys count up from
  // 0x3B: F5 is 0x3B + 4 = 0x3F.
  struct Row {
    InputCode code;
    Key key;
  } rows[] = {
      {{'a', false}, Key('a')},
      {{'Z', false}, Key('Z')},
      {{' ', false}, Key(' ')},
      {{'~', false}, Key('~')},
      {{'!', false}, Key('!')},
      {{'\r', false}, Key('\r')},
      {{'\n', false}, Key('\r')},
      {{KEY_ENTER, true}, Key('\r')},
      {{27, false}, Key('\x1b')},
      {{8, false}, Key('\b')},
      {{127, false}, Key('\b')},
      {{KEY_BACKSPACE, true}, Key('\b')},
      {{'\t', false}, Key('\t')},
      {{KEY_UP, true}, keys::kUp},
      {{KEY_DOWN, true}, keys::kDown},
      {{KEY_LEFT, true}, keys::kLeft},
      {{KEY_RIGHT, true}, keys::kRight},
      {{KEY_PPAGE, true}, keys::kPgUp},
      {{KEY_NPAGE, true}, keys::kPgDn},
      {{KEY_HOME, true}, keys::kHome},
      {{KEY_END, true}, keys::kEnd},
      {{KEY_IC, true}, keys::kInsert},
      {{KEY_DC, true}, keys::kDelete},
      {{KEY_A1, true}, keys::kHome},
      {{KEY_C3, true}, keys::kPgDn},
      {{KEY_F(1), true}, Key::Extended(0x3B)},
      {{KEY_F(2), true}, Key::Extended(0x3C)},
      {{KEY_F(5), true}, Key::Extended(0x3F)},
      {{KEY_F(9), true}, Key::Extended(0x43)},
      {{KEY_F(10), true}, Key::Extended(0x44)},
      // Keys no screen uses give nothing; a zero in particular must never look like the
      // first half of an extended key.
      {{0, false}, Key()},
      {{1, false}, Key()},
      {{31, false}, Key()},
      {{0xE9, false}, Key()},
      {{KEY_F(11), true}, Key()},
      {{KEY_F(12), true}, Key()},
      {{KEY_BTAB, true}, Key()},
      {{KEY_MOUSE, true}, Key()},
      {{'H', true}, Key()},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(KeyOf(row.code), row.key) << row.code.value << (row.code.function_key ? " (key code)" : "");
  }
  // The rows above use raw numbers for the function keys; these two lines tie the ends of the
  // range to the named constants.
  EXPECT_EQ(KeyOf({KEY_F(1), true}), keys::kF1);
  EXPECT_EQ(KeyOf({KEY_F(10), true}), keys::kF10);
}

// Codes read after the first, as the library would hand them over; nothing once they are used up.
PendingCodes Queue(std::vector<InputCode>& codes) {
  // The vector is captured by reference and codes are taken off its front, so after decoding it
  // holds exactly what was not read. It must outlive the returned function.
  return [&codes]() -> std::optional<InputCode> {
    if (codes.empty()) return std::nullopt;
    InputCode code = codes.front();
    codes.erase(codes.begin());
    return code;
  };
}

std::vector<InputCode> Chars(std::string_view text) {
  std::vector<InputCode> codes;
  // Going through unsigned char keeps bytes above 127 positive, as character codes from the
  // library are.
  for (char c : text) codes.push_back({static_cast<unsigned char>(c), false});
  return codes;
}

TEST(KeyTableTest, EscapeSequencesTheLibraryDidNotKnowAreDroppedWhole) {
  // Only an Esc with nothing behind it is the Esc key. Otherwise the sequence is read to its own
  // end: a final letter or '~' after '[', one character after 'O', and Esc backslash or the bell
  // after '_' or ']'. The Esc inside the graphics answer is therefore part of its ending, not a
  // new key press.
  struct Case {
    std::string after_esc;  // what came straight behind the Esc
    Key key;                // the key it makes
    std::string left;       // what is left to read afterwards
  } cases[] = {
      {"", Key('\x1b'), ""},
      {"[23;5~x", Key(), "x"},           // a function key with a modifier, then x
      {"[?62;4c", Key(), ""},            // a late answer to the device query
      {"OXy", Key(), "y"},               // an unknown keypad key
      {"_Gi=31;OK\x1b\\q", Key(), "q"},  // a late answer to the graphics query
      {"]11;rgb:0/0/0\x07z", Key(), "z"},
      {"a", Key(), ""},  // Alt with a letter
  };
  for (const Case& c : cases) {
    std::vector<InputCode> codes = Chars(c.after_esc);
    EXPECT_EQ(DecodeKey({27, false}, Queue(codes)), c.key) << c.after_esc;
    std::string left;
    for (const InputCode& code : codes) left += static_cast<char>(code.value);
    EXPECT_EQ(left, c.left) << c.after_esc;
  }
  // A curses key code behind the Esc is dropped with it, just as a letter is, and the 'k' after it
  // stays in the queue.
  std::vector<InputCode> alt_up = {{KEY_UP, true}, {'k', false}};
  EXPECT_EQ(DecodeKey({27, false}, Queue(alt_up)), Key());
  ASSERT_EQ(alt_up.size(), 1u);
  // A first code other than Esc is decoded by itself and needs nothing from the queue.
  std::vector<InputCode> none;
  EXPECT_EQ(DecodeKey({KEY_UP, true}, Queue(none)), keys::kUp);
}

// Every common form of the extended keys, whatever the terminal description named: each is
// one key, and what follows it stays to be read.
TEST(KeyTableTest, EveryCommonFormOfTheExtendedKeys) {
  struct Case {
    const char* after_esc;
    Key key;
  } cases[] = {
      {"[A", keys::kUp},      {"OA", keys::kUp},      {"[B", keys::kDown},  {"OB", keys::kDown},
      {"[C", keys::kRight},   {"OC", keys::kRight},   {"[D", keys::kLeft},  {"OD", keys::kLeft},
      {"[H", keys::kHome},    {"OH", keys::kHome},    {"[1~", keys::kHome}, {"[7~", keys::kHome},
      {"[F", keys::kEnd},     {"OF", keys::kEnd},     {"[4~", keys::kEnd},  {"[8~", keys::kEnd},
      {"[2~", keys::kInsert}, {"[3~", keys::kDelete}, {"[5~", keys::kPgUp}, {"[6~", keys::kPgDn},
      {"OP", keys::kF1},      {"[11~", keys::kF1},    {"[[A", keys::kF1},   {"OQ", keys::kF2},
      {"[12~", keys::kF2},    {"[[B", keys::kF2},     {"OR", keys::kF3},    {"[13~", keys::kF3},
      {"[[C", keys::kF3},     {"OS", keys::kF4},      {"[14~", keys::kF4},  {"[[D", keys::kF4},
      {"[15~", keys::kF5},    {"[[E", keys::kF5},     {"[17~", keys::kF6},  {"[18~", keys::kF7},
      {"[19~", keys::kF8},    {"[20~", keys::kF9},    {"[21~", keys::kF10},
  };
  for (const Case& c : cases) {
    // The added 'x' shows that decoding stops at the right place: reading too little would leave
    // part of the sequence to be taken as typing, and reading too much would swallow the next key.
    std::vector<InputCode> codes = Chars(std::string(c.after_esc) + "x");
    EXPECT_EQ(DecodeKey({27, false}, Queue(codes)), c.key) << c.after_esc;
    ASSERT_EQ(codes.size(), 1u) << c.after_esc;
    EXPECT_EQ(codes[0].value, 'x') << c.after_esc;
  }
  // With a modifier they are other keys; cut short, no key at all.
  for (const char* other : {"[1;5A", "[1;2P", "[3;5~", "[24~", "[[F", "[", "O"}) {
    // A lone "[" or "O" differs from a lone Esc: something did follow, so the result is no key
    // instead of the Esc key. In each case the queue must end empty, so that no fragment is later
    // read as text.
    std::vector<InputCode> codes = Chars(other);
    EXPECT_EQ(DecodeKey({27, false}, Queue(codes)), Key()) << other;
    EXPECT_TRUE(codes.empty()) << other;
  }
  EXPECT_EQ(KeyOf({KEY_FIND, true}), keys::kHome);
  EXPECT_EQ(KeyOf({KEY_SELECT, true}), keys::kEnd);
}

// Kitty's keyboard protocol: Esc, the keys with Ctrl and the keypad come as ESC [ code ;
// modifiers u. Each is the key it is without the protocol, one key, and what follows it stays
// to be read; Alt, Super and a key let go make no key.
TEST(KeyTableTest, KittyKeysAreTheKeysTheyAreWithoutTheProtocol) {
  struct Case {
    const char* after_esc;
    Key key;
  } cases[] = {
      {"[27u", keys::kEsc},
      {"[27;1u", keys::kEsc},
      {"[27;2u", keys::kEsc},
      {"[27;65u", keys::kEsc},
      {"[27;129u", keys::kEsc},
      {"[27;1:1u", keys::kEsc},
      {"[13u", keys::kEnter},
      {"[9u", keys::kTab},
      {"[127u", keys::kBackspace},
      {"[57399u", '0'},
      {"[57408u", '9'},
      {"[57409u", '.'},
      {"[57414u", keys::kEnter},
      {"[57417u", keys::kLeft},
      {"[57420u", keys::kDown},
      {"[57421u", keys::kPgUp},
      {"[57426u", keys::kDelete},
      {"[104;5u", keys::kBackspace},
      {"[109;5u", keys::kEnter},
      {"[91;5u", keys::kEsc},
      {"[97u", 'a'},
      {"[P", keys::kF1},
      {"[Q", keys::kF2},
      {"[S", keys::kF4},
      // Past the keypad's digits, past ASCII, with Alt, Ctrl and Shift, Super, let go.
      {"[57398u", Key()},
      {"[57427u", Key()},
      {"[200u", Key()},
      {"[27;3u", Key()},
      {"[97;3u", Key()},
      {"[97;6u", Key()},
      {"[27;9u", Key()},
      {"[27;1:3u", Key()},
      {"[97;5u", Key()},
      // No code, a modifier of 0, a third field, a code past Unicode, a late answer.
      {"[;5u", Key()},
      {"[27;0u", Key()},
      {"[27;1;97u", Key()},
      {"[99999999999u", Key()},
      {"[?1u", Key()},
      {"[27:0u", keys::kEsc},
  };
  for (const Case& c : cases) {
    std::vector<InputCode> codes = Chars(std::string(c.after_esc) + "x");
    EXPECT_EQ(DecodeKey({27, false}, Queue(codes)), c.key) << c.after_esc;
    ASSERT_EQ(codes.size(), 1u) << c.after_esc;
    EXPECT_EQ(codes[0].value, 'x') << c.after_esc;
  }
}

// Ctrl-C, Ctrl-\ and Ctrl-Z, which the terminal no longer turns into signals once the
// protocol is on, send them as it would have; no key comes of them.
volatile std::sig_atomic_t signal_seen = 0;
TEST(KeyTableTest, KittyCtrlCAndItsKinSendTheirSignals) {
  struct Case {
    const char* after_esc;
    int signal_number;
  } cases[] = {{"[99;5u", SIGINT}, {"[92;5u", SIGQUIT}, {"[122;5u", SIGTSTP}, {"[67;5u", SIGINT}};
  for (const Case& c : cases) {
    struct sigaction caught {};
    caught.sa_handler = [](int number) { signal_seen = number; };
    sigemptyset(&caught.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(c.signal_number, &caught, &before), 0);
    signal_seen = 0;
    std::vector<InputCode> codes = Chars(c.after_esc);
    EXPECT_EQ(DecodeKey({27, false}, Queue(codes)), Key()) << c.after_esc;
    sigaction(c.signal_number, &before, nullptr);
    EXPECT_EQ(signal_seen, c.signal_number) << c.after_esc;
  }
}

TEST(ColourMapTest, DosColoursTakeTheTerminalsNumbers) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey, 8..15 bright.
  // Terminal: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white, 8..15 bright.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The two orders differ by swapping the lowest bit with the third, while the bright bit stays:
  // DOS 6 (110) becomes 3 (011), and 14 (1110) becomes 11 (1011).
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(TerminalColour(dos), expected[dos]) << dos;
}

// A pair number is the foreground plus the base times the background, both in terminal numbers.
// With sixteen colours, 14 on 4 gives 11 + 16 * 1 = 27. With eight, 12 on 9 becomes 9 and 12, each
// reduced modulo 8, so 1 + 8 * 4 = 33, and the lost brightness of the foreground is carried by the
// first flag. Without colours the pair stays 0 and only the flags differ.
TEST(ColourMapTest, EachSchemeDrawsEveryColourOnItsOwnPair) {
  struct Row {
    int foreground;
    int background;
    bool blink;
    ColourScheme scheme;
    CellLook look;
  } rows[] = {
      {7, 0, false, ColourScheme::kSixteen, {7, false, false, false}},
      {15, 0, true, ColourScheme::kSixteen, {15, false, true, false}},
      {1, 0, false, ColourScheme::kSixteen, {4, false, false, false}},
      {14, 4, false, ColourScheme::kSixteen, {11 + 16 * 1, false, false, false}},
      {9, 0, false, ColourScheme::kEightBold, {4, true, false, false}},
      {1, 0, false, ColourScheme::kEightBold, {4, false, false, false}},
      {8, 0, false, ColourScheme::kEightBold, {0, true, false, false}},
      {12, 9, false, ColourScheme::kEightBold, {1 + 8 * 4, true, false, false}},
      {15, 0, true, ColourScheme::kNone, {0, true, true, false}},
      {7, 0, false, ColourScheme::kNone, {0, false, false, false}},
      {0, 7, false, ColourScheme::kNone, {0, false, false, true}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LookOf(row.foreground, row.background, row.blink, row.scheme), row.look)
        << row.foreground << " on " << row.background;
  }
  // Looks up each combination and turns its pair back into colours, so the two functions must
  // agree on the numbering. kNone is left out because its looks carry no colours in the pair.
  for (ColourScheme scheme : {ColourScheme::kSixteen, ColourScheme::kEightBold}) {
    const int base = scheme == ColourScheme::kSixteen ? 16 : 8;
    for (int foreground = 0; foreground < 16; ++foreground) {
      for (int background = 0; background < 16; ++background) {
        const CellLook look = LookOf(foreground, background, false, scheme);
        // The pair must lie below the number in use before it is looked up; the highest are 15 +
        // 16 * 15 = 255 and 7 + 8 * 7 = 63.
        ASSERT_LT(look.pair, PairsUsed(scheme));
        const PairColours colours = ColoursOfPair(look.pair, scheme);
        // With base 8 a bright colour comes back as its dark one: DOS 12 is terminal 9, and 9 % 8
        // = 1.
        EXPECT_EQ(colours.foreground, TerminalColour(foreground) % base);
        EXPECT_EQ(colours.background, TerminalColour(background) % base);
      }
    }
  }
}

// A scheme needs enough colours and enough pairs for all its combinations: 16 * 16 = 256 or 8 * 8
// = 64. So 16 colours with only 64 pairs fall back to kEightBold, and 8 with 32 pairs to kNone.
// Without colour support the counts do not matter.
TEST(ColourMapTest, SchemeFollowsWhatTheTerminalOffers) {
  struct Row {
    ColourSupport support;
    ColourScheme scheme;
  } rows[] = {
      {{true, 256, 65536}, ColourScheme::kSixteen}, {{true, 16, 256}, ColourScheme::kSixteen},
      {{true, 16, 64}, ColourScheme::kEightBold},   {{true, 8, 64}, ColourScheme::kEightBold},
      {{true, 8, 32}, ColourScheme::kNone},         {{false, 256, 65536}, ColourScheme::kNone},
  };
  for (const Row& row : rows) EXPECT_EQ(SchemeFor(row.support), row.scheme) << row.support.colours;
}

TEST(GraphicsQueryTest, AnswersTellWhichImagesTheTerminalShows) {
  struct Case {
    std::string bytes;
    bool complete;
    PixelProtocol protocol;
    std::string other;
    bool kitty_keys = false;
  } cases[] = {
      {"", false, PixelProtocol::kNone, ""},
      {"\x1b[?62;4;6;22c", true, PixelProtocol::kSixel, ""},
      {"\x1b[?4c", true, PixelProtocol::kSixel, ""},
      {"\x1b[?1;2c", true, PixelProtocol::kNone, ""},
      {"\x1b[?64;14;44c", true, PixelProtocol::kNone, ""},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", true, PixelProtocol::kKitty, ""},
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", true, PixelProtocol::kNone, ""},
      {"\x1b_Gi=31;OK\x1b\\", false, PixelProtocol::kKitty, ""},
      {"\x1b[?62;4", false, PixelProtocol::kNone, ""},
      {"ab\x1b[?62;4cq", true, PixelProtocol::kSixel, "abq"},
      // A terminal with kitty's keyboard protocol says which of its flags are on.
      {"\x1b_Gi=31;OK\x1b\\\x1b[?0u\x1b[?62;22c", true, PixelProtocol::kKitty, "", true},
      {"\x1b[?31u\x1b[?62;4c", true, PixelProtocol::kSixel, "", true},
      {"\x1b[?1u", false, PixelProtocol::kNone, "", true},
      {"x\x1b[?1ux\x1b[?1;2c", true, PixelProtocol::kNone, "xx", true},
  };
  for (const Case& c : cases) {
    const QueryReplies replies = ParseQueryReplies(c.bytes);
    EXPECT_EQ(replies.complete, c.complete) << c.bytes.substr(1);
    EXPECT_EQ(replies.protocol, c.protocol) << c.bytes.substr(1);
    EXPECT_EQ(replies.other, c.other) << c.bytes.substr(1);
    EXPECT_EQ(replies.kitty_keys, c.kitty_keys) << c.bytes.substr(1);
  }
  EXPECT_TRUE(TerminalQuery().ends_with("\x1b[c"));
}

}  // namespace
}  // namespace pacery
