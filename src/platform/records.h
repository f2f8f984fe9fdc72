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
  bool Open(FileSystem& files, std::string_view name, int record_length);
  // Opens for reading alone; a missing file is read as an empty one and not created.
  bool OpenToRead(FileSystem& files, std::string_view name, int record_length);
  // Record k (from 1) as far as the file holds it: shorter, or empty, at its end.
  std::string ReadRecord(int k);
  // Writes record k, growing the file when needed.
  bool WriteRecord(int k, std::string_view bytes);
  // Syncs what was written and closes; true when all of it reached the disk.
  bool Close();
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& message);
  std::unique_ptr<File> file_;
  int length_ = 0;
  bool written_ = false;
  std::string error_;
  std::string write_error_;  // why the file could not be opened for writing
};

class TextIn {
 public:
  bool Open(FileSystem& files, std::string_view name);
  // The next line without its CR LF (a lone LF ends a line too).
  std::string ReadLine();
  bool AtEnd() const { return position_ >= text_.size(); }
  const std::string& Error() const { return error_; }

 private:
  std::string text_;
  std::size_t position_ = 0;
  std::string error_;
};

class TextOut {
 public:
  // Creates or replaces the file, or with "LPT1:" opens the printer.
  bool Open(FileSystem& files, std::string_view name);
  // The text and CR LF.
  bool WriteLine(std::string_view text);
  // Writes text as it stands (a form feed between pages, say).
  bool Write(std::string_view text);
  bool Close();
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<File> file_;
  std::string error_;
};

}  // namespace pacery
