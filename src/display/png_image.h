// The graphics surface as a PNG picture: 640 x 350 pixels in indexed colour, the 16 palette
// entries holding the colours the EGA palette shows at the moment of the export.
#pragma once

#include <string>

#include "display/graphics.h"
#include "platform/status.h"

namespace pacery {

// The bytes of the PNG file.
Result<std::string> EncodePng(const Graphics& graphics);
// Writes the PNG to a path of the file system (created or replaced).
Status WritePngFile(const Graphics& graphics, const std::string& path);

}  // namespace pacery
