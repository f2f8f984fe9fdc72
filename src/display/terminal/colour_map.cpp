/*
 * Fits DOS colours to what a terminal offers. SchemeFor picks a scheme, LookOf turns a cell's
 * colours into a pair number and attributes, and ColoursOfPair splits that number again, so the
 * two must keep the same base and order.
 */
#include "display/terminal/colour_map.h"

#include <array>

namespace pacery {

namespace {

// DOS black, blue, green, cyan, red, magenta, brown, grey as the terminal numbers them.
constexpr std::array<int, 8> kTerminalBase = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;
constexpr int kSixteenColours = 16;
constexpr int kEightColours = 8;

bool Lit(int dos_colour) { return (dos_colour & 15) != 0; }

}  // namespace

ColourScheme SchemeFor(const ColourSupport& support) {
  if (!support.has_colours) return ColourScheme::kNone;
  // Both counts must suffice: 256 colours with only 64 pairs give the eight-colour scheme.
  if (support.colours >= kSixteenColours && support.pairs >= PairsUsed(ColourScheme::kSixteen)) {
    return ColourScheme::kSixteen;
  }
  if (support.colours >= kEightColours && support.pairs >= PairsUsed(ColourScheme::kEightBold)) {
    return ColourScheme::kEightBold;
  }
  return ColourScheme::kNone;
}

// The brightness bit is carried over unmapped: 9 gives 4 + 8 = 12.
int TerminalColour(int dos_colour) { return kTerminalBase[dos_colour & 7] + (dos_colour & kBright); }

CellLook LookOf(int foreground, int background, bool blink, ColourScheme scheme) {
  CellLook look;
  look.blink = blink;
  switch (scheme) {
    case ColourScheme::kSixteen:
      // Yellow (14) on blue (1) is 11 + 16 * 4 = 75.
      look.pair = TerminalColour(foreground) + kSixteenColours * TerminalColour(background);
      break;
    case ColourScheme::kEightBold:
      // The background loses its brightness here; the foreground's becomes bold.
      look.pair = kTerminalBase[foreground & 7] + kEightColours * kTerminalBase[background & 7];
      look.bold = (foreground & kBright) != 0;
      break;
    case ColourScheme::kNone:
      look.bold = (foreground & kBright) != 0;
      // Only a black foreground on a background other than black is reversed.
      look.reverse = Lit(background) && !Lit(foreground);
      break;
  }
  return look;
}

int PairsUsed(ColourScheme scheme) {
  switch (scheme) {
    case ColourScheme::kSixteen:
      return kSixteenColours * kSixteenColours;
    case ColourScheme::kEightBold:
      return kEightColours * kEightColours;
    case ColourScheme::kNone:
      break;
  }
  return 1;
}

PairColours ColoursOfPair(int pair, ColourScheme scheme) {
  const int base = scheme == ColourScheme::kSixteen ? kSixteenColours : kEightColours;
  if (scheme == ColourScheme::kNone) return {};
  // In the sixteen-colour scheme, 75 gives back 11 and 4.
  return {pair % base, pair / base};
}

}  // namespace pacery
