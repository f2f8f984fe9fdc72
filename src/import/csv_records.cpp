// The CSV record reader: one byte at a time through a small state machine.
#include "import/csv_records.h"

namespace pacery {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

// An empty piece marks the end of the source. Both the end and a failure stick: ended_ stops
// further calls to the source, and read_ keeps the failure for Next to return again.
bool CsvRecords::NextByte(char& c) {
  while (piece_.empty()) {
    if (!ended_) read_ = source_.Next(piece_);
    if (ended_ || !read_.ok() || piece_.empty()) {
      ended_ = true;
      return false;
    }
  }
  c = piece_.front();
  piece_.remove_prefix(1);
  return true;
}

void CsvRecords::EndField(std::vector<std::string>& fields) {
  fields.push_back(std::move(field_));
  field_.clear();
}

// At the end of the source the status is good and fields is empty; a blank line instead gives one
// empty field, so callers can tell the two apart.
Status CsvRecords::Next(std::vector<std::string>& fields) {
  fields.clear();
  field_.clear();
  record_bytes_ = 0;
  State state = State::FieldStart;
  char c = 0;
  bool any = false;
  while (true) {
    if (!NextByte(c)) {
      if (!read_.ok()) return read_;
      if (state == State::Quoted) {
        return Status::Failure("line " + std::to_string(record_line_) + ": a quoted field never ends");
      }
      if (any) EndField(fields);
      return {};
    }
    if (mark_bytes_ >= 0) {
      // The byte-order mark, matched byte by byte since pieces may split it.
      if (c == kByteOrderMark[static_cast<std::size_t>(mark_bytes_)]) {
        if (++mark_bytes_ == static_cast<int>(kByteOrderMark.size())) mark_bytes_ = -1;
        continue;
      }
      // A mark that breaks off was text after all: the bytes matched so far go into the field
      // before c is handled.
      if (mark_bytes_ > 0) {
        field_ += kByteOrderMark.substr(0, static_cast<std::size_t>(mark_bytes_));
        state = State::Unquoted;
        any = true;
      }
      mark_bytes_ = -1;
    }
    // The '\n' of a "\r\n" is dropped here, on the following call, since it may lie in a piece not
    // yet read.
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') continue;
    }
    if (!any) record_line_ = line_;
    any = true;
    if (++record_bytes_ > kMostRecordBytes) {
      return Status::Failure("line " + std::to_string(record_line_) + " is longer than " +
                             std::to_string(kMostRecordBytes >> 20) + " MB");
    }
    const bool line_end = c == '\n' || c == '\r';
    // Inside quotes only '\n' counts, so a "\r\n" there adds one line, not two.
    if (c == '\n' || (c == '\r' && state != State::Quoted)) ++line_;
    if (state == State::Quoted) {
      if (c == '"') {
        state = State::QuoteInQuoted;
      } else {
        field_ += c;
      }
      continue;
    }
    // A doubled quote inside a quoted field stands for one: "a""b" gives a"b.
    if (state == State::QuoteInQuoted && c == '"') {
      field_ += '"';
      state = State::Quoted;
      continue;
    }
    if (c == ',') {
      EndField(fields);
      state = State::FieldStart;
    } else if (line_end) {
      after_cr_ = c == '\r';
      EndField(fields);
      return {};
    } else if (state == State::FieldStart && c == '"') {
      state = State::Quoted;
    } else {
      // Text after a closing quote, or a quote inside an unquoted field, is kept as it stands.
      field_ += c;
      state = State::Unquoted;
    }
  }
}

}  // namespace pacery
