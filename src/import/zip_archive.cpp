// libzip reads the archive through a source of our own over the platform File, so that a zip
// is reached the way every other file is, and only the piece in hand is ever held.
#include "import/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace pacery {

namespace {

// One member's buffer holds 64 KiB, while a single read of the zip itself may take 16 such pieces,
// 1 MiB.
constexpr std::size_t kPieceSize = std::size_t{64} * 1024;

// The state libzip's source callbacks work on: the file, where reading stands, the last error.
struct FileState {
  File& file;
  std::int64_t size = 0;
  std::int64_t offset = 0;
  zip_error_t error{};
};

// The code stays in the state until libzip asks for it with ZIP_SOURCE_ERROR; -1 tells libzip that
// the command failed.
zip_int64_t Fail(FileState& state, int code) {
  zip_error_set(&state.error, code, 0);
  return -1;
}

zip_int64_t ReadFileSource(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  FileState& state = *static_cast<FileState*>(user);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      state.offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // A longer request is answered in part: of 5 MiB asked, at most 1 MiB is read into memory.
      const std::size_t wanted = static_cast<std::size_t>(std::min<zip_uint64_t>(length, kPieceSize * 16));
      const Result<std::string> bytes = state.file.ReadAt(state.offset, wanted);
      if (!bytes.ok()) return Fail(state, ZIP_ER_READ);
      std::memcpy(data, bytes->data(), bytes->size());
      // Reading moves on by what came, not by what was wanted. At the end of the file nothing
      // comes, and the 0 returned says so.
      state.offset += static_cast<std::int64_t>(bytes->size());
      return static_cast<zip_int64_t>(bytes->size());
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = static_cast<zip_uint64_t>(state.size);
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&state.error, data, length);
    case ZIP_SOURCE_FREE:
      // Nothing to free here: the state belongs to the Handle and the file to the caller of Open.
      return 0;
    case ZIP_SOURCE_SEEK: {
      // libzip works out the new place from `data` and refuses one outside the file, noting why in
      // the state's error. With a size of 1000, 22 back from the end gives 978.
      const zip_int64_t offset =
          zip_source_seek_compute_offset(static_cast<zip_uint64_t>(state.offset),
                                         static_cast<zip_uint64_t>(state.size), data, length, &state.error);
      if (offset < 0) return -1;
      state.offset = offset;
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return state.offset;
    case ZIP_SOURCE_SUPPORTS:
      // This list must match the cases above, and -1 ends it.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
      return Fail(state, ZIP_ER_OPNOTSUPP);
  }
}

std::string ErrorText(zip_error_t& error) { return std::string("zip: ") + zip_error_strerror(&error); }

// One member's bytes, unpacked by libzip, counted against the limit.
class MemberSource : public ByteSource {
 public:
  // Takes over `member` and closes it when destroyed, hence no copies. The bytes still come
  // through the archive, so the archive must outlive this.
  MemberSource(zip_file_t* member, std::uint64_t most_unpacked)
      : member_(member), most_unpacked_(most_unpacked), buffer_(kPieceSize, '\0') {}
  ~MemberSource() override { zip_fclose(member_); }
  MemberSource(const MemberSource&) = delete;
  MemberSource& operator=(const MemberSource&) = delete;

  Status Next(std::string_view& piece) override {
    const zip_int64_t read = zip_fread(member_, buffer_.data(), buffer_.size());
    if (read < 0) {
      return Status::Failure(std::string("zip: damaged (") + zip_error_strerror(zip_file_get_error(member_)) +
                             ")");
    }
    unpacked_ += static_cast<std::uint64_t>(read);
    // Checked before the piece is handed out, so the caller never gets a byte past the limit;
    // exactly the limit passes. The default of 67108864 bytes reads as 64 MB after the shift.
    if (unpacked_ > most_unpacked_) {
      return Status::Failure("zip: unpacks to more than " + std::to_string(most_unpacked_ >> 20) + " MB");
    }
    // The view points into buffer_, which the next call overwrites. An empty piece means the
    // member has ended.
    piece = std::string_view(buffer_.data(), static_cast<std::size_t>(read));
    return {};
  }

 private:
  zip_file_t* member_;
  std::uint64_t most_unpacked_;
  std::uint64_t unpacked_ = 0;
  std::string buffer_;
};

}  // namespace

// libzip keeps the address of `state`, so a Handle stays where it was made and is never copied.
struct ZipArchive::Handle {
  explicit Handle(File& file) : state{file} {}
  ~Handle() {
    // The archive goes first, because discarding it can still call ReadFileSource, which needs the
    // state. It is null when opening failed.
    if (archive != nullptr) zip_discard(archive);
    zip_error_fini(&state.error);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  FileState state;
  zip_t* archive = nullptr;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {
  const zip_int64_t count = zip_get_num_entries(handle_->archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(handle_->archive, static_cast<zip_uint64_t>(i), 0);
    // A folder's entry ends with a slash: "runs/" is left out, "runs/a.txt" is kept.
    if (name != nullptr && *name != '\0' && !std::string_view(name).ends_with('/')) names_.emplace_back(name);
  }
}

// Defined here, where Handle is complete, as the unique_ptr needs in order to delete it.
ZipArchive::~ZipArchive() = default;

Result<std::unique_ptr<ZipArchive>> ZipArchive::Open(File& file) {
  auto handle = std::make_unique<Handle>(file);
  zip_error_init(&handle->state.error);
  handle->state.size = file.Size();
  if (handle->state.size < 0) return Status::Failure("cannot be read");
  zip_error_t open_error;
  zip_error_init(&open_error);
  zip_source_t* source = zip_source_function_create(ReadFileSource, &handle->state, &open_error);
  if (source != nullptr) handle->archive = zip_open_from_source(source, ZIP_RDONLY, &open_error);
  if (handle->archive == nullptr) {
    // Only a successful open takes the source over; after a failure it is still ours to free.
    if (source != nullptr) zip_source_free(source);
    // Copied out first, since the text may belong to the error that the next line clears.
    const std::string why = ErrorText(open_error);
    zip_error_fini(&open_error);
    return Status::Failure(why);
  }
  zip_error_fini(&open_error);
  return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(handle)));
}

Result<std::unique_ptr<ByteSource>> ZipArchive::Member(std::string_view name, std::uint64_t most_unpacked) {
  // libzip wants a name ending in a null, which a string_view does not promise.
  zip_file_t* member = zip_fopen(handle_->archive, std::string(name).c_str(), 0);
  if (member == nullptr) return Status::Failure(std::string("zip: ") + zip_strerror(handle_->archive));
  return std::unique_ptr<ByteSource>(std::make_unique<MemberSource>(member, most_unpacked));
}

}  // namespace pacery
