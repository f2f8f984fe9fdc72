// A line of text typed one key at a time on a screen's prompt, kept as the code page 437
// codes the screen shows; the screen draws the line and waits for the keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "display/key.h"

namespace pacery {

enum class LineKey {
  Typing,  // the line may have changed; the next key follows
  Enter,   // the line is taken as it stands
  Esc,     // the line is dropped
};

// What `key` does to `codes`: a character the code page shows (a digit only, when
// `digits_only`) goes on at the end while the line holds fewer than `most`, Backspace takes
// the last one, and an extended key types nothing.
LineKey TypeIntoLine(std::string& codes, Key key, std::size_t most, bool digits_only = false);

// The codes of a typed line as UTF-8 text.
std::string Utf8OfCodes(std::string_view codes);

}  // namespace pacery
