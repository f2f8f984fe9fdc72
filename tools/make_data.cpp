// Makes the data files Pacery ships into a directory and, when asked, the source file that
// compiles them into the program as its built-in copies.
//   pacery_make_data HELP_SOURCE OUT_DIR [TABLE.cpp]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data_makers.h"

namespace {

// Each file's bytes are built in memory once, and the same list feeds both the files on disk and
// the generated table, so the two hold identical data. The helpers report a failure on stderr and
// return false, which main turns into exit status 1.
struct DataFile {
  std::string name;
  std::string bytes;
};

// The result is false in every case, so a caller can report and fail in one expression.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "pacery_make_data: %s\n", message.c_str());
  return false;
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, since writing to an unopened stream leaves it not good.
  return out.good() || Fail("cannot write " + path.string());
}

std::string Table(const std::vector<DataFile>& files) {
  std::string out =
      "// Made by pacery_make_data: the shipped data files, compiled in as their built-in copies.\n"
      "#include \"platform/builtin_files.h\"\n\nnamespace pacery {\n\nnamespace {\n";
  for (std::size_t f = 0; f < files.size(); ++f) {
    out += "constexpr unsigned char kFile" + std::to_string(f) + "[] = {";
    const std::string& bytes = files[f].bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      out += (i % 20 == 0) ? "\n    " : " ";
      // Without the cast, a platform with signed char would print byte 233 as -23, which does not
      // fit an unsigned char initialiser.
      out += std::to_string(static_cast<unsigned char>(bytes[i])) + ",";
    }
    out += "\n};\n";
  }
  out +=
      "}  // namespace\n\nstd::span<const BuiltinFile> BuiltinFiles() {\n  static const BuiltinFile kFiles[] "
      "= {\n";
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::string array = "kFile" + std::to_string(f);
    // The length comes from sizeof, so zero bytes inside the data do not cut the view short. The
    // name goes in unescaped and must hold no quote or backslash.
    out += "      {\"" + files[f].name + "\", std::string_view(reinterpret_cast<const char*>(" + array +
           "), sizeof " + array + ")},\n";
  }
  out += "  };\n  return kFiles;\n}\n\n}  // namespace pacery\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: pacery_make_data HELP_SOURCE OUT_DIR [TABLE.cpp]\n");
    return 2;
  }
  std::string source;
  if (!ReadText(argv[1], source)) return 1;
  std::string error;
  const std::string help = pacery::makers::HelpDocument(source, error);
  // An empty document is the sign of failure, with the reason in error.
  if (help.empty()) {
    Fail(std::string(argv[1]) + ": " + error);
    return 1;
  }

  const std::vector<DataFile> files = {
      {"PACERY.DOC", help},
      {"GRAPHICS.RUN", pacery::makers::GlyphFile()},
      {"LOGO.PXL", pacery::makers::LogoPicture()},
  };
  const std::filesystem::path directory(argv[2]);
  // The error code keeps create_directories from throwing; a directory that could not be made
  // shows up as a failed Write below.
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  for (const DataFile& file : files) {
    if (!Write(directory / file.name, file.bytes)) return 1;
  }
  // The table comes last, so an earlier failure leaves an existing one untouched. Its path is not
  // taken relative to OUT_DIR.
  if (argc == 4 && !Write(argv[3], Table(files))) return 1;
  return 0;
}
