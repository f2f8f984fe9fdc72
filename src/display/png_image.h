// The graphics surface as a PNG picture: 640 x 350 pixels in indexed colour, the 16 palette
// entries holding the colours the EGA palette shows at the moment of the export.
#pragma once

#include <string>

#include "display/graphics.h"

namespace pacery {

// The bytes of the PNG file; empty, with the reason in `error`, on failure.
std::string EncodePng(const Graphics& graphics, std::string& error);
// Writes the PNG to a path of the file system (created or replaced).
bool WritePngFile(const Graphics& graphics, const std::string& path, std::string& error);

}  // namespace pacery
