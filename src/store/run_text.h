// The runner's texts (a run's name and note, in UTF-8) as the screens show and search them:
// in the code page 437 cells of the text screen, and folded so that a search finds them
// whatever their case and accents.
#pragma once

#include <string>
#include <string_view>

namespace pacery {

// The text's characters as code page 437 codes; a character the code page lacks is shown as
// '?', and a line end as kCp437LineEnd.
inline constexpr char kCp437LineEnd = '\n';
std::string Cp437Of(std::string_view utf8);
// One code page 437 code (a key typed on the card) as UTF-8; nothing for a control code.
std::string Utf8OfCp437(unsigned char code);

// Lower case without accents: "Morgenlauf Über DIE Brücke" and "morgenlauf uber die brucke"
// fold the same, as do Cyrillic and Greek capitals and their small letters. Appended to `out`.
void FoldForSearch(std::string_view utf8, std::string& out);
std::string FoldedForSearch(std::string_view utf8);

}  // namespace pacery
