#include "platform/records.h"

namespace pacery {

bool RecordFile::Fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  return false;
}

bool RecordFile::Open(FileSystem& files, std::string_view name, int record_length) {
  error_.clear();
  write_error_.clear();
  written_ = false;
  length_ = record_length;
  file_ = files.Open(name, OpenMode::ReadWrite, write_error_);
  if (file_) return true;
  // A file that cannot be written (read-only, a full disk) must still be readable, or its
  // runs would look lost; writes then fail with the reason the open gave.
  std::string ignored;
  if (files.Exists(name)) file_ = files.Open(name, OpenMode::ReadOnly, ignored);
  return file_ != nullptr || Fail(write_error_);
}

bool RecordFile::OpenToRead(FileSystem& files, std::string_view name, int record_length) {
  error_.clear();
  write_error_ = "the file is open for reading";
  written_ = false;
  length_ = record_length;
  file_.reset();
  if (!files.Exists(name)) return true;
  file_ = files.Open(name, OpenMode::ReadOnly, error_);
  return file_ != nullptr;
}

std::string RecordFile::ReadRecord(int k) {
  std::string bytes;
  if (file_ && k >= 1) {
    if (!file_->ReadAt(static_cast<std::int64_t>(k - 1) * length_, static_cast<std::size_t>(length_),
                       bytes)) {
      Fail(file_->Error());
    }
  }
  return bytes;
}

bool RecordFile::WriteRecord(int k, std::string_view bytes) {
  if (!file_ || k < 1) return Fail("the file is not open");
  if (!write_error_.empty()) return Fail(write_error_);
  written_ = true;
  return file_->WriteAt(static_cast<std::int64_t>(k - 1) * length_, bytes) || Fail(file_->Error());
}

bool RecordFile::Close() {
  if (!file_) return !Failed();
  if (written_ && !file_->Sync()) Fail(file_->Error());
  if (!file_->Close()) Fail(file_->Error());
  file_.reset();
  return !Failed();
}

bool TextIn::Open(FileSystem& files, std::string_view name) {
  text_.clear();
  position_ = 0;
  auto file = files.Open(name, OpenMode::ReadOnly, error_);
  if (!file) return false;
  // A text larger than any help file is read as far as this, not taken whole into memory.
  constexpr std::size_t kMostTextBytes = std::size_t{1024} * 1024;
  bool ok = file->ReadAt(0, kMostTextBytes, text_);
  if (!ok) error_ = file->Error();
  file->Close();
  return ok;
}

std::string TextIn::ReadLine() {
  if (AtEnd()) return {};
  std::size_t end = text_.find('\n', position_);
  if (end == std::string::npos) end = text_.size();
  std::string line = text_.substr(position_, end - position_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  position_ = end + 1;
  return line;
}

bool TextOut::Open(FileSystem& files, std::string_view name) {
  error_.clear();
  file_ = name == kPrinterDevice ? files.OpenPrinter(error_) : files.OpenReplacement(name, error_);
  return file_ != nullptr;
}

bool TextOut::Write(std::string_view text) {
  if (!file_) return false;
  if (file_->Append(text)) return true;
  if (error_.empty()) error_ = file_->Error();
  return false;
}

bool TextOut::WriteLine(std::string_view text) { return Write(text) && Write("\r\n"); }

bool TextOut::Close() {
  if (!file_) return error_.empty();
  // After a failed write the file is dropped unclosed, so that a replacement never takes
  // the place of the older file.
  if (!error_.empty()) {
    file_.reset();
    return false;
  }
  bool ok = file_->Sync() && file_->Close();
  if (!ok && error_.empty()) error_ = file_->Error();
  file_.reset();
  return ok && error_.empty();
}

}  // namespace pacery
