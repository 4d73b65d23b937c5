#pragma once
// What the system reporters `systemmetrics` and `clipboard` need of the window system:
// a system metric by index, the cell of the text window's fixed font, the height of the
// speed bar and the formats on the clipboard. The frame installs its service; until
// then a stand-in answers 0 for every metric, the 8 × 15 cell of the fixed font, a
// hidden speed bar and a clipboard that cannot be opened.

#include <cstdint>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

// One clipboard format: a registered one by its name, a predefined one by its number
// (name empty).
struct ClipboardFormat {
  uint16_t number = 0;
  ByteString name;
};

struct DesktopService {
  // The window system's metric of that index (0 for an index it does not know).
  uint16_t (*systemMetric)(int32_t index);
  // Width and height of the character "X" in the text window's fixed font.
  void (*fixedFontCell)(int& width, int& height);
  // The speed bar's current height; 0 while it is hidden.
  int (*speedBarHeight)();
  // The formats in the order the clipboard lists them; false when it cannot be opened.
  bool (*clipboardFormats)(std::vector<ClipboardFormat>& formats);
};

// Null puts the stand-in back.
void InstallDesktopService(const DesktopService* service);
const DesktopService& Desktop();

}  // namespace tav
