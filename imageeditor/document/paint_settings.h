#pragma once
// The editor's settings file and the palette files.
//
// The settings live in TAVPAINT.ini in the user's configuration folder (the program
// folder may be shared or read-only), read once before the main window exists and
// written once when it goes. Writing keeps the file small: a key is written only when
// its value differs from its default and is deleted otherwise; a section none of whose
// keys is written is deleted whole; a file left empty is deleted. With SaveSettings off
// only that key is handled, so [Settings] goes and [Load] stays as it was.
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
#include "platform/byte_string.h"

namespace tav::paint {

struct PaintSettings {
  bool saveSettings = false;
  bool extendedPalette = false;
  bool rasterPalette = false;
  int gridSize = 8;
  bool keepTransparent = false;
  bool zoom = true;
  bool grid = true;
  bool checkerFill = false;
  bool diagonalFill = false;
  bool buttonColors = false;
  bool buttonWidth = false;
  int animBackground = 15;
  bool repairZoom = false;
  bool openContents = true;
  bool appendBmp = false;
  // Derived: cells of the zoomed view across 320 pixels.
  int cellsPerZoomWidth = 40;
};

PaintSettings& Settings();

// The settings file: TAVPAINT.ini in the user's configuration folder.
std::string SettingsFilePath();

// Reads the file into Settings(), makes LastDir (a host folder; the image folder when
// the file names none) the current folder when it exists, and sets up the colour model.
void ReadSettings(const std::string& path, const std::string& imageFolder);
// Writes Settings() by the rules above; `currentFolder` is compared with the image
// folder for LastDir. False when the file could not be written.
bool WriteSettings(const std::string& path, const std::string& imageFolder, const std::string& currentFolder);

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
