#pragma once
// The palette files.
//
// A palette file (.pal) is text of CR LF lines: "PALETTE", then the palette's entries
// from 16 on as six upper-case hexadecimal digits (blue, green, red) and a blank, eight
// to a line. Reading takes any whitespace-separated hexadecimal words from the lines
// after the first, upper or lower case, as entries from 0 on, at most 256; a word that
// is not hexadecimal ends its line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "imageeditor/document/colour_model.h"

namespace tav::paint {

// Six hexadecimal digits and a blank; a value beyond 24 bits gets its next digit and a
// point in front.
std::string HexColorText(uint32_t value);
// Takes the next word off the front of `line`; false for an empty line or a word that is
// not hexadecimal.
bool ParseHexColor(std::string_view& line, uint32_t* value);

// A palette file holds at most 256 words of a few characters: a larger file is none.
inline constexpr size_t kLargestPaletteFile = 64 * 1024;

// 0 and the entries read into `palette` (count and entries from 0), or the error number
// of a read that failed (the count 0): a file that is missing, no plain file or larger
// than kLargestPaletteFile.
int ReadPaletteFile(const std::string& path, LogicalPalette* palette);
// The same from the file's text.
void ReadPaletteText(std::string_view text, LogicalPalette* palette);
// Writes the palette's entries from 16 on; false when the file could not be made.
bool WritePaletteFile(const std::string& path, const LogicalPalette& palette);

}  // namespace tav::paint
