// The journal "PACERY.JNL", which makes a change of the log all or nothing across the two
// data files: the records a change will write reach the disk there first. Its bytes, when
// it is whole and the order a change writes it in: doc/file-formats.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/status.h"
#include "store/datafiles.h"

namespace pacery {

inline constexpr std::string_view kJournalFile = "PACERY.JNL";

// The CRC-32 of the bytes, as the journal checks itself with it.
std::uint32_t Crc32(std::string_view bytes);

// The bytes of a file from its start to its end, or to `most` bytes, read a piece at a time
// so that nothing larger than the file is ever held.
Result<std::string> ReadUpTo(File& file, std::size_t most);
// A data or details file's whole bytes, as far as a details file may reach; none when it is
// not there.
Result<std::optional<std::string>> WholeFile(FileSystem& files, std::string_view name);

// The bytes of the journal of a change.
std::string EncodeJournal(const LogChange& change);
// The change whole journal bytes hold; nothing for bytes cut short, damaged or not ours,
// and for any write that would fall outside a data file's records.
std::optional<LogChange> DecodeJournal(std::string_view bytes);

enum class JournalState {
  None,    // no journal: the data files are the log
  Whole,   // a complete journal, whose change may not be in the data files yet
  Broken,  // cut short, damaged, or no change Pacery makes: never applied
};

struct Journal {
  JournalState state = JournalState::None;
  LogChange change;  // of a whole journal
};

// Reads the journal and judges it against the data files: whole only when it is a change
// Pacery makes on them as they stand, and, where it keeps what they held before, only while
// every record it writes holds that or the change itself (or, cut short in a write, the one
// and then the other), and the details file either: so that a journal is applied to the
// files it was made for, and never again once they have changed since. A renewing change writes every record
// of both new files and nothing beyond them; any other writes records inside a file or the next ones after
// its end, with no gap that would leave the log cut short at the next start. A failure when the
// journal, or a file it is judged against, is there but cannot be read: whether it holds a
// change is then unknown.
Result<Journal> ReadJournal(FileSystem& files);

// Writes the journal of a change and sees it and its name reach the disk.
Status WriteJournal(FileSystem& files, const LogChange& change);

}  // namespace pacery
