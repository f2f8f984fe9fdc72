// The makers of the data files Pacery ships. Each returns the file's bytes; the same
// sources always give the same bytes, so the files in data/ can be checked against them.
#pragma once

#include <string>
#include <string_view>

namespace pacery::makers {

// "GRAPHICS.RUN": 22 planar glyphs of 8 x 8 in 36 bytes each, the digits 0 to 9 and a
// picture for each month, January to December.
std::string GlyphFile();

// "LOGO.PXL": the start-up picture, one planar image.
std::string LogoPicture();

// "PACERY.DOC" from its source text (lines ended by LF): the same lines ended by CR LF.
// Empty, with the reason in `error`, when a line is wider than the help screen or holds a
// character that is not printable.
std::string HelpDocument(std::string_view source, std::string& error);

}  // namespace pacery::makers
