// Fuzz target of the image editor's settings file: the input is written as TAVPAINT.ini
// and read as the editor reads it at its start. Whatever the file holds, every setting
// comes out in its range (the grid's cells 4 to 16 pixels, the cells across the zoomed
// view following them), and the profile reader finds in its own writing the same values
// it found in the file. Refusals are fine; the sanitizers catch the rest.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "imageeditor/files/settings_file.h"
#include "imageeditor/session/paint_session.h"
#include "platform/ini_file.h"

namespace {

std::string gFolder, gPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/paint_settings_fuzz_XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  gFolder = pattern;
  gPath = gFolder + "/TAVPAINT.ini";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  using namespace tav::paint;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(gPath, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  PaintSession session;
  ReadSettings(gPath, gFolder, session.settings, session.colours);
  const PaintSettings& s = session.settings;
  if (s.gridSize < 4 || s.gridSize > 16 || s.cellsPerZoomWidth != 320 / s.gridSize) std::abort();
  const IniFile file = IniFile::Parse(text);
  const IniFile again = IniFile::Parse(file.Serialize());
  for (const char* key : {"SaveSettings", "GridSize", "Zoom", "AnimBG", "OpenContents", "AppendBMP", "LastDir"})
    for (const char* section : {"Settings", "Load"})
      if (file.Find(section, key) != again.Find(section, key)) std::abort();
  return 0;
}
