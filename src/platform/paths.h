// Files the runner names on the command line, anywhere in the file system: a whole file
// written so that it is either as before or complete, standard output and error, and the
// files found under the paths of an import.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pacery {

class File;

// A file anywhere, opened for reading as the readers read it; null with the reason.
std::unique_ptr<File> OpenFileAt(const std::string& path, std::string& error);
bool IsFileAt(const std::string& path);
bool IsFolderAt(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, syncs it and renames it over `path`:
// a failure leaves `path` as it was and no temporary file behind.
bool ReplaceFileAt(const std::string& path, std::string_view bytes, std::string& error);

// Every byte to standard output (or error), with the reason when it cannot take them.
bool WriteStandardOutput(std::string_view bytes, std::string& error);
void WriteStandardError(std::string_view bytes);
bool StandardErrorIsTerminal();

// What a walk of paths found: a file to read, a folder a reader takes whole (its files
// are not listed again), or a path that cannot be read, with the reason.
struct FoundPath {
  enum class Kind { File, Folder, Unreadable };
  Kind kind = Kind::File;
  std::string path;
  std::string reason;
};

// The files under `paths` in order, each folder's entries by name, read recursively through
// symbolic links. A folder or file reached twice (a link loop, a path named twice) is listed
// once. `takes_whole` says whether a folder is one that a reader takes as one.
std::vector<FoundPath> FindFiles(const std::vector<std::string>& paths,
                                 const std::function<bool(const std::string& folder)>& takes_whole);

}  // namespace pacery
