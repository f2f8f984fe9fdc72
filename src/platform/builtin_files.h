// The data files Pacery ships ("PACERY.DOC", "GRAPHICS.RUN", "LOGO.PXL"), compiled in. A
// file of the current directory always wins; the built-in copy serves only where the
// directory has none, so a fresh directory still shows the help, the figures and the logo.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/files.h"

namespace pacery {

inline constexpr std::string_view kHelpFile = "PACERY.DOC";
inline constexpr std::string_view kGlyphFile = "GRAPHICS.RUN";
inline constexpr std::string_view kLogoFile = "LOGO.PXL";

struct BuiltinFile {
  std::string_view name;
  std::string_view bytes;
};

// Every built-in file (made at build time by the generators of the shipped files).
std::span<const BuiltinFile> BuiltinFiles();
std::optional<std::string_view> BuiltinCopy(std::string_view name);

// The current directory as the data files are looked for in it: a name the directory
// lacks opens, for reading, as its built-in copy. Everything else goes to the directory.
class WithBuiltinFiles : public PassingFileSystem {
 public:
  using PassingFileSystem::PassingFileSystem;
  Result<std::unique_ptr<File>> Open(std::string_view name, OpenMode mode) override;
  bool Exists(std::string_view name) override;
};

}  // namespace pacery
