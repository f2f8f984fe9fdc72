// Rasterises the IBM PC faces of the fonts-pc package (the Ultimate Oldschool PC Font Pack
// by VileR, CC BY-SA 4.0) into the bitmap tables of the graphics text cells: 256 code page
// 437 characters, 8 pixels wide, one byte per pixel row with the leftmost pixel in bit 7.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The Unicode character each code page 437 code shows; 0 for the blank codes 0 and 32.
constexpr std::array<char32_t, 256> kCp437 = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0,      '!',    '"',    '#',    '$',    '%',    '&',
    '\'',   '(',    ')',    '*',    '+',    ',',    '-',    '.',    '/',    '0',    '1',    '2',    '3',
    '4',    '5',    '6',    '7',    '8',    '9',    ':',    ';',    '<',    '=',    '>',    '?',    '@',
    'A',    'B',    'C',    'D',    'E',    'F',    'G',    'H',    'I',    'J',    'K',    'L',    'M',
    'N',    'O',    'P',    'Q',    'R',    'S',    'T',    'U',    'V',    'W',    'X',    'Y',    'Z',
    '[',    '\\',   ']',    '^',    '_',    '`',    'a',    'b',    'c',    'd',    'e',    'f',    'g',
    'h',    'i',    'j',    'k',    'l',    'm',    'n',    'o',    'p',    'q',    'r',    's',    't',
    'u',    'v',    'w',    'x',    'y',    'z',    '{',    '|',    '}',    '~',    0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Eight pixels make a row exactly one byte, which the table layout and the 0x80 >> x mask rely on.
constexpr int kCellWidth = 8;

// Describes one face to convert: where to read it, how to scale it, and the shape and name of the
// table made from it.
struct FaceSpec {
  const char* path;
  int pixel_size;  // the FreeType size at which the face fills its cell exactly
  int cell_height;
  const char* name;  // of the accessor the table is served by
};

// Always returns false, so a caller can report an error and give up in one return statement.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "pacery_make_cell_fonts: %s\n", message.c_str());
  return false;
}

// One cell of `face_spec.cell_height` rows, the face's ascender on the cell's top edge.
bool RasteriseCell(FT_Face face, const FaceSpec& face_spec, int code, std::vector<unsigned char>& rows) {
  const char32_t unicode = kCp437[static_cast<std::size_t>(code)];
  // Blank codes succeed without drawing; their rows keep the zeros the table was filled with.
  if (unicode == 0) return true;
  const FT_UInt glyph = FT_Get_Char_Index(face, unicode);
  // FreeType returns index 0 for a character the face lacks. Stopping here keeps the face's
  // missing-glyph picture out of the table.
  if (glyph == 0) return Fail(std::string(face_spec.path) + " has no glyph for code " + std::to_string(code));
  // Renders to one bit per pixel without grey levels, eight pixels to a byte, which is the packing
  // the loop below unpacks.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
    return Fail("cannot render code " + std::to_string(code) + " of " + face_spec.path);
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // FreeType gives this metric in 64ths of a pixel, so a value of 448 becomes 7 whole pixels.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  for (unsigned r = 0; r < bitmap.rows; ++r) {
    // bitmap_top counts pixels up from the baseline while y counts down from the cell's top. With
    // an ascender of 7 and a bitmap_top of 5, the first bitmap row falls on y = 2.
    const int y = ascender - slot->bitmap_top + static_cast<int>(r);
    for (unsigned c = 0; c < bitmap.width; ++c) {
      const int x = slot->bitmap_left + static_cast<int>(c);
      // The leftmost pixel is the highest bit of each byte: column 10 is read from byte 1 of the
      // row, shifted right by 5.
      const bool set = (bitmap.buffer[r * static_cast<unsigned>(bitmap.pitch) + c / 8] >> (7 - c % 8)) & 1;
      if (!set) continue;
      // Only set pixels are checked, so empty margins of the bitmap may lie outside the cell, but
      // ink there is an error rather than being clipped.
      if (x < 0 || x >= kCellWidth || y < 0 || y >= face_spec.cell_height) {
        return Fail("code " + std::to_string(code) + " of " + face_spec.path + " leaves its " +
                    std::to_string(kCellWidth) + " x " + std::to_string(face_spec.cell_height) + " cell");
      }
      // Cells lie one after another in code order. For code 65 in a 14-row cell, y = 3 is byte 65
      // * 14 + 3 = 913, and x = 2 sets 0x20 in it.
      rows[static_cast<std::size_t>(code * face_spec.cell_height + y)] |=
          static_cast<unsigned char>(0x80 >> x);
    }
  }
  return true;
}

// Rasterises all 256 cells of a face before appending its accessor function to `out`, so a failure
// leaves `out` as it was.
bool WriteTable(FT_Library library, const FaceSpec& face_spec, std::string& out) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, face_spec.path, 0, &face) != 0) {
    return Fail(std::string("cannot read the font ") + face_spec.path + " (install the fonts-pc package)");
  }
  // The character lookups use Unicode values, so that charmap is selected first. A width of 0
  // tells FreeType to use the height for both.
  bool ok = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 &&
            FT_Set_Pixel_Sizes(face, 0, face_spec.pixel_size) == 0;
  std::vector<unsigned char> rows(static_cast<std::size_t>(256 * face_spec.cell_height), 0);
  for (int code = 0; ok && code < 256; ++code) ok = RasteriseCell(face, face_spec, code, rows);
  // Released before the result is tested, so that the failure path frees the face as well.
  FT_Done_Face(face);
  if (!ok) return Fail(std::string("cannot rasterise ") + face_spec.path);

  out += "CellFont " + std::string(face_spec.name) + "() {\n  static constexpr std::uint8_t kRows[] = {";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Sixteen bytes go on a line: the 14-row face has 256 * 14 = 3584 bytes, which makes 224
    // lines.
    out += (i % 16 == 0) ? "\n      " : " ";
    // Each entry, such as "0x3C,", takes five characters and a terminating zero, so eight bytes
    // are enough.
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X,", rows[i]);
    out += byte;
  }
  out += "\n  };\n  return CellFont{" + std::to_string(face_spec.cell_height) + ", kRows};\n}\n\n";
  return true;
}

}  // namespace

// Builds the whole source text in memory and writes it last. Exits with 2 for a wrong argument
// count, 1 for any reported failure and 0 on success.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pacery_make_cell_fonts Px_IBM_EGA8.ttf Px_IBM_CGA.ttf OUTPUT.cpp\n");
    return 2;
  }
  const FaceSpec faces[] = {{argv[1], 16, 14, "Font8x14"}, {argv[2], 8, 8, "Font8x8"}};
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Fail("cannot start FreeType");
    return 1;
  }
  std::string out =
      "// Made by pacery_make_cell_fonts from the IBM PC faces of the fonts-pc package.\n"
      "#include \"display/cell_fonts.h\"\n\nnamespace pacery {\n\n";
  bool ok = true;
  // After one face fails, the && skips the remaining ones.
  for (const FaceSpec& face : faces) ok = ok && WriteTable(library, face, out);
  FT_Done_FreeType(library);
  // Returning before the output is opened matters, because opening truncates it; a failed
  // conversion leaves an earlier file untouched.
  if (!ok) return 1;
  out += "}  // namespace pacery\n";
  std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
  file << out;
  if (file.good()) return 0;
  Fail(std::string("cannot write ") + argv[3]);
  return 1;
}
