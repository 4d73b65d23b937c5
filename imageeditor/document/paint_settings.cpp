/*
 * Keeps the editor's settings in an INI file and its palettes in a text file of hexadecimal
 * colours. Reading starts from defaults, brings values into range and passes two of them to the
 * colour model; writing keeps only values that differ from their defaults, so an unchanged setup
 * leaves no file behind. The defaults used by ReadSettings and WriteSettings must therefore agree,
 * or a key left out would read back as another value. Palette files hold the colours from entry 16
 * on, eight to a line, and are read back word by word.
 */
#include "imageeditor/document/paint_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/ini_file.h"
#include "platform/program_folders.h"
#include "platform/safe_save.h"

namespace tav::paint {
namespace {

constexpr int kDefaultGrid = 8;
constexpr int kDefaultAnimBackground = 15;
// Applied both when the folder is read and when it is written.
constexpr size_t kLastDirLimit = 254;

// The value of a hexadecimal digit of either case, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts are needed because tolower is undefined for negative char values, which bytes above
  // 0x7F can be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool Flag(const std::string& path, const char* section, const char* key, bool fallback) {
  // A number other than 0 counts as true, not just 1.
  return GetPrivateProfileInt(section, key, fallback ? 1 : 0, path) != 0;
}

}  // namespace

PaintSettings& Settings() {
  // Built on the first call and shared by all callers, so a reference stays valid while the
  // program runs.
  static PaintSettings settings;
  return settings;
}

std::string SettingsFilePath() {
  const std::string folder = UserConfigFolderPath();
  // Without a configuration folder the path is empty, and WriteSettings refuses an empty path.
  return folder.empty() ? std::string() : folder + "/TAVPAINT.ini";
}

void ReadSettings(const std::string& path, const std::string& imageFolder) {
  PaintSettings& s = Settings();
  // Starts again from the defaults, so nothing of an earlier read remains.
  s = PaintSettings();
  s.saveSettings = Flag(path, "Settings", "SaveSettings", false);
  s.extendedPalette = Flag(path, "Settings", "ExtendedPalette", false);
  s.rasterPalette = Flag(path, "Settings", "RasterPalette", Display().fewColours);
  s.gridSize = GetPrivateProfileInt("Settings", "GridSize", kDefaultGrid, path);
  // An out-of-range size falls back to the default rather than to the nearest limit: 20 becomes 8,
  // not 16.
  if (s.gridSize < 4 || s.gridSize > 16) s.gridSize = kDefaultGrid;
  s.keepTransparent = Flag(path, "Settings", "KeepTransparent", false);
  s.zoom = Flag(path, "Settings", "Zoom", true);
  s.grid = Flag(path, "Settings", "Grid", true);
  s.checkerFill = Flag(path, "Settings", "CheckerFill", false);
  s.diagonalFill = Flag(path, "Settings", "DiagonalFill", false);
  s.buttonColors = Flag(path, "Settings", "ButtonColors", false);
  s.buttonWidth = Flag(path, "Settings", "ButtonWidth", false);
  s.animBackground = GetPrivateProfileInt("Settings", "AnimBG", kDefaultAnimBackground, path);
  s.repairZoom = Flag(path, "Settings", "RepairZoom", false);
  s.openContents = Flag(path, "Load", "OpenContents", true);
  s.appendBmp = Flag(path, "Load", "AppendBMP", false);
  const ByteString lastDir =
      GetPrivateProfileString("Load", "LastDir", ByteString(imageFolder), path).substr(0, kLastDirLimit);
  // A folder that is not there leaves the current folder as it is.
  if (!lastDir.empty() && KindOfPath(lastDir.bytes()) == PathKind::kFolder) SetCurrentFolderPath(lastDir.bytes());
  // Relies on the range check above, which also rules out a division by zero: 8 gives 40, 4 gives
  // 80 and 16 gives 20.
  s.cellsPerZoomWidth = 320 / s.gridSize;
  ColourSettings.RasterPalette = s.rasterPalette;
  ColourSettings.RepairZoom = s.repairZoom;
  InitColourModel();
  // Read back after InitColourModel, so the settings hold the value it leaves.
  s.rasterPalette = ColourSettings.RasterPalette;
}

bool WriteSettings(const std::string& path, const std::string& imageFolder, const std::string& currentFolder) {
  if (path.empty()) return false;
  const PaintSettings& s = Settings();
  const PaintSettings d;
  IniFile file;
  // A file that is there and cannot be read is left alone: writing would lose it.
  if (!IniFile::LoadForWriting(path, &file)) return false;
  bool settingsWritten = false, loadWritten = false;
  // A value equal to its default removes the key, which also clears an older entry. The two flags
  // record whether anything was set in each section.
  auto put = [&](const char* section, const char* key, int value, int fallback) {
    if (value == fallback) return file.Remove(section, key);
    file.Set(section, key, ByteString::Ascii(std::to_string(value)));
    (std::string_view(section) == "Load" ? loadWritten : settingsWritten) = true;
  };
  put("Settings", "SaveSettings", s.saveSettings, d.saveSettings);
  // With saving off none of the other values are put, so the Settings section is removed below,
  // while the Load section stays untouched.
  if (s.saveSettings) {
    put("Settings", "ExtendedPalette", s.extendedPalette, d.extendedPalette);
    put("Settings", "RasterPalette", s.rasterPalette, Display().fewColours);
    put("Settings", "GridSize", s.gridSize, kDefaultGrid);
    put("Settings", "KeepTransparent", s.keepTransparent, d.keepTransparent);
    put("Settings", "Zoom", s.zoom, d.zoom);
    put("Settings", "Grid", s.grid, d.grid);
    put("Settings", "CheckerFill", s.checkerFill, d.checkerFill);
    put("Settings", "DiagonalFill", s.diagonalFill, d.diagonalFill);
    put("Settings", "ButtonColors", s.buttonColors, d.buttonColors);
    put("Settings", "ButtonWidth", s.buttonWidth, d.buttonWidth);
    put("Settings", "AnimBG", s.animBackground, kDefaultAnimBackground);
    put("Settings", "RepairZoom", s.repairZoom, d.repairZoom);
    put("Load", "OpenContents", s.openContents, d.openContents);
    put("Load", "AppendBMP", s.appendBmp, d.appendBmp);
    // The image folder is what ReadSettings falls back to, so it needs no entry. Letter case is
    // ignored for ASCII only.
    if (SameAscii(currentFolder, imageFolder)) {
      file.Remove("Load", "LastDir");
    } else {
      file.Set("Load", "LastDir", ByteString(currentFolder.substr(0, kLastDirLimit)));
      loadWritten = true;
    }
    if (!loadWritten) file.RemoveSection("Load");
  }
  if (!settingsWritten) file.RemoveSection("Settings");
  // Nothing is left to keep, so the file is deleted. The result of the removal isn't looked at, so
  // a file that never existed counts as success too.
  if (file.Blank()) {
    std::remove(path.c_str());
    return true;
  }
  const size_t slash = path.rfind('/');
  // The folder may not exist yet on a first save, so it is made before the file is written.
  if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
  return file.Save(path);
}

std::string HexColorText(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Only a value with something in its top byte gets a prefix, the low digit of that byte and a
  // dot: 0x02123456 becomes "2.123456 ". ParseHexColor doesn't accept the dot.
  if (value > 0xFFFFFF) {
    out.push_back(kDigits[(value >> 24) & 0xF]);
    out.push_back('.');
  }
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
  out.push_back(' ');
  return out;
}

// Takes one word off the front of the line, leaving the rest for the next call. On failure the
// value is untouched, but the line may already be partly consumed.
bool ParseHexColor(std::string_view& line, uint32_t* value) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t at = 0;
  while (at < line.size() && blank(line[at])) ++at;
  line.remove_prefix(at);
  if (line.empty()) return false;
  // The word's characters come off the front as they are read: a view, so that a line of
  // one long word is read in one pass.
  uint32_t v = 0;
  while (!line.empty() && !blank(line.front())) {
    const int digit = HexDigitValue(line.front());
    if (digit < 0) return false;
    // Long words wrap around without harm, since only the low 24 bits are kept: "12ABCDEF" gives
    // 0xABCDEF.
    v = v * 16 + static_cast<uint32_t>(digit);
    line.remove_prefix(1);
  }
  *value = v & 0xFFFFFF;
  return true;
}

int ReadPaletteFile(const std::string& path, LogicalPalette* palette) {
  // Set first, so that a failed read leaves a palette with no entries in use.
  palette->count = 0;
  ByteString text;
  errno = 0;
  // A plain file of a palette's size only: a larger one is refused before it is read.
  if (!ReadFileBytes(path, &text, kLargestPaletteFile)) return errno != 0 ? errno : EFBIG;
  ReadPaletteText(text.view(), palette);
  return 0;
}

// Fills from entry 0, although WritePaletteFile starts at entry 16: the first colour of such a
// file arrives in entry 0, and putting it behind the base colours is up to the caller.
void ReadPaletteText(std::string_view text, LogicalPalette* palette) {
  int count = 0;
  size_t start = 0;
  while (count < kMaxPaletteEntries && start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    uint32_t value = 0;
    // The first word that isn't a colour ends its line, which is how the "PALETTE" heading is
    // passed over: P is no hexadecimal digit.
    while (count < kMaxPaletteEntries && ParseHexColor(line, &value)) {
      PaletteEntry& e = palette->entries[count++];
      // Red is in the low byte, so "0000BF" is a dark red and not a blue.
      e.red = value & 0xFF;
      e.green = (value >> 8) & 0xFF;
      e.blue = (value >> 16) & 0xFF;
      e.flags = 0;
    }
  }
  palette->count = static_cast<uint16_t>(count);
}

bool WritePaletteFile(const std::string& path, const LogicalPalette& palette) {
  std::string out = "PALETTE\r\n";
  bool ended = true;
  // The base colours are fixed and aren't written; a palette of 16 entries gives the heading
  // alone.
  for (int i = kBaseColours; i < palette.count; ++i) {
    const PaletteEntry& e = palette.entries[i];
    out += HexColorText(static_cast<uint32_t>(e.red) | (static_cast<uint32_t>(e.green) << 8) |
                        (static_cast<uint32_t>(e.blue) << 16));
    // Breaks the line after entries 23, 31 and so on. A count of 20 stops at entry 19, and the
    // last line is then closed after the loop.
    ended = i % 8 == 7;
    if (ended) out += "\r\n";
  }
  if (!ended) out += "\r\n";
  return SaveFileSafely(path, out);
}

}  // namespace tav::paint
