// The 16 DOS colours on a terminal. DOS numbers them blue first (1 blue, 4 red, 8..15 the
// bright ones); terminals number them red first. Every cell is drawn with an explicit
// background, so a light terminal theme still shows the screen on black.
#pragma once

namespace pacery {

// What the terminal offers, as the terminal library reports it.
struct ColourSupport {
  bool has_colours = false;
  int colours = 0;
  int pairs = 0;
};

enum class ColourScheme {
  kSixteen,    // 16 colours on 16 backgrounds
  kEightBold,  // 8 colours on 8 backgrounds, the bright ones through bold
  kNone,       // no colours: bright through bold, every character still shown
};

ColourScheme SchemeFor(const ColourSupport& support);

// The terminal's number (0..15) of a DOS colour 0..15.
int TerminalColour(int dos_colour);

// How one cell is drawn: the colour pair and the attributes.
struct CellLook {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// Pair 0 is black on black; every other pair a terminal foreground and background.
struct PairColours {
  int foreground = 0;
  int background = 0;
};

CellLook LookOf(int foreground, int background, bool blink, ColourScheme scheme);
// How many pairs the scheme uses, pair 0 included.
int PairsUsed(ColourScheme scheme);
PairColours ColoursOfPair(int pair, ColourScheme scheme);

}  // namespace pacery
