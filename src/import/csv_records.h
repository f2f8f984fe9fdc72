// RFC 4180 records read one at a time from a byte source: fields split at commas, quoted
// fields holding commas, doubled quotes and line ends, LF or CRLF line ends, a UTF-8
// byte-order mark at the start. A record longer than kMostRecordBytes makes the file unreadable,
// so that a file of one endless line costs no more memory than that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/byte_source.h"
#include "platform/status.h"

namespace pacery {

class CsvRecords {
 public:
  static constexpr std::size_t kMostRecordBytes = 1 << 20;
  explicit CsvRecords(ByteSource& source) : source_(source) {}
  // The next record into `fields`, which a record fills with one field at least; none at the
  // end. A failure, with why, when the file cannot be read on.
  Status Next(std::vector<std::string>& fields);
  // The line on which the record last returned starts, counting from 1.
  std::int64_t Line() const { return record_line_; }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
  bool NextByte(char& c);
  void EndField(std::vector<std::string>& fields);

  ByteSource& source_;
  std::string_view piece_;
  int mark_bytes_ = 0;  // bytes of the byte-order mark seen at the start; -1 once past it
  bool ended_ = false;
  bool after_cr_ = false;  // a CR just ended a record; an LF right after it belongs to it
  std::int64_t line_ = 1;
  std::int64_t record_line_ = 1;
  std::size_t record_bytes_ = 0;
  std::string field_;
  Status read_;  // the source's failure, which ends the bytes
};

}  // namespace pacery
