#include "platform/records.h"

namespace pacery {

namespace {

const char kNotOpen[] = "the file is not open";

}  // namespace

Status RecordFile::Fail(Status failure) {
  Keep(failure);
  return failure;
}

void RecordFile::Keep(const Status& status) {
  if (failure_.ok() && !status.ok()) failure_ = status;
}

Status RecordFile::Open(FileSystem& files, std::string_view name, int record_length) {
  failure_ = {};
  written_ = false;
  length_ = record_length;
  file_.reset();
  Result<std::unique_ptr<File>> opened = files.Open(name, OpenMode::ReadWrite);
  write_failure_ = opened.status();
  // A file that cannot be written (read-only, a full disk) must still be readable, or its
  // runs would look lost; writes then fail with the reason the open gave.
  if (!opened.ok() && files.Exists(name)) opened = files.Open(name, OpenMode::ReadOnly);
  if (!opened.ok()) return Fail(write_failure_);
  file_ = std::move(*opened);
  return {};
}

Status RecordFile::OpenToRead(FileSystem& files, std::string_view name, int record_length) {
  failure_ = {};
  write_failure_ = Status::Failure("the file is open for reading");
  written_ = false;
  length_ = record_length;
  file_.reset();
  if (!files.Exists(name)) return {};
  Result<std::unique_ptr<File>> opened = files.Open(name, OpenMode::ReadOnly);
  if (!opened.ok()) return Fail(opened.status());
  file_ = std::move(*opened);
  return {};
}

Result<std::string> RecordFile::ReadRecord(int k) {
  if (!file_ || k < 1) return std::string();
  Result<std::string> bytes =
      file_->ReadAt(static_cast<std::int64_t>(k - 1) * length_, static_cast<std::size_t>(length_));
  Keep(bytes.status());
  return bytes;
}

Status RecordFile::WriteRecord(int k, std::string_view bytes) {
  if (!file_ || k < 1) return Fail(Status::Failure(kNotOpen));
  if (!write_failure_.ok()) return Fail(write_failure_);
  written_ = true;
  return Fail(file_->WriteAt(static_cast<std::int64_t>(k - 1) * length_, bytes));
}

Status RecordFile::Close() {
  if (!file_) return failure_;
  if (written_) Keep(file_->Sync());
  Keep(file_->Close());
  file_.reset();
  return failure_;
}

Status TextIn::Open(FileSystem& files, std::string_view name) {
  text_.clear();
  position_ = 0;
  // A text larger than any help file is read as far as this, not taken whole into memory.
  constexpr std::size_t kMostTextBytes = std::size_t{1024} * 1024;
  Result<std::string> text = ReadFromFile(files, name, 0, kMostTextBytes);
  if (!text.ok()) return text.status();
  text_ = std::move(*text);
  return {};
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

Status TextOut::Open(FileSystem& files, std::string_view name) {
  Result<std::unique_ptr<File>> opened =
      name == kPrinterDevice ? files.OpenPrinter() : files.OpenReplacement(name);
  failure_ = opened.status();
  file_ = opened.ok() ? std::move(*opened) : nullptr;
  return failure_;
}

Status TextOut::Write(std::string_view text) {
  if (!file_) return failure_.ok() ? Status::Failure(kNotOpen) : failure_;
  Status written = file_->Append(text);
  if (!written.ok() && failure_.ok()) failure_ = written;
  return written;
}

Status TextOut::WriteLine(std::string_view text) {
  Status written = Write(text);
  return written.ok() ? Write("\r\n") : written;
}

Status TextOut::Close() {
  if (!file_) return failure_;
  // After a failed write the file is dropped unclosed, so that a replacement never takes
  // the place of the older file.
  if (failure_.ok()) failure_ = file_->Sync();
  if (failure_.ok()) failure_ = file_->Close();
  file_.reset();
  return failure_;
}

}  // namespace pacery
