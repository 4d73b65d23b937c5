/*
 * Turns an ini file into the editor's settings and back. Reading starts from fresh settings and
 * overlays the file's values; it may also change the current folder, and it resets the colour
 * model. Writing loads the existing file, sets or removes single keys in it and saves the result.
 * The defaults used in both directions must agree, or a key left out would read back as another
 * value.
 */
#include "imageeditor/files/settings_file.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/file_bytes.h"
#include "platform/host_path.h"
#include "platform/ini_file.h"
#include "platform/program_folders.h"

namespace tav::paint {
namespace {

constexpr int kDefaultGrid = 8;
constexpr int kDefaultAnimBackground = 15;
constexpr size_t kLastDirLimit = 254;

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts keep bytes above 127 from reaching tolower as negative values, which it does not
  // accept.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool Flag(const std::string& path, const char* section, const char* key, bool fallback) {
  return GetPrivateProfileInt(section, key, fallback ? 1 : 0, path) != 0;
}

}  // namespace

// Empty when there is no configuration folder; WriteSettings refuses an empty path.
std::string SettingsFilePath() {
  const std::string folder = UserConfigFolderPath();
  return folder.empty() ? std::string() : folder + "/TAVPAINT.ini";
}

void ReadSettings(const std::string& path, const std::string& imageFolder, PaintSettings& s, ColourModel& colours) {
  s = PaintSettings();
  s.saveSettings = Flag(path, "Settings", "SaveSettings", false);
  s.extendedPalette = Flag(path, "Settings", "ExtendedPalette", false);
  // An absent key follows the display of the current run, and WriteSettings leaves the key out
  // when the value matches the display.
  s.rasterPalette = Flag(path, "Settings", "RasterPalette", Display().fewColours);
  s.gridSize = GetPrivateProfileInt("Settings", "GridSize", kDefaultGrid, path);
  // A value out of range falls back to 8, not to the nearest limit: 3 and 17 both give 8. The
  // range also keeps 0 out of the division for cellsPerZoomWidth below.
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
  s.cellsPerZoomWidth = kZoomCellsWidth / s.gridSize;
  // Reset runs with the wanted raster setting in place, and the setting is read back afterwards so
  // that both hold the same value whatever Reset made of it.
  colours.rasterPalette = s.rasterPalette;
  colours.Reset();
  s.rasterPalette = colours.rasterPalette;
}

bool WriteSettings(const std::string& path, const std::string& imageFolder, const std::string& currentFolder,
                   const PaintSettings& s) {
  if (path.empty()) return false;
  const PaintSettings d;
  IniFile file;
  // A file that is there and cannot be read is left alone: writing would lose it.
  if (!IniFile::LoadForWriting(path, &file)) return false;
  bool settingsWritten = false, loadWritten = false;
  // Only a key that is set marks its section as written: GridSize 8 is removed and leaves the flag
  // alone, GridSize 10 is stored as "10" and raises it.
  auto put = [&](const char* section, const char* key, int value, int fallback) {
    if (value == fallback) return file.Remove(section, key);
    file.Set(section, key, ByteString::Ascii(std::to_string(value)));
    (std::string_view(section) == "Load" ? loadWritten : settingsWritten) = true;
  };
  put("Settings", "SaveSettings", s.saveSettings, d.saveSettings);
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
      file.Remove("Load", "LastDir");
    } else {
      file.Set("Load", "LastDir", ByteString(currentFolder.substr(0, kLastDirLimit)));
      // LastDir bypasses `put`, so the flag is raised by hand; otherwise the section would be
      // removed just below when its other keys have their defaults.
      loadWritten = true;
    }
    if (!loadWritten) file.RemoveSection("Load");
  }
  if (!settingsWritten) file.RemoveSection("Settings");
  // With nothing left to keep the file goes; this counts as success even if there was no file to
  // delete.
  if (file.Blank()) {
    std::remove(path.c_str());
    return true;
  }
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
  return file.Save(path);
}

}  // namespace tav::paint
