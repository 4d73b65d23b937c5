/*
 * Keeps the editor's settings in an ini file and reads and writes palettes as text. ReadSettings
 * fills the one shared Settings() object and passes two of its flags on to the colour model;
 * WriteSettings edits the existing file through ProfileLines, storing only values that differ from
 * their defaults. Each fallback used in reading must therefore agree with the default used in
 * writing, or a key left out would come back with another value. Palette files go through
 * HexColorText on the way out and ParseHexColor on the way in.
 */
#include "imageeditor/paint_settings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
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
constexpr size_t kLastDirLimit = 254;

// The casts matter: tolower is undefined for a negative char, which bytes above 127 can be.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// The settings file as lines, with the edits the writer needs: a key set or deleted
// within a section, a section deleted whole. Lines of other sections stay as they were.
class ProfileLines {
 public:
  // Drops the carriage return from each line, because Text puts a full CR LF back after every one.
  explicit ProfileLines(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }

  // Removes the header together with its lines; a missing section is no error.
  void DeleteSection(std::string_view section) {
    auto [begin, end] = Range(section);
    if (begin < 0) return;
    lines_.erase(lines_.begin() + begin, lines_.begin() + end);
  }

  // A null value deletes the key. Otherwise the first line with that key is replaced, or a new
  // line is added, along with the section itself if it is missing.
  void Put(std::string_view section, std::string_view key, const std::string* value) {
    auto [begin, end] = Range(section);
    if (begin < 0) {
      if (value == nullptr) return;
      lines_.push_back("[" + std::string(section) + "]");
      lines_.push_back(std::string(key) + "=" + *value);
      return;
    }
    for (int i = begin + 1; i < end; ++i) {
      const size_t eq = lines_[i].find('=');
      if (eq == std::string::npos || !SameAscii(Trim(lines_[i].substr(0, eq)), key)) continue;
      if (value) lines_[i] = std::string(key) + "=" + *value;
      else lines_.erase(lines_.begin() + i);
      return;
    }
    if (value == nullptr) return;
    // A new key goes before the blank lines that close the section, so the gap to the next header
    // stays. With "[Load]", "LastDir=/a", "" and "[Settings]", the range is 0 to 3 and the new
    // line lands at index 2.
    int at = end;
    while (at > begin + 1 && Trim(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + at, std::string(key) + "=" + *value);
  }

  // With no lines left the result is empty, which tells WriteSettings to remove the file.
  std::string Text() const {
    std::string out;
    for (const std::string& l : lines_) out += l + "\r\n";
    return Trim(out).empty() ? std::string() : out;
  }

 private:
  // The section's header line and the line after its last one; -1 when missing.
  std::pair<int, int> Range(std::string_view section) const {
    int begin = -1;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
      const std::string t = Trim(lines_[i]);
      const bool header = t.size() >= 2 && t.front() == '[' && t.back() == ']';
      if (!header) continue;
      // Any header after the wanted one ends the section, so this test must come before the name
      // is compared.
      if (begin >= 0) return {begin, i};
      if (SameAscii(Trim(std::string_view(t).substr(1, t.size() - 2)), section)) begin = i;
    }
    return {begin, static_cast<int>(lines_.size())};
  }

  std::vector<std::string> lines_;
};

bool Flag(const std::string& path, const char* section, const char* key, bool fallback) {
  return GetPrivateProfileInt(section, key, fallback ? 1 : 0, path) != 0;
}

}  // namespace

PaintSettings& Settings() {
  static PaintSettings settings;
  return settings;
}

// Empty when there is no configuration folder; WriteSettings refuses such a path.
std::string SettingsFilePath() {
  const std::string folder = UserConfigFolderPath();
  return folder.empty() ? std::string() : folder + "/TAVPAINT.ini";
}

// Starts from fresh defaults, so nothing of an earlier read survives. It also changes the
// process's current folder when the stored one exists, and sets up the colour model.
void ReadSettings(const std::string& path, const std::string& imageFolder) {
  PaintSettings& s = Settings();
  s = PaintSettings();
  s.saveSettings = Flag(path, "Settings", "SaveSettings", false);
  s.extendedPalette = Flag(path, "Settings", "ExtendedPalette", false);
  s.rasterPalette = Flag(path, "Settings", "RasterPalette", Display().fewColours);
  s.gridSize = GetPrivateProfileInt("Settings", "GridSize", kDefaultGrid, path);
  // Keeps the size within 4 to 16, which also guards the division below: 8 gives 40 cells, 4 gives
  // 80.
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
  // The image folder stands in for a missing key, which is why WriteSettings can leave the key out
  // when the two folders are equal.
  const ByteString lastDir =
      GetPrivateProfileString("Load", "LastDir", ByteString(imageFolder), path).substr(0, kLastDirLimit);
  // A folder that is not there leaves the current folder as it is.
  if (!lastDir.empty() && KindOfPath(lastDir.bytes()) == PathKind::kFolder) SetCurrentFolderPath(lastDir.bytes());
  s.cellsPerZoomWidth = 320 / s.gridSize;
  // The model's two globals must be set before InitColourModel runs. RasterPalette is read back
  // afterwards, so the settings hold the value in force and not merely the one requested.
  RasterPalette = s.rasterPalette;
  RepairZoom = s.repairZoom;
  InitColourModel();
  s.rasterPalette = RasterPalette;
}

// Loads the old text, edits it and saves the whole. Keys this function does not name survive as
// long as their section keeps at least one stored value. False means an empty path or a failed
// save.
bool WriteSettings(const std::string& path, const std::string& imageFolder, const std::string& currentFolder) {
  if (path.empty()) return false;
  const PaintSettings& s = Settings();
  const PaintSettings d;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  ProfileLines file(text.str());
  std::vector<std::string> written;
  // A value equal to its fallback has its key deleted; any other is stored and its section noted
  // in written, which decides below whether the section stays.
  auto put = [&](const char* section, const char* key, int value, int fallback) {
    if (value == fallback) {
      file.Put(section, key, nullptr);
      return;
    }
    const std::string v = std::to_string(value);
    file.Put(section, key, &v);
    written.push_back(section);
  };
  put("Settings", "SaveSettings", s.saveSettings, d.saveSettings);
  // With saving switched off, the remaining keys are not put and the Load section is left
  // untouched.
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
    if (SameAscii(currentFolder, imageFolder)) {
      file.Put("Load", "LastDir", nullptr);
    } else {
      const std::string folder = currentFolder.substr(0, kLastDirLimit);
      file.Put("Load", "LastDir", &folder);
      written.push_back("Load");
    }
    // Nothing stored in Load means all its keys are at their defaults, so the header goes too.
    if (std::find(written.begin(), written.end(), std::string("Load")) == written.end()) file.DeleteSection("Load");
  }
  if (std::find(written.begin(), written.end(), std::string("Settings")) == written.end()) file.DeleteSection("Settings");
  const std::string out = file.Text();
  // Having no file is the stored form of all defaults, so this counts as success.
  if (out.empty()) {
    std::remove(path.c_str());
    return true;
  }
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
  return SaveFileSafely(path, out);
}

std::string HexColorText(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  if (value > 0xFFFFFF) {
    out.push_back(kDigits[(value >> 24) & 0xF]);
    out.push_back('.');
  }
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
  out.push_back(' ');
  return out;
}

// Takes one number off the front of line, so repeated calls walk along it. False means the line is
// used up or holds a character that is no hex digit; the digits before that character are gone by
// then. Only the low 24 bits are kept.
bool ParseHexColor(std::string& line, uint32_t* value) {
  size_t start = line.find_first_not_of(" \t");
  line.erase(0, start == std::string::npos ? line.size() : start);
  if (line.empty()) return false;
  uint32_t v = 0;
  while (!line.empty() && line[0] != ' ' && line[0] != '\t') {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    const char* digits = "0123456789ABCDEF";
    // strchr would find the terminating zero of digits, so a zero byte in the line is ruled out
    // first.
    const char* at = c == 0 ? nullptr : std::strchr(digits, c);
    if (at == nullptr) return false;
    v = v * 16 + static_cast<uint32_t>(at - digits);
    line.erase(0, 1);
  }
  *value = v & 0xFFFFFF;
  return true;
}

// Returns 0 or an error number. The count is cleared first, so a file that cannot be opened leaves
// an empty palette, and ENOENT stands in when errno is 0 so that failure never looks like success.
int ReadPaletteFile(const std::string& path, LogicalPalette* palette) {
  palette->count = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno != 0 ? errno : ENOENT;
  std::ostringstream text;
  text << in.rdbuf();
  ReadPaletteText(text.str(), palette);
  return 0;
}

// Reads numbers line by line until the palette is full. The first bad word ends its line but not
// the reading, which is how the "PALETTE" heading is passed over: P is no hex digit. Red is the
// low byte, so "0000FF" is pure red.
void ReadPaletteText(std::string_view text, LogicalPalette* palette) {
  int count = 0;
  size_t start = 0;
  while (count < kMaxPaletteEntries && start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    uint32_t value = 0;
    while (count < kMaxPaletteEntries && ParseHexColor(line, &value)) {
      PaletteEntry& e = palette->entries[count++];
      e.red = value & 0xFF;
      e.green = (value >> 8) & 0xFF;
      e.blue = (value >> 16) & 0xFF;
      e.flags = 0;
    }
  }
  palette->count = static_cast<uint16_t>(count);
}

// Writes only the entries from kBaseColours on; the ones before it are left out.
bool WritePaletteFile(const std::string& path, const LogicalPalette& palette) {
  std::string out = "PALETTE\r\n";
  bool ended = true;
  for (int i = kBaseColours; i < palette.count; ++i) {
    const PaletteEntry& e = palette.entries[i];
    out += HexColorText(static_cast<uint32_t>(e.red) | (static_cast<uint32_t>(e.green) << 8) |
                        (static_cast<uint32_t>(e.blue) << 16));
    // Lines break after indexes 7, 15, 23 and so on, counted from entry 0, so the first line can
    // be shorter. ended starts true so that a palette with nothing to write gets no blank line.
    ended = i % 8 == 7;
    if (ended) out += "\r\n";
  }
  if (!ended) out += "\r\n";
  return SaveFileSafely(path, out);
}

}  // namespace tav::paint
