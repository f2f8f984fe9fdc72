// Writes zip files for the tests through libzip, members stored or deflated as Strava's are.
#pragma once

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace pacery {

using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// The zip of `members` (name, bytes) at `path`; false when libzip could not write it.
inline bool WriteZip(const std::string& path, const ZipMembers& members) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) return false;
  bool written = true;
  for (const auto& [name, bytes] : members) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      if (source != nullptr) zip_source_free(source);
      written = false;
    }
  }
  // The buffers are read only now, at closing.
  return zip_close(zip) == 0 && written;
}

}  // namespace pacery
