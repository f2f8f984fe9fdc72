// Record and text access on top of the file layer. A record file is addressed by 1-based
// record numbers of a fixed length chosen at opening; a text file by CR LF lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pacery {

inline constexpr std::string_view kPrinterDevice = "LPT1:";

class RecordFile {
 public:
  // Opens for reading and writing; a missing file is created empty. A file that can only
  // be read is opened for reading, and its writes fail with the reason.
  Status Open(FileSystem& files, std::string_view name, int record_length);
  // Opens for reading alone; a missing file is read as an empty one and not created.
  Status OpenToRead(FileSystem& files, std::string_view name, int record_length);
  // Record k (from 1) as far as the file holds it: shorter, or empty, at its end.
  Result<std::string> ReadRecord(int k);
  // Writes record k, growing the file when needed.
  Status WriteRecord(int k, std::string_view bytes);
  // Syncs what was written and closes. The first failure since the opening, of the opening
  // itself, a read, a write or this, so that a caller that reads on to the end still hears
  // why it was cut short.
  Status Close();

 private:
  Status Fail(Status failure);
  // The first failure stays, for the closing to tell.
  void Keep(const Status& status);
  std::unique_ptr<File> file_;
  int length_ = 0;
  bool written_ = false;
  Status failure_;
  Status write_failure_;  // why the file could not be opened for writing
};

class TextIn {
 public:
  Status Open(FileSystem& files, std::string_view name);
  // The next line without its CR LF (a lone LF ends a line too).
  std::string ReadLine();
  bool AtEnd() const { return position_ >= text_.size(); }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

class TextOut {
 public:
  // Creates or replaces the file, or with "LPT1:" opens the printer.
  Status Open(FileSystem& files, std::string_view name);
  // The text and CR LF.
  Status WriteLine(std::string_view text);
  // Writes text as it stands (a form feed between pages, say).
  Status Write(std::string_view text);
  // The first failure since the opening, or this one's.
  Status Close();

 private:
  std::unique_ptr<File> file_;
  Status failure_;
};

}  // namespace pacery
