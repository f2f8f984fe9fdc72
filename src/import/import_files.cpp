/*
 * Turns the paths given for an import into a flat, ordered list of entries, then reads each entry
 * into activities. Walk makes the list, opening a zip or an activity list just to decide what
 * belongs, and keeps a path it cannot read as an entry with its reason. Reader gives back one
 * ReadFile for each entry, failures and passed-over files included, so the two lists match index
 * by index. Finding and reading are separate steps, so a caller can drop entries in between.
 */
#include "import/import_files.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "import/byte_source.h"
#include "import/digest.h"
#include "import/formats.h"
#include "import/values.h"
#include "import/zip_archive.h"

namespace pacery {

namespace {

std::string JoinPath(const std::string& folder, std::string_view name) {
  return (folder.ends_with('/') ? folder : folder + "/") + std::string(name);
}

bool IsStravaExport(FileSystem& files, const std::string& folder) {
  return IsPathOfKind(files, JoinPath(folder, kStravaActivityList), PathKind::File) &&
         IsPathOfKind(files, JoinPath(folder, kStravaActivityFolder), PathKind::Folder);
}

bool IsZipName(std::string_view name) { return EndsWithNoCase(name, ".zip"); }

bool InActivityFolder(std::string_view member) { return member.starts_with(kStravaActivityFolderPrefix); }

// A zip that holds an export's list and its folder of activities at its top.
bool IsStravaZip(const std::vector<std::string>& members) {
  return std::find(members.begin(), members.end(), kStravaActivityList) != members.end() &&
         std::any_of(members.begin(), members.end(),
                     [](const std::string& m) { return InActivityFolder(m); });
}

bool ListIsKnown(FileSystem& files, const std::string& list) {
  const Result<std::unique_ptr<File>> file = files.Open(list, OpenMode::ReadOnly);
  if (!file.ok()) return true;  // read as it stands, to say why it cannot be
  FileSource source(**file);
  return IsKnownStravaList(source);
}

class Walk {
 public:
  Walk(FileSystem& files, std::vector<std::string>* folders) : files_(files), folders_(folders) {}

  // `named` for a path the runner gave, which is read whatever its name.
  void Visit(const std::string& path, bool named = true) {
    const Result<PathStatus> status = files_.Stat(path);
    if (!status.ok()) return Unreadable(path, ReasonOf(status.Reason()));
    // Keyed on device and node, not on the path, so a link and its target count as one. The mark
    // is set before a folder's entries are visited, which is what ends a loop of links: the second
    // arrival returns here and adds nothing.
    if (!seen_.insert({status->device, status->node}).second) return;
    switch (status->kind) {
      case PathKind::File:
        if (IsZipName(path)) return VisitZip(path);
        // A name that is no activity's is passed over only when it came from a folder's listing: a
        // README named by the runner is read, the same file met in a folder is not.
        return found_.push_back({path, {}, {}, false, !named && !IsActivityFileName(path)});
      case PathKind::Folder:
        if (IsStravaExport(files_, path)) return VisitStravaExport(path);
        return VisitFolder(path);
      case PathKind::Other:
        return Unreadable(path, "not a file or a folder");
    }
  }

  std::vector<FoundFile> Found() && { return std::move(found_); }

 private:
  void VisitFolder(const std::string& path) {
    Result<std::vector<std::string>> listed = files_.ListFolder(path);
    if (!listed.ok()) return Unreadable(path, ReasonOf(listed.Reason()));
    std::vector<std::string>& names = *listed;
    // Noted once the listing has worked and before the entries are visited, so a folder comes
    // ahead of the folders inside it and one that cannot be listed is left out.
    if (folders_ != nullptr) folders_->push_back(path);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) Visit(JoinPath(path, name), false);
  }

  void VisitStravaExport(const std::string& path) {
    const std::string list = JoinPath(path, kStravaActivityList);
    if (ListIsKnown(files_, list)) return found_.push_back({list, {}});
    // The activity files come first and the list after them with its flag set, so ReadFound takes
    // from it just the rows without a file.
    VisitFolder(JoinPath(path, kStravaActivityFolder));
    found_.push_back({list, {}, {}, true});
  }

  // The members in order of name, as if the zip were unpacked into a folder.
  void VisitZip(const std::string& path) {
    const Result<std::unique_ptr<File>> file = files_.Open(path, OpenMode::ReadOnly);
    if (!file.ok()) return Unreadable(path, ReasonOf(file.Reason()));
    const Result<std::unique_ptr<ZipArchive>> opened = ZipArchive::Open(**file);
    if (!opened.ok()) return Unreadable(path, opened.Reason());
    const std::unique_ptr<ZipArchive>& zip = *opened;
    std::vector<std::string> members = zip->Names();
    std::sort(members.begin(), members.end());
    if (IsStravaZip(members)) {
      const std::string list(kStravaActivityList);
      const Result<std::unique_ptr<ByteSource>> source = zip->Member(list);
      // A list that cannot be taken out of the zip is entered as if it were known, so the attempt
      // is made again in Reader, whose failure carries the reason.
      if (!source.ok() || IsKnownStravaList(**source)) return found_.push_back({path, {}, list});
      for (const std::string& member : members) {
        if (InActivityFolder(member)) AddMember(path, member);
      }
      return found_.push_back({path, {}, list, true});
    }
    for (const std::string& member : members) AddMember(path, member);
  }

  // Unlike a path in Visit, a member has no exception for being named: its own name decides, even
  // when the runner named the zip.
  void AddMember(const std::string& path, const std::string& member) {
    if (IsZipName(member))
      return found_.push_back({path, Status::Failure("a zip inside a zip is not opened"), member});
    found_.push_back({path, {}, member, false, !IsActivityFileName(member)});
  }

  void Unreadable(const std::string& path, std::string_view reason) {
    found_.push_back({path, Status::Failure(std::string(reason))});
  }

  FileSystem& files_;
  std::vector<std::string>* folders_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
  std::vector<FoundFile> found_;
};

// Inside a zip the member's name is handed on, since the path there would give the zip's name for
// every member.
FileResult ReadFound(const FoundFile& found, ByteSource& source, const LocalDateOf& local_date) {
  if (found.rows_without_files) return ReadRowsWithoutFiles(source);
  return ReadActivitySource(found.member.empty() ? found.path : found.member, source, local_date);
}

// A success holding one skipped activity, not a failure, so PlanImport lists the file among the
// skipped and does not count it as unreadable.
FileResult PassedOver() {
  FoundActivity none;
  none.skipped = std::string(kNotAnActivityFile);
  return std::vector<FoundActivity>{none};
}

// Reads the files one after another, keeping a zip open while its members follow each other.
class Reader {
 public:
  Reader(FileSystem& files, const LocalDateOf& local_date) : files_(files), local_date_(local_date) {}

  ReadFile Read(const FoundFile& found) {
    if (!found.readable.ok()) return {found.Shown(), found.readable};
    if (found.passed_over) return {found.Shown(), PassedOver()};
    if (found.member.empty()) {
      const Result<std::unique_ptr<File>> file = files_.Open(found.path, OpenMode::ReadOnly);
      if (!file.ok()) return {found.Shown(), FileResult::Failure(std::string(ReasonOf(file.Reason())))};
      FileSource source(**file);
      return Digested(found.Shown(), found, source);
    }
    if (Status opened = OpenZip(found.path); !opened.ok()) return {found.Shown(), opened};
    const Result<std::unique_ptr<ByteSource>> member = zip_->Member(found.member);
    if (!member.ok()) return {found.Shown(), FileResult::Failure(member.Reason())};
    return Digested(found.Shown(), found, **member);
  }

 private:
  // The zip at `path` in hand, opened again for each member while it cannot be.
  Status OpenZip(const std::string& path) {
    if (zip_ && zip_path_ == path) return {};
    // zip_ was opened over *zip_file_, so it goes before the file is replaced. The order of the
    // two fields does the same when the Reader is destroyed.
    zip_.reset();
    zip_path_ = path;
    Result<std::unique_ptr<File>> file = files_.Open(path, OpenMode::ReadOnly);
    zip_file_ = file.ok() ? std::move(*file) : nullptr;
    if (!zip_file_) return file.status();
    Result<std::unique_ptr<ZipArchive>> opened = ZipArchive::Open(*zip_file_);
    if (!opened.ok()) return opened.status();
    zip_ = std::move(*opened);
    return {};
  }

  // The file read, and its bytes digested on the way (a file read whole is read to its end).
  ReadFile Digested(std::string name, const FoundFile& found, ByteSource& source) {
    // The digest source stands between the reader and the bytes, so Digest() is asked only after
    // ReadFound has run. After a failed read the digest stays empty, as the bytes may have been
    // read only in part.
    DigestSource digest(source);
    ReadFile read{std::move(name), ReadFound(found, digest, local_date_), {}};
    if (read.result.ok()) read.digest = digest.Digest();
    return read;
  }

  FileSystem& files_;
  const LocalDateOf& local_date_;
  std::string zip_path_;
  std::unique_ptr<File> zip_file_;
  std::unique_ptr<ZipArchive> zip_;
};

}  // namespace

std::string FoundFile::Shown() const { return EscapedControls(member.empty() ? path : path + "/" + member); }

std::vector<FoundFile> FindImportFiles(FileSystem& files, const std::vector<std::string>& paths,
                                       std::vector<std::string>* folders) {
  // One Walk serves all the paths, so what Visit has marked under one path is not entered again
  // under the next.
  Walk walk(files, folders);
  for (const std::string& path : paths) walk.Visit(path);
  return std::move(walk).Found();
}

std::vector<ReadFile> ReadImportFiles(FileSystem& files, const std::vector<std::string>& paths,
                                      const ReadProgress& progress, const LocalDateOf& local_date) {
  return ReadFoundFiles(files, FindImportFiles(files, paths), progress, local_date);
}

std::vector<ReadFile> ReadFoundFiles(FileSystem& files, const std::vector<FoundFile>& found,
                                     const ReadProgress& progress, const LocalDateOf& local_date) {
  std::vector<ReadFile> read;
  read.reserve(found.size());
  Reader reader(files, local_date);
  for (const FoundFile& file : found) {
    read.push_back(reader.Read(file));
    // Called after the entry is stored, so the count runs from 1 to the total; failed and
    // passed-over entries count too.
    if (progress) progress(read.size(), found.size());
  }
  return read;
}

}  // namespace pacery
